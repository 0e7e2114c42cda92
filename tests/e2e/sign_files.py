"""Readers for the signature and stamp end-to-end tests, independent of the plug-in's own code:
the signature library file (*.zklib1), the stamp library file (*.zklib2), the signature entities
of a saved drawing (through ezdxf), the cells a console script listed ("::dialog N cells") and the
pixels of a dialog's picture (PNG, decoded here with zlib)."""
import struct
import zlib

import ezdxf


def unescape(token):
    return "" if token == "<><" else token.replace("*?*", " ")


def read_sign_library(path):
    """The entries of a signature library: person, name, enabled, width, height and the loops as
    (kind, [(x, y), ...]); whether a code is stored is told, the code itself is not read."""
    tokens = open(path, "rb").read().split()
    at = 0

    def take():
        nonlocal at
        at += 1
        return tokens[at - 1]

    take()  # format version
    take()  # library code
    entries = []
    for _ in range(int(take())):
        take()  # record version
        loops = []
        for _ in range(int(take())):
            take()  # loop version
            kind = int(take())
            points = [(float(take()), float(take())) for _ in range(int(take()))]
            loops.append((kind, points))
        width, height = float(take()), float(take())
        person = int(take())
        name = unescape(take().decode("gb18030"))
        has_code = int(take()) != 0
        start, end, _reserved, enabled = (int(take()) for _ in range(4))
        entries.append(dict(person=person, name=name, has_code=has_code, start=start, end=end,
                            enabled=enabled, width=width, height=height, loops=loops))
    return entries


def read_stamp_library(path):
    """The stamps: name, picture size, width, height, whether a code is stored, validity, kind and
    enabled."""
    data = open(path, "rb").read()
    at = 12
    count = struct.unpack_from("<i", data, 8)[0]
    stamps = []
    for _ in range(count):
        size = struct.unpack_from("<i", data, at + 4)[0]
        at += 8 + max(size, 0)
        length = struct.unpack_from("<i", data, at)[0]
        name = unescape(data[at + 4: at + 4 + 2 * length].decode("utf-16-le"))
        at += 4 + 2 * length
        width, height = struct.unpack_from("<dd", data, at)
        code, validity, kind, enabled = struct.unpack_from("<iiii", data, at + 16)
        at += 32
        stamps.append(dict(name=name, picture=size, width=width, height=height, has_code=code != 0,
                           validity=validity, kind=kind, enabled=enabled))
    return stamps


def drawing_signatures(path):
    """The signature entities of a saved drawing, in model space and in block definitions: the
    block they are in, their layer, person, name, code hash, start and end dates, loop sizes and
    vertices."""
    doc = ezdxf.readfile(path)
    found = []
    for block in doc.blocks:
        for entity in block:
            if entity.dxftype() != "ZK_Sign_Class":
                continue
            subclasses = entity.xtags.subclasses
            layer = next(t.value for s in subclasses for t in s if t.code == 8)
            tags = list(subclasses[-1])[1:]
            loops = tags[0].value
            sizes = [t.value for t in tags[1:1 + loops]]
            count = tags[1 + loops].value
            vertices = [tuple(t.value)[:2] for t in tags[2 + loops: 2 + loops + count]]
            rest = [t.value for t in tags[2 + loops + count:]]
            found.append(dict(block=block.name, layer=layer, person=rest[1], name=unescape(rest[2]), hash=rest[3],
                              start=rest[4], end=rest[5], sizes=sizes, vertices=vertices))
    return found


def read_cells(path):
    """(row, column) -> (rectangle, text) of a list a script listed with "cells"."""
    cells = {}
    for line in open(path, encoding="utf-8").read().splitlines():
        row, column, rect, text = line.split("\t", 3)
        cells[(int(row), int(column))] = (tuple(int(v) for v in rect.split(",")), text)
    return cells


def read_png(path):
    """Width, height and a function giving the (r, g, b) of a pixel, for 8-bit RGB or RGBA pictures."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    at = 8
    idat = b""
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8: at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB or RGBA pictures are read"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1: (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + guess) & 255
        rows.append(line)
        previous = line

    def pixel(x, y):
        line = rows[y]
        return tuple(line[x * channels: x * channels + 3])

    return width, height, pixel


def has_red(picture, rect):
    """True when some pixel inside the rectangle is red (text drawn in RGB(255, 0, 0))."""
    width, height, pixel = picture
    left, top, right, bottom = rect
    for y in range(max(top, 0), min(bottom, height)):
        for x in range(max(left, 0), min(right, width)):
            r, g, b = pixel(x, y)
            if r > 200 and g < 80 and b < 80:
                return True
    return False


def cells_with_red(cells_path, picture_path):
    """(row, column) -> (text, whether the cell shows red) of a listed list and its dialog's picture."""
    picture = read_png(picture_path)
    return {key: (text, has_red(picture, rect)) for key, (rect, text) in read_cells(cells_path).items()}


class Checks:
    """Collects what differs from what was wanted, and ends the check with all of it."""

    def __init__(self):
        self.problems = []

    def expect(self, what, got, wanted):
        if got != wanted:
            self.problems.append(f"{what}: {got!r}, not {wanted!r}")

    def finish(self):
        if self.problems:
            print("\n".join(self.problems))
            raise SystemExit(1)
