"""Readers for the binary mesh (PMD) and animation (PSA) files and the skeleton XML of the
animal data, giving plain Python lists in the source's own frame (left-handed, +Y up, the
model facing +Z, about 2.5 units per metre)."""
import struct
import xml.etree.ElementTree as ET


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        out = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return out

    def u32(self):
        return self.take("<I")[0]

    def f32(self):
        return self.take("<f")[0]

    def string(self):
        n = self.u32()
        s = self.data[self.pos:self.pos + n]
        self.pos += n
        return s.rstrip(b"\0").decode("utf-8", "replace")


def read_pmd(data):
    """A mesh: vertices (position, normal, uvs, up to four (bone, weight) pairs), triangles,
    the bind pose of every bone in model space and the prop points."""
    r = Reader(data)
    magic = r.data[0:4]
    if magic != b"PSMD":
        raise ValueError("not a mesh file (magic %r)" % magic)
    r.pos = 4
    version = r.u32()
    r.u32()  # data size
    nverts = r.u32()
    uv_sets = r.u32() if version >= 4 else 1
    verts = []
    for _ in range(nverts):
        px, py, pz, nx, ny, nz = r.take("<6f")
        uvs = []
        for _ in range(uv_sets):
            uvs.append(r.take("<2f"))
        bones = r.take("<4B")
        weights = r.take("<4f")
        influences = [(b, w) for b, w in zip(bones, weights) if b != 0xFF and w > 0.0]
        verts.append({"pos": (px, py, pz), "normal": (nx, ny, nz), "uvs": uvs,
                      "influences": influences})
    nfaces = r.u32()
    faces = [r.take("<3H") for _ in range(nfaces)]
    nbones = r.u32()
    bones = []
    for _ in range(nbones):
        t = r.take("<3f")
        q = r.take("<4f")  # x, y, z, w
        bones.append((t, q))
    props = []
    if version >= 2:
        nprops = r.u32()
        for _ in range(nprops):
            name = r.string()
            t = r.take("<3f")
            q = r.take("<4f")
            bone = r.take("<B")[0]
            props.append({"name": name, "t": t, "q": q, "bone": bone})
    return {"version": version, "vertices": verts, "faces": faces, "bones": bones,
            "props": props}


def read_psa(data):
    """An animation: frames of model-space bone states (translation, rotation x y z w)."""
    r = Reader(data)
    if r.data[0:4] != b"PSSA":
        raise ValueError("not an animation file")
    r.pos = 4
    r.u32()  # version
    r.u32()  # data size
    name = r.string()
    frame_length = r.f32()
    nbones = r.u32()
    nframes = r.u32()
    frames = []
    for _ in range(nframes):
        frame = []
        for _ in range(nbones):
            t = r.take("<3f")
            q = r.take("<4f")
            frame.append((t, q))
        frames.append(frame)
    return {"name": name, "frameLength": frame_length, "bones": nbones, "frames": frames}


def read_standard_skeletons(xml_text):
    """Standard skeletons of one skeleton file: id -> list of (bone name, parent index) in the
    order the mesh and animation files store their bones (depth first, as written)."""
    root = ET.fromstring(xml_text)
    out = {}
    for sk in root.iter("standard_skeleton"):
        bones = []

        def walk(node, parent):
            for b in node.findall("bone"):
                bones.append((b.get("name"), parent))
                walk(b, len(bones) - 1)

        walk(sk, -1)
        out[sk.get("id")] = bones
    return out
