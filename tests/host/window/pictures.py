"""Reading the pictures the window tests compare: PNG files (as qmark writes them)
and XWD dumps of a window (as xwd writes them), and the window's own geometry.

A picture is (width, height, rows), each row a bytes object of R, G, B triples.
"""
import struct
import zlib

RENDER_W, RENDER_H = 640, 400


def read_png(path):
    """An 8-bit RGB PNG, non-interlaced, as qmark's screenshots are."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 2 or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB without interlacing is read here")
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        _unfilter(kind, line, previous)
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def _unfilter(kind, line, previous):
    for i in range(len(line)):
        left = line[i - 3] if i >= 3 else 0
        up = previous[i]
        corner = previous[i - 3] if i >= 3 else 0
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 2:
            line[i] = (line[i] + up) & 255
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
            line[i] = (line[i] + best) & 255


def read_xwd(data):
    """A ZPixmap XWD dump of a 24- or 32-bit TrueColor window."""
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        raise ValueError("only 32-bit ZPixmap XWD dumps are read here")
    if masks != (0xFF0000, 0xFF00, 0xFF):
        raise ValueError(f"unexpected colour masks {masks}")
    pixels = data[header_size + colours * 12:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        if byte_order == 0:  # least significant byte first: B, G, R, X
            b, g, r = line[0::4], line[1::4], line[2::4]
        else:
            r, g, b = line[1::4], line[2::4], line[3::4]
        row = bytearray(width * 3)
        row[0::3], row[1::3], row[2::3] = r, g, b
        rows.append(bytes(row))
    return width, height, rows


def picture_area(width, height, scaling="aspect"):
    """Where the window shows the screen: the largest 4:3 rectangle, centred."""
    if scaling == "stretch":
        return 0, 0, width, height
    k = min(width // 320, height // 240)
    if scaling == "integer" and k >= 1:
        w, h = 320 * k, 240 * k
    elif width * 3 > height * 4:
        w, h = max(1, height * 4 // 3), height
    else:
        w, h = width, max(1, width * 3 // 4)
    return (width - w) // 2, (height - h) // 2, w, h


def pixel(picture, x, y):
    row = picture[2][y]
    return tuple(row[3 * x:3 * x + 3])


def window_differences(window, expected, scaling="aspect"):
    """How the window's pixels depart from the 640 x 400 `expected` picture scaled to
    it with sharp pixels: (the text cells that differ, how many bytes of the border
    around the picture are not black)."""
    width, height, rows = window
    ax, ay, aw, ah = picture_area(width, height, scaling)
    map_x = [(2 * i + 1) * RENDER_W // (2 * aw) for i in range(aw)]
    map_y = [(2 * j + 1) * RENDER_H // (2 * ah) for j in range(ah)]
    scaled = {}
    cells, border = set(), 0
    for y in range(height):
        row = rows[y]
        if y < ay or y >= ay + ah:
            border += sum(1 for v in row if v)
            continue
        border += sum(1 for v in row[:3 * ax] if v) + sum(1 for v in row[3 * (ax + aw):] if v)
        sy = map_y[y - ay]
        if sy not in scaled:
            source = expected[2][sy]
            scaled[sy] = b"".join(source[3 * sx:3 * sx + 3] for sx in map_x)
        got = row[3 * ax:3 * (ax + aw)]
        if got == scaled[sy]:
            continue
        want = scaled[sy]
        for i in range(aw):
            if got[3 * i:3 * i + 3] != want[3 * i:3 * i + 3]:
                cells.add((map_x[i] // 8, sy // 16))
    return cells, border
