#!/usr/bin/env python3
"""Writes each animal model's skin picture (the first image inside its .glb) to
content/textures/animals/<file>.png, for the hunt's per-level animal materials.
Standard library only; reads the committed models, writes the same bytes every run."""
import json
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"


def first_image(glb):
    magic, _, _ = struct.unpack_from("<III", glb, 0)
    if magic != 0x46546C67:
        raise ValueError("not a glb file")
    jlen, _ = struct.unpack_from("<II", glb, 12)
    doc = json.loads(glb[20:20 + jlen])
    blen, _ = struct.unpack_from("<II", glb, 20 + jlen)
    binary = glb[28 + jlen:28 + jlen + blen]
    image = doc["images"][0]
    if image.get("mimeType") != "image/png":
        raise ValueError("the skin is not a PNG")
    view = doc["bufferViews"][image["bufferView"]]
    start = view.get("byteOffset", 0)
    return binary[start:start + view["byteLength"]]


def main():
    out = ROOT / "textures" / "animals"
    out.mkdir(parents=True, exist_ok=True)
    for model in sorted((ROOT / "models" / "animals").glob("*.glb")):
        png = first_image(model.read_bytes())
        (out / (model.stem + ".png")).write_bytes(png)
        print("textures/animals/%s.png (%d bytes)" % (model.stem, len(png)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
