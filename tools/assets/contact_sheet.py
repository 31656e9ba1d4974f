#!/usr/bin/env python3
"""Scenes that show the content library to a camera, and the pictures the game renders of them:
every species standing idle and in mid-run, and each environment's sky, ground and dressing.

    tools/assets/contact_sheet.py BUILD/app/longshot [OUT_DIR] [CONTENT_DIR]

Writes CONTENT_DIR/scenes/ContactSheet*.json (default: the repository's content), then runs the game with --scene/--screenshot for
each (under xvfb-run when there is no display)."""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog  # noqa: E402
import library  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def camera(pos, rot, fov=40):
    return {"name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": pos, "rotation": rot},
            "components": [{"type": "Camera", "fieldOfView": fov, "farClipPlane": 2000}]}


def sun(rot):
    return {"name": "Sun", "transform": {"rotation": rot},
            "components": [{"type": "Light", "intensity": 1.1}]}


def settings(env):
    return {"name": "Render Settings",
            "components": [{"type": "SceneRenderSettings", "skybox": "materials/Sky%s.json" % env,
                            "ambientLight": [0.45, 0.47, 0.5, 1]}]}


def ground(env, size=400):
    return {"name": "Ground", "transform": {"scale": [size, 1, size]},
            "components": [{"type": "MeshRenderer", "mesh": "plane",
                            "material": "materials/Terrain%s.json" % env}]}


def animals_scene(clip):
    """Two rows, small species in front, facing +X so the camera sees them side on."""
    entries = list(catalog.ANIMALS)
    rows = [entries[:6], entries[6:]]
    rows = [sorted(entries, key=lambda s: s["length"])[:6],
            sorted(entries, key=lambda s: s["length"])[6:]]
    objects = [settings("Forest"), ground("Forest"), sun([50, -30, 0])]
    for r, row in enumerate(rows):
        gap = 0.8 if r == 0 else 1.2
        width = sum(s["length"] for s in row) + gap * (len(row) - 1)
        x = -width / 2
        for s in row:
            o = {"prefab": s["name"], "name": s["name"],
                 "transform": {"position": [round(x + s["length"] / 2, 3), 0, [0, 7][r]],
                               "rotation": [0, 90, 0]}}
            if clip != "Idle":
                o["components"] = [{"type": "Animation",
                                    "clip": "models/animals/%s.glb#%s" % (s["file"], clip)}]
            objects.append(o)
            x += s["length"] + gap
    objects.append(camera([0, 4.2, -13], [14, 0, 0], 45))
    return {"objects": objects}


def environment_scene(env, props):
    objects = [settings(env), ground(env), sun([45, -40, 0])]
    x = -len(props) * 6 / 2 + 3
    for p in props:
        objects.append({"prefab": p, "name": p, "transform": {"position": [x, 0, 14]}})
        for k in range(3):  # a few more behind, for depth
            objects.append({"prefab": p, "name": "%s %d" % (p, k),
                            "transform": {"position": [x + 4 * k - 4, 0, 40 + 15 * k],
                                          "rotation": [0, 70 * k, 0]}})
        x += 6
    objects.append({"prefab": "Deer" if env != "Desert" else "Zebra", "name": "Animal",
                    "transform": {"position": [-2, 0, 9], "rotation": [0, 120, 0]}})
    objects.append(camera([0, 2.2, -4], [4, 0, 0], 55))
    return {"objects": objects}


def main():
    game = sys.argv[1]
    global CONTENT
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "tests", "contact_sheet")
    if len(sys.argv) > 3:
        CONTENT = os.path.abspath(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    scenes = {"ContactSheetIdle": animals_scene("Idle"), "ContactSheetRun": animals_scene("Run")}
    envs = json.load(open(os.path.join(CONTENT, "environments.json")))["environments"]
    for e in envs:
        scenes["ContactSheet" + e["name"]] = environment_scene(e["name"], e["props"])
    zombies = {"objects": [settings("Snow"), ground("Snow"), sun([40, -30, 0])]}
    for i, z in enumerate(["ZombieBear", "ZombieWolf", "ZombieLion", "ZombieHippo"]):
        zombies["objects"].append({"prefab": z, "name": z,
                                   "transform": {"position": [-5.5 + i * 3.6, 0, 3],
                                                 "rotation": [0, 200, 0]}})
    zombies["objects"].append(camera([0, 2.0, -6], [8, 0, 0], 50))
    scenes["ContactSheetZombies"] = zombies
    close = {"objects": [settings("Forest"), ground("Forest"), sun([40, -30, 0])]}
    for i, (a, rot) in enumerate([("Stag", 250), ("Deer", 110), ("Fox", 200)]):
        close["objects"].append({"prefab": a, "name": a,
                                 "transform": {"position": [-1.6 + i * 1.8, 0, 2.5],
                                               "rotation": [0, rot, 0]}})
    close["objects"].append(camera([0, 1.3, -2.2], [8, 0, 0], 50))
    scenes["ContactSheetCloseUp"] = close
    runner = [] if os.environ.get("DISPLAY") else [shutil.which("xvfb-run") or "xvfb-run", "-a",
                                                   "-s", "-screen 0 1280x720x24"]
    for name, scene in scenes.items():
        with open(os.path.join(CONTENT, "scenes", name + ".json"), "wb") as f:
            f.write(library.dump(scene))
        png = os.path.join(out, name[len("ContactSheet"):].lower() + ".png")
        # 40 frames: the run is mid-stride, the idle settled.
        subprocess.run(runner + [game, "--content", CONTENT, "--scene", name, "--frames", "40",
                                 "--screenshot", png], check=True)


if __name__ == "__main__":
    main()
