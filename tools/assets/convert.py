#!/usr/bin/env python3
"""Builds content/ from Debian's freely licensed game data packages (see content/CREDITS.md).

    tools/assets/convert.py [--out content] [--only animals,props,skies,terrain,sounds,fonts]
                            [--library]

Needs the packages 0ad-data, cube2-data, redeclipse-data,
lugaru-data, fonts-b612, fonts-bebas-neue, fonts-dseg and fonts-dejavu-core installed. Python 3
standard library only. Running it again writes the same bytes."""
import argparse
import os
import sys
import zipfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import animals  # noqa: E402
import catalog  # noqa: E402
import credits  # noqa: E402
import library  # noqa: E402
import statics  # noqa: E402

ZIP = "/usr/share/games/0ad/mods/public/public.zip"
ALL = "animals,props,skies,terrain,sounds,fonts"


def write(out_root, rel, data, log):
    path = os.path.join(out_root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    log.append((rel, len(data)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                  "content"))
    ap.add_argument("--only", default=ALL)
    # The library (prefabs, materials, environments.json) is the starting point others build
    # on: it is written only when asked for, and then needs the animals in the same run.
    ap.add_argument("--library", action="store_true",
                    help="also (re)write prefabs/, materials/ and environments.json")
    args = ap.parse_args()
    parts = set(args.only.split(","))
    if args.library and "animals" not in parts:
        ap.error("--library needs the animals")
    out = os.path.abspath(args.out)
    log = []
    zf = zipfile.ZipFile(ZIP) if parts & {"animals", "props", "skies", "terrain", "sounds"} else None
    names = zf.namelist() if zf else []

    infos = {}
    if "animals" in parts:
        skeletons = animals.load_skeletons(zf, names)
        for entry in catalog.ANIMALS:
            skin = animals.skin_png(zf, entry["texture"], catalog.SKIN_SIZE)
            extras = []
            for part_path, prop, tex_path, cutoff in entry.get("parts", []):
                w, h, px = animals.decode_dds(zf.read(tex_path))
                w, h, px = animals.shrink(w, h, px, catalog.SKIN_SIZE)
                extras.append((part_path, prop, animals.write_png(w, h, px), cutoff))
            glb, info = animals.build_animal(zf, skeletons, entry, skin, extras)
            infos[entry["name"]] = info
            write(out, "models/animals/%s.glb" % entry["file"], glb, log)
            print("%-10s skeleton %-28s %4d vertices %4d triangles %2d bones scale %.3f" % (
                entry["name"], info["skeleton"], info["vertices"], info["triangles"],
                info["bones"], info["scale"]))
            if "zombie" in entry:
                write(out, "textures/animals/%s_zombie.png" % entry["file"],
                      animals.skin_png(zf, entry["texture"], catalog.SKIN_SIZE,
                                       catalog.zombie_recolor), log)
    if "props" in parts:
        statics.props(zf, out, lambda rel, data: write(out, rel, data, log))
    if "skies" in parts:
        statics.skies(zf, lambda rel, data: write(out, rel, data, log))
    if "terrain" in parts:
        statics.terrain(zf, lambda rel, data: write(out, rel, data, log))
        statics.pictures(lambda rel, data: write(out, rel, data, log))
    if "sounds" in parts:
        statics.sounds(zf, lambda rel, data: write(out, rel, data, log))
    if "fonts" in parts:
        statics.fonts(lambda rel, data: write(out, rel, data, log))
    if args.library:
        library.write_library(lambda rel, data: write(out, rel, data, log), infos)
    if parts == set(ALL.split(",")):
        credits.write_credits(lambda rel, data: write(out, rel, data, log), infos)
    total = sum(n for _, n in log)
    print("wrote %d files, %.1f MB" % (len(log), total / 1e6))


if __name__ == "__main__":
    main()
