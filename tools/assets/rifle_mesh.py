"""Surfaces for the modelled rifles, in the game's frame (x right, y up, z towards the muzzle,
metres): lofts through cross-sections, lathes of a profile, sweeps of a section along a path
and bevelled boxes. A Part is one primitive of one material; texture coordinates are in metres
divided by the material's tile size, so every picture keeps one scale over the whole rifle."""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def unit(a, fallback=(0.0, 1.0, 0.0)):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-12 else fallback


def lerp(a, b, t):
    return a + (b - a) * t


class Part:
    def __init__(self, material):
        self.material = material
        self.pos, self.nrm, self.uv, self.col, self.idx = [], [], [], [], []

    def vertex(self, p, n, uv, col=(1.0, 1.0, 1.0, 1.0)):
        self.pos.append(p)
        self.nrm.append(n)
        self.uv.append(uv)
        self.col.append(col)
        return len(self.pos) - 1

    def triangle(self, a, b, c):
        """Adds a, b, c turned so that they face the way their vertices' normals point."""
        face = cross(sub(self.pos[b], self.pos[a]), sub(self.pos[c], self.pos[a]))
        if dot(face, add(add(self.nrm[a], self.nrm[b]), self.nrm[c])) < 0:
            b, c = c, b
        self.idx += [a, b, c]


def grid(part, rows, closed, tile, ref_normals=None, color=None):
    """A surface through rows of points (each row a ring when closed). Normals come from the
    surface itself; ref_normals (same shape) only say which side is outside (and stand in
    where the surface is degenerate). Without them the outside is away from each row's
    centre."""
    nr, nc = len(rows), len(rows[0])
    centres = [mul(tuple(map(sum, zip(*r))), 1.0 / nc) for r in rows]

    def at(i, j):
        return rows[min(max(i, 0), nr - 1)][j % nc if closed else min(max(j, 0), nc - 1)]

    normals = []
    for i in range(nr):
        line = []
        for j in range(nc):
            along = sub(at(i + 1, j), at(i - 1, j))
            around = sub(at(i, j + 1), at(i, j - 1))
            n = cross(along, around)
            ref = ref_normals[i][j] if ref_normals else sub(rows[i][j], centres[i])
            if length(n) < 1e-12:
                n = ref
            elif dot(n, ref) < 0:
                n = mul(n, -1.0)
            line.append(unit(n))
        normals.append(line)
    # Texture: u along each row (arc length), v along the rows (distance between centres).
    vs = [0.0]
    for i in range(1, nr):
        vs.append(vs[-1] + length(sub(centres[i], centres[i - 1])))
    cols = nc + 1 if closed else nc
    index = []
    for i in range(nr):
        u, line = 0.0, []
        for j in range(cols):
            if j > 0:
                u += length(sub(at(i, j), at(i, j - 1)))
            p = rows[i][j % nc]
            c = color(p, normals[i][j % nc]) if color else (1.0, 1.0, 1.0, 1.0)
            line.append(part.vertex(p, normals[i][j % nc], (u / tile, vs[i] / tile), c))
        index.append(line)
    for i in range(nr - 1):
        for j in range(cols - 1):
            a, b, c, d = index[i][j], index[i + 1][j], index[i + 1][j + 1], index[i][j + 1]
            part.triangle(a, b, c)
            part.triangle(a, c, d)
    return part


def cap(part, ring, outward, tile, color=None):
    """A flat fan over a ring, facing `outward`."""
    n = (0.0, 0.0, 0.0)
    for j in range(len(ring)):  # Newell's normal of the polygon
        p, q = ring[j], ring[(j + 1) % len(ring)]
        n = add(n, ((p[1] - q[1]) * (p[2] + q[2]), (p[2] - q[2]) * (p[0] + q[0]),
                    (p[0] - q[0]) * (p[1] + q[1])))
    n = unit(n, outward)
    if dot(n, outward) < 0:
        n = mul(n, -1.0)
    centre = mul(tuple(map(sum, zip(*ring))), 1.0 / len(ring))
    e1 = unit(cross(n, (0.0, 1.0, 0.0) if abs(n[1]) < 0.9 else (1.0, 0.0, 0.0)))
    e2 = cross(n, e1)

    def uv(p):
        d = sub(p, centre)
        return (dot(d, e1) / tile, dot(d, e2) / tile)

    c0 = color(centre, n) if color else (1.0, 1.0, 1.0, 1.0)
    mid = part.vertex(centre, n, uv(centre), c0)
    first = len(part.pos)
    for p in ring:
        part.vertex(p, n, uv(p), color(p, n) if color else (1.0, 1.0, 1.0, 1.0))
    for j in range(len(ring)):
        part.triangle(mid, first + j, first + (j + 1) % len(ring))
    return part


def loft(part, rings, tile, caps=(True, True), color=None):
    """Closed rings in order along the part; flat caps on the first and last."""
    grid(part, rings, True, tile, color=color)
    centre = [mul(tuple(map(sum, zip(*r))), 1.0 / len(r)) for r in (rings[0], rings[1],
                                                                   rings[-2], rings[-1])]
    if caps[0]:
        cap(part, rings[0], sub(centre[0], centre[1]), tile, color)
    if caps[1]:
        cap(part, rings[-1], sub(centre[3], centre[2]), tile, color)
    return part


def rounded_section(hw, top, bottom, r_top, r_bottom, per_corner=5, x0=0.0):
    """(x, y) points round a rectangle from -hw..hw, bottom..top, its upper corners rounded by
    r_top and its lower ones by r_bottom; always 4 * (per_corner + 1) points."""
    h = top - bottom
    r_top = min(r_top, hw, h / 2) * 0.999
    r_bottom = min(r_bottom, hw, h / 2) * 0.999
    corners = [(hw - r_top, top - r_top, r_top, 0.0), (-hw + r_top, top - r_top, r_top, 90.0),
               (-hw + r_bottom, bottom + r_bottom, r_bottom, 180.0),
               (hw - r_bottom, bottom + r_bottom, r_bottom, 270.0)]
    pts = []
    for cx, cy, r, start in corners:
        for k in range(per_corner + 1):
            a = math.radians(start + 90.0 * k / per_corner)
            pts.append((x0 + cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ellipse_section(hw, hh, count=20, cy=0.0, power=2.0):
    """(x, y) points of a superellipse: power 2 an ellipse, higher a squarer shape."""
    pts = []
    for k in range(count):
        a = 2.0 * math.pi * k / count
        c, s = math.cos(a), math.sin(a)
        pts.append((hw * math.copysign(abs(c) ** (2.0 / power), c),
                    cy + hh * math.copysign(abs(s) ** (2.0 / power), s)))
    return pts


def ring_at(section, z, scale=1.0, dy=0.0):
    return [(x * scale, y * scale + dy, z) for x, y in section]


def lathe(part, profile, tile, centre=(0.0, 0.0, 0.0), axis="z", segments=28, ripple=None,
          color=None):
    """A surface of revolution: `profile` is a list of runs, each a list of (radius, t) with t
    along the axis; runs meet at hard edges. A run is traced with the solid on its left going
    up the outside (t rising along the outside, radius falling across a front face), which
    makes its outward side. ripple(run, theta, t) -> radius factor (knurls, ports) of the
    rows inside a run, so that runs still meet."""
    def point(r, t, a):
        c, s = math.cos(a) * r, math.sin(a) * r
        if axis == "z":
            return add(centre, (c, s, t))
        if axis == "y":
            return add(centre, (s, t, c))
        if axis == "-x":
            return add(centre, (-t, s, c))
        return add(centre, (t, c, s))

    def direction(nr, nt, a):
        return sub(point(nr, nt, a), point(0.0, 0.0, a))

    for k, run in enumerate(profile):
        rows, refs = [], []
        for i, (r, t) in enumerate(run):
            p0 = run[max(i - 1, 0)]
            p1 = run[min(i + 1, len(run) - 1)]
            dr, dt = p1[0] - p0[0], p1[1] - p0[1]
            row, ref = [], []
            for j in range(segments):
                a = 2.0 * math.pi * j / segments
                f = ripple(k, a, t) if ripple and 0 < i < len(run) - 1 else 1.0
                row.append(point(max(r * f, 1e-6), t, a))
                ref.append(direction(dt, -dr, a))
            rows.append(row)
            refs.append(ref)
        grid(part, rows, True, tile, refs, color)
    return part


def sweep(part, path, section, tile, hint=(1.0, 0.0, 0.0), caps=(True, True), color=None):
    """A section carried along a path of points. section(i, fraction) gives (a, b) points:
    a across the path (along hint x path) and b along the path's own up."""
    rings = []
    total = len(path) - 1
    for i, p in enumerate(path):
        tangent = unit(sub(path[min(i + 1, total)], path[max(i - 1, 0)]))
        side = unit(cross(hint, tangent))
        up = cross(tangent, side)
        rings.append([add(p, add(mul(side, a), mul(up, b))) for a, b in section(i, i / total)])
    return loft(part, rings, tile, caps, color)


def box(part, lo, hi, bevel, tile, color=None):
    """An axis-aligned box with its edges bevelled: a loft along z of a rounded section."""
    hw = (hi[0] - lo[0]) / 2
    cx = (hi[0] + lo[0]) / 2
    sec = rounded_section(hw, hi[1], lo[1], bevel, bevel, 1, cx)
    inset = rounded_section(hw - bevel, hi[1] - bevel, lo[1] + bevel, bevel * 0.3, bevel * 0.3, 1,
                            cx)
    rings = [ring_at(inset, lo[2]), ring_at(sec, lo[2] + bevel), ring_at(sec, hi[2] - bevel),
             ring_at(inset, hi[2])]
    return loft(part, rings, tile, color=color)


def smooth_stations(stations, z):
    """Interpolates a list of (z, values...) at z with a smooth step between stations."""
    if z <= stations[0][0]:
        return stations[0][1:]
    for a, b in zip(stations, stations[1:]):
        if z <= b[0]:
            t = (z - a[0]) / (b[0] - a[0])
            t = t * t * (3 - 2 * t)
            return tuple(lerp(x, y, t) for x, y in zip(a[1:], b[1:]))
    return stations[-1][1:]
