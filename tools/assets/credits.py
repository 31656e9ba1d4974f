"""content/CREDITS.md: every file the converter takes from a package, who made it, under
which licence, and what we changed. Written from the same catalog the converter reads."""
import catalog

ZIP = "0ad-data: /usr/share/games/0ad/mods/public/public.zip"
WFG = ("Wildfire Games", "CC-BY-SA-3.0")

SOUND_AUTHORS = {
    "0ad-data": WFG,
    "lugaru-data": ("Wolfire Games", "CC-BY-SA-3.0"),
}


def sound_author(source, path):
    if source == "cube2-data":
        if "/aard/" in path:
            return ("aard", "public domain")
        return ("Slawomir 'Q009' Blauciak (cube2-data lists the q009 sounds with the "
                "Red Eclipse Team and others)", "CC-BY-SA-3.0")
    if source == "redeclipse-data":
        if "/ambience/forest" in path:
            return ("Dob \"dobroide\" Roide (samples from freesound.org 34580, 7292)",
                    "CC-BY-3.0")
        return ("Red Eclipse Team", "CC-BY-SA-3.0 or later")
    return SOUND_AUTHORS[source]


FONT_AUTHORS = {
    "DejaVu": ("fonts-dejavu-core", "Bitstream, Inc. (Bitstream Vera); DejaVu changes by "
               "Stepan Roh and the DejaVu authors, public domain", "Bitstream Vera licence"),
    "DSEG": ("fonts-dseg", "keshikan", "OFL-1.1"),
    "B612": ("fonts-b612", "AIRBUS, Laurent Spaggiari, Thomas Paillot", "OFL-1.1"),
    "Bebas": ("fonts-bebas-neue", "Ryoichi Tsunekawa", "OFL-1.1"),
}


def _row(*cells):
    return "| " + " | ".join(c.replace("|", "\\|") for c in cells) + " |"


def write_credits(write, infos):
    out = ["# Credits", "",
           "Everything under `content/` that is not a JSON file of ours comes from freely "
           "licensed packages of Debian 12 and was converted by `tools/assets/convert.py`. "
           "Files under CC-BY-SA are shared, as changed, under the same licence: "
           "https://creativecommons.org/licenses/by-sa/3.0/ (CC-BY-3.0: "
           "https://creativecommons.org/licenses/by/3.0/). The fonts' licences are in "
           "`fonts/licenses/`. Our own code is under the MIT licence (`LICENSE`).", ""]
    head = _row("file", "source package and path", "author", "licence", "changes")
    rule = "|---|---|---|---|---|"

    out += ["## Animals", "", head, rule]
    for entry in catalog.ANIMALS:
        srcs = [entry["mesh"], infos[entry["name"]]["skeletonFile"] + " (skeleton \"%s\")" %
                infos[entry["name"]]["skeleton"],
                entry["texture"]] + [p for p, _ in entry["clips"].values()]
        for part, _, tex, _ in entry.get("parts", []):
            srcs += [part, tex]
        change = ("mesh, skeleton and clips (%s) joined into one glTF binary with a skin; "
                  "turned into glTF's frame and scaled to %.2f m long; skin picture decoded "
                  "from DXT and written as PNG of at most %d px" %
                  (", ".join(entry["clips"]), entry["length"], catalog.SKIN_SIZE))
        if entry["clips"].get("Attack", (None,))[0] == entry["clips"]["Run"][0]:
            change += "; Attack is the run cycle played once (the source has no attack)"
        if entry.get("parts"):
            change += "; antlers fixed to the head at the file's antler point"
        if "eyes" in entry:
            change += "; eye points added on the head"
        out.append(_row("models/animals/%s.glb" % entry["file"], ZIP + ": " + "<br>".join(srcs),
                        WFG[0], WFG[1], change))
        if "zombie" in entry:
            out.append(_row("textures/animals/%s_zombie.png" % entry["file"],
                            ZIP + ": " + entry["texture"], WFG[0], WFG[1],
                            "decoded, recoloured to a rotting grey-green, PNG"))

    out += ["", "## Trees, rocks and grass", "", head, rule]
    for entry in catalog.PROPS:
        srcs = [p for pair in entry["parts"] for p in pair]
        out.append(_row("models/props/%s.glb" % entry["file"], ZIP + ": " + "<br>".join(srcs),
                        WFG[0], WFG[1],
                        "mesh converted to glTF binary at %.1f m per source unit; picture "
                        "decoded from DXT and written as PNG of at most %d px" %
                        (entry["scale"], catalog.PROP_TEXTURE_SIZE)))

    out += ["", "## Skies", "", head, rule]
    for name, folder in catalog.SKIES:
        for face in ("front", "back", "left", "right", "top"):
            out.append(_row("textures/skies/%s/%s.png" % (name.lower(), face),
                            ZIP + ": art/textures/skies/%s/%s.dds.cached.dds" % (folder, face),
                            WFG[0], WFG[1],
                            "decoded from DXT, halved to %d px, PNG" % catalog.SKY_SIZE))

    out += ["", "## Terrain", "", head, rule]
    for src, rel in catalog.TERRAIN:
        out.append(_row("textures/terrain/" + rel, ZIP + ": " + src, WFG[0], WFG[1],
                        "decoded from DXT, at most %d px, PNG" % catalog.TERRAIN_SIZE))

    out += ["", "## Interface pictures", "", head, rule]
    for pkg, path, rel, author, licence in catalog.PICTURES:
        out.append(_row("textures/" + rel, pkg + ": " + path, author, licence,
                        "renamed, otherwise unchanged"))

    out += ["", "## Sounds", "", head, rule]
    for source, path, rel in catalog.SOUNDS:
        author, licence = sound_author(source, path)
        where = ZIP + ": " + path if source == "0ad-data" else source + ": " + path
        out.append(_row("sounds/" + rel, where, author, licence, "renamed, otherwise unchanged"))

    out += ["", "## Fonts", "", head, rule]
    for path, rel in catalog.FONTS:
        key = next(k for k in FONT_AUTHORS if k.lower() in path.lower())
        pkg, author, licence = FONT_AUTHORS[key]
        out.append(_row("fonts/" + rel, pkg + ": " + path, author, licence, "unchanged"))
    out.append("")
    write("CREDITS.md", "\n".join(out).encode("utf-8"))
    for pkg in sorted({v[0] for v in FONT_AUTHORS.values()}):
        with open("/usr/share/doc/%s/copyright" % pkg, "rb") as f:
            write("fonts/licenses/%s.txt" % pkg, f.read())
