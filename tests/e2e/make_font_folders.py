"""Makes the font folders of the font check and export tests under ROOT, with the configuration
that points fontconfig at them:

  fonts/            fontconfig's folder: txt.shx, zenkor_en.shx, zenkor_hz.shx (a big font),
                    arial.ttf, broken.ttc (a damaged collection) and, in sub/, simsun.ttc with
                    two fonts ("SimSun", a Macintosh full-name record before the Windows one, and
                    "NSimSun")
  data/fonts/       the host's fonts folder: gbcbig.shx (a big font)
  support/          the support path: romans.shx, hztxt.shx (a big font) and txt.shx again (other
                    bytes; the support path's comes last, so it is the one found)
  fonts.conf        the fontconfig configuration naming fonts/

With --complete also a.shx, b.shx (a big font) and simsun.ttc.shx in fonts/, so that nothing the
fixture drawings name is missing.

Usage: /usr/bin/python3 make_font_folders.py ROOT [--complete]
"""
import struct
import sys
from pathlib import Path


def shx(big):
    first = b"AutoCAD-86 bigfont 1.0\r\n" if big else b"AutoCAD-86 shapes 1.0\r\n"
    return first + b"\x1a" + bytes(range(40))


def name_table(records):
    """records: (platform, encoding, name id, bytes)"""
    head = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    storage = b""
    for platform, encoding, name_id, data in records:
        head += struct.pack(">HHHHHH", platform, encoding, 0x409, name_id, len(data), len(storage))
        storage += data
    return head + storage


def collection(fonts):
    """fonts: a list of name-record lists; each font has a "head" and a "name" table."""
    offsets, parts = [], []
    at = 12 + 4 * len(fonts)
    for records in fonts:
        table = name_table(records)
        part = struct.pack(">IHHHH", 0x00010000, 2, 32, 1, 0)
        part += b"head" + struct.pack(">III", 0, 0, 0)
        part += b"name" + struct.pack(">III", 0, at + 12 + 32, len(table)) + table
        offsets.append(at)
        parts.append(part)
        at += len(part)
    return b"ttcf" + struct.pack(">HHI", 1, 0, len(fonts)) + b"".join(struct.pack(">I", o) for o in offsets) + b"".join(parts)


def main():
    root = Path(sys.argv[1])
    complete = "--complete" in sys.argv[2:]
    files = {
        "fonts/txt.shx": shx(False),
        "fonts/zenkor_en.shx": shx(False),
        "fonts/zenkor_hz.shx": shx(True),
        "fonts/arial.ttf": b"\x00\x01\x00\x00" + bytes(60),
        "fonts/broken.ttc": b"ttcf\x00\x01\x00\x00\x7f\xff\xff\xff",
        "fonts/sub/simsun.ttc": collection([
            [(1, 0, 4, b"SimSun"), (3, 1, 4, "宋体".encode("utf-16-be"))],
            [(3, 1, 4, "NSimSun".encode("utf-16-be"))],
        ]),
        "data/fonts/gbcbig.shx": shx(True),
        "support/romans.shx": shx(False),
        "support/hztxt.shx": shx(True),
        "support/txt.shx": shx(False) + b"support",
    }
    if complete:
        files.update({"fonts/a.shx": shx(False), "fonts/b.shx": shx(True), "fonts/simsun.ttc.shx": shx(False)})
    for name, data in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    (root / "fonts.conf").write_text(
        f'<?xml version="1.0"?>\n<fontconfig>\n  <dir>{root / "fonts"}</dir>\n'
        f'  <cachedir>{root / "fontcache"}</cachedir>\n</fontconfig>\n')


main()
