#!/usr/bin/env python3
"""The six shop rifles as modelled glTF files (content/models/rifles/rifleN.glb) and their
prefabs (content/prefabs/RifleN.json), from our own code: lofted stocks with pistol grip and
comb, bevelled receivers, tapered barrels with crowned muzzles (and brakes), scopes with bells,
turrets and rings, bolts, trigger guards and magazines, with pictures of their finishes.

    tools/assets/rifles.py              # writes the six models and updates the prefabs
    tools/assets/rifles.py --out DIR    # the models only, into DIR

The models' nodes land under each prefab's Body. The moving parts keep the names the clips and
the HUD use (Body/BoltMount/Bolt, Body/MagMount/Magazine); the lenses keep theirs so the prefab
can give them the scope glass; Body/Muzzle marks the muzzle. Same input, same bytes."""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import rifle_parts as rp  # noqa: E402
from gltf import GlbWriter  # noqa: E402
from rifle_textures import FINISHES  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

BOLT_MOUNT = (0.0, 0.003, -0.05)
MAG_MOUNT = (0.0, -0.05, 0.03)


def _scope(y, rear, front, tube, objective, eye, focus=False):
    return {"y": y, "rear": rear, "front": front, "tube": tube, "objective": objective,
            "eye": eye, "focus": focus}


# Each rifle as its prefab describes it (the shop order: free sporter to heavy semi-automatic).
DESIGNS = [
    {  # light walnut bolt sporter, small 3-9 scope, five-round box
        "stock": "sporter", "stock_finish": "walnut", "metal": "blued", "scope_finish": "blued",
        "bolt_finish": "steel", "knob_finish": "blued", "semi": False, "rail": False,
        "bipod": False, "forend": 0.29, "comb": 0.0,
        "barrel": {"end": 0.54, "shank": 0.0125, "muzzle": 0.0088},
        "scope": _scope(0.0574, -0.127, 0.151, 0.012, 0.019, 0.0174),
        "mag": {"depth": 0.004, "length": 0.062, "finish": "blued"}},
    {  # birch sporter, longer barrel, 4-12 scope, stainless metal
        "stock": "sporter", "stock_finish": "birch", "metal": "steel", "scope_finish": "matte",
        "bolt_finish": "steel", "knob_finish": "steel", "semi": False, "rail": False,
        "bipod": False, "forend": 0.31, "comb": 0.004,
        "barrel": {"end": 0.62, "shank": 0.013, "muzzle": 0.0092},
        "scope": _scope(0.0581, -0.137, 0.163, 0.0125, 0.022, 0.0181),
        "mag": {"depth": 0.006, "length": 0.066, "finish": "steel"}},
    {  # olive synthetic thumbhole, six rounds, 5-15 scope
        "stock": "thumbhole", "stock_finish": "olive", "metal": "blued", "scope_finish": "matte",
        "bolt_finish": "steel", "knob_finish": "blued", "semi": False, "rail": False,
        "bipod": False, "forend": 0.31, "comb": 0.006,
        "barrel": {"end": 0.62, "shank": 0.0135, "muzzle": 0.0105},
        "scope": _scope(0.0587, -0.145, 0.172, 0.013, 0.024, 0.0188),
        "mag": {"depth": 0.014, "length": 0.07, "finish": "black"}},
    {  # black semi-automatic marksman rifle, eight rounds, rail
        "stock": "chassis", "stock_finish": "black", "metal": "matte", "scope_finish": "matte",
        "bolt_finish": "steel", "knob_finish": "matte", "semi": True, "rail": True,
        "bipod": False, "forend": 0.32,
        "barrel": {"end": 0.58, "shank": 0.014, "muzzle": 0.011},
        "scope": _scope(0.0614, -0.15, 0.18, 0.014, 0.025, 0.0203),
        "mag": {"depth": 0.07, "length": 0.075, "finish": "black"}},
    {  # tan long-range bolt rifle, ten rounds, muzzle brake, bipod, 6-24 scope
        "stock": "chassis", "stock_finish": "tan", "metal": "blued", "scope_finish": "tan",
        "bolt_finish": "steel", "knob_finish": "blued", "semi": False, "rail": True,
        "bipod": True, "forend": 0.33, "knob": 0.0095,
        "barrel": {"end": 0.72, "shank": 0.0145, "muzzle": 0.012, "brake": (0.055, 0.0175)},
        "scope": _scope(0.0628, -0.172, 0.196, 0.015, 0.028, 0.0218, focus=True),
        "mag": {"depth": 0.032, "length": 0.08, "finish": "blued"}},
    {  # the best: heavy semi-automatic, big brake, bipod, twelve rounds, 8-32 scope
        "stock": "thumbhole", "stock_finish": "black", "metal": "matte", "scope_finish": "blued",
        "bolt_finish": "steel", "knob_finish": "matte", "semi": True, "rail": True,
        "bipod": True, "forend": 0.34, "comb": 0.008,
        "barrel": {"end": 0.74, "shank": 0.0155, "muzzle": 0.014, "brake": (0.065, 0.0205)},
        "scope": _scope(0.0646, -0.182, 0.206, 0.016, 0.031, 0.0232, focus=True),
        "mag": {"depth": 0.075, "length": 0.085, "finish": "steel"}},
]

# Colours of the untextured materials; the lens colour is only a stand-in, as the prefab gives
# the lenses the scope glass.
PLAIN = {"dark": (0.06, 0.06, 0.065, 1.0), "glass": (0.25, 0.45, 0.6, 1.0)}


def build_parts(d):
    """Node name -> (translation, [parts]) and the node tree, all in Body space."""
    d = dict(d, tiles={k: v[1] for k, v in FINISHES.items()})
    stock, pad = rp.STOCKS[d["stock"]](d)
    metal, port = rp.receiver(d)
    barrel, bore, muzzle = rp.barrel(d)
    scope, lenses = rp.scope(d)
    bolt_parts = rp.bolt(d)
    nodes = [("Stock", None, (0, 0, 0), [stock]), ("ButtPad", None, (0, 0, 0), [pad]),
             ("Receiver", None, (0, 0, 0), [metal, port]),
             ("Barrel", None, (0, 0, 0), [barrel, bore]), ("Scope", None, (0, 0, 0), [scope])]
    nodes += [(name, None, (0, 0, 0), [lens]) for name, lens in lenses]
    if d["bipod"]:
        nodes.append(("Bipod", None, (0, 0, 0), list(rp.bipod(d))))
    nodes += [("BoltMount", None, BOLT_MOUNT, []), ("Bolt", "BoltMount", (0, 0, 0), []),
              ("BoltParts", "Bolt", (0, 0, 0), list(bolt_parts)),
              ("MagMount", None, MAG_MOUNT, []), ("Magazine", "MagMount", (0, 0, 0), []),
              ("MagazineBody", "Magazine", (0, 0, 0), [rp.magazine(d)]),
              ("Muzzle", None, (0.0, rp.BORE_Y, muzzle), [])]
    return nodes


def _mirror(v):
    """Our frame to glTF's (the importer mirrors x back)."""
    return (-v[0], v[1], v[2])


def write_model(d, path):
    w = GlbWriter()
    materials = {}

    def material(name):
        if name not in materials:
            if name in PLAIN:
                materials[name] = w.material(name, color=PLAIN[name])
            else:
                tex = w.image(FINISHES[name][0](), name)
                materials[name] = w.material(name, texture=tex)
        return materials[name]

    index = {}
    for name, parent, t, parts in build_parts(d):
        mesh = None
        prims = []
        for p in parts:
            if not p.idx:
                continue
            pos = [_mirror(v) for v in p.pos]
            idx = []
            for k in range(0, len(p.idx), 3):  # mirrored: turn each triangle around
                idx += [p.idx[k], p.idx[k + 2], p.idx[k + 1]]
            kind = w.USHORT if len(pos) < 65536 else w.UINT
            attrs = {"POSITION": w.accessor(pos, "VEC3", target=34962, minmax=True),
                     "NORMAL": w.accessor([_mirror(n) for n in p.nrm], "VEC3", target=34962),
                     "TEXCOORD_0": w.accessor(p.uv, "VEC2", target=34962)}
            if any(c != (1.0, 1.0, 1.0, 1.0) for c in p.col):
                attrs["COLOR_0"] = w.accessor(p.col, "VEC4", target=34962)
            prims.append({"attributes": attrs, "material": material(p.material),
                          "indices": w.accessor(idx, "SCALAR", kind, target=34963)})
        if prims:
            w.doc["meshes"].append({"name": name, "primitives": prims})
            mesh = len(w.doc["meshes"]) - 1
        index[name] = w.node(name, t=_mirror(t), parent=index.get(parent), mesh=mesh)
    data = w.write()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def update_prefab(n):
    """The prefab keeps its tuning; Body shows the model and gives the lenses the scope glass."""
    path = os.path.join(ROOT, "content", "prefabs", f"Rifle{n}.json")
    with open(path) as f:
        prefab = json.load(f)
    lenses = [{"name": name, "layer": 9,
               "components": [{"type": "MeshRenderer", "materials": ["ScopeGlass"]}]}
              for name in ("ObjectiveLens", "EyepieceLens")]
    prefab["children"] = [{"name": "Body", "components": [
        {"type": "ModelInstance", "model": f"models/rifles/rifle{n}.glb"}],
        "children": lenses}]
    with open(path, "w") as f:
        json.dump(prefab, f, indent=1)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", help="write the models into this folder and leave the prefabs")
    args = ap.parse_args()
    out = args.out or os.path.join(ROOT, "content", "models", "rifles")
    for n, d in enumerate(DESIGNS):
        size = write_model(d, os.path.join(out, f"rifle{n}.glb"))
        if not args.out:
            update_prefab(n)
        print(f"rifle{n}.glb {size} bytes")


if __name__ == "__main__":
    main()
