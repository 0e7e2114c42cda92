#!/usr/bin/python3
"""ezdxf_records.py LIST: LIST holds lines "DRAWING<TAB>SAVE<TAB>MENDED", a drawing, the host's save
of it and the handles (comma-separated) of the entities whose values its read notes say were
mended. For each, ezdxf reads both and checks that the save holds the drawing's records:

- every entity of the drawing whose record gives a handle (in any layout or block, attributes,
  vertices and SEQENDs included) is in the save under that handle and type; with every attribute
  ezdxf reads from the drawing at the same value and the same lists (tests/e2e/entity_groups.py
  compares them; attributes the save adds are not looked at), but for a mended entity and an R12
  viewport (whose settings, in extended data, ezdxf does not read). Its owner is compared when its
  record names one (ezdxf gives the records of an R12 drawing owners of its own); texts are
  compared with their "\\U+" escapes decoded, attribute tags in capitals without blanks (as the
  host keeps them), a colour given by its true colour alone whatever index the save gives beside
  it, a vertex without widths with those of its polyline;
- every layer, line type, text style, dimension style, application and block of the drawing is in
  the save under its name, a layer with its colour, line type, flags, plotting and line weight, a
  line type with its description and dashes, a style with its font, big font, width, oblique
  angle, height and flags.

Prints "DRAWING: what differs" for each difference, "DRAWING: not read by ezdxf (why)" for a drawing
ezdxf cannot read (nothing of it is compared), and exits with 1 when anything differs.
"""
import os
import re
import sys

import ezdxf
from ezdxf.entities import DXFGraphic, DXFTagStorage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "e2e"))
import entity_groups  # noqa: E402  (its comparison of attributes and lists)


class Given:
    """What a record of the file gives: its subclass markers, and an owner (a 330 before them,
    outside the 102 groups)."""

    def __init__(self):
        self.markers = False
        self.owner = False
        self.in_group = False


def records_given(path):
    """What each record that gives a handle (5, or 105 for a dimension style) gives, by handle."""
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    records, given, kind = {}, None, None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "0":
            given, kind = Given(), value
        elif given is None or kind == "SECTION":
            continue
        elif code == ("105" if kind == "DIMSTYLE" else "5") and value.upper().lstrip("0") not in records:
            records[value.upper().lstrip("0")] = given
        elif code == "102":
            given.in_group = value.startswith("{")
        elif code == "100":
            given.markers = True
        elif code == "330" and not given.in_group and not given.markers:
            given.owner = True
    return records


def polylines_of_vertices(doc):
    return {vertex.dxf.handle: polyline for polyline in doc.entitydb.values()
            if polyline.dxftype() == "POLYLINE" for vertex in polyline.vertices}


def vertex_widths(polyline, vertex, values):
    """A vertex without widths has those of its polyline, as the host writes them."""
    for name in ("start_width", "end_width"):
        if not vertex.dxf.hasattr(name) and polyline is not None:
            values[name] = polyline.dxf.get("default_" + name, 0.0)


ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def unescaped(value):
    """The value with the "\\U+XXXX" escapes of its texts decoded."""
    if isinstance(value, str):
        return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), value)
    if isinstance(value, tuple):
        return tuple(unescaped(v) for v in value)
    if isinstance(value, dict):
        return {k: unescaped(v) for k, v in value.items()}
    return value


def decoded(values):
    """Values with their escapes decoded, attribute tags as the host keeps them."""
    values = unescaped(values)
    if "tag" in values:
        values["tag"] = values["tag"].upper().replace(" ", "")
    return values


def compare_entity(failures, polylines, a, b, given, mended):
    where = f"{a.dxftype()} #{a.dxf.handle}"
    if b.dxftype() != a.dxftype():
        failures.append(f"{where}: saved as {b.dxftype()}")
        return
    if mended or (a.dxftype() == "VIEWPORT" and not given.markers):
        return  # values mended, or an R12 viewport's, kept in extended data ezdxf does not read
    va, vb = decoded(entity_groups.attributes(a)), decoded(entity_groups.attributes(b))
    if not given.owner:
        va.pop("owner", None)
    if a.dxf.hasattr("true_color") and not a.dxf.hasattr("color"):
        va.pop("color", None)
    if a.dxftype() == "VERTEX":
        vertex_widths(polylines.get(a.dxf.handle), a, va)
    for name in sorted(va):
        if name not in vb:
            failures.append(f"{where}: {name} {va[name]!r} was dropped")
        elif not entity_groups.same(va[name], vb[name]):
            failures.append(f"{where}: {name} {va[name]!r} became {vb[name]!r}")
    la, lb = unescaped(entity_groups.lists(a)), unescaped(entity_groups.lists(b))
    for name, value in la.items():
        if value and not entity_groups.same(value, lb.get(name)):
            failures.append(f"{where}: {name} {value!r} became {lb.get(name)!r}")


TABLE_ATTRIBUTES = {
    "layers": ("color", "true_color", "linetype", "flags", "plot", "lineweight"),
    "linetypes": ("description", "length", "items"),
    "styles": ("font", "bigfont", "width", "oblique", "height", "flags"),
    "dimstyles": (),
    "appids": (),
}


def table_attributes(record, names):
    values = {}
    for name in names:
        if record.dxf.hasattr(name):
            value = record.dxf.get(name)
            values[name] = value.upper() if name in ("linetype",) else value
    if record.dxftype() == "LTYPE" and record.pattern_tags is not None:
        values["dashes"] = [tag.value for tag in record.pattern_tags.tags if tag.code == 49]
    return values


def compare_tables(failures, original, saved):
    for table, names in TABLE_ATTRIBUTES.items():
        kept = {unescaped(record.dxf.name).upper(): record for record in getattr(saved, table)}
        for record in getattr(original, table):
            where = f"{record.dxftype()} {record.dxf.name!r}"
            other = kept.get(unescaped(record.dxf.name).upper())
            if other is None:
                failures.append(f"{where} is missing")
                continue
            va, vb = unescaped(table_attributes(record, names)), unescaped(table_attributes(other, names))
            for name, value in va.items():
                if name not in vb or not entity_groups.same(entity_groups.plain(value), entity_groups.plain(vb[name])):
                    failures.append(f"{where}: {name} {value!r} became {vb.get(name)!r}")
    blocks = {unescaped(block.name).upper() for block in saved.blocks}
    for block in original.blocks:
        name = unescaped(block.name).upper()
        if not name.startswith(("*MODEL_SPACE", "*PAPER_SPACE")) and name not in blocks:
            failures.append(f"block {block.name!r} is missing")


def check(drawing, save, mended):
    try:
        original = ezdxf.readfile(drawing)
    except Exception as error:  # ezdxf refuses some drawings the host reads (records without markers)
        print(f"{drawing}: not read by ezdxf ({type(error).__name__})")
        return []
    saved = ezdxf.readfile(save)
    failures = []
    records = records_given(drawing)
    polylines = polylines_of_vertices(original)
    for entity in original.entitydb.values():
        given = records.get(entity.dxf.handle)
        graphic = entity.is_graphic_entity if isinstance(entity, DXFTagStorage) else isinstance(entity, DXFGraphic)
        if given is None or not graphic or entity.dxftype() in entity_groups.SKIPPED_TYPES:
            continue
        other = saved.entitydb.get(entity.dxf.handle)
        if other is None:
            failures.append(f"{entity.dxftype()} #{entity.dxf.handle} is missing")
            continue
        compare_entity(failures, polylines, entity, other, given, entity.dxf.handle in mended)
    compare_tables(failures, original, saved)
    return failures


def main():
    status = 0
    for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
        drawing, save, mended = line.split("\t")
        for failure in check(drawing, save, set(mended.split(","))):
            print(f"{drawing}: {failure}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
