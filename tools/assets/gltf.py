"""A small writer of binary glTF 2.0 files (.glb) and the quaternion/vector helpers the
converter needs. Output depends only on the input: same data, same bytes."""
import json
import math
import struct


# ---- math on tuples: vectors (x, y, z), quaternions (x, y, z, w) ----
def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def qconj(q):
    return (-q[0], -q[1], -q[2], q[3])


def qnorm(q):
    n = math.sqrt(sum(c * c for c in q)) or 1.0
    return tuple(c / n for c in q)


def qrot(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), qconj(q))
    return (p[0], p[1], p[2])


def vsub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vadd(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def vscale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def local_pose(parent, child):
    """Child pose relative to its parent; both (translation, rotation) in the same space."""
    pt, pq = parent
    ct, cq = child
    inv = qconj(pq)
    return qrot(inv, vsub(ct, pt)), qnorm(qmul(inv, cq))


def compose(parent, child):
    pt, pq = parent
    ct, cq = child
    return vadd(pt, qrot(pq, ct)), qnorm(qmul(pq, cq))


def inverse_matrix(t, q):
    """Column-major 4x4 of the inverse of the rigid pose (t, q)."""
    inv = qconj(q)
    it = qrot(inv, vscale(t, -1.0))
    cols = [qrot(inv, (1, 0, 0)), qrot(inv, (0, 1, 0)), qrot(inv, (0, 0, 1))]
    m = []
    for c in cols:
        m += [c[0], c[1], c[2], 0.0]
    m += [it[0], it[1], it[2], 1.0]
    return m


class GlbWriter:
    FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125

    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "longshot tools/assets"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "textures": [], "images": [], "samplers": [],
                    "accessors": [], "bufferViews": [], "skins": [], "animations": []}
        self.bin = bytearray()

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, ctype=FLOAT, target=None, minmax=False, normalized=False):
        """values: list of tuples (or numbers for SCALAR)."""
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        fmt = {self.FLOAT: "f", self.UBYTE: "B", self.USHORT: "H", self.UINT: "I"}[ctype]
        flat = []
        for v in values:
            if width == 1 and not isinstance(v, (tuple, list)):
                flat.append(v)
            else:
                flat.extend(v)
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": self._view(data, target), "componentType": ctype,
               "count": len(values), "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            cols = [flat[i::width] for i in range(width)]
            if ctype == self.FLOAT:
                cols = [[struct.unpack("<f", struct.pack("<f", x))[0] for x in c] for c in cols]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def image(self, png_bytes, name):
        if not self.doc["samplers"]:
            self.doc["samplers"].append({"magFilter": 9729, "minFilter": 9987, "wrapS": 10497,
                                         "wrapT": 10497})
        self.doc["images"].append({"name": name, "mimeType": "image/png",
                                   "bufferView": self._view(png_bytes)})
        self.doc["textures"].append({"sampler": 0, "source": len(self.doc["images"]) - 1})
        return len(self.doc["textures"]) - 1

    def material(self, name, texture=None, color=(1, 1, 1, 1), alpha_cutoff=None,
                 double_sided=False):
        pbr = {"baseColorFactor": list(color), "metallicFactor": 0.0, "roughnessFactor": 1.0}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        m = {"name": name, "pbrMetallicRoughness": pbr}
        if alpha_cutoff is not None:
            m["alphaMode"] = "MASK"
            m["alphaCutoff"] = alpha_cutoff
        if double_sided:
            m["doubleSided"] = True
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def node(self, name, t=None, q=None, s=None, parent=None, mesh=None, skin=None, extras=None):
        n = {"name": name}
        if t is not None and any(abs(c) > 0 for c in t):
            n["translation"] = list(t)
        if q is not None and (abs(q[3]) < 1.0 or any(abs(c) > 0 for c in q[:3])):
            n["rotation"] = list(q)
        if s is not None and any(abs(c - 1.0) > 0 for c in s):
            n["scale"] = list(s)
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        if extras:
            n["extras"] = extras
        self.doc["nodes"].append(n)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def write(self):
        doc = {k: v for k, v in self.doc.items() if v != []}
        while len(self.bin) % 4:
            self.bin.append(0)
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(doc, separators=(",", ":"), allow_nan=False).encode("utf-8")
        while len(text) % 4:
            text += b" "
        body = (struct.pack("<II", len(text), 0x4E4F534A) + text
                + struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body
