#!/usr/bin/env python3
"""Draws the hunt HUD's icons into content/textures/hud/icons/: fire, scope, scope down, reload,
switch rifle, pause, infrared, hold breath, jump, the four aim-offset arrows, the stick's ring,
the turn-your-phone sign, the button disc and the cartridge of the ammunition row.

Every icon is a signed-distance shape (white, coverage in alpha) rendered at 192 px with a
one-pixel soft edge; the game tints it and the texture's mipmaps keep it crisp from a 40 px
button on a small phone to a 200 px one on a tablet. Same bytes on every run.
Run from the repository root: python3 tools/assets/hud_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from images import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "textures", "hud", "icons")
SIZE = 192


# ---- distance helpers: shapes in units of the icon (0..1, y down), negative inside ----

def circle(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def ring(u, v, cx, cy, r, half_width):
    return abs(math.hypot(u - cx, v - cy) - r) - half_width


def box(u, v, cx, cy, hw, hh, round_=0.0):
    dx = abs(u - cx) - hw + round_
    dy = abs(v - cy) - hh + round_
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - round_


def segment(u, v, ax, ay, bx, by, half_width):
    px, py = u - ax, v - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - half_width


def triangle(u, v, a, b, c):
    """Signed distance to a triangle given by three points."""
    pts = (a, b, c)
    d = float("inf")
    sign = 1.0
    inside = True
    for i in range(3):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 3]
        ex, ey = x1 - x0, y1 - y0
        wx, wy = u - x0, v - y0
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        cross = ex * wy - ey * wx
        if i == 0:
            sign = cross
        elif (cross > 0) != (sign > 0):
            inside = False
    return -d if inside else d


def arc(u, v, cx, cy, r, half_width, start, end):
    """A ring's part from angle start to end (radians, counter-clockwise on screen: y down)."""
    a = math.atan2(-(v - cy), u - cx) % (2 * math.pi)
    s, e = start % (2 * math.pi), end % (2 * math.pi)
    within = (s <= a <= e) if s <= e else (a >= s or a <= e)
    if within:
        return ring(u, v, cx, cy, r, half_width)
    ends = []
    for ang in (start, end):
        ex, ey = cx + r * math.cos(ang), cy - r * math.sin(ang)
        ends.append(math.hypot(u - ex, v - ey) - half_width)
    return min(ends)


def union(*ds):
    return min(ds)


def cut(d, hole):
    return max(d, -hole)


# ---- the icons ----

def fire(u, v):
    # A target reticle: outer ring, four ticks, a solid centre.
    ticks = union(segment(u, v, 0.5, 0.06, 0.5, 0.3, 0.045),
                  segment(u, v, 0.5, 0.7, 0.5, 0.94, 0.045),
                  segment(u, v, 0.06, 0.5, 0.3, 0.5, 0.045),
                  segment(u, v, 0.7, 0.5, 0.94, 0.5, 0.045))
    return union(ring(u, v, 0.5, 0.5, 0.33, 0.045), ticks, circle(u, v, 0.5, 0.5, 0.09))


def scope_shape(u, v):
    tube = box(u, v, 0.5, 0.5, 0.3, 0.07, 0.04)
    front = box(u, v, 0.85, 0.5, 0.08, 0.13, 0.04)
    back = box(u, v, 0.16, 0.5, 0.07, 0.11, 0.04)
    turret = box(u, v, 0.5, 0.38, 0.06, 0.06, 0.02)
    mounts = union(box(u, v, 0.36, 0.64, 0.04, 0.08, 0.01), box(u, v, 0.64, 0.64, 0.04, 0.08, 0.01))
    rail = box(u, v, 0.5, 0.74, 0.26, 0.025, 0.01)
    return union(tube, front, back, turret, mounts, rail)


def scope(u, v):
    return scope_shape(u, v)


def scope_down(u, v):
    # The scope struck through: lowers it.
    slash = segment(u, v, 0.14, 0.86, 0.86, 0.14, 0.05)
    gap = segment(u, v, 0.14, 0.86, 0.86, 0.14, 0.1)
    return union(cut(scope_shape(u, v), gap), slash)


def reload(u, v):
    # A three-quarter circular arrow.
    body = arc(u, v, 0.5, 0.5, 0.3, 0.06, math.radians(-60), math.radians(200))
    head = triangle(u, v, (0.53, 0.84), (0.72, 0.88), (0.58, 0.63))
    return union(body, head)


def switch(u, v):
    # Two arrows passing each other: the next rifle.
    top = union(segment(u, v, 0.14, 0.36, 0.68, 0.36, 0.055),
                triangle(u, v, (0.64, 0.2), (0.9, 0.36), (0.64, 0.52)))
    bottom = union(segment(u, v, 0.32, 0.66, 0.86, 0.66, 0.055),
                   triangle(u, v, (0.36, 0.5), (0.1, 0.66), (0.36, 0.82)))
    return union(top, bottom)


def pause(u, v):
    return union(box(u, v, 0.35, 0.5, 0.09, 0.3, 0.03), box(u, v, 0.65, 0.5, 0.09, 0.3, 0.03))


def infrared(u, v):
    # An eye whose pupil glows in rings: the heat view.
    upper = circle(u, v, 0.5, 0.92, 0.62)
    lower = circle(u, v, 0.5, 0.08, 0.62)
    eye = max(upper, lower)
    outline = abs(eye) - 0.035
    pupil = circle(u, v, 0.5, 0.5, 0.09)
    glow = ring(u, v, 0.5, 0.5, 0.17, 0.03)
    return union(outline, pupil, cut(glow, -eye - 0.0))


def breath(u, v):
    # Three calm strokes of wind.
    strokes = []
    for y, x0, x1 in ((0.3, 0.12, 0.72), (0.5, 0.12, 0.88), (0.7, 0.12, 0.62)):
        strokes.append(segment(u, v, x0, y, x1, y, 0.045))
    curl = arc(u, v, 0.72, 0.2, 0.1, 0.045, math.radians(-90), math.radians(180))
    curl2 = arc(u, v, 0.62, 0.8, 0.1, 0.045, math.radians(-180), math.radians(90))
    return union(*strokes, curl, curl2)


def jump(u, v):
    return union(segment(u, v, 0.2, 0.62, 0.5, 0.3, 0.06), segment(u, v, 0.5, 0.3, 0.8, 0.62, 0.06),
                 segment(u, v, 0.25, 0.82, 0.75, 0.82, 0.05))


def arrow(direction):
    pts = {"up": ((0.5, 0.2), (0.82, 0.72), (0.18, 0.72)),
           "down": ((0.5, 0.8), (0.18, 0.28), (0.82, 0.28)),
           "left": ((0.2, 0.5), (0.72, 0.18), (0.72, 0.82)),
           "right": ((0.8, 0.5), (0.28, 0.82), (0.28, 0.18))}[direction]
    return lambda u, v: triangle(u, v, *pts) - 0.02


def rotate(u, v):
    # A phone upright, and the arrow that turns it on its side.
    phone = abs(box(u, v, 0.38, 0.58, 0.15, 0.27, 0.05)) - 0.03
    speaker = segment(u, v, 0.34, 0.38, 0.42, 0.38, 0.018)
    turn = arc(u, v, 0.5, 0.5, 0.4, 0.04, math.radians(5), math.radians(70))
    head = triangle(u, v, (0.82, 0.62), (0.98, 0.42), (0.74, 0.44))
    return union(phone, speaker, turn, head)


def stick_ring(u, v):
    return ring(u, v, 0.5, 0.5, 0.46, 0.025)


def disc(u, v):
    return circle(u, v, 0.5, 0.5, 0.49)


def cartridge(u, v):
    # Tall: the case, its rim and the pointed bullet (drawn at 64 x 192).
    u = u * (64 / 192) + (1 - 64 / 192) / 2  # back to square units
    case = box(u, v, 0.5, 0.66, 0.11, 0.24, 0.015)
    rim = box(u, v, 0.5, 0.93, 0.13, 0.035, 0.01)
    neck = box(u, v, 0.5, 0.38, 0.08, 0.06, 0.01)
    tip = max(circle(u, v, 0.5, 0.3, 0.08), v - 0.34, -(v - 0.04))
    ogive = max(circle(u, v, 0.35, 0.3, 0.23), circle(u, v, 0.65, 0.3, 0.23), v - 0.34)
    return union(case, rim, neck, tip, ogive)


ICONS = {
    "fire": fire, "scope": scope, "scope_down": scope_down, "reload": reload, "switch": switch,
    "pause": pause, "infrared": infrared, "breath": breath, "jump": jump,
    "offset_up": arrow("up"), "offset_down": arrow("down"), "offset_left": arrow("left"),
    "offset_right": arrow("right"), "stick_ring": stick_ring, "disc": disc, "rotate": rotate,
}


def render(shape, w, h):
    px = 1.0 / max(w, h)
    rows = bytearray()
    for y in range(h):
        for x in range(w):
            d = shape((x + 0.5) / w, (y + 0.5) / h)
            a = max(0.0, min(1.0, 0.5 - d / px))  # one-pixel edge
            rows += bytes((255, 255, 255, int(round(a * 255))))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in ICONS.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(write_png(SIZE, SIZE, render(shape, SIZE, SIZE)))
    with open(os.path.join(OUT, "cartridge.png"), "wb") as f:
        f.write(write_png(64, 192, render(cartridge, 64, 192)))
    print("wrote", len(ICONS) + 1, "icons to", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
