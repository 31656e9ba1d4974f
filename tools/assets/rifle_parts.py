"""The pieces of a rifle, each built from a design dict (see rifles.py) in the rifle's Body
space: x right, y up, z to the muzzle, metres; the bore runs along z at y = BORE_Y."""
import math

from rifle_mesh import (Part, box, ellipse_section, grid, lathe, lerp, loft, ring_at,
                        rounded_section, smooth_stations, sweep)

BORE_Y = 0.004
RECEIVER_Y = 0.002


def _tile(d, finish):
    return d["tiles"][finish]


# ---- stocks -----------------------------------------------------------------------------
# (z, half width, top, bottom, top rounding, bottom rounding) along a sporter's stock; the
# receiver sits half sunk into the top from the wrist forwards.
def _sporter_stations(d):
    comb = d.get("comb", 0.0)
    tip = d["forend"]
    return [
        (-0.545, 0.0215, 0.020 + comb, -0.104, 0.010, 0.008),
        (-0.46, 0.0205, 0.021 + comb, -0.090, 0.010, 0.010),
        (-0.32, 0.0190, 0.019 + comb, -0.064, 0.010, 0.012),
        (-0.24, 0.0172, 0.015 + comb * 0.5, -0.056, 0.009, 0.012),
        (-0.205, 0.0162, 0.010, -0.062, 0.008, 0.012),
        (-0.178, 0.0155, 0.003, -0.088, 0.008, 0.011),
        (-0.158, 0.0152, -0.002, -0.097, 0.008, 0.010),
        (-0.136, 0.0158, -0.006, -0.084, 0.006, 0.011),
        (-0.112, 0.0180, -0.007, -0.050, 0.006, 0.012),
        (-0.06, 0.0210, -0.006, -0.043, 0.005, 0.014),
        (0.05, 0.0210, -0.006, -0.046, 0.005, 0.016),
        (0.12, 0.0200, -0.004, -0.045, 0.005, 0.016),
        (tip - 0.03, 0.0175, -0.003, -0.037, 0.005, 0.014),
        (tip, 0.0150, -0.004, -0.031, 0.004, 0.012),
    ]


def _station_rings(stations, z0, z1, step=0.012, nose=True):
    zs, z = [], z0
    while z < z1 - 1e-9:
        zs.append(z)
        z += step
    zs.append(z1)
    rings = []
    for z in zs:
        hw, top, bot, rt, rb = smooth_stations(stations, z)
        rings.append(ring_at(rounded_section(hw, top, bot, rt, rb), z))
    if nose:  # a rounded forend tip
        hw, top, bot, rt, rb = smooth_stations(stations, z1)
        mid = (top + bot) / 2
        for dz, k in ((0.004, 0.85), (0.007, 0.55)):
            sec = rounded_section(hw * k, mid + (top - mid) * k, mid + (bot - mid) * k, rt * k,
                                  rb * k)
            rings.append(ring_at(sec, z1 + dz))
    return rings


def _butt_pad(d, section_at_butt, z_butt):
    pad = Part("rubber")
    hw, top, bot, rt, rb = section_at_butt
    rings = []
    for dz, k in ((0.0, 1.02), (-0.012, 1.03), (-0.018, 1.0), (-0.021, 0.9)):
        mid = (top + bot) / 2
        sec = rounded_section(hw * k, mid + (top - mid) * k, mid + (bot - mid) * k, rt, rb)
        rings.append(ring_at(sec, z_butt + dz))
    return loft(pad, rings, _tile(d, "rubber"))


def sporter_stock(d):
    st = _sporter_stations(d)
    wood = Part(d["stock_finish"])
    loft(wood, _station_rings(st, -0.545, d["forend"]), _tile(d, d["stock_finish"]))
    return wood, _butt_pad(d, smooth_stations(st, -0.545), -0.545)


def thumbhole_stock(d):
    """A butt block, a comb beam over the thumb hole, a belly that sweeps forward into the
    grip, and the action bed with its forend."""
    st = _sporter_stations(d)
    f = d["stock_finish"]
    part = Part(f)
    loft(part, _station_rings(st, -0.545, -0.40, nose=False), _tile(d, f))
    beam = []
    z = -0.42
    while z <= -0.11:
        hw, top, _, rt, _ = smooth_stations(st, z)
        beam.append(ring_at(rounded_section(hw * 0.92, top, top - 0.04, rt, 0.012), z))
        z += 0.02
    loft(part, beam, _tile(d, f))
    path = [(0.0, y, z) for z, y in ((-0.44, -0.070), (-0.36, -0.072), (-0.28, -0.077),
                                     (-0.22, -0.084), (-0.19, -0.083), (-0.165, -0.068),
                                     (-0.145, -0.046), (-0.13, -0.024))]
    sweep(part, path, lambda i, fr: ellipse_section(0.019, 0.0165, 20), _tile(d, f))
    loft(part, _station_rings(st, -0.14, d["forend"]), _tile(d, f))
    return part, _butt_pad(d, smooth_stations(st, -0.545), -0.545)


def chassis_stock(d):
    """A skeleton stock: butt plate, top beam with a raised cheek piece on posts, a lower
    strut, a vertical grip, the action bed and an eight-sided handguard."""
    f = d["stock_finish"]
    t = _tile(d, f)
    part = Part(f)
    box(part, (-0.019, -0.110, -0.545), (0.019, 0.016, -0.512), 0.004, t)
    box(part, (-0.013, -0.022, -0.52), (0.013, 0.004, -0.12), 0.003, t)
    box(part, (-0.016, 0.012, -0.42), (0.016, 0.036, -0.28), 0.006, t)
    for zp in (-0.40, -0.30):
        lathe(part, [[(0.0032, 0.0), (0.0032, 0.012)]], t, (0.0, 0.002, zp), "y", 12)
    strut = [(0.0, -0.100 + 0.058 * i / 8, -0.52 + 0.39 * i / 8) for i in range(9)]
    sweep(part, strut, lambda i, fr: rounded_section(0.0055, 0.0045, -0.0045, 0.002, 0.002, 2),
          t)
    # the grip: finger ridges down its front
    n = 10
    top, bottom = (0.0, -0.03, -0.115), (0.0, -0.125, -0.152)
    path = [tuple(top[k] + (bottom[k] - top[k]) * i / n for k in range(3)) for i in range(n + 1)]

    def grip_section(i, fr):
        bump = 0.0015 * math.sin(fr * math.pi * 3) ** 2
        return [(a - (bump if a < 0 else 0.0), b) for a, b in ellipse_section(0.018, 0.0145, 20)]
    sweep(part, path, grip_section, t)
    bed = [ring_at(rounded_section(0.023, -0.004, -0.046, 0.003, 0.006, 3), z)
           for z in (-0.13, -0.126, 0.066, 0.07)]
    bed[0] = ring_at(rounded_section(0.020, -0.007, -0.043, 0.003, 0.005, 3), -0.13)
    bed[-1] = ring_at(rounded_section(0.020, -0.007, -0.043, 0.003, 0.005, 3), 0.07)
    loft(part, bed, t)
    octagon = [(x, y) for x, y in ellipse_section(0.025, 0.026, 8)]
    octagon = [(x * math.cos(math.pi / 8) - y * math.sin(math.pi / 8),
                x * math.sin(math.pi / 8) + y * math.cos(math.pi / 8)) for x, y in octagon]
    tip = d["forend"]
    guard = [ring_at(octagon, z, k, -0.006) for z, k in ((0.066, 0.92), (0.07, 1.0),
                                                          (tip - 0.004, 1.0), (tip, 0.9))]
    loft(part, guard, t)
    pad = _butt_pad(d, (0.020, 0.017, -0.111, 0.004, 0.004), -0.545)
    return part, pad


STOCKS = {"sporter": sporter_stock, "thumbhole": thumbhole_stock, "chassis": chassis_stock}


# ---- action -----------------------------------------------------------------------------
def receiver(d):
    metal = Part(d["metal"])
    dark = Part("dark")
    t = _tile(d, d["metal"])
    if d["semi"]:
        sec = rounded_section(0.0215, 0.024, -0.020, 0.003, 0.004, 3)
        small = rounded_section(0.019, 0.021, -0.017, 0.002, 0.003, 3)
        loft(metal, [ring_at(small, -0.15), ring_at(sec, -0.146), ring_at(sec, 0.126),
                     ring_at(small, 0.13)], t)
        box(metal, (-0.020, -0.046, -0.012), (0.020, -0.018, 0.084), 0.003, t)  # magazine well
        box(dark, (0.0212, 0.002, -0.065), (0.0222, 0.017, 0.015), 0.0004, 0.05)  # port
        top = 0.024
    else:
        rings = []
        for z, k in ((-0.145, 0.82), (-0.141, 0.95), (-0.136, 1.0), (-0.095, 1.0),
                     (-0.09, 0.965), (0.038, 0.965), (0.043, 1.0), (0.116, 1.0), (0.121, 0.95),
                     (0.125, 0.85)):
            rings.append(ring_at(ellipse_section(0.0212, 0.0212, 28, 0.0, 2.6), z, k,
                                 RECEIVER_Y))
        loft(metal, rings, t)
        # The ejection port, open on the right above the bolt.
        port = []
        for z in (-0.078, 0.028):
            row = []
            for k in range(7):
                a = math.radians(-20 + 60 * k / 6)
                r = 0.0212 * 0.965 + 0.0005
                row.append((r * math.cos(a), RECEIVER_Y + r * math.sin(a), z))
            port.append(row)
        grid(dark, port, False, 0.05, [[(math.cos(math.atan2(p[1] - RECEIVER_Y, p[0])),
                                         math.sin(math.atan2(p[1] - RECEIVER_Y, p[0])), 0.0)
                                        for p in row] for row in port])
        top = 0.021
    # trigger guard and trigger
    guard = [(0.0, y, z) for z, y in ((0.018, -0.040), (0.015, -0.057), (0.004, -0.069),
                                      (-0.02, -0.074), (-0.05, -0.073), (-0.07, -0.064),
                                      (-0.082, -0.050), (-0.086, -0.040))]
    sweep(metal, guard, lambda i, f: rounded_section(0.0019, 0.0045, -0.0045, 0.0015, 0.0015, 2),
          t)
    trig = [(0.0, y, z) for z, y in ((-0.018, -0.034), (-0.020, -0.046), (-0.025, -0.056),
                                     (-0.033, -0.062))]
    sweep(metal, trig, lambda i, f: rounded_section(0.0016, 0.0028, -0.0028, 0.001, 0.001, 2), t)
    # scope bases under the rings, on the rail or on the receiver
    if d["rail"]:
        rail(metal, d, top)
        top += 0.0075
    for zr in (-0.07, 0.08):
        box(metal, (-0.0115, top - 0.003, zr - 0.0095),
            (0.0115, d["scope"]["y"] - d["scope"]["tube"] - 0.0015, zr + 0.0095), 0.0025, t)
    if d["bipod"]:
        zb = d["forend"] - 0.045
        box(metal, (-0.012, -0.047, zb - 0.015), (0.012, -0.030, zb + 0.015), 0.003, t)
    return metal, dark


def rail(part, d, top):
    t = _tile(d, d["metal"])
    box(part, (-0.011, top - 0.002, -0.14), (0.011, top + 0.004, 0.13), 0.0015, t)
    z = -0.136
    while z < 0.125:
        box(part, (-0.011, top + 0.004, z), (0.011, top + 0.0075, z + 0.0052), 0.0008, t)
        z += 0.01


def barrel(d):
    metal = Part(d["metal"])
    dark = Part("dark")
    t = _tile(d, d["metal"])
    b = d["barrel"]
    z0, z1, rs, rm = 0.115, b["end"], b["shank"], b["muzzle"]
    bore = 0.0032
    outside = [(rs, z0), (rs, z0 + 0.035), (lerp(rs, rm, 0.55), z0 + 0.09)]
    steps = 8
    for i in range(1, steps + 1):
        f = i / steps
        outside.append((lerp(lerp(rs, rm, 0.55), rm, f), z0 + 0.09 + (z1 - 0.004 - z0 - 0.09) * f))
    lathe(metal, [outside, [(rm, z1 - 0.004), (rm * 0.9, z1), (bore * 1.4, z1)]], t,
          (0.0, BORE_Y, 0.0), segments=28)
    lathe(dark, [[(bore * 1.4, z1), (bore, z1 - 0.002), (bore, z1 - 0.03)]], 0.05,
          (0.0, BORE_Y, 0.0), segments=16)
    muzzle = z1
    if b.get("brake"):
        length, rb = b["brake"]
        zb0, zb1 = z1 - 0.01, z1 - 0.01 + length
        bands = [(zb0 + length * f0, zb0 + length * f1) for f0, f1 in ((0.2, 0.34), (0.44, 0.58),
                                                                        (0.68, 0.82))]
        ts = [zb0 + 0.003]
        for a, c in bands:
            ts += [a - 0.0003, a + 0.0003, c - 0.0003, c + 0.0003]
        ts.append(zb1 - 0.003)

        def in_port(a, z):
            return abs(math.cos(a)) > 0.5 and any(lo + 0.0002 < z < hi - 0.0002
                                                  for lo, hi in bands)

        def ripple(run, a, z):
            return 0.62 if run == 1 and in_port(a, z) else 1.0

        def color(p, n):
            r = math.hypot(p[0], p[1] - BORE_Y)
            return (0.12, 0.12, 0.12, 1.0) if r < rb * 0.8 else (1.0, 1.0, 1.0, 1.0)
        lathe(metal, [[(rm * 0.98, zb0), (rb * 0.94, zb0), (rb, zb0 + 0.003)],
                      [(rb, z) for z in ts],
                      [(rb, zb1 - 0.003), (rb * 0.92, zb1), (bore * 1.8, zb1)]], t,
              (0.0, BORE_Y, 0.0), segments=32, ripple=ripple, color=color)
        lathe(dark, [[(bore * 1.8, zb1), (bore * 1.6, zb1 - 0.02)]], 0.05,
              (0.0, BORE_Y, 0.0), segments=16)
        muzzle = zb1
    return metal, dark, muzzle


# ---- scope ------------------------------------------------------------------------------
def scope(d):
    s = d["scope"]
    sy, ze, zo, rt, ro, re = s["y"], s["rear"], s["front"], s["tube"], s["objective"], s["eye"]
    zt = 0.02
    part = Part(d["scope_finish"])
    t = _tile(d, d["scope_finish"])
    c = (0.0, sy, 0.0)
    housing = rt * 1.3
    profile = [
        [(re * 0.8, ze + 0.006), (re * 0.8, ze)],
        [(re * 0.8, ze), (re, ze)],
        [(re, ze), (re, ze + 0.03), (re * 0.97, ze + 0.04), (re * 0.9, ze + 0.047)],
        [(re * 0.9, ze + 0.047), (re * 0.92, ze + 0.049), (re * 0.92, ze + 0.062),
         (re * 0.9, ze + 0.064)],
        [(re * 0.9, ze + 0.064), (rt * 1.05, ze + 0.082), (rt, ze + 0.088), (rt, zt - 0.026),
         (housing * 0.97, zt - 0.02), (housing, zt - 0.016), (housing, zt + 0.016),
         (housing * 0.97, zt + 0.02), (rt, zt + 0.026), (rt, zo - 0.09), (rt * 1.06, zo - 0.075),
         (ro * 0.78, zo - 0.052), (ro * 0.96, zo - 0.038), (ro, zo - 0.03), (ro, zo - 0.003)],
        [(ro, zo - 0.003), (ro * 0.97, zo), (ro * 0.86, zo)],
        [(ro * 0.86, zo), (ro * 0.86, zo - 0.006)],
    ]

    def knurl(run, a, z):
        return 1.0 + 0.035 * math.cos(a * 36) if run == 3 else 1.0
    lathe(part, profile, t, c, segments=36, ripple=knurl)
    # turrets: elevation on top, windage on the right, a side focus knob on big scopes
    rk = 0.0075 + rt * 0.12

    def turret(centre, axis, r, tall):
        prof = [[(r * 0.9, 0.0), (r * 0.9, 0.004)], [(r * 0.9, 0.004), (r, 0.0045)],
                [(r, 0.0045), (r * 1.02, 0.0055), (r * 1.02, tall - 0.001), (r, tall)],
                [(r, tall), (r * 0.93, tall + 0.0015), (0.0, tall + 0.0015)]]

        def ridges(run, a, z):
            return 1.0 + 0.05 * math.cos(a * 32) if run == 2 else 1.0
        lathe(part, prof, t, centre, axis, 32, ridges)
    base = housing - 0.001
    turret((0.0, sy + base, zt), "y", rk, 0.013)
    turret((base, sy, zt), "x", rk, 0.011)
    if s.get("focus"):
        turret((-base, sy, zt), "-x", rk * 1.35, 0.009)
    # rings round the tube
    for zr in (-0.07, 0.08):
        ro_ring = rt + 0.0032
        lathe(part, [[(rt, zr - 0.008), (ro_ring, zr - 0.008)],
                     [(ro_ring, zr - 0.008), (ro_ring, zr + 0.008)],
                     [(ro_ring, zr + 0.008), (rt, zr + 0.008)]], t, c, segments=32)
    lenses = []
    for name, prof in (("ObjectiveLens", [(ro * 0.86, zo - 0.006), (ro * 0.5, zo - 0.0045),
                                          (0.0, zo - 0.004)]),
                       ("EyepieceLens", [(0.0, ze + 0.004), (re * 0.5, ze + 0.0045),
                                         (re * 0.8, ze + 0.006)])):
        lens = Part("glass")
        lathe(lens, [prof], 0.05, c, segments=32)
        lenses.append((name, lens))
    return part, lenses


# ---- moving parts -------------------------------------------------------------------------
def bolt(d):
    """In the Bolt's own space (its mount sits on the bore axis over the magazine)."""
    steel = Part(d["bolt_finish"])
    knob = Part(d["knob_finish"])
    ts, tk = _tile(d, d["bolt_finish"]), _tile(d, d["knob_finish"])
    lathe(steel, [[(0.0, -0.112), (0.0072, -0.112)],
                  [(0.0072, -0.112), (0.0098, -0.108), (0.0098, -0.094), (0.0082, -0.09)],
                  [(0.0082, -0.09), (0.0082, 0.055)], [(0.0082, 0.055), (0.0, 0.055)]], ts,
          (0.0, 0.0, 0.0), segments=20)
    if d["semi"]:
        box(steel, (0.012, -0.003, -0.052), (0.032, 0.005, -0.036), 0.0015, ts)
        box(knob, (0.030, -0.005, -0.056), (0.040, 0.007, -0.032), 0.002, tk)
        return steel, knob
    path = [(0.007, 0.0, -0.040), (0.020, -0.002, -0.043), (0.031, -0.008, -0.048),
            (0.040, -0.015, -0.053)]
    sweep(steel, path, lambda i, f: ellipse_section(0.0033 - 0.0007 * f, 0.0033 - 0.0007 * f,
                                                    12), ts, hint=(0.0, 1.0, 0.0))
    r = d.get("knob", 0.0085)
    half = [(r * math.sin(math.pi * k / 10), -r * math.cos(math.pi * k / 10)) for k in
            range(11)]
    lathe(knob, [half], tk, (0.0445, -0.018, -0.0555), "y", 20)
    return steel, knob


def magazine(d):
    """In the Magazine's own space (its mount is under the receiver)."""
    m = d["mag"]
    part = Part(m["finish"])
    t = _tile(d, m["finish"])
    hl = m["length"] / 2
    box(part, (-0.0145, -m["depth"], -hl), (0.0145, 0.022, hl), 0.0025, t)
    box(part, (-0.016, -m["depth"] - 0.004, -hl - 0.002), (0.016, -m["depth"], hl + 0.002),
        0.0015, t)
    return part


def bipod(d):
    metal = Part(d["metal"])
    feet = Part("rubber")
    t = _tile(d, d["metal"])
    zb = d["forend"] - 0.045
    for side in (-1.0, 1.0):
        top = (side * 0.011, -0.044, zb)
        foot = (side * 0.032, -0.19, zb + 0.05)
        n = 6
        path = [tuple(top[k] + (foot[k] - top[k]) * i / n for k in range(3)) for i in
                range(n + 1)]
        sweep(metal, path, lambda i, f: ellipse_section(0.0055 if f < 0.55 else 0.0042,
                                                        0.0055 if f < 0.55 else 0.0042, 12),
              t, hint=(0.0, 0.0, 1.0))
        r = 0.0065
        half = [(r * math.sin(math.pi * k / 8), -r * math.cos(math.pi * k / 8)) for k in
                range(9)]
        lathe(feet, [half], _tile(d, "rubber"), foot, "y", 14)
    return metal, feet
