#!/usr/bin/python3
"""ezdxf_acis_bodies.py DRAWING SAVE HANDLE...: ezdxf reads the drawing and the host's save of it (DXF
R2018, where a body is SAB data in the ACDSDATA section), and for each entity handle given checks that
the save holds the drawing's body there:

- a body the drawing gives as SAB (R2013 and later) is the same bytes in the save;
- a body the drawing gives as SAT text (before R2013) is in the save as the SAB data ezdxf's own ACIS
  tools make of that text: the same header (but its date, which the save takes from the text), the
  same records, links and values, in whatever order;
- either way, the faces ezdxf builds of the save's body are those it builds of the drawing's.

Prints "HANDLE: what differs" for each difference and exits with 1 when anything differs.
"""
import sys

import ezdxf
from ezdxf.acis import api as acis
from ezdxf.acis import sab


def mesh(bodies):
    """The vertices (rounded) of each face of the bodies, faces in order."""
    faces = []
    for body in bodies:
        for m in acis.mesh_from_body(body):
            for face in m.faces:
                faces.append([tuple(round(c, 9) for c in m.vertices[i]) for i in face])
    return faces


def records(data):
    """The header's values (but its date) and the records of SAB data, pointers as record numbers,
    the records numbered in the order a walk from the ASM header and the bodies meets them (ezdxf
    and the host may order them otherwise)."""
    builder = sab.parse_sab(data)
    header = builder.header
    entities = builder.entities
    order, seen = [], set()
    waiting = [e for e in entities if e.name in ("asmheader", "body")] + list(entities)
    while waiting:
        entity = waiting.pop(0)
        if id(entity) in seen or entity is sab.NULL_PTR:
            continue
        seen.add(id(entity))
        order.append(entity)
        linked = [entity.attributes] + [t.value for t in entity.data if t.tag == 0x0C]
        waiting[0:0] = [e for e in linked if e is not sab.NULL_PTR]
    index = {id(e): i for i, e in enumerate(order)}

    def value(token):
        return index.get(id(token.value), -1) if token.tag == 0x0C else token.value

    head = (header.version, header.n_records, header.n_entities, header.flags, header.product_id,
            header.acis_version, header.units_in_mm)
    return head, [(e.name, index.get(id(e.attributes), -1), e.id,
                   [(t.tag, value(t)) for t in e.data]) for e in order]


def check(drawing, saved, handle):
    original, copy = drawing.entitydb.get(handle), saved.entitydb.get(handle)
    if copy is None or copy.dxftype() != original.dxftype():
        return [f"{handle}: no {original.dxftype()} in the save"]
    if not copy.sab:
        return [f"{handle}: the save holds no SAB data"]
    problems = []
    if original.has_binary_data:
        if copy.sab != original.sab:
            problems.append(f"{handle}: the SAB data differs")
    else:
        made = acis.export_sab(acis.load(original.sat))
        if records(copy.sab) != records(made):
            problems.append(f"{handle}: the SAB data is not what ezdxf makes of the SAT text")
    if mesh(acis.load_dxf(copy)) != mesh(acis.load_dxf(original)):
        problems.append(f"{handle}: the faces differ")
    return problems


def main(drawing_path, saved_path, handles):
    drawing, saved = ezdxf.readfile(drawing_path), ezdxf.readfile(saved_path)
    problems = [p for handle in handles for p in check(drawing, saved, handle)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
