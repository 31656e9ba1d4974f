#!/usr/bin/env python3
"""Writes the living versions of the animal prefabs from one table of species tunables.

For every species: <Species>Wild, a calm animal that grazes, wanders and flees; for the species
that fight back also <Species>Charging, its aggressive version that has the hunter's scent from
anywhere in the hunting ground, stalks him at a trot and charges and attacks once it senses him, and <Species>Territorial, calm until the hunter comes within 25 units, when it turns
into the charging version. Run it after changing the table; it rewrites the files in
content/prefabs.
"""
import json
import pathlib

PREFABS = pathlib.Path(__file__).resolve().parents[2] / "content" / "prefabs"

# walk, run (m/s), sight, hearing (m), flee seconds, agent radius; for fighters: attack
# damage, seconds between attacks, reach (m).
SPECIES = {
    "Stag":       dict(walk=1.5, run=9.0,  sight=75, hear=70, flee=10, radius=0.5),
    "Deer":       dict(walk=1.4, run=9.0,  sight=70, hear=70, flee=10, radius=0.45),
    "Zebra":      dict(walk=1.5, run=9.5,  sight=70, hear=60, flee=9,  radius=0.55),
    "Boar":       dict(walk=1.2, run=7.0,  sight=45, hear=55, flee=7,  radius=0.45),
    "Pig":        dict(walk=1.0, run=5.0,  sight=35, hear=40, flee=6,  radius=0.45),
    "Fox":        dict(walk=1.3, run=8.0,  sight=55, hear=65, flee=8,  radius=0.3),
    "Wolf":       dict(walk=1.5, run=9.0,  sight=65, hear=70, flee=8,  radius=0.4,
                       damage=12, rate=1.2, reach=1.8, roar="growl1.ogg"),
    "Lion":       dict(walk=1.3, run=10.0, sight=70, hear=60, flee=8,  radius=0.6,
                       damage=20, rate=1.6, reach=2.4, roar="lion_roar.ogg"),
    "Bear":       dict(walk=1.2, run=8.0,  sight=45, hear=60, flee=8,  radius=0.7,
                       damage=25, rate=1.8, reach=2.4, roar="growl2.ogg"),
    "Hippo":      dict(walk=1.0, run=6.5,  sight=40, hear=50, flee=6,  radius=0.9,
                       damage=22, rate=2.0, reach=2.8, roar="growl2.ogg"),
    "Rhinoceros": dict(walk=1.1, run=8.0,  sight=30, hear=60, flee=6,  radius=0.9,
                       damage=28, rate=2.0, reach=3.0, roar="growl1.ogg"),
    "Elephant":   dict(walk=1.2, run=6.5,  sight=50, hear=70, flee=8,  radius=1.2,
                       damage=30, rate=2.2, reach=3.5, roar="elephant_call.ogg"),
    "ZombieBear":  dict(walk=1.0, run=6.0, sight=60, hear=80, flee=0, radius=0.7,
                        damage=18, rate=1.6, reach=2.4, roar="growl2.ogg", always=True),
    "ZombieWolf":  dict(walk=1.2, run=7.5, sight=60, hear=80, flee=0, radius=0.4,
                        damage=12, rate=1.2, reach=1.8, roar="growl1.ogg", always=True),
    "ZombieHippo": dict(walk=0.9, run=5.5, sight=50, hear=70, flee=0, radius=0.9,
                        damage=20, rate=2.0, reach=2.8, roar="growl2.ogg", always=True),
    "ZombieLion":  dict(walk=1.1, run=8.0, sight=60, hear=80, flee=0, radius=0.6,
                        damage=16, rate=1.6, reach=2.4, roar="lion_roar.ogg", always=True),
}
# Height of the health bar over each species (units above its origin, before its scale).
BAR_HEIGHT = {"Stag": 2.1, "Deer": 1.9, "Zebra": 1.9, "Boar": 1.2, "Pig": 1.1, "Fox": 0.9,
              "Wolf": 1.3, "Lion": 1.6, "Bear": 1.8, "Hippo": 1.9, "Rhinoceros": 2.2,
              "Elephant": 3.6, "ZombieBear": 1.8, "ZombieWolf": 1.3, "ZombieHippo": 1.9,
              "ZombieLion": 1.6}
CALLS = {"Pig": ["pig_call.ogg"], "Zebra": ["zebra_call.ogg"], "Elephant": ["elephant_call.ogg"]}


# How far a charging animal smells the hunter: the whole hunting ground (640 units across).
SCENT_RANGE = 450


def brain(name, t, aggressive):
    b = {
        "type": "AnimalAI",
        "aggressive": aggressive,
        "walkSpeed": t["walk"],
        "runSpeed": t["run"],
        "sightRange": t["sight"],
        "hearingRange": t["hear"],
        "fleeTime": t["flee"],
    }
    if "damage" in t:
        b.update(attackDamage=t["damage"], attackRate=t["rate"], attackRange=t["reach"],
                 chargeSounds=["sounds/animals/" + t["roar"]])
    if aggressive and not t.get("always"):
        b.update(scentRange=SCENT_RANGE, stalkSpeed=round(t["run"] * 0.5, 2))
    if name in CALLS:
        b["calmSounds"] = ["sounds/animals/" + c for c in CALLS[name]]
    return b


def health_bar(prefab):
    """A screen canvas of the animal's own: the frame (hidden until the animal is hurt) and
    its fill, kept over the animal by OverheadHealthBar and fed by Change_Health_Bar."""
    fill = {"name": "Fill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
        {"type": "Image", "color": [0.86, 0.18, 0.12, 0.95], "imageType": "Filled",
         "fillMethod": "Horizontal", "fillOrigin": 0, "raycastTarget": False}]}
    frame = {"name": "Frame", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0],
         "sizeDelta": [84, 11]},
        {"type": "Image", "color": [0.04, 0.05, 0.04, 0.8], "raycastTarget": False}],
        "children": [fill]}
    return {"name": "HealthBar", "components": [
        {"type": "Canvas", "uiScaleMode": "ConstantPixelSize", "sortingOrder": -1},
        {"type": "RectTransform"}], "children": [frame]}


def living(name, suffix, t, aggressive, extra=()):
    prefab = name + suffix
    return {
        "base": name,
        "name": prefab,
        "//": "Written by tools/content/animal_minds.py from its table of species; edit the table.",
        "components": [
            {"type": "NavMeshAgent", "speed": t["walk"], "radius": t["radius"],
             "acceleration": 12, "angularSpeed": 240},
            brain(name, t, aggressive),
            {"type": "CheckAIWorking"},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1.0},
            {"type": "Change_Health_Bar", "Healthbar": prefab + "/HealthBar/Frame/Fill"},
            {"type": "OverheadHealthBar", "height": BAR_HEIGHT[name]},
            *extra,
        ],
        "children": [health_bar(prefab)],
    }


def write(prefab):
    path = PREFABS / (prefab["name"] + ".json")
    path.write_text(json.dumps(prefab, indent=2) + "\n")


for name, t in SPECIES.items():
    if t.get("always"):
        write(living(name, "Charging", t, True))
        continue
    write(living(name, "Wild", t, False))
    if "damage" in t:
        write(living(name, "Charging", t, True))
        write(living(name, "Territorial", t, False,
                     [{"type": "ChangeAi", "AggrasiveModel": {"prefab": name + "Charging"},
                       "max_followdistance": 25}]))
