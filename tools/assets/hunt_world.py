#!/usr/bin/env python3
"""Writes the hunting ground of the gameplay scene: the height map, the plank picture, the 24
materials of the three environments, and content/prefabs/HuntWorld.json (terrain, water, cover,
weather, sounds, start and spawn points, the environment controller and its renderer groups).

The ground is designed, not noise alone: a river valley winds north to south between a long
western ridge and the eastern hills, a lake lies in the south-east, a knoll rises in the north
and a rim of hills closes the map. The player starts high on the slopes; the spawn points lie on
open ground each start can see along the terrain at 40-250 units, spread over the whole map.
Python 3 standard library only; the same bytes on every run.

    tools/assets/hunt_world.py            # writes into content/
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import images  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

SIZE = 640.0           # the ground is SIZE x SIZE, centred on the origin
RES = 160              # terrain cells per side (4 units each)
BASE_Y = -12.0         # world height of black in the height map
HEIGHT = 76.0          # world height of white above BASE_Y
WATER_Y = -4.5         # the river and the lake
EYE = 1.7              # above the ground at a start point
START_LIFT = 1.0       # the rig's origin sits this far above its feet


# ---- the ground ----

def _hash(ix, iz, seed):
    n = (ix * 374761393 + iz * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 32767.5 - 1.0


def _value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    sx, sz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a, b = _hash(ix, iz, seed), _hash(ix + 1, iz, seed)
    c, d = _hash(ix, iz + 1, seed), _hash(ix + 1, iz + 1, seed)
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz


def _fbm(x, z, seed, octaves=4):
    total, amp, freq, norm = 0.0, 1.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * _value_noise(x * freq, z * freq, seed + o)
        norm += amp
        amp *= 0.5
        freq *= 2.0
    return total / norm


def _smooth(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def river_x(z):
    """Where the river runs at z."""
    return 30.0 * math.sin(z / 95.0) - 15.0 * math.sin(z / 41.0 + 1.0)


def designed_height(x, z):
    dv = x - river_x(z)
    valley = math.exp(-(dv / 80.0) ** 2)
    h = 11.0
    h += 26.0 * math.exp(-((x + 185.0) / 65.0) ** 2) * (0.8 + 0.2 * math.sin(z / 50.0))
    h += 20.0 * math.exp(-((x - 195.0) / 75.0) ** 2) * (0.7 + 0.3 * math.cos(z / 70.0))
    h += 14.0 * math.exp(-((x + 30.0) ** 2 + (z - 215.0) ** 2) / 55.0 ** 2)
    h += 10.0 * math.exp(-((x - 20.0) ** 2 + (z + 250.0) ** 2) / 50.0 ** 2)
    h -= 12.0 * valley
    rough = 5.0 * _fbm(x / 60.0, z / 60.0, 11) + 1.5 * _fbm(x / 18.0, z / 18.0, 29, 3)
    h += rough * (1.0 - 0.85 * valley)
    h -= 7.0 * math.exp(-(dv / 7.0) ** 2)  # the river bed
    lake = 1.0 - _smooth(30.0, 62.0, math.hypot(x - 110.0, z + 150.0))
    h += (WATER_Y - 3.5 - h) * lake
    rim = _smooth(235.0, 315.0, max(abs(x), abs(z)))
    gorge = 1.0 - 0.75 * math.exp(-(dv / 25.0) ** 2)  # the river leaves through gaps
    h += 34.0 * rim * gorge
    return h


def height_map():
    """Pixel rows, top row the far (+z) edge, one pixel per terrain vertex."""
    n = RES + 1
    px = bytearray(n * n * 4)
    grid = [[0.0] * n for _ in range(n)]
    for j in range(n):
        for i in range(n):
            x = -SIZE / 2 + SIZE * i / RES
            z = -SIZE / 2 + SIZE * j / RES
            v = round((designed_height(x, z) - BASE_Y) / HEIGHT * 255.0)
            v = min(max(v, 0), 255)
            grid[j][i] = BASE_Y + v / 255.0 * HEIGHT
            o = ((RES - j) * n + i) * 4
            px[o:o + 4] = bytes((v, v, v, 255))
    return n, px, grid


class Ground:
    """The heights the game will read: the quantised vertices, two triangles per cell."""

    def __init__(self, grid):
        self.grid = grid

    def at(self, x, z):
        fx = (x + SIZE / 2) / SIZE * RES
        fz = (z + SIZE / 2) / SIZE * RES
        c = min(max(int(fx), 0), RES - 1)
        r = min(max(int(fz), 0), RES - 1)
        tx, tz = fx - c, fz - r
        g = self.grid
        a, b, cz, d = g[r][c], g[r][c + 1], g[r + 1][c], g[r + 1][c + 1]
        if tx + tz <= 1.0:
            return a + (b - a) * tx + (cz - a) * tz
        return d + (cz - d) * (1.0 - tx) + (b - d) * (1.0 - tz)

    def slope(self, x, z):
        e = 2.0
        hx = (self.at(x + e, z) - self.at(x - e, z)) / (2 * e)
        hz = (self.at(x, z + e) - self.at(x, z - e)) / (2 * e)
        return math.hypot(hx, hz)

    def sees(self, a, b, clearance=0.3):
        """Whether the straight line a -> b passes above the ground all the way."""
        dist = math.dist(a, b)
        steps = max(int(dist / 1.5), 2)
        for s in range(1, steps):
            t = s / steps
            x, y, z = (a[k] + (b[k] - a[k]) * t for k in range(3))
            if y < self.at(x, z) + clearance:
                return False
        return True


# ---- what stands in the way ----

class SplitMix:
    """The prop scatter's own generator (kits/world/PropScatter.cpp), to know where it puts
    every trunk and rock."""

    def __init__(self, seed):
        self.state = (seed * 0x2545F4914F6CDD1D + 1) & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def range(self, lo, hi):
        return lo + (hi - lo) * (self.next() >> 40) / 16777216.0


# Each scatter: name, group, prefab, material group, fields; the obstacle each copy makes
# (radius and height per unit of size; none for ground cover).
SCATTERS = [
    ("Trees", "Trees", "ForestFir", dict(count=180, seed=3, minHeight=WATER_Y + 1.5, clearOfRadius=9,
                                         minScale=0.8, maxScale=1.25), (0.35, 14.0)),
    ("Woods", "Trees", "ForestFir", dict(count=300, seed=4, minHeight=WATER_Y + 1.5, areaMin=[-300, 70],
                                         areaMax=[-110, 300], clearOfRadius=9, minScale=0.85,
                                         maxScale=1.3), (0.35, 14.0)),
    ("Woods East", "Trees", "ForestFir", dict(count=200, seed=5, minHeight=WATER_Y + 1.5,
                                              areaMin=[150, -300], areaMax=[300, -20],
                                              clearOfRadius=9, minScale=0.85, maxScale=1.3),
     (0.35, 14.0)),
    ("Woods North", "Trees", "ForestFir", dict(count=160, seed=6, minHeight=WATER_Y + 1.5,
                                               areaMin=[90, 160], areaMax=[300, 300],
                                               clearOfRadius=9, minScale=0.85, maxScale=1.3),
     (0.35, 14.0)),
    ("Rocks", "Cliff", "ForestRock", dict(count=220, seed=7, minHeight=WATER_Y - 1.0, clearOfRadius=3,
                                          minScale=0.6, maxScale=2.0), (1.2, 1.5)),
    ("Cliffs", "Cliff", "ForestRock", dict(count=70, seed=8, minHeight=14, clearOfRadius=8,
                                           minScale=3.0, maxScale=6.5, sink=0.3), (1.2, 1.5)),
    ("Grass", "GroundBrush", "ForestGrass", dict(count=4500, seed=9, minHeight=WATER_Y + 0.6,
                                                 maxHeight=30, minScale=1.2, maxScale=2.4,
                                                 groundCover=True), None),
    ("Riverbanks", "DirtEdge", "HuntDirtMound", dict(count=420, seed=10, minHeight=WATER_Y - 0.6,
                                                     maxHeight=WATER_Y + 1.6, clearOfRadius=2,
                                                     minScale=0.7, maxScale=1.6, sink=0.35), None),
]


def obstacles(ground):
    """(x, z, radius, top) of every trunk, rock, wall and hut, before any clearing."""
    out = []
    for _, _, _, f, block in SCATTERS:
        rng = SplitMix(f["seed"])
        lo, hi = f.get("areaMin", [-SIZE / 2] * 2), f.get("areaMax", [SIZE / 2] * 2)
        for _ in range(f["count"]):
            x, z = rng.range(lo[0], hi[0]), rng.range(lo[1], hi[1])
            rng.range(0.0, 360.0)
            size = rng.range(f["minScale"], f["maxScale"])
            rng.next()
            y = ground.at(x, z)
            if block and f.get("minHeight", -1e6) <= y <= f.get("maxHeight", 1e6):
                out.append((x, z, block[0] * size, y + block[1] * size))
    for x, z, yaw, length in WALLS:
        rad = math.radians(yaw)
        for s in range(-int(length / 2), int(length / 2) + 1):
            out.append((x + math.cos(rad) * s, z - math.sin(rad) * s, 0.6, ground.at(x, z) + 1.4))
    for x, z, _ in HUTS:
        out.append((x, z, 4.5, ground.at(x, z) + 5.0))
    return out


class Blockers:
    def __init__(self, items, cell=16.0):
        self.cell = cell
        self.grid = {}
        for o in items:
            key = (int(math.floor(o[0] / cell)), int(math.floor(o[1] / cell)))
            self.grid.setdefault(key, []).append(o)

    def blocks(self, a, b):
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        seen = set()
        steps = int(length / (self.cell / 2)) + 1
        for s in range(steps + 1):
            t = s / steps
            cx = int(math.floor((a[0] + dx * t) / self.cell))
            cz = int(math.floor((a[2] + dz * t) / self.cell))
            for key in ((cx + i, cz + j) for i in (-1, 0, 1) for j in (-1, 0, 1)):
                if key in seen:
                    continue
                seen.add(key)
                for ox, oz, r, top in self.grid.get(key, ()):
                    u = max(0.0, min(1.0, ((ox - a[0]) * dx + (oz - a[2]) * dz) / (length * length)))
                    if math.hypot(a[0] + dx * u - ox, a[2] + dz * u - oz) < r + 0.15:
                        if a[1] + (b[1] - a[1]) * u < top:
                            return True
        return False


# ---- points ----

STARTS = [  # (x, z): high on the slopes, each over a different part of the valley
    (-150.0, 30.0), (-160.0, -115.0), (-40.0, 190.0), (160.0, 40.0), (30.0, -232.0),
]

WALLS = [  # field walls of stone: (x, z, yaw, length)
    (-70.0, -30.0, 20.0, 26.0), (-52.0, -58.0, 110.0, 18.0), (75.0, 95.0, -15.0, 30.0),
    (40.0, 150.0, 80.0, 22.0), (-95.0, 120.0, 45.0, 24.0), (130.0, -60.0, 0.0, 20.0),
    (-20.0, -160.0, 60.0, 28.0), (95.0, 10.0, 100.0, 16.0),
]
HUTS = [(-62.0, -44.0, 20.0), (62.0, 112.0, -15.0), (-108.0, 138.0, 45.0)]  # (x, z, yaw)
PIPELINE = [(55.0, -110.0), (62.0, -60.0), (70.0, -10.0), (78.0, 40.0), (88.0, 90.0)]


def near_structures(x, z, margin):
    for wx, wz, _, length in WALLS:
        if math.hypot(x - wx, z - wz) < length / 2 + margin:
            return True
    for hx, hz, _ in HUTS:
        if math.hypot(x - hx, z - hz) < 6 + margin:
            return True
    for (ax, az), (bx, bz) in zip(PIPELINE, PIPELINE[1:]):
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (z - az) * (bz - az)) /
                         ((bx - ax) ** 2 + (bz - az) ** 2)))
        if math.hypot(x - (ax + t * (bx - ax)), z - (az + t * (bz - az))) < margin:
            return True
    return False


def spawn_points(ground, count=48):
    eyes = [(x, ground.at(x, z) + EYE, z) for x, z in STARTS]
    blockers = Blockers(obstacles(ground))
    candidates = []
    step = 10.0
    z = -SIZE / 2 + 40
    while z < SIZE / 2 - 40:
        x = -SIZE / 2 + 40
        while x < SIZE / 2 - 40:
            y = ground.at(x, z)
            ok = (y > WATER_Y + 0.8 and ground.slope(x, z) < 0.35
                  and not near_structures(x, z, 5.0))
            if ok:
                seen = [i for i, e in enumerate(eyes)
                        if 40.0 <= math.dist((e[0], e[2]), (x, z)) <= 240.0
                        and ground.sees(e, (x, y + 0.8, z))
                        and not blockers.blocks(e, (x, y + 0.8, z))]
                if seen:
                    candidates.append((x, z, seen))
            x += step
        z += step
    # Spread: each next point is the candidate farthest from the points chosen so far.
    chosen = [min(candidates, key=lambda c: math.hypot(c[0], c[1]))]
    while len(chosen) < count and len(chosen) < len(candidates):
        best = max(candidates, key=lambda c: min(math.hypot(c[0] - p[0], c[1] - p[1])
                                                  for p in chosen))
        chosen.append(best)
    return chosen


# ---- pictures ----

def planks():
    """Weathered vertical boards, 256 x 256."""
    w = h = 256
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            board = x // 32
            u = x % 32
            shade = 0.85 + 0.15 * _hash(board, 0, 5)
            grain = 0.08 * _fbm(x / 3.0 + board * 7, y / 40.0, 3, 3) + 0.05 * math.sin(y / 9.0 + board)
            gap = 0.45 if u < 2 else (0.8 if u < 3 or u > 30 else 1.0)
            nail = 0.5 if (u in (15, 16) and y % 128 in (20, 21)) else 1.0
            v = shade * (1.0 + grain) * gap * nail
            r, g, b = 150 * v, 112 * v, 78 * v
            o = (y * w + x) * 4
            px[o:o + 4] = bytes((min(int(r), 255), min(int(g), 255), min(int(b), 255), 255))
    return w, h, px


def recoloured(src, fn):
    """A prop picture with every pixel passed through fn (alpha kept)."""
    with open(os.path.join(ROOT, "textures", src), "rb") as f:
        w, h, px = images.read_png(f.read())
    return w, h, images.map_pixels(px, fn)


def _lum(r, g, b):
    return 0.3 * r + 0.59 * g + 0.11 * b


def _clamp(*c):
    return tuple(min(max(int(v), 0), 255) for v in c)


def dry_grass(p):  # straw-coloured tufts of a dry summer
    r, g, b, a = p
    v = _lum(r, g, b)
    return _clamp(v * 1.3 + 30, v * 1.1 + 18, v * 0.55 + 4) + (a,)


def winter_grass(p):  # dead grass, grey-brown with frost on it
    r, g, b, a = p
    v = _lum(r, g, b)
    return _clamp(v * 0.95 + 40, v * 0.88 + 36, v * 0.8 + 38) + (a,)


def dry_fir(p):  # needles of a dry country, dusty olive; the bark stays
    r, g, b, a = p
    if g <= r:
        return p
    v = _lum(r, g, b)
    return _clamp(v * 1.9 + 40, v * 1.65 + 30, v * 0.9 + 8) + (a,)


RECOLOURED = {"props/grass_dry.png": ("props/wrld_med_plant.png", dry_grass),
              "props/grass_winter.png": ("props/wrld_med_plant.png", winter_grass),
              "props/fir_dry.png": ("props/tree_fir_tall_1.png", dry_fir)}


# ---- materials ----

def tex(name):
    return "textures/" + name


def materials():
    lit = lambda texture, color=None, **more: dict(  # noqa: E731
        {"shader": "Lit", "texture": tex(texture)}, **({"color": color} if color else {}), **more)
    cutout = {"_Cutoff": 0.5, "doubleSided": True}
    terrain = lambda ground, cliff, low, low_color, tiling: {  # noqa: E731
        "shader": "Terrain", "_Layer0": tex(ground), "_Layer0Tiling": tiling,
        "_Layer1": tex(cliff), "_Layer1Tiling": tiling / 2, "_Layer3": tex(low),
        "_Layer3Tiling": tiling, "_Layer3Color": low_color,
        "_SlopeStart": 0.28, "_SlopeEnd": 0.5, "_LowStart": WATER_Y - 1.0, "_LowEnd": WATER_Y + 2.5}
    return {
        "Snow": {
            "Cliff": lit("props/wrld_rock_snow1.png"),
            "DirtEdge": lit("terrain/snow_ground.png", [0.86, 0.88, 0.92, 1], textureScale=[3, 3]),
            "GroundBrush": lit("props/grass_winter.png", **cutout),
            "Trees": lit("props/tree_fir_tall_3.png", **cutout),
            "WallRoof": lit("terrain/snow_cliff.png", [1.0, 1.02, 1.05, 1], textureScale=[6, 1]),
            "Pipe": {"shader": "Lit", "color": [0.24, 0.26, 0.3, 1]},
            "Terrain": terrain("terrain/snow_ground.png", "terrain/snow_cliff.png",
                               "terrain/snow_cliff.png", [0.75, 0.8, 0.88, 1], 80),
            "TexFased": lit("props/planks.png", [0.72, 0.74, 0.78, 1], textureScale=[2, 1]),
        },
        "Forest": {
            "Cliff": lit("props/wrld_rock_highlands_moss.png"),
            "DirtEdge": lit("terrain/forest_mud.png", textureScale=[3, 3]),
            "GroundBrush": lit("props/wrld_med_plant.png", [0.9, 1.0, 0.85, 1], **cutout),
            "Trees": lit("props/tree_fir_tall_1.png", **cutout),
            "WallRoof": lit("terrain/forest_cliff.png", [1.15, 1.12, 1.05, 1], textureScale=[6, 1]),
            "Pipe": {"shader": "Lit", "color": [0.3, 0.34, 0.28, 1]},
            "Terrain": terrain("terrain/forest_grass.png", "terrain/forest_cliff.png",
                               "terrain/forest_mud.png", [1, 1, 1, 1], 80),
            "TexFased": lit("props/planks.png", textureScale=[2, 1]),
        },
        "Desert": {
            "Cliff": lit("props/stone_desert_small_a.png", [0.86, 0.7, 0.54, 1]),
            "DirtEdge": lit("terrain/desert_sand.png", [0.78, 0.66, 0.5, 1], textureScale=[3, 3]),
            "GroundBrush": lit("props/grass_dry.png", **cutout),
            "Trees": lit("props/fir_dry.png", [1.4, 1.32, 1.1, 1], **cutout),
            "WallRoof": lit("terrain/desert_cliff.png", textureScale=[6, 1]),
            "Pipe": {"shader": "Lit", "color": [0.46, 0.3, 0.2, 1]},
            "Terrain": dict(terrain("terrain/desert_sand.png", "terrain/desert_cliff.png",
                                    "terrain/desert_cliff.png", [0.85, 0.72, 0.55, 1], 60),
                            _Layer0Color=[0.86, 0.76, 0.62, 1]),
            "TexFased": lit("props/planks.png", [1.0, 0.93, 0.82, 1], textureScale=[2, 1]),
        },
    }


GROUPS = ["Cliff", "DirtEdge", "GroundBrush", "Trees", "WallRoof", "Pipe", "Terrain", "TexFased"]
# The controller's names of a set's fields and of the renderer groups, as the game spells them.
FIELD = {"Cliff": "Cliff", "DirtEdge": "DirtEdge", "GroundBrush": "GroudBrush", "Trees": "Trees",
         "WallRoof": "WallRoof", "Pipe": "Piper", "Terrain": "Terrain", "TexFased": "TexFased"}
GROUP_FIELD = {"Cliff": "CliffMesh", "DirtEdge": "DirtEdgeMesh", "GroundBrush": "GroundBrushMesh",
               "Trees": "TreeMesh", "WallRoof": "WallMesh", "Pipe": "PipeMesh",
               "Terrain": "TerrainMesh", "TexFased": "TexFasedMesh"}


def material_file(env, group):
    return "materials/hunt/%s%s.json" % (env, group)


def sky_faces(env):
    d = "textures/skies/" + env.lower() + "/"
    return {"faces": [d + "left.png", d + "right.png", d + "top.png", None,
                      d + "front.png", d + "back.png"]}


# ---- the prefab ----

def r1(v):
    return round(v, 2)


def world(ground):
    groups = {g: [] for g in GROUPS}
    root = "HuntWorld/"
    children = []

    def add(obj, group=None, path=None):
        children.append(obj)
        if group:
            groups[group].append(root + (path or obj["name"]))
        return obj

    add({"name": "Render Settings",
         "//": "As saved: a warm haze the desert keeps (it leaves the fog alone); forest and snow set their own.",
         "components": [{"type": "SceneRenderSettings", "fog": True, "fogColor": [0.8, 0.72, 0.6, 1],
                         "fogDensity": 0.0032, "ambientLight": [0.45, 0.46, 0.48, 1],
                         "skybox": "materials/SkyForest.json"}]})
    add({"name": "Sun", "transform": {"rotation": [40, -30, 0]},
         "components": [{"type": "Light", "intensity": 1.1}]})
    add({"name": "Terrain", "transform": {"position": [-SIZE / 2, BASE_Y, -SIZE / 2]},
         "components": [
             {"type": "MeshRenderer",
              "mesh": {"terrain": {"size": [SIZE, SIZE], "resolution": RES, "height": HEIGHT,
                                   "heightmap": "textures/terrain/hunt_heightmap.png"}},
              "material": material_file("Forest", "Terrain")},
             {"type": "TerrainCollider"}, {"type": "TerrainGround"}]}, "Terrain")
    add({"name": "Water", "transform": {"position": [0, WATER_Y, 0], "scale": [SIZE / 10, 1, SIZE / 10]},
         "components": [{"type": "MeshRenderer", "mesh": "plane",
                         "material": {"shader": "Transparent", "color": [0.15, 0.28, 0.33, 0.78],
                                      "_Water": 1}}]})

    ground_ref = root + "Terrain"
    clear = [root + "SpawnPoints", root + "PlayerStartPoints"]

    def scatter(name, group, prefab, material, **fields):
        comp = {"type": "PropScatter", "ground": ground_ref, "prefabs": [{"prefab": prefab}],
                "combine": True, "clearOf": clear}
        comp.update(fields)
        add({"name": name, "components": [
            {"type": "MeshRenderer", "material": material_file("Forest", material)}, comp]}, group)

    # Trees: a thin spread over the whole ground and three woods on the far slopes; trunks
    # block the player and bullets (the prefab's capsule), crowns only hide.
    for name, group, prefab, fields, _ in SCATTERS:
        scatter(name, group, prefab, group, **fields)

    # Farmsteads: plank huts with stone roofs, field walls, an old pipeline along the valley.
    steads = {"name": "Farmsteads", "children": []}
    for i, (x, z, yaw) in enumerate(HUTS):
        y = min(ground.at(x + dx, z + dz) for dx in (-4, 4) for dz in (-4, 4))
        name = "Hut%d" % i
        hut = {"name": name, "transform": {"position": [x, r1(y - 0.4), z], "rotation": [0, yaw, 0]},
               "children": [
                   {"name": "Walls", "transform": {"position": [0, 1.7, 0], "scale": [7, 3.4, 5]},
                    "components": [{"type": "MeshRenderer", "mesh": "box",
                                    "material": material_file("Forest", "TexFased")},
                                   {"type": "BoxCollider"}]},
                   {"name": "Roof West", "transform": {"position": [0, 4.1, -1.35], "rotation": [-28, 0, 0],
                                                       "scale": [7.6, 0.25, 3.2]},
                    "components": [{"type": "MeshRenderer", "mesh": "box",
                                    "material": material_file("Forest", "WallRoof")},
                                   {"type": "BoxCollider"}]},
                   {"name": "Roof East", "transform": {"position": [0, 4.1, 1.35], "rotation": [28, 0, 0],
                                                       "scale": [7.6, 0.25, 3.2]},
                    "components": [{"type": "MeshRenderer", "mesh": "box",
                                    "material": material_file("Forest", "WallRoof")},
                                   {"type": "BoxCollider"}]}]}
        steads["children"].append(hut)
        groups["TexFased"].append(root + "Farmsteads/%s/Walls" % name)
        groups["WallRoof"] += [root + "Farmsteads/%s/Roof West" % name, root + "Farmsteads/%s/Roof East" % name]
    for i, (x, z, yaw, length) in enumerate(WALLS):
        rad = math.radians(yaw)
        ends = [(x + math.cos(rad) * s * length / 2, z - math.sin(rad) * s * length / 2) for s in (-1, 1)]
        y = min([ground.at(*e) for e in ends] + [ground.at(x, z)])
        name = "Wall%d" % i
        steads["children"].append(
            {"name": name, "transform": {"position": [x, r1(y + 0.55), z], "rotation": [0, yaw, 0],
                                         "scale": [length, 1.6, 0.7]},
             "components": [{"type": "MeshRenderer", "mesh": "box",
                             "material": material_file("Forest", "WallRoof")},
                            {"type": "BoxCollider"}]})
        groups["WallRoof"].append(root + "Farmsteads/" + name)
    add(steads)

    pipe = {"name": "Pipeline", "children": []}
    for i, ((ax, az), (bx, bz)) in enumerate(zip(PIPELINE, PIPELINE[1:])):
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        top = max(ground.at(ax, az), ground.at(bx, bz), ground.at(mx, mz)) + 1.4
        name = "Pipe%d" % i
        pipe["children"].append(
            {"name": name, "transform": {"position": [r1(mx), r1(top), r1(mz)], "rotation": [90, r1(yaw), 0],
                                         "scale": [0.9, length / 2, 0.9]},
             "components": [{"type": "MeshRenderer", "mesh": "cylinder",
                             "material": material_file("Forest", "Pipe")},
                            {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}]})
        groups["Pipe"].append(root + "Pipeline/" + name)
        for s, (px_, pz_) in enumerate(((ax, az), (mx, mz))):
            g = ground.at(px_, pz_)
            post = "Post%d%s" % (i, "ab"[s])
            tall = top - g
            pipe["children"].append(
                {"name": post, "transform": {"position": [r1(px_), r1(g + tall / 2 - 0.3), r1(pz_)],
                                             "scale": [0.35, r1(tall + 0.6), 0.35]},
                 "components": [{"type": "MeshRenderer", "mesh": "box",
                                 "material": material_file("Forest", "Pipe")},
                                {"type": "BoxCollider"}]})
            groups["Pipe"].append(root + "Pipeline/" + post)
    add(pipe)

    # Weather: over the player wherever the view is, switched on by the environment.
    def weather(name, height, **ps):
        system = {"type": "ParticleSystem", "loop": True, "prewarm": True, "shape": "Box",
                  "simulationSpace": "World"}
        system.update(ps)
        return {"name": name, "active": False, "transform": {"rotation": [90, 0, 0]},
                "components": [{"type": "StayOverView", "height": height}, system]}

    snow = weather("Snowfalling", 22.0, shapeBox=[90, 90, 1], startSpeed=0.0, gravityModifier=0.08,
                   force=[0.6, 0, 0.3], startLifetime=9.0, emissionRate=700, maxParticles=6500,
                   startSize=0.12, sizeVariation=0.4, endSize=1.0, startColor=[1, 1, 1, 0.9],
                   endColor=[1, 1, 1, 0.6])
    rain = weather("Raining", 16.0, shapeBox=[70, 70, 1], startSpeed=14.0, gravityModifier=1.0,
                   startLifetime=1.4, emissionRate=2600, maxParticles=4000, startSize=0.03,
                   lengthScale=0.03, endSize=1.0, startColor=[0.75, 0.8, 0.85, 0.55],
                   endColor=[0.75, 0.8, 0.85, 0.4])
    rain["components"].append({"type": "AudioSource", "clip": "sounds/ambience/rain.ogg", "loop": True,
                               "playOnAwake": True, "volume": 0.5, "spatialBlend": 0})
    storm = weather("Storm", 6.0, shapeBox=[120, 120, 14], startSpeed=0.0, force=[14, 0, 5],
                    startLifetime=6.0, emissionRate=260, maxParticles=1800, startSize=2.6,
                    sizeVariation=0.5, endSize=2.5, rotationSpeed=0.6,
                    startColor=[0.82, 0.68, 0.48, 0.22], endColor=[0.85, 0.72, 0.52, 0.0])
    add({"name": "Weather", "children": [snow, storm, rain]})

    for name, clip, volume in (("Forest sound", "sounds/ambience/forest_day.ogg", 0.8),
                               ("snow sound", "sounds/ambience/snowstorm.ogg", 0.7),
                               ("Desert sound", "sounds/ambience/wind.ogg", 0.8)):
        add({"name": name, "active": False, "components": [
            {"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": True,
             "volume": volume, "spatialBlend": 0}]})

    starts = {"name": "PlayerStartPoints", "children": []}
    for i, (x, z) in enumerate(STARTS):
        yaw = math.degrees(math.atan2(-x, -z))  # towards the middle of the map
        starts["children"].append({"name": "Start%d" % i, "transform": {
            "position": [x, r1(ground.at(x, z) + START_LIFT), z], "rotation": [0, r1(yaw), 0]}})
    add(starts)

    rng = random.Random(17)
    spawns = {"name": "SpawnPoints", "children": []}
    for i, (x, z, _) in enumerate(spawn_points(ground)):
        spawns["children"].append({"name": "Spawn%d" % i, "transform": {
            "position": [x, r1(ground.at(x, z)), z], "rotation": [0, rng.randrange(0, 360, 15), 0]}})
    add(spawns)

    env = {"type": "Game_Controller_KT1",
           "Snowfalling": root + "Weather/Snowfalling", "Storm": root + "Weather/Storm",
           "Raining": root + "Weather/Raining", "water": root + "Water"}
    for e in ("Snow", "Forest", "Desert"):
        for g in GROUPS:
            env[e + FIELD[g]] = material_file(e, g)
    for g in GROUPS:
        env[GROUP_FIELD[g]] = groups[g]
    env["skyboxes"] = ["materials/SkySnow.json", "materials/SkyForest.json", "materials/SkyDesert.json"]
    env["SnowSound"] = root + "snow sound"
    env["ForestSound"] = root + "Forest sound"
    env["DesertSound"] = root + "Desert sound"
    env["ScopeMaterial"] = "materials/ScopeGlass.json"
    env["ScopeCupemap"] = [sky_faces("Snow"), sky_faces("Forest"), sky_faces("Desert")]
    env["InfraredBtn"] = None
    add({"name": "Environment", "components": [env]})

    return {"name": "HuntWorld",
            "//": "Written by tools/assets/hunt_world.py: the one hunting ground of the three environments. Environment dresses it for the chosen one.",
            "children": children}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def main():
    n, px, grid = height_map()
    write("textures/terrain/hunt_heightmap.png", images.write_png(n, n, px))
    w, h, wood = planks()
    write("textures/props/planks.png", images.write_png(w, h, wood))
    for out, (src, fn) in RECOLOURED.items():
        w, h, px = recoloured(src, fn)
        write("textures/" + out, images.write_png(w, h, px))
    for env, mats in materials().items():
        for group, m in mats.items():
            write(material_file(env, group), (json.dumps(m, indent=1) + "\n").encode())
    mound = {"name": "Dirt Mound", "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "material": material_file("Forest", "DirtEdge")}],
        "transform": {"scale": [4.5, 0.9, 3.2]}}
    write("prefabs/HuntDirtMound.json", (json.dumps(mound, indent=1) + "\n").encode())
    prefab = world(Ground(grid))
    write("prefabs/HuntWorld.json", (json.dumps(prefab, indent=1) + "\n").encode())
    spawns = next(c for c in prefab["children"] if c["name"] == "SpawnPoints")["children"]
    print("spawn points:", len(spawns))


if __name__ == "__main__":
    main()
