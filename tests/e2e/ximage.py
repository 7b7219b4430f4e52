"""Small image helpers for the end-to-end tests, standard library only. An image is its size and its
rows, each row a list of (r, g, b) tuples."""
import struct
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.pixels = rows

    def pixel(self, x, y):
        return self.pixels[y][x]

    def colours(self):
        found = {}
        for row in self.pixels:
            for p in row:
                found[p] = found.get(p, 0) + 1
        return found

    def shades(self, colour, least=0.4):
        """Pixels of the colour or of a shade of it over white, at least `least` of the way to it: lines
        and symbols drawn smoothly are mostly such shades."""
        return sum(n for p, n in self.colours().items() if is_shade(p, colour, least))

    def crop(self, x, y, w, h):
        return Image(w, h, [row[x:x + w] for row in self.pixels[y:y + h]])


def is_shade(pixel, colour, least=0.4):
    """Whether pixel is colour blended over white, at least `least` of the way to colour."""
    t = None
    for p, c in zip(pixel, colour):
        if c == 255:
            if p < 250:
                return False
            continue
        ti = (255.0 - p) / (255.0 - c)
        if t is not None and abs(ti - t) >= 0.06:
            return False
        t = ti
    return t is not None and t >= least


def rows_from_rgb(width, height, data, step=3, r=0, g=1, b=2, stride=None):
    """Rows of (r, g, b) from packed pixels: step bytes a pixel, r/g/b the byte offsets in it."""
    stride = stride or width * step
    rows = []
    for y in range(height):
        line = data[y * stride:y * stride + width * step]
        rows.append(list(zip(line[r::step], line[g::step], line[b::step])))
    return Image(width, height, rows)


def png_size(data):
    """Width and height from a PNG's header."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


def read_ppm(data):
    """A binary PPM (P6, maxval 255) as Qt writes it."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return rows_from_rgb(width, height, data[pos + 1:])


def write_png(image, path):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in image.pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
