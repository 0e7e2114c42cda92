#!/usr/bin/python3
"""writer_forms.py ORIGINAL FIRST SECOND: checks, with ezdxf, a drawing saved by the host (FIRST) and
saved again (SECOND) against a drawing in a form other writers use (ORIGINAL, from
tests/fixtures/make_writer_forms_fixtures.py):

- SECOND is byte-identical to FIRST, and ezdxf's audit finds nothing in FIRST that it does not find
  in ORIGINAL;
- every entity of ORIGINAL (in any block) is in FIRST under its handle with the values ezdxf reads
  from ORIGINAL: its layer, colours (a true colour's palette index too), line type, line weight, line
  type scale and transparency; the geometry of its kind; an MTEXT's text, place, size, turn, columns
  and the groups of its embedded object; an attribute's tag, prompt, text, place, type and the
  multiline text of its embedded object; a reference's attributes; extended data;
- a DIMENSION record is written with the groups it was read with;
- an ELLIPSE draws the same points (sampled along it), and one whose ratio is above 1 has the values
  ezdxf's audit mends it to; one whose mended values would not be finite is written with the groups
  it was read with (ezdxf's audit of the save may find in it only what it finds in ORIGINAL); a
  CIRCLE or ARC of negative radius draws the same points;
- an INSERT keeps its array counts, a count below 1 read as 1 (as ezdxf's audit mends it).

Prints what differs and exits with 1 when anything does.
"""
import math
import sys

import ezdxf
from ezdxf.audit import Auditor
from ezdxf.math import Vec3

COMMON = ("layer", "color", "true_color", "linetype", "lineweight", "ltscale", "transparency")


def close(a, b, tol=1e-9):
    if isinstance(a, (tuple, list, Vec3)):
        return len(a) == len(b) and all(close(x, y, tol) for x, y in zip(a, b))
    return math.isclose(a, b, rel_tol=tol, abs_tol=tol)


def finite(value):
    return all(math.isfinite(x) for x in value) if isinstance(value, Vec3) else math.isfinite(value)


def angle_close(a, b):
    d = (a - b) % 360.0
    return min(d, 360.0 - d) < 1e-9


def same_points(a, b):
    """Every point of `a` is one of `b` and the other way round."""
    def covered(xs, ys):
        return all(any(x.isclose(y, abs_tol=1e-9) for y in ys) for x in xs)
    return covered(a, b) and covered(b, a)


def curve_points(entity):
    kind = entity.dxftype()
    if kind == "ELLIPSE":
        tool = entity.construction_tool()
        return list(tool.vertices(tool.params(17)))
    # ezdxf places a point of a circle or arc at centre + radius * (cos a, sin a), whatever the sign.
    center, radius = Vec3(entity.dxf.center), entity.dxf.radius
    if kind == "CIRCLE":
        angles = [i * 30.0 for i in range(12)]
    else:
        start, end = entity.dxf.start_angle, entity.dxf.end_angle
        span = (end - start) % 360.0
        angles = [start + span * i / 8 for i in range(9)]
    return [center + Vec3.from_deg_angle(a, radius) for a in angles]


def compare(failures, a, b, mended, kept):
    where = f"{a.dxftype()} #{a.dxf.handle}"

    def check(condition, message):
        if not condition:
            failures.append(f"{where}: {message}")

    check(b.dxftype() == a.dxftype(), f"saved as {b.dxftype()}")
    for name in COMMON:
        va, vb = a.dxf.get(name), b.dxf.get(name)
        if name == "ltscale":
            va, vb = va if va is not None else 1.0, vb if vb is not None else 1.0
            check(close(va, vb), f"{name} {va} became {vb}")
        elif name in ("linetype", "layer"):
            va, vb = (va or "BYLAYER").upper(), (vb or "BYLAYER").upper()
            check(va == vb, f"{name} {va} became {vb}")
        else:
            check(va == vb, f"{name} {va} became {vb}")
    xa = {app: list(tags) for app, tags in a.xdata.data.items()} if a.xdata else {}
    xb = {app: list(tags) for app, tags in b.xdata.data.items()} if b.xdata else {}
    check(xa == xb, f"extended data {xa} became {xb}")
    kind = a.dxftype()
    if kind == "LINE":
        check(close(a.dxf.start, b.dxf.start) and close(a.dxf.end, b.dxf.end), "moved")
    elif kind == "LWPOLYLINE":
        check(close([tuple(p) for p in a.get_points()], [tuple(p) for p in b.get_points()]), "vertices changed")
        check(a.closed == b.closed, "closed changed")
    elif kind in ("CIRCLE", "ARC"):
        check(close(a.dxf.center, b.dxf.center), "moved")
        if a.dxf.radius >= 0:
            check(close(a.dxf.radius, b.dxf.radius), f"radius {a.dxf.radius} became {b.dxf.radius}")
            if kind == "ARC":
                check(angle_close(a.dxf.start_angle, b.dxf.start_angle) and
                      angle_close(a.dxf.end_angle, b.dxf.end_angle),
                      f"angles {a.dxf.start_angle}, {a.dxf.end_angle} became {b.dxf.start_angle}, {b.dxf.end_angle}")
        check(same_points(curve_points(a), curve_points(b)), "draws other points")
    elif kind == "ELLIPSE" and a.dxf.handle in kept:
        check(kept[a.dxf.handle][0] == kept[a.dxf.handle][1],
              f"groups {kept[a.dxf.handle][0]} became {kept[a.dxf.handle][1]}")
    elif kind == "ELLIPSE":
        check(same_points(curve_points(a), curve_points(b)), "draws other points")
        if a.dxf.handle in mended:
            m = mended[a.dxf.handle]
            for name in ("center", "major_axis", "extrusion", "ratio", "start_param", "end_param"):
                value = b.dxf.get(name, b.dxf.get_default(name))
                check(close(m[name], value), f"{name} is {value}, not {m[name]} as mended")
    elif kind == "MTEXT":
        check(a.text == b.text, f"text {a.text!r} became {b.text!r}")
        check(close(a.dxf.insert, b.dxf.insert), "moved")
        check(close(a.dxf.char_height, b.dxf.char_height), "height changed")
        check(close(a.dxf.get("width", 0), b.dxf.get("width", 0)), "width changed")
        check(angle_close(a.get_rotation(), b.get_rotation()),
              f"rotation {a.get_rotation()} became {b.get_rotation()}")
        ca, cb = a.columns, b.columns
        check((ca is None) == (cb is None), "columns lost or made")
        if ca is not None and cb is not None:
            for name in ("column_type", "count", "auto_height", "reversed_column_flow", "defined_height",
                         "width", "gutter_width", "total_width", "total_height"):
                check(close(getattr(ca, name), getattr(cb, name)),
                      f"columns {name} {getattr(ca, name)} became {getattr(cb, name)}")
    elif kind in ("ATTRIB", "ATTDEF"):
        compare_attribute(check, a, b)
    elif kind == "INSERT":
        check(close(a.dxf.insert, b.dxf.insert), "moved")
        for name in ("column_count", "row_count"):
            va, vb = a.dxf.get(name, 1), b.dxf.get(name, 1)
            check(vb == (va if va >= 1 else 1), f"{name} {va} became {vb}")
        attribs_a, attribs_b = list(a.attribs), list(b.attribs)
        check([x.dxf.handle for x in attribs_a] == [x.dxf.handle for x in attribs_b], "attributes changed")
        for x, y in zip(attribs_a, attribs_b):
            compare(failures, x, y, mended, kept)


def compare_attribute(check, a, b):
    names = ["tag", "text", "height", "halign", "valign", "flags", "attribute_type"]
    if a.dxftype() == "ATTDEF":
        names.append("prompt")
    # A text aligned otherwise than left on its baseline is placed by its alignment point; the
    # insertion point follows from it.
    aligned = a.dxf.get("halign", 0) != 0 or a.dxf.get("valign", 0) != 0
    names.append("align_point" if aligned else "insert")
    for name in names:
        va, vb = a.dxf.get(name, a.dxf.get_default(name)), b.dxf.get(name, b.dxf.get_default(name))
        numeric = name in ("insert", "align_point", "height")
        check(close(va, vb) if numeric else va == vb, f"{name} {va!r} became {vb!r}")
    check(a.has_embedded_mtext_entity == b.has_embedded_mtext_entity, "multiline text lost or made")
    if a.has_embedded_mtext_entity and b.has_embedded_mtext_entity:
        check(a.plain_mtext() == b.plain_mtext(), f"multiline text {a.plain_mtext()!r} became {b.plain_mtext()!r}")
        ma = a.virtual_mtext_entity().dxf.all_existing_dxf_attribs()
        mb = b.virtual_mtext_entity().dxf.all_existing_dxf_attribs()
        check(ma == mb, f"multiline text fields {ma} became {mb}")


def embedded_objects(path):
    """The groups of each entity's embedded object as written, by handle."""
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    out, handle, inside = {}, None, False
    for code, value in pairs:
        if code == "0":
            handle, inside = None, False
        elif code == "5" and handle is None:
            handle = value
        elif code == "101" and value == "Embedded Object":
            inside = True
            out[handle] = []
        elif code == "1001":
            inside = False
        if inside:
            out[handle].append((code, value))
    return out


def records_of(path, kind):
    """The groups of each record of the kind as written, by handle."""
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
    out, current = {}, None
    for code, value in pairs:
        if code == "0":
            current = [] if value == kind else None
        elif current is not None:
            current.append((code, value))
            if code == "5" and len(current) == 1:
                out[value] = current
    return out


def main():
    original_path, first_path, second_path = sys.argv[1:4]
    failures = []
    with open(first_path, "rb") as one, open(second_path, "rb") as two:
        if one.read() != two.read():
            failures.append("the second save differs from the first")

    original = ezdxf.readfile(original_path)
    saved = ezdxf.readfile(first_path)
    # What ezdxf's audit makes of an ellipse whose ratio is above 1 (it swaps the axes); one that it
    # mends into values that are not finite is kept as read, its groups as written here by handle.
    mended_doc = ezdxf.readfile(original_path)
    original_auditor = Auditor(mended_doc)
    original_auditor.run()
    mended, kept = {}, {}
    ellipses_a, ellipses_b = records_of(original_path, "ELLIPSE"), records_of(first_path, "ELLIPSE")
    for e in mended_doc.modelspace().query("ELLIPSE"):
        if abs(original.entitydb[e.dxf.handle].dxf.ratio) > 1:
            values = {name: e.dxf.get(name, e.dxf.get_default(name)) for name in
                      ("center", "major_axis", "extrusion", "ratio", "start_param", "end_param")}
            if all(finite(value) for value in values.values()):
                mended[e.dxf.handle] = values
            else:
                kept[e.dxf.handle] = (ellipses_a.get(e.dxf.handle), ellipses_b.get(e.dxf.handle))
    found_in_original = {item.message for item in original_auditor.errors + original_auditor.fixes}
    saved_auditor = Auditor(saved)
    saved_auditor.run()
    for item in saved_auditor.errors + saved_auditor.fixes:
        if not (item.message in found_in_original and any(f"(#{handle})" in item.message for handle in kept)):
            failures.append(f"audit of the save: {item.message}")

    for entity in (e for block in original.blocks for e in block):
        other = saved.entitydb.get(entity.dxf.handle)
        if other is None:
            failures.append(f"{entity.dxftype()} #{entity.dxf.handle} is missing")
            continue
        compare(failures, entity, other, mended, kept)

    sections_a, sections_b = embedded_objects(original_path), embedded_objects(first_path)
    if sections_a != sections_b:
        failures.append(f"embedded objects {sections_a} became {sections_b}")
    dimensions_a, dimensions_b = records_of(original_path, "DIMENSION"), records_of(first_path, "DIMENSION")
    if dimensions_a != dimensions_b:
        failures.append(f"dimension records {dimensions_a} became {dimensions_b}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
