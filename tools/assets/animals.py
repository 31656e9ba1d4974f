"""Skinned, animated animals: a mesh file, its skeleton, clips and a skin picture become one
.glb in glTF's frame (right-handed, +Y up, facing +Z, metres)."""
import math

import gltf
from formats0ad import read_pmd, read_psa, read_standard_skeletons
from images import decode_dds, map_pixels, shrink, write_png

FPS = 30.0

# Source frame -> glTF: negate Z of positions, normals and translations; rotations
# (x, y, z, w) -> (-x, -y, z, w); V -> 1 - V; the triangle winding stays.
def to_gltf_pos(p, s=1.0):
    return (p[0] * s, p[1] * s, -p[2] * s)


def to_gltf_quat(q):
    return gltf.qnorm((-q[0], -q[1], q[2], q[3]))


def choose_skeleton(pmd, skeletons):
    """The standard skeleton with the mesh's bone count whose bones sit closest to their
    parents in the bind pose (the files do not name their skeleton)."""
    best = None
    for sid, (path, bones) in sorted(skeletons.items()):
        if len(bones) != len(pmd["bones"]):
            continue
        total = sum(math.dist(pmd["bones"][i][0], pmd["bones"][p][0])
                    for i, (_, p) in enumerate(bones) if p >= 0)
        if best is None or total < best[0]:
            best = (total, sid, path, bones)
    if best is None:
        raise ValueError("no skeleton with %d bones" % len(pmd["bones"]))
    return best[1], best[2], best[3]


def load_skeletons(zf, names):
    out = {}
    for n in names:
        if n.startswith("art/skeletons/") and n.endswith(".xml"):
            for sid, bones in read_standard_skeletons(zf.read(n)).items():
                out[sid] = (n, bones)
    return out


def skin_png(zf, path, max_size, recolor=None):
    w, h, px = decode_dds(zf.read(path))
    w, h, px = shrink(w, h, px, max_size)
    if recolor:
        px = map_pixels(px, recolor)
    return write_png(w, h, px, keep_alpha=False)


def _clip_channels(frames, bones, scale):
    """Per bone: list of local (t, q) per frame, with rotations kept on one hemisphere."""
    out = [[] for _ in bones]
    for frame in frames:
        model = [(to_gltf_pos(t, scale), to_gltf_quat(q)) for t, q in frame]
        for i, (_, parent) in enumerate(bones):
            pose = model[i] if parent < 0 else gltf.local_pose(model[parent], model[i])
            if out[i]:
                prev = out[i][-1][1]
                if sum(a * b for a, b in zip(prev, pose[1])) < 0:
                    pose = (pose[0], tuple(-c for c in pose[1]))
            out[i].append(pose)
    return out


def eye_markers(pmd, names, entry, scale):
    """"EyeL" / "EyeR" on the head joint: entry["eyes"] = (head bone, left eye position in the
    source's model space and units), read off the head's vertices; the right eye mirrors it."""
    if "eyes" not in entry:
        return []
    bone_name, (x, y, z) = entry["eyes"]
    bone = pmd["bones"][names.index(bone_name)][0]
    out = []
    for name, side in (("EyeL", 1.0), ("EyeR", -1.0)):  # the source's +X is the left
        out.append((name, bone_name, to_gltf_pos(gltf.vsub((side * x, y, z), bone), scale)))
    return out


def _constant(values, eps=1e-5):
    return all(max(abs(a - b) for a, b in zip(v, values[0])) < eps for v in values)


def build_animal(zf, skeletons, entry, textures_png, extra_meshes=()):
    """entry: mesh, clips {name: (file, wrap)}, length (metres, nose to tail along Z).
    textures_png: skin PNG bytes. extra_meshes: (pmd path, bone name, picture PNG, cutoff)
    rigid parts fixed to a bone at the file's prop point of the same name."""
    pmd = read_pmd(zf.read(entry["mesh"]))
    sid, skel_path, bones = choose_skeleton(pmd, skeletons)
    zs = [v["pos"][2] for v in pmd["vertices"]]
    scale = entry["length"] / (max(zs) - min(zs))

    g = gltf.GlbWriter()
    bind = [(to_gltf_pos(t, scale), to_gltf_quat(q)) for t, q in pmd["bones"]]
    joint_nodes = []
    for i, (name, parent) in enumerate(bones):
        t, q = bind[i] if parent < 0 else gltf.local_pose(bind[parent], bind[i])
        joint_nodes.append(g.node(name, t, q, parent=None if parent < 0 else joint_nodes[parent]))
    names = [b[0] for b in bones]

    positions, normals, uvs, joints, weights, indices = [], [], [], [], [], []
    primitives = []

    def add_vertices(verts, faces, fixed_bone=None, pose=None):
        base = len(positions)
        start = len(indices)
        for v in verts:
            p, n = v["pos"], v["normal"]
            if pose is not None:
                p = gltf.compose(pose, (p, (0, 0, 0, 1)))[0]
                n = gltf.qrot(pose[1], n)
            positions.append(to_gltf_pos(p, 1.0 if pose is not None else scale))
            nn = to_gltf_pos(n)
            ln = math.sqrt(sum(c * c for c in nn)) or 1.0
            normals.append(tuple(c / ln for c in nn))
            u, vv = v["uvs"][0]
            uvs.append((u, 1.0 - vv))
            infl = [(fixed_bone, 1.0)] if fixed_bone is not None else sorted(
                v["influences"], key=lambda bw: -bw[1])[:4]
            if not infl:
                infl = [(0, 1.0)]
            total = sum(w for _, w in infl)
            infl = [(b, w / total) for b, w in infl] + [(0, 0.0)] * (4 - len(infl))
            joints.append(tuple(b for b, _ in infl))
            weights.append(tuple(w for _, w in infl))
        for a, b, c in faces:
            indices.extend((base + a, base + b, base + c))
        return start, len(indices) - start

    body = add_vertices(pmd["vertices"], pmd["faces"])
    tex = g.image(textures_png, entry["name"] + " skin")
    primitives.append((body, g.material(entry["name"], tex)))
    for part_path, prop_name, picture, cutoff in extra_meshes:
        part = read_pmd(zf.read(part_path))
        prop = next(p for p in pmd["props"] if p["name"] == prop_name)
        # The prop point is relative to its bone in the bind pose (source frame, source units).
        bt, bq = pmd["bones"][prop["bone"]]
        pose = gltf.compose((gltf.vscale(bt, 1.0), bq), (prop["t"], prop["q"]))
        pose = (gltf.vscale(pose[0], scale), pose[1])
        verts = [{**v, "pos": gltf.vscale(v["pos"], scale)} for v in part["vertices"]]
        rng = add_vertices(verts, part["faces"], fixed_bone=prop["bone"], pose=pose)
        ptex = g.image(picture, entry["name"] + " " + prop_name)
        primitives.append((rng, g.material(entry["name"] + " " + prop_name, ptex,
                                           alpha_cutoff=cutoff, double_sided=True)))

    pos_acc = g.accessor(positions, "VEC3", target=34962, minmax=True)
    nrm_acc = g.accessor(normals, "VEC3", target=34962)
    uv_acc = g.accessor(uvs, "VEC2", target=34962)
    jnt_acc = g.accessor(joints, "VEC4", g.UBYTE if len(bones) < 256 else g.USHORT, 34962)
    wgt_acc = g.accessor(weights, "VEC4", target=34962)
    prims = []
    for (start, count), mat in primitives:
        idx = g.accessor(indices[start:start + count], "SCALAR",
                         g.USHORT if len(positions) < 65536 else g.UINT, target=34963)
        prims.append({"attributes": {"POSITION": pos_acc, "NORMAL": nrm_acc,
                                     "TEXCOORD_0": uv_acc, "JOINTS_0": jnt_acc,
                                     "WEIGHTS_0": wgt_acc},
                      "indices": idx, "material": mat})
    g.doc["meshes"].append({"name": entry["name"], "primitives": prims})
    ibm = g.accessor([gltf.inverse_matrix(t, q) for t, q in bind], "MAT4")
    g.doc["skins"].append({"name": sid, "joints": joint_nodes, "skeleton": joint_nodes[0],
                           "inverseBindMatrices": ibm})
    g.node("Mesh", mesh=0, skin=0)

    for marker, bone_name, offset in eye_markers(pmd, names, entry, scale):
        b = names.index(bone_name)
        g.node(marker, t=gltf.qrot(gltf.qconj(bind[b][1]), offset), parent=joint_nodes[b])

    for clip_name, (path, wrap) in entry["clips"].items():
        psa = read_psa(zf.read(path))
        if psa["bones"] != len(bones):
            raise ValueError("%s has %d bones, the mesh %d" % (path, psa["bones"], len(bones)))
        channels = _clip_channels(psa["frames"], bones, scale)
        frame_time = psa["frameLength"] / 1000.0 if psa["frameLength"] > 0 else 1.0 / FPS
        times = [i * frame_time for i in range(len(psa["frames"]))]
        time_acc = g.accessor(times, "SCALAR", minmax=True)
        one_acc = None
        samplers, chans = [], []
        for i, poses in enumerate(channels):
            for path_name, values in (("translation", [p[0] for p in poses]),
                                      ("rotation", [p[1] for p in poses])):
                if _constant(values):
                    if one_acc is None:
                        one_acc = g.accessor([0.0], "SCALAR", minmax=True)
                    inp, out = one_acc, g.accessor(values[:1], "VEC3" if len(values[0]) == 3
                                                   else "VEC4")
                else:
                    inp, out = time_acc, g.accessor(values, "VEC3" if len(values[0]) == 3
                                                    else "VEC4")
                samplers.append({"input": inp, "output": out, "interpolation": "LINEAR"})
                chans.append({"sampler": len(samplers) - 1,
                              "target": {"node": joint_nodes[i], "path": path_name}})
        g.doc["animations"].append({"name": clip_name, "samplers": samplers, "channels": chans,
                                    "extras": {"wrapMode": wrap,
                                               "length": times[-1] if times else 0.0}})
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    info = {"skeleton": sid, "skeletonFile": skel_path, "scale": scale, "min": lo, "max": hi,
            "boneNames": names,
            "vertices": len(positions), "triangles": len(indices) // 3, "bones": len(bones)}
    return g.write(), info
