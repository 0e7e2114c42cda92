#!/usr/bin/python3
"""entity_groups.py ORIGINAL FIRST SECOND: checks, with ezdxf, a drawing saved by the host (FIRST) and
saved again (SECOND) against a drawing whose entities set every attribute ezdxf knows for their type
(ORIGINAL, from tests/fixtures/make_entity_groups_fixtures.py):

- SECOND is byte-identical to FIRST, and ezdxf's audit finds nothing in FIRST;
- every entity of ORIGINAL (in any layout or block, attributes, vertices and SEQENDs included) is in
  FIRST under its handle and type, with every attribute ezdxf reads from ORIGINAL, none more, each of
  the same value (an absent attribute taken as its default, names of records in any case), apart
  from those docs/HOST.md names as not kept (LEFT_OUT below);
- and with the same lists: extended data, application data, reactors and extension dictionary;
  vertices and their widths and bulges, the vertices of a polyline and the attributes of a reference
  in order, control points, knots, weights and fit points, hatch paths with their edges and source
  objects, pattern lines, gradient and seed points, the text of an MTEXT, the multiline text of an
  attribute, leader vertices, clip boundaries, frozen layers; a record ezdxf keeps as tags (a table)
  with the same groups after its common ones.

Prints what differs and exits with 1 when anything does.
"""
import math
import sys

import ezdxf
from ezdxf.audit import Auditor
from ezdxf.entities import DXFGraphic, DXFTagStorage
from ezdxf.math import Vec2, Vec3

def placed_by_alignment(entity):
    """A text placed by its alignment point, whose first point follows from it."""
    halign, valign = entity.dxf.get("halign", 0), entity.dxf.get("valign", 0)
    return halign not in (0, 3, 5) or (halign == 0 and valign != 0)


def left_on_baseline(entity):
    """A text left on its baseline, whose alignment point readers do not take."""
    return entity.dxf.get("halign", 0) == 0 and entity.dxf.get("valign", 0) == 0


# Attributes a save does not keep, by type, as docs/HOST.md names them: for each, when it is left out.
LEFT_OUT = {
    "TEXT": {"insert": placed_by_alignment, "align_point": left_on_baseline},
    "ATTDEF": {"insert": placed_by_alignment, "align_point": left_on_baseline},
    "ATTRIB": {"insert": placed_by_alignment, "align_point": left_on_baseline},
}

# Attributes whose absence DXF takes as this value, which ezdxf leaves unset.
ABSENT_AS = {("MTEXT", "width"): 0.0, ("MTEXT", "defined_height"): 0.0}

# Names of records, which DXF compares without regard to case.
NAMES = {"layer", "linetype", "style", "dimstyle"}

SKIPPED_TYPES = {"BLOCK", "ENDBLK"}


def plain(value):
    """A value made of tuples, floats, ints and strings, for comparing."""
    if isinstance(value, (Vec3, Vec2)):
        return tuple(value)
    if isinstance(value, (list, tuple)):
        return tuple(plain(v) for v in value)
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if hasattr(value, "code") and hasattr(value, "value"):  # a DXF tag
        return (value.code, plain(value.value))
    if isinstance(value, (bytes, bytearray)):
        return value.hex()
    return value


def same(a, b):
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, tuple) and isinstance(b, tuple):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, float) or isinstance(b, float):
        if not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
            return False
        return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)
    return a == b


def xdict_of(entity):
    if not entity.has_extension_dict:
        return None
    xdict = entity.get_extension_dict()
    return {"handle": xdict.dictionary.dxf.handle,
            "entries": sorted((key, e.dxf.handle) for key, e in xdict.dictionary.items())}


def hatch_lists(entity):
    paths = []
    for path in entity.paths:
        described = {"type": path.type.name, "flags": path.path_type_flags,
                     "sources": list(path.source_boundary_objects)}
        if hasattr(path, "vertices"):
            described["vertices"] = list(path.vertices)
            described["closed"] = path.is_closed
        else:
            described["edges"] = [{"type": edge.type.name, **{k: v for k, v in vars(edge).items()}}
                                  for edge in path.edges]
        paths.append(described)
    out = {"paths": paths, "seeds": list(entity.seeds)}
    if entity.pattern is not None:
        out["pattern"] = [{"angle": line.angle, "base": line.base_point, "offset": line.offset,
                           "dashes": list(line.dash_length_items)} for line in entity.pattern.lines]
    if entity.gradient is not None:
        out["gradient"] = dict(vars(entity.gradient))
    return out


def lists(entity):
    """The type's lists, and what every entity has beyond its attributes."""
    out = {
        "xdata": {app: list(tags) for app, tags in entity.xdata.data.items()} if entity.xdata else {},
        "appdata": {app: list(tags) for app, tags in entity.appdata.data.items()} if entity.appdata else {},
        "reactors": sorted(entity.reactors.get()) if entity.reactors else [],
        "extension dictionary": xdict_of(entity),
    }
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        out["points"] = list(entity.get_points("xyseb"))
    elif kind == "POLYLINE":
        out["vertices"] = [v.dxf.handle for v in entity.vertices]
    elif kind == "INSERT":
        out["attributes"] = [a.dxf.handle for a in entity.attribs]
    elif kind == "SPLINE":
        out.update(control=list(entity.control_points), knots=list(entity.knots), weights=list(entity.weights),
                   fit=list(entity.fit_points))
    elif kind == "HATCH":
        out.update(hatch_lists(entity))
    elif kind == "MTEXT":
        out["text"] = entity.text
    elif kind in ("ATTRIB", "ATTDEF") and entity.has_embedded_mtext_entity:
        mtext = entity.virtual_mtext_entity()
        out["multiline text"] = mtext.text
        out["multiline fields"] = mtext.dxf.all_existing_dxf_attribs()
    elif kind == "LEADER":
        out["vertices"] = list(entity.vertices)
    elif kind in ("IMAGE", "WIPEOUT"):
        out["boundary"] = list(entity.boundary_path)
    elif kind == "VIEWPORT":
        out["frozen layers"] = sorted(entity.frozen_layers)
    if isinstance(entity, DXFTagStorage):
        out["groups"] = [list(sub) for sub in entity.xtags.subclasses[2:]]
    return plain(out)


def attributes(entity):
    """The entity's attributes, an absent one as its default; names in capitals."""
    values = plain(entity.dxf.all_existing_dxf_attribs())
    for code, name in entity.DXFATTRIBS.build_group_code_items():
        default = ABSENT_AS.get((entity.dxftype(), name), entity.DXFATTRIBS.get(name).default)
        if name not in values and default is not None:
            values[name] = plain(default)
    for name, left_out in LEFT_OUT.get(entity.dxftype(), {}).items():
        if left_out(entity):
            values.pop(name, None)
    for name in NAMES & values.keys():
        values[name] = values[name].upper()
    return values


def compare(failures, a, b):
    where = f"{a.dxftype()} #{a.dxf.handle}"
    if b.dxftype() != a.dxftype():
        failures.append(f"{where}: saved as {b.dxftype()}")
        return
    va, vb = attributes(a), attributes(b)
    for name in sorted(va.keys() | vb.keys()):
        if name not in vb:
            failures.append(f"{where}: {name} {va[name]!r} was dropped")
        elif name not in va:
            failures.append(f"{where}: {name} {vb[name]!r} was added")
        elif not same(va[name], vb[name]):
            failures.append(f"{where}: {name} {va[name]!r} became {vb[name]!r}")
    la, lb = lists(a), lists(b)
    for name in la.keys() | lb.keys():
        if not same(la.get(name), lb.get(name)):
            failures.append(f"{where}: {name} {la.get(name)!r} became {lb.get(name)!r}")


def handles_in_file(path):
    """The handles the file's records give (ezdxf makes some records of its own when it reads)."""
    lines = open(path, encoding="utf-8", errors="replace").read().split("\n")
    handles, first = set(), False
    for i in range(0, len(lines) - 1, 2):
        code = lines[i].strip()
        if code == "0":
            first = lines[i + 1].strip() != "SECTION"
        elif code == "5" and first:
            handles.add(lines[i + 1].strip())
            first = False
    return handles


def main():
    original_path, first_path, second_path = sys.argv[1:4]
    failures = []
    with open(first_path, "rb") as one, open(second_path, "rb") as two:
        if one.read() != two.read():
            failures.append("the second save differs from the first")
    original = ezdxf.readfile(original_path)
    saved = ezdxf.readfile(first_path)
    auditor = Auditor(ezdxf.readfile(first_path))  # an audit mends what it reads
    auditor.run()
    for item in auditor.errors + auditor.fixes:
        failures.append(f"audit of the save: {item.message}")
    in_file = handles_in_file(original_path)
    for entity in original.entitydb.values():
        if entity.dxf.handle not in in_file:
            continue
        if not isinstance(entity, (DXFGraphic, DXFTagStorage)) or entity.dxftype() in SKIPPED_TYPES:
            continue
        if isinstance(entity, DXFTagStorage) and entity.dxftype() != "ACAD_TABLE":
            continue  # an object ezdxf does not model
        other = saved.entitydb.get(entity.dxf.handle)
        if other is None:
            failures.append(f"{entity.dxftype()} #{entity.dxf.handle} is missing")
            continue
        compare(failures, entity, other)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
