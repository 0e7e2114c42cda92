#!/usr/bin/python3
"""Writes a small drawing that stands for a huge one: eight block definitions, each of the first
seven holding ten references to the next, the last ten lines, and one reference to the first in
model space: 10^7 references to the last block, 10^8 lines, in a file of a few kilobytes (R12
text, as small programs write it). No block refers back to one above it.

The ten references of a definition are placed on a ring and differ in how they are placed: turned
by various angles, mirrored (a negative x scale), scaled unevenly, and some both, so that the
extents of a reference are those of boxes turned inside turned boxes at every level.

Usage: /usr/bin/python3 tests/bench/make_fanout.py OUT.dxf [LEVELS] [FAN]
"""
import math
import sys

# (rotation in degrees, x scale, y scale) of the ten references in each definition.
PLACEMENTS = [
    (0.0, 1.0, 1.0),
    (30.0, 1.0, 1.0),
    (90.0, 0.5, 0.5),
    (0.0, -1.0, 1.0),
    (45.0, 1.0, 0.25),
    (135.0, -0.75, 0.5),
    (200.0, 2.0, 1.0),
    (270.0, 1.0, -1.0),
    (17.0, 0.3, 1.7),
    (301.5, -1.25, -0.8),
]


def pair(code, value):
    return f"{code:>3}\n{value}\n"


def insert(block, x, y, rotation, sx, sy, layer):
    return (pair(0, "INSERT") + pair(8, layer) + pair(2, block) + pair(10, f"{x:.6g}") + pair(20, f"{y:.6g}")
            + pair(30, 0.0) + pair(41, sx) + pair(42, sy) + pair(43, 1.0) + pair(50, rotation))


def line(start, end, layer):
    return (pair(0, "LINE") + pair(8, layer) + pair(10, start[0]) + pair(20, start[1]) + pair(30, 0.0)
            + pair(11, end[0]) + pair(21, end[1]) + pair(31, 0.0))


def block(name, body):
    return (pair(0, "BLOCK") + pair(8, "0") + pair(2, name) + pair(70, 0) + pair(10, 0.0) + pair(20, 0.0)
            + pair(30, 0.0) + pair(3, name) + body + pair(0, "ENDBLK") + pair(8, "0"))


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    levels = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    fan = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    blocks = []
    for level in range(1, levels + 1):
        name = f"L{level}"
        body = ""
        if level < levels:
            # A ring of references to the next definition, as wide as that definition.
            radius = 40.0
            for i in range(fan):
                rotation, sx, sy = PLACEMENTS[i % len(PLACEMENTS)]
                angle = 2.0 * math.pi * i / fan
                body += insert(f"L{level + 1}", radius * math.cos(angle), radius * math.sin(angle), rotation,
                               sx, sy, f"LEVEL{level}")
        else:
            for i in range(fan):
                body += line((i * 1.5, 0.0), (i * 1.5 + 1.0, 3.0 + i % 4), "LINES")
        blocks.append(block(name, body))
    text = (pair(0, "SECTION") + pair(2, "HEADER") + pair(9, "$ACADVER") + pair(1, "AC1009")
            + pair(0, "ENDSEC") + pair(0, "SECTION") + pair(2, "BLOCKS") + "".join(blocks) + pair(0, "ENDSEC")
            + pair(0, "SECTION") + pair(2, "ENTITIES") + insert("L1", 1000.0, 500.0, 10.0, 1.0, 1.0, "0")
            + pair(0, "ENDSEC") + pair(0, "EOF"))
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(text)
    print(f"{sys.argv[1]}: {levels} definitions, {fan}^{levels - 1} references to the last, "
          f"{fan ** levels} lines, {len(text)} bytes")


if __name__ == "__main__":
    main()
