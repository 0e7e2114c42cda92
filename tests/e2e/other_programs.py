#!/usr/bin/python3
"""other_programs.py ORIGINAL FIRST SECOND: checks a drawing saved by the host (FIRST) and saved again
(SECOND) against the drawing another program wrote (ORIGINAL), with ezdxf:

- FIRST is DXF R2018 (AC1032, UTF-8) and ezdxf's audit finds no error in it;
- SECOND is byte-identical to FIRST;
- every entity of ORIGINAL is in FIRST under its handle, with its extended data, and with the data
  that matters for its kind as read (texts, angles, pattern lines, edge paths, array counts,
  dimension points, image clipping, attribute flags, viewport ids and layers);
- the extended data of the objects (the xrecord) is kept.

Prints what differs and exits with 1 on the first kind of failure found.
"""
import math
import sys

import ezdxf
from ezdxf.audit import Auditor


class Failures:
    def __init__(self):
        self.items = []

    def check(self, condition, message):
        if not condition:
            self.items.append(message)


def close(a, b, tol=1e-9):
    if isinstance(a, (tuple, list)) or hasattr(a, "__iter__"):
        return all(close(x, y, tol) for x, y in zip(a, b)) and len(list(a)) == len(list(b))
    return math.isclose(a, b, rel_tol=tol, abs_tol=tol)


def angle_close(a, b):
    d = (a - b) % 360.0
    return min(d, 360.0 - d) < 1e-9


def xdata_of(entity):
    if not entity.xdata:
        return {}
    return {app: [(t.code, t.value) for t in tags] for app, tags in entity.xdata.data.items()}


def same_xdata(a, b):
    xa, xb = xdata_of(a), xdata_of(b)
    if xa.keys() != xb.keys():
        return False
    for app in xa:
        if len(xa[app]) != len(xb[app]):
            return False
        for (ca, va), (cb, vb) in zip(xa[app], xb[app]):
            if ca != cb:
                return False
            if isinstance(va, float) or isinstance(va, tuple):
                if not close(va, vb):
                    return False
            elif va != vb:
                return False
    return True


def compare_entity(f, a, b):
    where = f"{a.dxftype()} #{a.dxf.handle}"
    kind = a.dxftype()
    f.check(b.dxftype() == kind, f"{where}: saved as {b.dxftype()}")
    f.check(same_xdata(a, b), f"{where}: extended data {xdata_of(a)} became {xdata_of(b)}")
    f.check(a.dxf.layer == b.dxf.layer, f"{where}: layer {a.dxf.layer} became {b.dxf.layer}")
    if kind in ("TEXT", "ATTRIB", "ATTDEF"):
        f.check(a.dxf.text == b.dxf.text, f"{where}: text {a.dxf.text!r} became {b.dxf.text!r}")
        f.check(angle_close(a.dxf.rotation, b.dxf.rotation), f"{where}: rotation {a.dxf.rotation} became {b.dxf.rotation}")
        # Aligned texts are placed by their alignment point; the first point follows from the font.
        aligned = a.dxf.get("halign", 0) != 0 or a.dxf.get("valign", 0) != 0
        point = "align_point" if aligned else "insert"
        f.check(close(a.dxf.get(point), b.dxf.get(point)), f"{where}: {point} moved")
    if kind == "ATTDEF":
        f.check(a.dxf.flags == b.dxf.flags, f"{where}: flags {a.dxf.flags} became {b.dxf.flags}")
        f.check(a.dxf.prompt == b.dxf.prompt, f"{where}: prompt {a.dxf.prompt!r} became {b.dxf.prompt!r}")
    if kind == "MTEXT":
        f.check(a.text == b.text, f"{where}: text {a.text!r} became {b.text!r}")
        f.check(angle_close(a.get_rotation(), b.get_rotation()),
                f"{where}: rotation {a.get_rotation()} became {b.get_rotation()}")
    if kind == "ARC":
        f.check(angle_close(a.dxf.start_angle, b.dxf.start_angle) and angle_close(a.dxf.end_angle, b.dxf.end_angle),
                f"{where}: angles changed")
    if kind == "INSERT":
        for name in ("name", "column_count", "row_count"):
            f.check(a.dxf.get(name, 1) == b.dxf.get(name, 1), f"{where}: {name} {a.dxf.get(name)} became {b.dxf.get(name)}")
        for name in ("column_spacing", "row_spacing", "rotation"):
            f.check(close(a.dxf.get(name, 0), b.dxf.get(name, 0)),
                    f"{where}: {name} {a.dxf.get(name)} became {b.dxf.get(name)}")
        f.check(close(a.dxf.insert, b.dxf.insert), f"{where}: insert moved")
        f.check([x.dxf.text for x in a.attribs] == [x.dxf.text for x in b.attribs], f"{where}: attributes changed")
    if kind == "HATCH":
        f.check(a.dxf.pattern_name == b.dxf.pattern_name, f"{where}: pattern {a.dxf.pattern_name} became {b.dxf.pattern_name}")
        f.check(close(a.dxf.pattern_angle, b.dxf.pattern_angle) and close(a.dxf.pattern_scale, b.dxf.pattern_scale),
                f"{where}: pattern angle or scale changed")
        lines_a = a.pattern.lines if a.pattern else []
        lines_b = b.pattern.lines if b.pattern else []
        f.check(len(lines_a) == len(lines_b) and all(
            close(la.angle, lb.angle) and close(la.base_point, lb.base_point) and close(la.offset, lb.offset)
            and close(la.dash_length_items, lb.dash_length_items) for la, lb in zip(lines_a, lines_b)),
            f"{where}: pattern lines {len(lines_a)} became {len(lines_b)} or changed")
        paths_a = [(type(p).__name__, [type(e).__name__ for e in getattr(p, "edges", [])]) for p in a.paths]
        paths_b = [(type(p).__name__, [type(e).__name__ for e in getattr(p, "edges", [])]) for p in b.paths]
        f.check(paths_a == paths_b, f"{where}: paths {paths_a} became {paths_b}")
    if kind == "DIMENSION":
        f.check(a.dimtype == b.dimtype, f"{where}: type {a.dimtype} became {b.dimtype}")
        for name in ("defpoint", "defpoint2", "defpoint3", "text_midpoint"):
            if a.dxf.hasattr(name):
                f.check(close(a.dxf.get(name), b.dxf.get(name)), f"{where}: {name} moved")
        f.check(a.dxf.get("geometry") == b.dxf.get("geometry"), f"{where}: its block changed")
    if kind == "IMAGE":
        for name in ("clipping", "flags", "clip_mode"):
            f.check(a.dxf.get(name, 0) == b.dxf.get(name, 0),
                    f"{where}: {name} {a.dxf.get(name)} became {b.dxf.get(name)}")
        f.check(close(a.boundary_path, b.boundary_path), f"{where}: clip boundary changed")
    if kind == "VIEWPORT":
        for name in ("id", "status"):
            f.check(a.dxf.get(name) == b.dxf.get(name), f"{where}: {name} {a.dxf.get(name)} became {b.dxf.get(name)}")
        f.check(close(a.dxf.center, b.dxf.center), f"{where}: moved")
        # ezdxf leaves the view of an R12 viewport in its extended data; the host reads it.
        if a.dxf.get("view_height") is not None:
            f.check(close(a.dxf.view_height, b.dxf.view_height) and
                    close(a.dxf.view_center_point, b.dxf.view_center_point), f"{where}: view changed")


def all_entities(doc):
    for block in doc.blocks:
        yield from block


def main():
    original_path, first_path, second_path = sys.argv[1:4]
    f = Failures()
    with open(first_path, "rb") as one, open(second_path, "rb") as two:
        first_bytes, second_bytes = one.read(), two.read()
    if first_bytes != second_bytes:
        a, b = first_bytes.split(b"\n"), second_bytes.split(b"\n")
        line = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        f.check(False, f"the second save differs from the first from line {line + 1}: "
                       f"{a[line - 1:line + 1] if line < len(a) else 'end'} / {b[line - 1:line + 1] if line < len(b) else 'end'}")

    original = ezdxf.readfile(original_path)
    saved = ezdxf.readfile(first_path)
    f.check(saved.dxfversion == "AC1032", f"saved as {saved.dxfversion}, not AC1032")
    f.check(saved.header.get("$DWGCODEPAGE", "") in ("ANSI_1252", "UTF-8", "ANSI_936"), "odd code page")
    auditor = Auditor(saved)
    auditor.run()
    for error in auditor.errors:
        f.check(False, f"audit: {error.message}")
    for fix in auditor.fixes:
        f.check(False, f"audit fixed: {fix.message}")

    saved_by_handle = saved.entitydb
    for entity in all_entities(original):
        kind = entity.dxftype()
        if kind in ("BLOCK", "ENDBLK"):
            continue
        other = saved_by_handle.get(entity.dxf.handle)
        if other is None:
            f.check(False, f"{kind} #{entity.dxf.handle} is missing")
            continue
        compare_entity(f, entity, other)
    for name, obj in original.rootdict.items():
        if name == "QUORLIN_DATA":
            other = saved.rootdict.get(name)
            f.check(other is not None and same_xdata(obj, other), "the xrecord or its extended data is lost")
            f.check(other is not None and list(obj.tags) == list(other.tags), "the xrecord's groups changed")

    for item in f.items:
        print(item)
    return 1 if f.items else 0


if __name__ == "__main__":
    sys.exit(main())
