"""The content library written from what the converter made: the shared animal prefab and a
variant per species, zombie variants, prop prefabs, sky and terrain materials and the list of
environments. Plain JSON with sorted keys, so reruns give the same files."""
import json
import re

import catalog


def dump(obj):
    text = json.dumps(obj, indent=2)
    # Lists of plain values on one line: [0.0, 1.5, 2.0].
    text = re.sub(r"\[\n\s+([^\[\]{}]*?)\n\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",\n")) + "]", text)
    return (text + "\n").encode("utf-8")


def head_bone(names):
    for n in names:
        low = n.lower()
        if "head" in low and "bottom" not in low and "2" not in low:
            return n
    raise ValueError("no head bone among %s" % names)


def r3(v):
    return [round(c, 3) for c in v]


ANIMAL_BASE = {
    "name": "Animal",
    "//": "Every species builds on this: its model, the clip player (Idle, Walk, Run, Death, "
          "Attack) and two empty children for hit zones: Body at the middle of the body and "
          "Head on the head joint.",
    "components": [
        {"type": "ModelInstance", "model": None},
        {"type": "Animation", "playAutomatically": True, "cullingType": "BasedOnRenderers"},
    ],
    "children": [
        {"name": "Body"},
        {"name": "Head"},
    ],
}


def animal_prefab(entry, info):
    lo, hi = info["min"], info["max"]
    centre = [0.0, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2]
    return {
        "base": "Animal",
        "name": entry["name"],
        "components": [{"type": "ModelInstance",
                        "model": "models/animals/%s.glb" % entry["file"]}],
        "children": [
            {"name": "Body", "transform": {"position": r3(centre)}},
            {"name": "Head", "components": [{"type": "BoneAttachment",
                                             "bone": head_bone(info["boneNames"])}]},
        ],
    }


def zombie_prefab(entry, info):
    size = info["max"][1] - info["min"][1]
    r = round(max(0.035, 0.028 * size), 3)
    glow = {"shader": "Emissive", "color": [1.0, 0.35, 0.1, 1.0],
            "emission": [1.0, 0.25, 0.05, 1.0]}

    def eye(side):
        return {"name": "Eye Glow " + side, "transform": {"scale": [r, r, r]},
                "components": [{"type": "BoneAttachment", "bone": "Eye" + side},
                               {"type": "MeshRenderer", "mesh": "sphere", "material": glow}]}

    return {
        "base": entry["name"],
        "name": "Zombie " + entry["name"],
        "components": [{"type": "ModelInstance",
                        "texture": "textures/animals/%s_zombie.png" % entry["file"],
                        "tint": [0.85, 0.95, 0.85, 1.0]}],
        "children": [eye("L"), eye("R")],
    }


def prop_prefab(entry):
    return {"name": entry["name"],
            "components": [{"type": "ModelInstance",
                            "model": "models/props/%s.glb" % entry["file"]}]}


def prefab_name(text):
    return "".join(w[:1].upper() + w[1:] for w in text.replace("_", " ").split())


def sky_material(name):
    base = "textures/skies/%s/" % name.lower()
    # Cube faces +X, -X, +Y, -Y, +Z, -Z: the source's "left" lies to the right of its "front"
    # (checked by matching the faces' edges), and it has no bottom.
    faces = [base + "left.png", base + "right.png", base + "top.png", None,
             base + "front.png", base + "back.png"]
    return {"shader": "Sky", "_Cube": {"faces": faces}}


TERRAIN = {
    "Snow": {"shader": "Terrain", "_Layer0": "textures/terrain/snow_ground.png",
             "_Layer0Tiling": 80, "_Layer1": "textures/terrain/snow_cliff.png",
             "_Layer1Tiling": 40, "_SlopeStart": 0.3, "_SlopeEnd": 0.5},
    "Forest": {"shader": "Terrain", "_Layer0": "textures/terrain/forest_grass.png",
               "_Layer0Tiling": 80, "_Layer1": "textures/terrain/forest_cliff.png",
               "_Layer1Tiling": 40, "_Layer3": "textures/terrain/forest_mud.png",
               "_Layer3Tiling": 80, "_SlopeStart": 0.25, "_SlopeEnd": 0.45,
               "_LowStart": -4.0, "_LowEnd": -1.0},
    "Desert": {"shader": "Terrain", "_Layer0": "textures/terrain/desert_sand.png",
               "_Layer0Tiling": 60, "_Layer1": "textures/terrain/desert_cliff.png",
               "_Layer1Tiling": 30, "_SlopeStart": 0.3, "_SlopeEnd": 0.55},
}

AMBIENCE = {"Snow": ["sounds/ambience/snowstorm.ogg", "sounds/ambience/wind.ogg"],
            "Forest": ["sounds/ambience/forest1.ogg", "sounds/ambience/forest2.ogg",
                       "sounds/ambience/forest_day.ogg"],
            "Desert": ["sounds/ambience/wind.ogg"]}


def write_library(write, animal_infos):
    write("prefabs/Animal.json", dump(ANIMAL_BASE))
    species = []
    for entry in catalog.ANIMALS:
        info = animal_infos[entry["name"]]
        write("prefabs/%s.json" % entry["name"], dump(animal_prefab(entry, info)))
        species.append(entry["name"])
        if "zombie" in entry:
            write("prefabs/Zombie%s.json" % entry["name"], dump(zombie_prefab(entry, info)))
    props = {"Snow": [], "Forest": [], "Desert": []}
    for entry in catalog.PROPS:
        env = entry["file"].split("_")[0].capitalize()
        name = prefab_name(entry["file"])
        write("prefabs/%s.json" % name, dump(prop_prefab(entry)))
        props[env].append(name)
    envs = []
    for name, _ in catalog.SKIES:
        write("materials/Sky%s.json" % name, dump(sky_material(name)))
        write("materials/Terrain%s.json" % name, dump(TERRAIN[name]))
        envs.append({"name": name, "sky": "materials/Sky%s.json" % name,
                     "terrain": "materials/Terrain%s.json" % name, "props": props[name],
                     "ambience": AMBIENCE[name]})
    write("environments.json", dump({
        "//": "Environments by index (Snow, Forest, Desert), the animals and the sounds of "
              "the game, as made by tools/assets/convert.py.",
        "environments": envs,
        "animals": species,
        "zombies": ["Zombie" + s["name"] for s in catalog.ANIMALS if "zombie" in s],
        "sounds": sorted("sounds/" + rel for _, _, rel in catalog.SOUNDS),
        "fonts": sorted("fonts/" + rel for _, rel in catalog.FONTS),
    }))
