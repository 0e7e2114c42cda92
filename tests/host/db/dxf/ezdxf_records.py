#!/usr/bin/python3
"""ezdxf_records.py LIST: LIST holds lines "DRAWING<TAB>SAVE<TAB>MENDED<TAB>LEFT OUT", a drawing, the
host's save of it and the handles (comma-separated) of the entities whose values its read notes say
were mended and of the records they say were left out. For each, ezdxf reads both and checks that
the save holds every record, group and link of the drawing that ezdxf reads, apart from what
docs/HOST.md names as not kept:

- every record of the drawing that gives a handle (entities in any layout or block, attributes,
  vertices and SEQENDs included; table records; BLOCK and ENDBLK records; objects) but one left out
  is in the save under that handle and type, with every attribute ezdxf reads from the drawing at
  the same value and the same lists: extended data, application data (reactors among them),
  extension dictionary, those of its type tests/e2e/entity_groups.py compares, a dictionary's
  entries, an XRECORD's groups, a group's members, a line type's dashes, a draw order, a body's
  ACIS data, the groups of a record ezdxf keeps as tags (one without subclass markers: but its
  handle and owner), a table head's (its extension dictionary,
  reactors, application data and extended data, and a dimension style table's arrow blocks, its
  340 groups, which ezdxf does not read). Attributes the save adds are not looked
  at, nor the values of a mended entity, the number of a paper-space block's name and a BLOCK's
  flags 1 and 2 (the host numbers and sets them, docs/HOST.md), nor the sort handles of a draw
  order (its order is compared). Of an R12 viewport, whose view, frozen layers and settings ezdxf
  does not read from its "MVIEW" extended data, its place, size, status and number are compared
  and the values of "MVIEW", read here, with the modern groups of the save. An owner is compared when the record names one, a link when it names a record of the
  file (ezdxf gives the records of an R12 drawing owners and objects of its own);
  texts are compared with their "\\U+" escapes decoded, attribute tags in capitals without blanks
  (as the host keeps them), a colour given by its true colour alone whatever index the save gives
  beside it, a vertex without widths with those of its polyline, a dash without its 74 group as 0;
- every layer, line type, text style, dimension style, application and block of the drawing is in
  the save under its name, a layer with its colour, line type, flags, plotting and line weight, a
  line type with its description and dashes, a style with its font, big font, width, oblique
  angle, height and flags, a dimension style with its arrow blocks by name (DIMBLK, DIMBLK1,
  DIMBLK2: R12's groups 5, 6 and 7);
- every CLASS record of the drawing is in the save under its DXF and C++ names, with its application
  name, proxy flags and was-a-proxy and is-an-entity flags (its instance count aside, which a save
  may count anew).

Prints "DRAWING: what differs" for each difference, "DRAWING: not read by ezdxf (why)" for a drawing
ezdxf cannot read (nothing of it is compared), and exits with 1 when anything differs.
"""
import os
import re
import sys

import ezdxf
from ezdxf.acis import api as acis
from ezdxf.entities import Body, DXFGraphic, DXFTagStorage

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path[:0] = [os.path.join(TESTS, "e2e"), os.path.join(TESTS, "fixtures"), os.path.dirname(__file__)]
import entity_groups  # noqa: E402  (its comparison of attributes and lists)
from make_ezdxf_drawings import keep_layer_materials  # noqa: E402
from ezdxf_acis_bodies import records as sab_records  # noqa: E402  (a body's records, order aside)

keep_layer_materials()  # else ezdxf reads every layer's material as "Global"


class Given:
    """What a record of the file gives: its subclass markers, an owner (a 330 before them, outside
    the 102 groups), for a table head the links of its AcDbDimStyleTable subclass (340), and for an
    R12 viewport the values of its "MVIEW" data by kind (Mview)."""

    def __init__(self):
        self.markers = False
        self.owner = False
        self.in_group = False
        self.subclass = None
        self.arrow_blocks = []
        self.xdata_app = None
        self.mview = None


class Mview:
    """The values of an R12 viewport's "MVIEW" data (extended data of "ACAD"), each kind in order:
    its points (1010, 1020, 1030), reals (1040), integers (1070) and frozen layers (1003)."""

    def __init__(self):
        self.points, self.reals, self.integers, self.frozen = [], [], [], []

    def take(self, code, value):
        if code == "1010":
            self.points.append([float(value)])
        elif code in ("1020", "1030") and self.points:
            self.points[-1].append(float(value))
        elif code == "1040":
            self.reals.append(float(value))
        elif code == "1070":
            self.integers.append(int(value))
        elif code == "1003":
            self.frozen.append(value)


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
            given.subclass = value
        elif code == "330" and not given.in_group and not given.markers:
            given.owner = True
        elif code == "340" and kind == "TABLE" and given.subclass == "AcDbDimStyleTable":
            given.arrow_blocks.append(value.upper().lstrip("0"))
        elif code == "1001":
            given.xdata_app = value
        elif code == "1000" and value == "MVIEW" and given.xdata_app == "ACAD" and given.mview is None:
            given.mview = Mview()
        elif given.mview is not None and given.xdata_app == "ACAD":
            given.mview.take(code, value)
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


def made_by_ezdxf(name, value, records):
    """A link (an attribute ending in "_handle", a block record's layout) to a record ezdxf made on
    reading, none of the file's."""
    return ((name.endswith("_handle") or name == "layout") and isinstance(value, str) and
            value.upper().lstrip("0") not in records)


def compare_values(failures, where, va, vb, la, lb, records):
    """The attributes `va` the record gives, each in `vb` at the same value, but links to records ezdxf
    made; the lists `la` the record has, each in `lb` the same."""
    for name in sorted(va):
        if made_by_ezdxf(name, va[name], records):
            continue
        if name not in vb:
            failures.append(f"{where}: {name} {va[name]!r} was dropped")
        elif not entity_groups.same(va[name], vb[name]):
            failures.append(f"{where}: {name} {difference(va[name], vb[name])}")
    for name, value in la.items():
        if value and not entity_groups.same(value, lb.get(name)):
            failures.append(f"{where}: {name} {difference(value, lb.get(name))}")


def shortened(value):
    text = repr(value)
    return text if len(text) <= 160 else text[:150] + " ..."


def difference(a, b):
    """Where the list or mapping `a` and `b` first differ, shortened."""
    if isinstance(a, tuple) and isinstance(b, tuple):
        for i, (x, y) in enumerate(zip(a, b)):
            if not entity_groups.same(x, y):
                return f"[{i}] {difference(x, y)}"
        return f"of {len(a)} items has {len(b)}: {shortened(a[len(b):] or b[len(a):])}"
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(a.keys() | b.keys(), key=str):
            if key not in b or key not in a:
                return f"{key!r}: {shortened(a.get(key))} became {shortened(b.get(key))}"
            if not entity_groups.same(a[key], b[key]):
                return f"{key!r}: {difference(a[key], b[key])}"
    return f"{shortened(a)} became {shortened(b)}"


# The flags (90) of the modern form for the settings of an R12 viewport's "MVIEW" data: its view mode
# (perspective, clipping, UCS follow), the UCS icon shown and at the origin, fast zoom, snap, grid,
# isometric snap, its plane (top, right) and hide plot.
MVIEW_FLAGS = 0x1F | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x1000 | 0x2000 | 0x800


def mview_expected(mview):
    """The attributes of the modern form the values of "MVIEW" give, by ezdxf's names."""
    r, i = mview.reals, mview.integers
    flags = ((i[1] & 0x1F) | (0x20 if i[4] & 1 else 0) | (0x40 if i[4] & 2 else 0) | (0x80 if i[3] else 0) |
             (0x100 if i[5] else 0) | (0x200 if i[6] else 0) | (0x400 if i[7] else 0) |
             {1: 0x1000, 2: 0x2000}.get(i[8], 0) | (0x800 if i[9] else 0))
    return {"view_target_point": tuple(mview.points[0]), "view_direction_vector": tuple(mview.points[1]),
            "view_twist_angle": r[0], "view_height": r[1], "view_center_point": (r[2], r[3]),
            "perspective_lens_length": r[4], "front_clip_plane_z_value": r[5], "back_clip_plane_z_value": r[6],
            "snap_angle": r[7], "snap_base_point": (r[8], r[9]), "snap_spacing": (r[10], r[11]),
            "grid_spacing": (r[12], r[13]), "circle_zoom": i[2], "ucs_icon": i[4], "flags": flags}


def compare_r12_viewport(failures, where, mview, a, b):
    """An R12 viewport: its place, size, status and number as ezdxf reads them, and what its "MVIEW"
    data gives (read here: ezdxf reads none of it), in the save's modern groups: the view, the frozen
    layers and the settings."""
    for name in ("layer", "center", "width", "height", "status", "id"):
        if a.dxf.hasattr(name) and not entity_groups.same(entity_groups.plain(a.dxf.get(name)),
                                                          entity_groups.plain(b.dxf.get(name))):
            failures.append(f"{where}: {name} {a.dxf.get(name)!r} became {b.dxf.get(name)!r}")
    if mview is None:
        return
    for name, value in mview_expected(mview).items():
        saved = entity_groups.plain(b.dxf.get(name))
        if name == "flags":
            saved &= MVIEW_FLAGS
        elif isinstance(value, tuple):
            saved = saved[:len(value)]  # ezdxf gives the 2D points with a z
        if not entity_groups.same(value, saved):
            failures.append(f"{where}: MVIEW's {name} {value!r} became {saved!r}")
    frozen = sorted(name.upper() for name in mview.frozen)
    if sorted(name.upper() for name in b.frozen_layers) != frozen:
        failures.append(f"{where}: MVIEW's frozen layers {frozen} became {sorted(b.frozen_layers)}")


def compare_entity(failures, records, polylines, a, b, mended):
    where = f"{a.dxftype()} #{a.dxf.handle}"
    if b.dxftype() != a.dxftype():
        failures.append(f"{where}: saved as {b.dxftype()}")
        return
    given = records[a.dxf.handle]
    if mended:
        return  # values mended
    if a.dxftype() == "VIEWPORT" and not given.markers:
        compare_r12_viewport(failures, where, given.mview, a, b)
        return
    va, vb = decoded(entity_groups.attributes(a)), decoded(entity_groups.attributes(b))
    if not given.owner:
        va.pop("owner", None)
    if a.dxf.hasattr("true_color") and not a.dxf.hasattr("color"):
        va.pop("color", None)
    if a.dxftype() == "VERTEX":
        vertex_widths(polylines.get(a.dxf.handle), a, va)
    compare_values(failures, where, va, vb, unescaped(record_lists(a)), unescaped(record_lists(b)), records)


def is_graphic(record):
    return record.is_graphic_entity if isinstance(record, DXFTagStorage) else isinstance(record, DXFGraphic)


def draw_order(table):
    """The entities of a draw-order table's block in the order they are drawn: by their sort handle,
    or their own handle when the table gives them none."""
    block = table.doc.entitydb.get(table.dxf.block_record_handle)
    if block is None:
        return ()
    handles = [entity.dxf.handle for entity in block.entity_space]
    return tuple(sorted(handles, key=lambda handle: (int(table.table.get(handle, handle), 16), int(handle, 16))))


PAPER_SPACE = re.compile(r"\*paper_space\d*", re.IGNORECASE)

# The groups of a line type's dashes and of the shapes and texts in them.
PATTERN_CODES = {72, 73, 40, 49, 74, 75, 340, 46, 50, 44, 45, 9}


def record_lists(record):
    """The lists of a record: those entity_groups.py compares, the entries of a dictionary, the
    groups of an XRECORD, the members of a group, the lines of a multiline style, a draw order, the
    ACIS data of a body, the groups of a record ezdxf keeps as tags."""
    if is_graphic(record):
        out = entity_groups.lists(record)
    else:
        out = {
            "xdata": {app: list(tags) for app, tags in record.xdata.data.items()} if record.xdata else {},
            "appdata": {app: list(tags) for app, tags in record.appdata.data.items()} if record.appdata else {},
            "reactors": sorted(record.reactors.get()) if record.reactors else [],
            "extension dictionary": entity_groups.xdict_of(record),
        }
        if isinstance(record, DXFTagStorage):
            out["groups"] = [list(sub) for sub in record.xtags.subclasses[1:]]
            if len(record.xtags.subclasses) == 1:
                out["groups without markers"] = groups_without_markers(record)
    kind = record.dxftype()
    if kind in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
        out["entries"] = sorted((key, value.dxf.handle if hasattr(value, "dxf") else value)
                                for key, value in record.items())
    elif kind == "XRECORD":
        out["groups"] = list(record.tags)
    elif kind == "GROUP":
        out["members"] = list(record.handles())
    elif kind == "MLINESTYLE":
        out["elements"] = [tuple(element) for element in record.elements]
    elif kind == "VISUALSTYLE" and record.acad_xdata:
        out["acad data"] = list(record.acad_xdata)
    elif kind == "LTYPE" and record.pattern_tags is not None:
        # A dash without its 74 group (as R12 gives it) has none of the shapes or texts 74 = 0 says.
        out["pattern"] = [tag for tag in record.pattern_tags.tags
                          if tag.code in PATTERN_CODES and (tag.code, tag.value) != (74, 0)]
    elif isinstance(record, Body):
        out["acis"] = body_records(record)
    return entity_groups.plain(out)


def groups_without_markers(record):
    """The groups of a record that gives no subclass marker, but its type, handle, owner (its first
    330) and 102 groups (compared as its application data and reactors)."""
    groups, handle, owner = [], False, False
    for tag in record.xtags.subclasses[0]:
        if tag.code in (0, 102) or (tag.code == 5 and not handle) or (tag.code == 330 and not owner):
            handle = handle or tag.code == 5
            owner = owner or tag.code == 330
            continue
        groups.append(tuple(tag))
    return groups


def body_records(body):
    """A body as the records of its SAB data, so that SAT text saved as SAB data (where R2013 and
    later readers look) compares equal to it, the product named in the header aside (ezdxf's tools
    name themselves in the data they make); data those tools cannot read stays as read."""
    try:
        head, records = sab_records(body.sab if body.has_binary_data else acis.export_sab(acis.load(body.sat)))
    except (acis.ParsingError, acis.ExportError):
        return body.sab if body.has_binary_data else list(body.sat)
    return head[:4] + head[5:], records


def compare_record(failures, records, a, b):
    """A table record, a BLOCK or ENDBLK record or an object: its type, every attribute ezdxf reads
    and its lists."""
    where = f"{a.dxftype()} #{a.dxf.handle}"
    if b.dxftype() != a.dxftype():
        failures.append(f"{where}: saved as {b.dxftype()}")
        return
    va, vb = unescaped(entity_groups.attributes(a)), unescaped(entity_groups.attributes(b))
    if not records[a.dxf.handle].owner:
        va.pop("owner", None)
    for values in (va, vb):
        # Paper-space blocks are numbered in tab order, and a BLOCK's flags 1 and 2 follow from the
        # block, as docs/HOST.md says.
        if a.dxftype() in ("BLOCK", "BLOCK_RECORD") and PAPER_SPACE.fullmatch(values.get("name", "")):
            values["name"] = "*Paper_Space"
        if a.dxftype() == "BLOCK":
            values["flags"] = values.get("flags", 0) & ~3
    la, lb = unescaped(record_lists(a)), unescaped(record_lists(b))
    if a.dxftype() == "SORTENTSTABLE":
        # The sort handles are written anew from the order: the order is compared.
        la["order"], lb["order"] = draw_order(a), tuple(h for h in draw_order(b) if h in set(draw_order(a)))
    compare_values(failures, where, va, vb, la, lb, records)


TABLE_ATTRIBUTES = {
    "layers": ("color", "true_color", "linetype", "flags", "plot", "lineweight"),
    "linetypes": ("description", "length", "items"),
    "styles": ("font", "bigfont", "width", "oblique", "height", "flags"),
    "dimstyles": ("dimblk", "dimblk1", "dimblk2"),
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


CLASS_ATTRIBUTES = ("app_name", "flags", "was_a_proxy", "is_an_entity")


def compare_classes(failures, original, saved):
    """Every CLASS record of the drawing, with its names and flags, in the save."""
    kept = {dxf_class.key: dxf_class for dxf_class in saved.classes}
    for dxf_class in original.classes:
        if not dxf_class.dxf.name:
            continue  # a record that names no class, left out as docs/HOST.md says
        where = f"CLASS {dxf_class.dxf.name} ({dxf_class.dxf.cpp_class_name})"
        other = kept.get(dxf_class.key)
        if other is None:
            failures.append(f"{where} is missing")
            continue
        for name in CLASS_ATTRIBUTES:
            value = dxf_class.dxf.get(name)
            if value is not None and other.dxf.get(name) != value:
                failures.append(f"{where}: {name} {value!r} became {other.dxf.get(name)!r}")


def compare_arrow_blocks(failures, records, kept):
    """The arrow blocks a table head lists (340 of AcDbDimStyleTable) that are records of the file,
    each listed by the save's head of that handle, in the same order."""
    for handle, given in records.items():
        arrows = [h for h in given.arrow_blocks if h in records]
        other = kept.get(handle)
        saved = [h for h in (other.arrow_blocks if other else []) if h in records]
        if arrows and saved != arrows:
            failures.append(f"TABLE #{handle}: arrow blocks {arrows} became {saved}")


def check(drawing, save, mended, left_out):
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
        if given is None or entity.dxf.handle in left_out:
            continue  # a record ezdxf made on reading, or one the host says it left out
        other = saved.entitydb.get(entity.dxf.handle)
        if other is None:
            failures.append(f"{entity.dxftype()} #{entity.dxf.handle} is missing")
            continue
        graphic = is_graphic(entity)
        if graphic and entity.dxftype() not in entity_groups.SKIPPED_TYPES:
            compare_entity(failures, records, polylines, entity, other, entity.dxf.handle in mended)
        elif not graphic:
            compare_record(failures, records, entity, other)
    compare_tables(failures, original, saved)
    compare_classes(failures, original, saved)
    compare_arrow_blocks(failures, records, records_given(save))
    return failures


def main():
    status = 0
    for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
        drawing, save, mended, left_out = line.split("\t")
        for failure in check(drawing, save, set(mended.split(",")), set(left_out.split(","))):
            print(f"{drawing}: {failure}")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
