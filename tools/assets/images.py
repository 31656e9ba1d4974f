"""Pictures as (width, height, bytearray RGBA rows from the top): DDS (DXT1/3/5 and plain
32/24-bit) decoding, PNG reading and writing, box-filter shrinking and colour changes."""
import struct
import zlib


def _rgb565(c):
    r = (c >> 11) & 31
    g = (c >> 5) & 63
    b = c & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def _color_block(data, off, four_colors_always):
    c0, c1, bits = struct.unpack_from("<HHI", data, off)
    a = _rgb565(c0)
    b = _rgb565(c1)
    if c0 > c1 or four_colors_always:
        pal = [a + (255,), b + (255,),
               tuple((2 * a[i] + b[i]) // 3 for i in range(3)) + (255,),
               tuple((a[i] + 2 * b[i]) // 3 for i in range(3)) + (255,)]
    else:
        pal = [a + (255,), b + (255,), tuple((a[i] + b[i]) // 2 for i in range(3)) + (255,),
               (0, 0, 0, 0)]
    return [pal[(bits >> (2 * i)) & 3] for i in range(16)]


def _alpha_dxt5(data, off):
    a0, a1 = data[off], data[off + 1]
    bits = int.from_bytes(data[off + 2:off + 8], "little")
    if a0 > a1:
        pal = [a0, a1] + [((7 - i) * a0 + i * a1) // 7 for i in range(1, 7)]
    else:
        pal = [a0, a1] + [((5 - i) * a0 + i * a1) // 5 for i in range(1, 5)] + [0, 255]
    return [pal[(bits >> (3 * i)) & 7] for i in range(16)]


def _alpha_dxt3(data, off):
    bits = int.from_bytes(data[off:off + 8], "little")
    return [((bits >> (4 * i)) & 15) * 17 for i in range(16)]


def decode_dds(data):
    """The top mip level of a DDS file."""
    if data[0:4] != b"DDS ":
        raise ValueError("not a DDS file")
    height, width = struct.unpack_from("<II", data, 12)
    pf_flags, four = struct.unpack_from("<I4s", data, 80)
    rgb_bits, rmask, gmask, bmask, amask = struct.unpack_from("<5I", data, 88)
    off = 128
    out = bytearray(width * height * 4)
    if pf_flags & 4:
        if four not in (b"DXT1", b"DXT3", b"DXT5"):
            raise ValueError("unsupported DDS compression %r" % four)
        block = 8 if four == b"DXT1" else 16
        bw, bh = max(1, (width + 3) // 4), max(1, (height + 3) // 4)
        for by in range(bh):
            for bx in range(bw):
                if four == b"DXT1":
                    px = _color_block(data, off, False)
                    alpha = None
                elif four == b"DXT3":
                    alpha = _alpha_dxt3(data, off)
                    px = _color_block(data, off + 8, True)
                else:
                    alpha = _alpha_dxt5(data, off)
                    px = _color_block(data, off + 8, True)
                off += block
                for i in range(16):
                    x, y = bx * 4 + (i & 3), by * 4 + (i >> 2)
                    if x >= width or y >= height:
                        continue
                    o = (y * width + x) * 4
                    p = px[i]
                    out[o:o + 4] = bytes((p[0], p[1], p[2], p[3] if alpha is None else alpha[i]))
        return width, height, out
    step = rgb_bits // 8

    def shift(mask):
        return (mask & -mask).bit_length() - 1 if mask else 0

    shifts = [shift(m) for m in (rmask, gmask, bmask, amask)]
    for i in range(width * height):
        v = int.from_bytes(data[off + i * step:off + (i + 1) * step], "little")
        px = [(v & m) >> s if m else 255 for m, s in zip((rmask, gmask, bmask, amask), shifts)]
        out[i * 4:i * 4 + 4] = bytes(px)
    return width, height, out


def read_png(data):
    """8-bit grey/RGB/RGBA/palette PNGs without interlacing."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = b""
    palette = b""
    trns = b""
    while pos < len(data):
        n, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace:
        raise ValueError("only 8-bit, non-interlaced PNGs are read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(idat)
    stride = w * channels
    rows = []
    prev = bytearray(stride)
    p = 0
    for _ in range(h):
        f = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append(line)
        prev = line
    out = bytearray(w * h * 4)
    for y, line in enumerate(rows):
        for x in range(w):
            o = (y * w + x) * 4
            s = line[x * channels:(x + 1) * channels]
            if ctype == 0:
                px = (s[0], s[0], s[0], 255)
            elif ctype == 2:
                px = (s[0], s[1], s[2], 255)
            elif ctype == 3:
                i = s[0]
                px = tuple(palette[i * 3:i * 3 + 3]) + ((trns[i] if i < len(trns) else 255),)
            elif ctype == 4:
                px = (s[0], s[0], s[0], s[1])
            else:
                px = tuple(s)
            out[o:o + 4] = bytes(px)
    return w, h, out


def write_png(w, h, rgba, keep_alpha=True):
    """A PNG with fixed settings (filter 'up' on every row, zlib level 9): same pixels give the
    same bytes. Opaque pictures are written as RGB."""
    if not keep_alpha or all(rgba[i] == 255 for i in range(3, len(rgba), 4)):
        channels, ctype = 3, 2
        px = bytearray(w * h * 3)
        px[0::3] = rgba[0::4]
        px[1::3] = rgba[1::4]
        px[2::3] = rgba[2::4]
    else:
        channels, ctype = 4, 6
        px = rgba
    stride = w * channels
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        line = px[y * stride:(y + 1) * stride]
        raw.append(2)
        raw += bytes((line[i] - prev[i]) & 255 for i in range(stride))
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, ctype, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def shrink(w, h, rgba, max_size):
    """Halves the picture (2x2 box filter) until both sides are at most max_size."""
    while max(w, h) > max_size and w > 1 and h > 1:
        nw, nh = w // 2, h // 2
        out = bytearray(nw * nh * 4)
        for y in range(nh):
            r0 = (2 * y) * w * 4
            r1 = (2 * y + 1) * w * 4
            for x in range(nw):
                o = (y * nw + x) * 4
                a = r0 + 8 * x
                b = r1 + 8 * x
                for c in range(4):
                    out[o + c] = (rgba[a + c] + rgba[a + 4 + c] + rgba[b + c] + rgba[b + 4 + c] + 2) >> 2
        w, h, rgba = nw, nh, out
    return w, h, rgba


def map_pixels(rgba, fn):
    """Applies fn((r, g, b, a)) -> (r, g, b, a) to every pixel."""
    out = bytearray(len(rgba))
    for i in range(0, len(rgba), 4):
        out[i:i + 4] = bytes(fn(tuple(rgba[i:i + 4])))
    return out


def flip_vertical(w, h, rgba):
    stride = w * 4
    return b"".join(bytes(rgba[y * stride:(y + 1) * stride]) for y in reversed(range(h)))
