"""Tiling pictures of the rifles' finishes, made from a hashed value noise (no random module:
the same bytes on every machine): wood with its grain along the picture's height (a stock's
length), blued, stainless and painted metal, synthetic stipple and a ribbed rubber pad."""
import math

import images


def _hash(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def _noise(x, y, period_x, period_y, seed):
    """Smooth value noise that repeats every period_x by period_y cells."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, x1 = ix % period_x, (ix + 1) % period_x
    y0, y1 = iy % period_y, (iy + 1) % period_y
    a = _hash(x0, y0, seed) + (_hash(x1, y0, seed) - _hash(x0, y0, seed)) * fx
    b = _hash(x0, y1, seed) + (_hash(x1, y1, seed) - _hash(x0, y1, seed)) * fx
    return a + (b - a) * fy


def _fbm(u, v, cells_x, cells_y, octaves, seed):
    """Noise summed over octaves at (u, v) in 0..1, 0..1; about 0..1."""
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        f = 1 << o
        total += amp * _noise(u * cells_x * f, v * cells_y * f, cells_x * f, cells_y * f,
                              seed + o * 31)
        norm += amp
        amp *= 0.5
    return total / norm


def _picture(size, shade):
    w, h = size
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            r, g, b = shade(x / w, y / h)
            o = (y * w + x) * 4
            px[o:o + 4] = bytes((max(0, min(255, int(r))), max(0, min(255, int(g))),
                                 max(0, min(255, int(b))), 255))
    return images.write_png(w, h, px)


def _mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def wood(light, dark, seed, figure=1.0):
    """Grain lines along v, bent by a slow warp, with pores and the odd darker streak."""
    def shade(u, v):
        warp = _fbm(u, v, 3, 1, 3, seed) * 0.6 * figure
        rings = 0.5 + 0.5 * math.sin(2 * math.pi * (u * 28 + warp))
        rings = rings ** 6
        streak = _fbm(u, v, 40, 2, 3, seed + 7)
        pores = _noise(u * 128, v * 16, 128, 16, seed + 11)
        t = 0.22 * rings + 0.55 * streak + 0.08 * (pores > 0.8)
        return _mix(light, dark, min(1.0, t))
    return _picture((256, 256), shade)


def brushed(base, seed, streaks=0.12, speckle=0.04):
    """Metal: fine streaks along v and a faint mottle."""
    def shade(u, v):
        s = _noise(u * 96, v * 4, 96, 4, seed)
        m = _fbm(u, v, 4, 4, 2, seed + 3)
        k = 1.0 + streaks * (s - 0.5) + 0.15 * (m - 0.5) + speckle * (_hash(int(u * 128),
                                                                            int(v * 128),
                                                                            seed + 5) - 0.5)
        return tuple(c * k for c in base)
    return _picture((128, 128), shade)


def stipple(base, seed, depth=0.18):
    """Moulded synthetic or painted finish: a fine grain of light and dark specks."""
    def shade(u, v):
        s = _noise(u * 64, v * 64, 64, 64, seed)
        m = _fbm(u, v, 4, 4, 2, seed + 9)
        k = 1.0 + depth * (s - 0.5) + 0.1 * (m - 0.5)
        return tuple(c * k for c in base)
    return _picture((128, 128), shade)


def rubber(base, seed):
    """A recoil pad: ribs across it and a soft stipple."""
    def shade(u, v):
        rib = 0.5 + 0.5 * math.cos(2 * math.pi * v * 8)
        s = _noise(u * 64, v * 64, 64, 64, seed)
        k = 0.8 + 0.3 * rib ** 4 + 0.12 * (s - 0.5)
        return tuple(c * k for c in base)
    return _picture((128, 128), shade)


# Finishes by name: the picture and the tile (metres the picture spans on the rifle).
FINISHES = {
    "walnut": (lambda: wood((98, 66, 44), (42, 27, 18), 1, 1.2), 0.3),
    "birch": (lambda: wood((200, 164, 112), (150, 108, 64), 2, 0.7), 0.3),
    "blued": (lambda: brushed((44, 48, 58), 3), 0.08),
    "steel": (lambda: brushed((128, 130, 133), 4, 0.16), 0.08),
    "black": (lambda: stipple((38, 39, 41), 5, 0.12), 0.06),
    "matte": (lambda: brushed((30, 31, 34), 6, 0.08), 0.08),
    "olive": (lambda: stipple((92, 98, 62), 7), 0.05),
    "tan": (lambda: stipple((176, 152, 112), 8, 0.14), 0.06),
    "rubber": (lambda: rubber((34, 33, 32), 9), 0.12),
}
