"""Props (trees, rocks, grass), skies, terrain pictures, sounds and fonts."""
import os

import gltf
from animals import to_gltf_pos
from formats0ad import read_pmd
from images import decode_dds, shrink, write_png
import catalog


def _texture_png(zf, path, max_size):
    w, h, px = decode_dds(zf.read(path))
    w, h, px = shrink(w, h, px, max_size)
    has_alpha = any(px[i] < 250 for i in range(3, len(px), 4))
    return write_png(w, h, px, keep_alpha=has_alpha), has_alpha


def static_glb(zf, name, parts, scale):
    """parts: (mesh path, texture path) pairs drawn as one node with one submesh each."""
    g = gltf.GlbWriter()
    prims = []
    for mesh_path, tex_path in parts:
        pmd = read_pmd(zf.read(mesh_path))
        pos = [to_gltf_pos(v["pos"], scale) for v in pmd["vertices"]]
        nrm = [to_gltf_pos(v["normal"]) for v in pmd["vertices"]]
        uvs = [(v["uvs"][0][0], 1.0 - v["uvs"][0][1]) for v in pmd["vertices"]]
        idx = [i for f in pmd["faces"] for i in f]
        png, alpha = _texture_png(zf, tex_path, catalog.PROP_TEXTURE_SIZE)
        tex = g.image(png, os.path.basename(tex_path).split(".")[0])
        mat = g.material(os.path.basename(tex_path).split(".")[0], tex,
                         alpha_cutoff=0.5 if alpha else None, double_sided=alpha)
        prims.append({"attributes": {"POSITION": g.accessor(pos, "VEC3", target=34962,
                                                            minmax=True),
                                     "NORMAL": g.accessor(nrm, "VEC3", target=34962),
                                     "TEXCOORD_0": g.accessor(uvs, "VEC2", target=34962)},
                      "indices": g.accessor(idx, "SCALAR", g.USHORT if len(pos) < 65536
                                            else g.UINT, target=34963),
                      "material": mat})
    g.doc["meshes"].append({"name": name, "primitives": prims})
    g.node(name, mesh=0)
    return g.write()


def props(zf, out_root, write):
    for entry in catalog.PROPS:
        write("models/props/%s.glb" % entry["file"],
              static_glb(zf, entry["name"], entry["parts"], entry["scale"]))


def skies(zf, write):
    for name, folder in catalog.SKIES:
        for face in ("front", "back", "left", "right", "top"):
            w, h, px = decode_dds(zf.read("art/textures/skies/%s/%s.dds.cached.dds" % (folder, face)))
            w, h, px = shrink(w, h, px, catalog.SKY_SIZE)
            write("textures/skies/%s/%s.png" % (name.lower(), face), write_png(w, h, px, False))


def terrain(zf, write):
    for src, rel in catalog.TERRAIN:
        w, h, px = decode_dds(zf.read(src))
        w, h, px = shrink(w, h, px, catalog.TERRAIN_SIZE)
        write("textures/terrain/" + rel, write_png(w, h, px, keep_alpha=False))


def pictures(write):
    for _, path, rel, _, _ in catalog.PICTURES:
        with open(path, "rb") as f:
            write("textures/" + rel, f.read())


def sounds(zf, write):
    for source, path, rel in catalog.SOUNDS:
        if source == "0ad-data":
            data = zf.read(path)
        else:
            with open(path, "rb") as f:
                data = f.read()
        write("sounds/" + rel, data)


def fonts(write):
    for path, rel in catalog.FONTS:
        with open(path, "rb") as f:
            write("fonts/" + rel, f.read())
