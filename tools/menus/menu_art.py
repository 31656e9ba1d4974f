"""Draws the main menu's small pictures (lock, selection frame, coin, glow, card shades) into
content/textures/menu/. Run from the repository root: python3 tools/menus/menu_art.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "assets"))
from images import write_png  # noqa: E402

OUT = os.path.join("content", "textures", "menu")


def picture(w, h, shade):
    rows = bytearray()
    for y in range(h):
        for x in range(w):
            rows += bytes(max(0, min(255, int(round(v)))) for v in shade(x + 0.5, y + 0.5))
    return rows


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def lock(x, y):
    # A padlock: a rounded body and a shackle ring, white with soft edges.
    s = 128.0
    u, v = x / s, y / s
    a = 0.0
    # body
    bx = max(abs(u - 0.5) - 0.3, 0.0)
    by = max(abs(v - 0.66) - 0.2, 0.0)
    d_body = math.hypot(bx, by) - 0.04
    a = max(a, 1 - smooth(-0.01, 0.01, d_body))
    # shackle: ring upper half
    r = math.hypot(u - 0.5, v - 0.42)
    ring = abs(r - 0.2) - 0.055
    if v < 0.5:
        a = max(a, 1 - smooth(-0.01, 0.01, ring))
    # keyhole
    kh = math.hypot(u - 0.5, v - 0.62) - 0.06
    slot = max(abs(u - 0.5) - 0.025, abs(v - 0.72) - 0.08)
    hole = min(kh, slot)
    if hole < 0:
        a *= 0.15
    return (255, 255, 255, 255 * a)


def frame(x, y):
    # A selection frame: a bright border with a soft outer glow, clear inside.
    s = 128.0
    d = min(x, y, s - x, s - y)
    inner = 1 - smooth(9, 12, d)
    glow = (1 - smooth(0, 9, d)) * 0.0
    return (255, 255, 255, 255 * max(inner, glow))


def coin(x, y):
    s = 64.0
    r = math.hypot(x - 32, y - 32) / 30
    a = 1 - smooth(0.95, 1.0, r)
    rim = smooth(0.72, 0.8, r)
    shade = 0.82 + 0.18 * (1 - (y / s))
    gold = (255 * shade, 196 * shade, 60 * shade)
    inner = (238 * shade, 170 * shade, 40 * shade)
    c = [inner[i] * (1 - rim) + gold[i] * rim for i in range(3)]
    return (c[0], c[1], c[2], 255 * a)


def glow(x, y):
    r = math.hypot(x - 64, y - 64) / 64
    a = (1 - smooth(0.0, 1.0, r)) ** 1.6
    return (255, 255, 255, 255 * a)


def shade(x, y):
    # Vertical fade for cards and bars: white on top, a quarter darker below.
    v = y / 64
    c = 255 * (1 - 0.25 * v)
    return (c, c, c, 255)


def box_distance(u, v, cx, cy, hx, hy, r=0.0):
    # Signed distance to a rounded box centred at cx, cy with half sizes hx, hy.
    qx, qy = abs(u - cx) - hx + r, abs(v - cy) - hy + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def fill(d, edge=0.01):
    return 1 - smooth(-edge, edge, d)


def gear(x, y):
    # The settings gear: a toothed wheel with a hole through its hub.
    u, v = x / 128.0 - 0.5, y / 128.0 - 0.5
    r = math.hypot(u, v)
    angle = math.atan2(v, u)
    teeth = 0.5 + 0.5 * math.cos(8 * angle)
    outer = 0.33 + 0.09 * smooth(0.35, 0.65, teeth)
    a = fill(r - outer)
    if r < 0.13:
        a *= 0.1
    return (255, 255, 255, 255 * a)


def calendar(x, y):
    # The daily calendar: a page with its header band, two binding rings and a grid of days.
    u, v = x / 128.0, y / 128.0
    a = fill(box_distance(u, v, 0.5, 0.56, 0.38, 0.34, 0.06))
    for cx in (0.32, 0.68):
        a = max(a, fill(box_distance(u, v, cx, 0.18, 0.035, 0.09, 0.03)))
    if 0.36 < v < 0.86:
        for row in range(3):
            for col in range(4):
                cell = box_distance(u, v, 0.25 + col * 0.167, 0.45 + row * 0.15, 0.055, 0.05, 0.015)
                if cell < 0:
                    a *= 0.55 if (row, col) != (1, 2) else 0.1
    return (255, 255, 255, 255 * a)


def gift(x, y):
    # The timed reward: a wrapped box with its ribbon and a bow on top.
    u, v = x / 128.0, y / 128.0
    body = box_distance(u, v, 0.5, 0.66, 0.34, 0.24, 0.03)
    lid = box_distance(u, v, 0.5, 0.38, 0.39, 0.07, 0.03)
    bow = min(math.hypot((u - 0.38) / 1.3, v - 0.22) - 0.08, math.hypot((u - 0.62) / 1.3, v - 0.22) - 0.08)
    a = max(fill(body), fill(lid), fill(bow))
    ribbon = abs(u - 0.5) < 0.05
    if not ribbon and (body < 0 or lid < 0):
        a *= 0.7
    if 0.3 < v < 0.32 and abs(u - 0.5) < 0.39:
        a *= 0.3  # the gap between lid and box
    return (255, 255, 255, 255 * a)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, fn in (("lock", (128, 128), lock), ("frame", (128, 128), frame),
                           ("coin", (64, 64), coin), ("glow", (128, 128), glow),
                           ("shade", (8, 64), shade), ("gear", (128, 128), gear),
                           ("calendar", (128, 128), calendar), ("gift", (128, 128), gift)):
        w, h = size
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(write_png(w, h, picture(w, h, fn)))


if __name__ == "__main__":
    main()
