#!/usr/bin/env python3
"""Writes the zombie hunt's two scenes: "AnimalSelection_Kvo 1" (the level's infected animal on a
lit turntable) and "Game_Play_Kvo ZombieHunter" (the sandbox hills at night under fog, the hunter
with his health and rifles, eleven levels of zombie chargers, the zombie HUD). Run it again after
changing the tables below; it writes the same bytes for the same tables."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

# The level's infected animal, as the animal-selection scene introduces it (levels 1 to 10).
SPECIES = ["Bear", "Wolf", "Hippo", "Lion"]
INTRO = [SPECIES[(n - 1) % 4] for n in range(1, 11)]

# Kill targets: the objective lines promise 2, 3, 4, then 5 kills; level 11 is reached by Next.
KILLS = [2, 3, 4] + [5] * 8
# Each level brings a few more chargers than its target, so a miss does not strand the hunter.
EXTRA = 1

# Where each level's hunter stands on the hills (x, z); he faces the lake in the middle, over the
# open bank the woods leave, and the pack comes at him from there.
SPOTS = [(20, -55), (-40, -90), (60, -120), (0, -160), (-90, -40), (90, -60), (30, -200),
         (-60, -140), (110, -150), (-20, -20), (40, -100)]
STARTS = [(x, z, round(math.degrees(math.atan2(-x, -z)), 1) % 360) for x, z in SPOTS]
PACK_DISTANCE = [32, 34, 36, 36, 38, 38, 40, 40, 42, 42, 42]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(text, size, color=(0.96, 0.95, 0.9, 1), name="Label", align="MiddleCenter", bold=True,
          r=None):
    t = {"type": "Text", "text": text, "fontSize": size, "alignment": align,
         "color": list(color), "raycastTarget": False}
    if bold:
        t["fontStyle"] = "Bold"
    return {"name": name, "components": [r or rect((0, 0), (1, 1)), t]}


def button(name, text, target, component, method, pos, size=(240, 76), anchor=(0.5, 0.5),
           color=(0.24, 0.5, 0.22, 1), active=None):
    o = {"name": name, "components": [
        rect(anchor, anchor, pos, size),
        {"type": "Image", "color": list(color)},
        {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]}],
        "children": [label(text, 30)]}
    if active is not None:
        o["active"] = active
    return o


def panel(name, title, body, buttons, active=False, size=(760, 420)):
    children = [label(title, 46, (0.98, 0.78, 0.3, 1), "Title",
                      r=rect((0, 1), (1, 1), (0, -28), (-60, 64), (0.5, 1)))]
    if body:
        children.append(label(body, 26, name="Body", bold=False, align="UpperCenter",
                              r=rect((0, 1), (1, 1), (0, -110), (-80, 160), (0.5, 1))))
    children += buttons
    return {"name": name, "active": active, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "color": [0, 0, 0, 0.55]}],
        "children": [{"name": "Box", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), size),
            {"type": "Image", "color": [0.06, 0.08, 0.1, 0.94]}], "children": children}]}


def canvas(name, components, children):
    return {"name": name, "components": components + [
        {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 1}, {"type": "RectTransform"}], "children": children}


def night_world():
    """The sandbox hills under a moonless sky and thick blue-grey fog."""
    return {"prefab": "SandboxWorld", "name": "World", "children": [
        {"name": "Render Settings", "components": [{"type": "SceneRenderSettings",
            "fogColor": [0.07, 0.09, 0.12, 1], "fogDensity": 0.016,
            "ambientLight": [0.2, 0.23, 0.3, 1], "skybox": "materials/SkyNight.json"}]},
        {"name": "Sun", "transform": {"rotation": [28, 150, 0]},
         "components": [{"type": "Light", "intensity": 0.28, "color": [0.62, 0.7, 0.95, 1]}]},
        {"name": "Water", "components": [{"type": "MeshRenderer", "material": {
            "shader": "Transparent", "color": [0.05, 0.08, 0.12, 0.8]}}]}]}


def level_objects():
    levels, starts = [], []
    for i, (x, z, heading) in enumerate(STARTS):
        n = i + 1
        starts.append({"name": f"Level{n}", "transform": {"position": [x, 0, z], "rotation": [0, heading, 0]},
                       "components": [{"type": "PlaceOnTerrain", "offset": 1.1}]})
        count = KILLS[i] + EXTRA
        pack = []
        yaw = math.radians(heading)
        for k in range(count):
            # Spread in an arc in front of the hunter, the first straight ahead.
            spread = math.radians((k - (count - 1) / 2) * 14)
            d = PACK_DISTANCE[i] + 6 * (k % 2)
            px = x + d * math.sin(yaw + spread)
            pz = z + d * math.cos(yaw + spread)
            species = INTRO[i] if n <= 10 else SPECIES[k % 4]  # level 11: the whole pack
            pack.append({"prefab": f"Zombie{species}Charging", "name": f"Zombie{species}{k + 1}",
                         "transform": {"position": [round(px, 2), 0, round(pz, 2)],
                                       "rotation": [0, (heading + 180) % 360, 0]},
                         "components": [{"type": "PlaceOnTerrain"}]})
        levels.append({"name": f"Level{n}", "active": False, "children": pack})
    return levels, starts


def zombie_hud():
    gm, ui = "ZombieManager", "ZombieHud"
    red = (0.55, 0.16, 0.12, 1)
    grey = (0.2, 0.24, 0.22, 1)
    return canvas(ui, [{"type": "Game_ui", "pausepanel": f"{ui}/PausePanel", "failpanel": f"{ui}/FailPanel",
                        "completePanel": f"{ui}/CompletePanel", "instructionpanel": f"{ui}/InstructionPanel",
                        "okbutton": f"{ui}/InstructionPanel/Box/OK"}], [
        {"name": "Objective", "components": [rect((0.5, 1), (0.5, 1), (0, -26), (620, 48), (0.5, 1)),
                                             {"type": "Image", "color": [0.04, 0.05, 0.06, 0.6]}],
         "children": [label("", 28, (0.85, 0.95, 0.6, 1), "Text")]},
        button("PauseButton", "II", ui, "Game_ui", "Pausebutton", (60, -60), (84, 84), (0, 1), grey),
        panel("InstructionPanel", "ZOMBIE HUNT",
              "Infected animals roam the hills tonight and they charge on sight. Keep your distance, "
              "use the scope and put them down before they reach you.",
              [button("OK", "OK", ui, "Game_ui", "Skip", (0, -150), active=False)], active=True),
        panel("PausePanel", "PAUSED", "", [
            button("Resume", "RESUME", ui, "Game_ui", "Resumebutton", (0, 10)),
            button("Restart", "RESTART", ui, "Game_ui", "Restartbutton", (-140, -110), (240, 76), color=grey),
            button("Home", "HOME", ui, "Game_ui", "Homebutton", (140, -110), (240, 76), color=grey)]),
        panel("FailPanel", "YOU WERE KILLED", "", [
            button("Restart", "RESTART", ui, "Game_ui", "Restartbutton", (-140, -60), color=red),
            button("Home", "HOME", ui, "Game_ui", "Homebutton", (140, -60), color=grey)]),
        panel("CompletePanel", "LEVEL COMPLETE", "The infected are down. +200", [
            button("Next", "NEXT", ui, "Game_ui", "Nextbutton", (0, -40)),
            button("Restart", "RESTART", ui, "Game_ui", "Restartbutton", (-140, -140), color=grey),
            button("Home", "HOME", ui, "Game_ui", "Homebutton", (140, -140), color=grey)]),
    ])


def hunt_scene():
    levels, starts = level_objects()
    n = len(STARTS)
    # The hunt's HUD keeps its rifle controls, health bar and blood; its level panels, tutorials
    # and counters belong to the animal hunt and stay off.
    off = lambda name: {"name": name, "active": False}
    hud = {"prefab": "HuntHud", "name": "HUD", "children": [
        off("GameController"),
        {"name": "Canvas", "children": [
            {"name": "TopBar", "children": [off(x) for x in (
                "PauseButton", "InfraredButton", "InfraredGauge", "TimerText", "Timeup", "Cash",
                "KillsLabel", "HuntedAnimal")]}] + [off(x) for x in (
                "ScoreText", "Tutorial0", "Tutorial1", "Tutorial2", "Tutorial3", "Tutorial4", "ObjectivePanel",
                "PausePanel", "GoodJobPanel", "SuccessPanel", "FailedPanel", "LoadingPanel")]}]}
    return {"//": "Written by tools/zombie/make_zombie_scenes.py. The zombie hunt at night: the sandbox hills under fog, "
                  "the hunter with his health and rifles, one level of zombie chargers per level number, the zombie HUD.",
            "objects": [
                {"name": "ZombieManager", "components": [{
                    "type": "GameManager", "player1": "Player",
                    "startpoint": [f"StartPoints/Level{i + 1}" for i in range(n)],
                    "Level": [f"Levels/Level{i + 1}" for i in range(n)],
                    "Animalkill": KILLS, "mytext": "ZombieHud/Objective/Text"}]},
                night_world(),
                {"name": "StartPoints", "children": starts},
                {"name": "Levels", "children": levels},
                {"prefab": "HuntPlayer", "name": "Player",
                 "transform": {"position": [STARTS[0][0], 0, STARTS[0][1]], "rotation": [0, STARTS[0][2], 0]},
                 "components": [
                     {"type": "PlaceOnTerrain", "offset": 1.1},
                     {"type": "AudioSource", "playOnAwake": False},
                     {"type": "DamageCharacter", "TotalHealth": 100, "HealthBar": "HUD/Canvas/TopBar/Health/Fill",
                      "hitsound": "sounds/impacts/flesh1.ogg", "deadSound": "sounds/animals/death2.ogg",
                      "audioSource": "Player"}],
                 # The night sky: the camera clears to the fog's colour, so far hills melt into it.
                 "children": [{"name": "Head", "children": [{"name": "FPSCamera", "components": [
                     {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.07, 0.09, 0.12, 1]}]}]}]},
                hud,
                zombie_hud(),
                {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/music/menu.ogg",
                                                   "loop": True, "playOnAwake": True, "volume": 0.35},
                                                  {"type": "MusicSwitch"}]},
            ]}


def selection_scene():
    ctl = "AnimalSelection"
    turntable = {"name": "Turntable", "transform": {"position": [0, 0, 0]}, "children": [
        {"name": "Plinth", "transform": {"position": [0, -0.1, 0], "scale": [7, 0.2, 7]},
         "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                         "material": {"color": [0.22, 0.2, 0.19, 1]}}]}]
        + [{"prefab": f"Zombie{INTRO[i]}", "name": f"Level{i + 1}", "active": False,
            "transform": {"rotation": [0, 200, 0]}} for i in range(10)],
        "components": [{"type": "Objects_Rotate", "rotationSpeed": 0.3}]}
    ui = canvas("Canvas", [], [
        {"name": "Header", "components": [rect((0, 1), (0.45, 1), (40, -40), (0, 90), (0, 1))],
         "children": [label("", 60, (0.86, 0.2, 0.14, 1), "Hading", align="MiddleLeft")]},
        {"name": "Description", "components": [rect((0, 0.3), (0.4, 0.78), (40, 0), (0, 0), (0, 0.5)),
                                               {"type": "Image", "color": [0.03, 0.04, 0.05, 0.7]}],
         "children": [label("", 28, (0.9, 0.92, 0.88, 1), "Statement", align="UpperLeft", bold=False,
                            r=rect((0, 0), (1, 1), (0, 0), (-40, -40)))]},
        button("Hunt", "HUNT", ctl, "Animalhandler", "GoHunt", (-180, 70), (300, 96), (1, 0)),
        button("Back", "BACK", ctl, "Animalhandler", "gomain", (110, 70), (180, 80), (0, 0),
               (0.2, 0.24, 0.22, 1)),
        {"name": "Loading", "active": False, "components": [rect((0, 0), (1, 1)),
                                                            {"type": "Image", "color": [0, 0, 0, 0.88]}],
         "children": [label("Loading...", 44)]},
    ])
    return {"//": "Written by tools/zombie/make_zombie_scenes.py. The zombie level's infected animal on a lit "
                  "turntable (drag to turn it), its name and description, Hunt and Back.",
            "objects": [
                {"name": "Camera", "tag": "MainCamera", "transform": {"position": [-2.2, 2.2, -7.5], "rotation": [10, 0, 0]},
                 "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.04, 0.05, 0.06, 1],
                                 "fieldOfView": 40}]},
                {"name": "Render Settings", "components": [{"type": "SceneRenderSettings", "fog": False,
                                                           "ambientLight": [0.3, 0.32, 0.36, 1]}]},
                {"name": "Key Light", "transform": {"rotation": [35, -30, 0]},
                 "components": [{"type": "Light", "intensity": 1.25, "color": [1, 0.95, 0.86, 1]}]},
                {"name": "Rim Light", "transform": {"rotation": [20, 160, 0]},
                 "components": [{"type": "Light", "intensity": 0.6, "color": [0.55, 0.8, 0.6, 1]}]},
                turntable,
                {"name": ctl, "components": [{"type": "Animalhandler", "Loading": "Canvas/Loading",
                                              "HuntAnimal": [f"Turntable/Level{i + 1}" for i in range(10)],
                                              "Statement": "Canvas/Description/Statement",
                                              "Hading": "Canvas/Header/Hading"}]},
                ui]}


def write(name, doc):
    path = os.path.join(ROOT, "scenes", name + ".json")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("AnimalSelection_Kvo 1", selection_scene())
    write("Game_Play_Kvo ZombieHunter", hunt_scene())
