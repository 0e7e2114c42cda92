#!/usr/bin/python3
"""Writes seeds of the DXF and frame-analysis fuzz targets in the styles of several writers, small
enough for the fuzzer to mutate quickly:

corpus/dxf/
  r12_no_header.dxf      an R12 file of only an ENTITIES section, as simple exporters write it:
                         line, circle, arc, text, an old-style polyline with its vertices, a point
  r12_blocks.dxf         R12 without a header or tables: a block with an attribute definition, a
                         nested block, a reference with its attribute, a MINSERT array
  comments.dxf           dxflib's leading comment, comments between and inside records, a header
                         and a layer table
  cyclic_blocks.dxf      blocks that reference each other (A holds B, B holds A) and a block that
                         holds itself twice, referenced from model space
  hatches.dxf            R2000 hatches: solid with a polyline path, ANSI31 with pattern lines, and
                         one whose path is edges (line, arc, ellipse, spline)
  acis_bodies.dxf        an R2018 drawing whose 3DSOLID's body (a few bytes standing for SAB data)
                         is a record of its ACDSDATA section, with a schema, naming it by handle
  sat_body.dxf           an R2000 3DSOLID whose body is SAT text (ciphered) of known records, which
                         the reader turns into a data store record, and a REGION whose text holds
                         a record it does not know
  extended_data.dxf      an R2000 line whose extended data holds binary chunks of control characters
                         and typed escapes, and reals that are no finite numbers
  top_handle.dxf         lines, one of them at the top of the handle range (FFFFFFFFFFFFFFFF)
  table_heads.dxf        table heads with an extension dictionary, reactors, extended data and a
                         dimension style table's arrow blocks; CLASS records, one naming no class;
                         an object without subclass markers; reals no double holds in an XRECORD
                         and a LINE
corpus/frame_analysis/
  frame_cyclic.dxf       a frame block Z_TK_BK of lines holding a block that holds the frame block
  frame_r12_comments.dxf an R12 frame file with comments, the frame an old-style polyline

    /usr/bin/python3 tests/fuzz/make_writer_seeds.py

Beside them in corpus/dxf, inputs the DXF target grew that showed a save of a save differing from the
save (kept as found, not written here): entity_type_with_nul.dxf (a record whose type holds NUL
characters), dimstyle_among_entities.dxf (a DIMSTYLE record among the entities, its handle in 105),
polyline_with_attribute.dxf (a POLYLINE naming no layer, an ATTRIB and a SEQEND on layer "0" after it),
dimstyle_entity_handle_taken.dxf (a DIMSTYLE record among the entities whose 105 a LINE has),
endblk_among_entities.dxf (an ENDBLK record among the entities, its owner a block),
class_given_twice.dxf (a class two CLASS records give, an ACAD_PROXY_ENTITY naming the first),
group_ended_by_other_102.dxf (an extension dictionary group a "102 ]" ends).
"""
from pathlib import Path

HERE = Path(__file__).resolve().parent


def groups(*pairs):
    """DXF text of (code, value) pairs, codes right-aligned in three places as most writers do."""
    return "".join(f"{code:>3}\n{value}\n" for code, value in pairs)


def section(name, body):
    return groups((0, "SECTION"), (2, name)) + body + groups((0, "ENDSEC"))


def eof():
    return groups((0, "EOF"))


def line(x0, y0, x1, y1, layer="0"):
    return groups((0, "LINE"), (8, layer), (10, x0), (20, y0), (30, 0.0), (11, x1), (21, y1), (31, 0.0))


def old_polyline(points, closed=True, layer="0"):
    text = groups((0, "POLYLINE"), (8, layer), (66, 1), (10, 0.0), (20, 0.0), (30, 0.0), (70, 1 if closed else 0))
    for x, y in points:
        text += groups((0, "VERTEX"), (8, layer), (10, x), (20, y), (30, 0.0))
    return text + groups((0, "SEQEND"), (8, layer))


def block(name, body, base=(0.0, 0.0)):
    return (groups((0, "BLOCK"), (8, "0"), (2, name), (70, 0), (10, base[0]), (20, base[1]), (30, 0.0), (3, name))
            + body + groups((0, "ENDBLK"), (8, "0")))


def insert(name, x, y, scale=1.0, rotation=0.0, extra=()):
    return groups((0, "INSERT"), (8, "0"), (2, name), (10, x), (20, y), (30, 0.0), (41, scale), (42, scale),
                  (50, rotation), *extra)


def r12_no_header():
    entities = (line(0, 0, 100, 50) + groups((0, "CIRCLE"), (8, "0"), (10, 50), (20, 25), (30, 0), (40, 10))
                + groups((0, "ARC"), (8, "0"), (10, 0), (20, 0), (30, 0), (40, 30), (50, 0), (51, 90))
                + groups((0, "TEXT"), (8, "TEXT"), (10, 5), (20, 60), (30, 0), (40, 2.5), (1, "R12 %%c50"), (50, 0))
                + old_polyline([(0, 0), (100, 0), (100, 50), (0, 50)])
                + groups((0, "POINT"), (8, "0"), (10, 10), (20, 10), (30, 0)))
    return section("ENTITIES", entities) + eof()


def r12_blocks():
    inner = block("INNER", line(0, 0, 10, 10) + line(0, 10, 10, 0))
    tag = block("TAGGED", old_polyline([(0, 0), (40, 0), (40, 20), (0, 20)])
                + groups((0, "ATTDEF"), (8, "0"), (10, 2), (20, 2), (30, 0), (40, 2.5), (1, "?"), (3, "编号"),
                         (2, "NO"), (70, 0))
                + insert("INNER", 25, 5, 0.5))
    entities = (insert("TAGGED", 0, 0, extra=((66, 1),))
                + groups((0, "ATTRIB"), (8, "0"), (10, 2), (20, 2), (30, 0), (40, 2.5), (1, "A-01"), (2, "NO"),
                         (70, 0))
                + groups((0, "SEQEND"), (8, "0"))
                + insert("INNER", 100, 0, extra=((70, 3), (71, 2), (44, 20.0), (45, 20.0))))
    return section("BLOCKS", inner + tag) + section("ENTITIES", entities) + eof()


def comments():
    header = groups((999, "header variables follow"), (9, "$ACADVER"), (1, "AC1015"), (9, "$INSUNITS"),
                    (999, "millimetres"), (70, 4))
    tables = (groups((0, "TABLE"), (2, "LAYER"), (70, 1))
              + groups((0, "LAYER"), (999, "inside a layer"), (2, "WALLS"), (70, 0), (62, 3), (6, "CONTINUOUS"))
              + groups((0, "ENDTAB")))
    entities = (line(0, 0, 50, 0, "WALLS") + groups((999, "between records")) + line(50, 0, 50, 50, "WALLS")
                + groups((0, "CIRCLE"), (999, "inside a record"), (8, "0"), (10, 25), (20, 25), (40, 5)))
    return (groups((999, "dxflib 3.26.4.0")) + section("HEADER", header) + groups((999, "tables")) +
            section("TABLES", tables) + section("ENTITIES", entities) + groups((999, "the end")) + eof())


def cyclic_blocks():
    blocks = (block("A", line(0, 0, 200, 0) + line(200, 0, 200, 100) + insert("B", 20, 20, 0.25))
              + block("B", groups((0, "CIRCLE"), (8, "0"), (10, 50), (20, 50), (30, 0), (40, 20))
                      + insert("A", 100, 0, 0.5))
              + block("SELF", line(0, 0, 100, 60) + insert("SELF", 10, 10, 0.5) + insert("SELF", 60, 10, 0.3)))
    entities = insert("A", 0, 0) + insert("SELF", 250, 20) + insert("B", 0, 150)
    return section("BLOCKS", blocks) + section("ENTITIES", entities) + eof()


def hatches():
    solid = groups((0, "HATCH"), (5, "30"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbHatch"), (10, 0), (20, 0),
                   (30, 0), (210, 0), (220, 0), (230, 1), (2, "SOLID"), (70, 1), (71, 0), (91, 1), (92, 3),
                   (72, 0), (73, 1), (93, 4), (10, 0), (20, 0), (10, 10), (20, 0), (10, 10), (20, 10), (10, 0),
                   (20, 10), (97, 0), (75, 0), (76, 1), (98, 0))
    ansi31 = groups((0, "HATCH"), (5, "31"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbHatch"), (10, 0), (20, 0),
                    (30, 0), (210, 0), (220, 0), (230, 1), (2, "ANSI31"), (70, 0), (71, 0), (91, 1), (92, 7),
                    (72, 0), (73, 1), (93, 4), (10, 20), (20, 0), (10, 40), (20, 0), (10, 40), (20, 20), (10, 20),
                    (20, 20), (97, 0), (75, 0), (76, 1), (52, 0), (41, 1), (77, 0), (78, 1), (53, 45), (43, 0),
                    (44, 0), (45, -2.2450640303), (46, 2.2450640303), (79, 0), (98, 0))
    edges = groups((0, "HATCH"), (5, "32"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbHatch"), (10, 0), (20, 0),
                   (30, 0), (210, 0), (220, 0), (230, 1), (2, "ANSI37"), (70, 0), (71, 0), (91, 1), (92, 1),
                   (93, 4),
                   (72, 1), (10, 50), (20, 0), (11, 70), (21, 0),
                   (72, 2), (10, 70), (20, 10), (40, 10), (50, -90), (51, 90), (73, 1),
                   (72, 3), (10, 60), (20, 20), (11, 10), (21, 0), (40, 0.5), (50, 0), (51, 180), (73, 1),
                   (72, 4), (94, 3), (73, 0), (74, 0), (95, 8), (96, 4),
                   (40, 0), (40, 0), (40, 0), (40, 0), (40, 1), (40, 1), (40, 1), (40, 1),
                   (10, 50), (20, 20), (10, 45), (20, 15), (10, 45), (20, 5), (10, 50), (20, 0),
                   (97, 0), (75, 0), (76, 1), (52, 0), (41, 1), (77, 0), (78, 2),
                   (53, 45), (43, 0), (44, 0), (45, -2.2450640303), (46, 2.2450640303), (79, 0),
                   (53, 135), (43, 0), (44, 0), (45, -2.2450640303), (46, 2.2450640303), (79, 0), (98, 0))
    header = groups((9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"), (5, "40"))
    return section("HEADER", header) + section("ENTITIES", solid + ansi31 + edges) + eof()


def frame_cyclic():
    frame = (line(0, 0, 420, 0) + line(420, 0, 420, 297) + line(420, 297, 0, 297) + line(0, 297, 0, 0)
             + line(10, 10, 410, 10) + line(410, 10, 410, 287) + line(410, 287, 25, 287) + line(25, 287, 25, 10)
             + insert("INNER", 240, 10))
    inner = (line(0, 0, 170, 0) + line(170, 0, 170, 40) + line(170, 40, 0, 40) + line(0, 40, 0, 0)
             + insert("Z_TK_BK", 0, 0, 0.1))
    return section("BLOCKS", block("Z_TK_BK", frame) + block("INNER", inner)) + section("ENTITIES", insert("Z_TK_BK", 0, 0)) + eof()


def frame_r12_comments():
    frame = (groups((999, "outline")) + old_polyline([(0, 0), (297, 0), (297, 210), (0, 210)])
             + groups((999, "drawing area")) + old_polyline([(25, 5), (292, 5), (292, 205), (25, 205)]))
    return (groups((999, "dxflib 3.26.4.0")) + section("BLOCKS", block("Z_TK_BK_A4", frame))
            + section("ENTITIES", insert("Z_TK_BK_A4", 0, 0)) + eof())


def sat_groups(lines):
    """Groups 1 of SAT text lines, each character ciphered as drawings before R2013 hold them."""
    def cipher(c):
        if c == " ":
            return " "
        if c in "@_":
            return "_" if c == "@" else "@"
        if 0x41 <= ord(c) <= 0x5E:
            return chr(0x9F - ord(c)) + (" " if c == "A" else "")
        return chr(ord(c) ^ 0x5F)
    return [(1, "".join(cipher(c) for c in line)) for line in lines]


SAT_HEAD = ["700 0 1 0 ", "@4 seed @12 ACIS 32.0 NT @24 Mon Jan  5 10:00:00 2026 ", "1 9.9999999999999995e-007 1e-010 "]


def acis_bodies():
    solid = groups((0, "3DSOLID"), (5, "2F"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbModelerGeometry"),
                   (290, 1), (2, "{00000000-0000-0000-0000-00000000002F}"), (100, "AcDb3dSolid"), (350, 0))
    store = groups((0, "SECTION"), (2, "ACDSDATA"), (70, 2), (71, 2),
                   (0, "ACDSSCHEMA"), (90, 0), (1, "AcDb3DSolid_ASM_Data"), (2, "AcDbDs::ID"), (280, 10), (91, 8),
                   (2, "ASM_Data"), (280, 15), (91, 0),
                   (0, "ACDSRECORD"), (90, 0), (2, "AcDbDs::ID"), (280, 10), (320, "2F"), (2, "ASM_Data"),
                   (280, 15), (94, 4), (310, "41434953"), (0, "ENDSEC"))
    header = section("HEADER", groups((9, "$ACADVER"), (1, "AC1032"), (9, "$HANDSEED"), (5, "40")))
    return header + section("ENTITIES", solid) + store + eof()


def sat_body():
    known = SAT_HEAD + ["body $-1 -1 $-1 $1 $-1 $-1 #", "lump $-1 -1 $-1 $-1 $-1 $0 #", "End-of-ACIS-data "]
    unknown = SAT_HEAD + ["body $-1 -1 $-1 $-1 $-1 $-1 #", "cone-surface $-1 -1 $-1 0 0 0 0 0 1 #",
                          "End-of-ACIS-data "]
    entities = ""
    for kind, handle, sat in (("3DSOLID", "2F", known), ("REGION", "30", unknown)):
        entities += groups((0, kind), (5, handle), (100, "AcDbEntity"), (8, "0"), (100, "AcDbModelerGeometry"),
                           (70, 1), *sat_groups(sat))
    return section("HEADER", groups((9, "$ACADVER"), (1, "AC1015"))) + section("ENTITIES", entities) + eof()


def extended_data():
    data = groups((1001, "APP"), (1004, "\x01\x1f"), (1004, "\\U+0001"), (1004, "0A1B"), (1040, "1e999"),
                  (1041, "1.#INF"), (1010, "x"), (1020, 0), (1030, 0))
    return (section("HEADER", groups((9, "$ACADVER"), (1, "AC1015")))
            + section("TABLES", groups((0, "TABLE"), (2, "APPID"), (70, 1), (0, "APPID"), (2, "APP"), (70, 0),
                                       (0, "ENDTAB")))
            + section("ENTITIES", line(0, 0, 10, 10) + data) + eof())


def table_heads():
    tables = (groups((0, "TABLE"), (2, "LAYER"), (5, "2"), (102, "{ACAD_XDICTIONARY"), (360, "50"), (102, "}"),
                     (102, "{ACAD_REACTORS"), (330, "50"), (102, "}"), (330, 0), (100, "AcDbSymbolTable"), (70, 1),
                     (1001, "ACAD"), (1000, "head"))
              + groups((0, "LAYER"), (5, "30"), (330, "2"), (100, "AcDbSymbolTableRecord"),
                       (100, "AcDbLayerTableRecord"), (2, "0"), (70, 0), (62, 7), (6, "Continuous"), (0, "ENDTAB"))
              + groups((0, "TABLE"), (2, "DIMSTYLE"), (5, "A"), (330, 0), (100, "AcDbSymbolTable"), (70, 0),
                       (100, "AcDbDimStyleTable"), (71, 0), (340, "2"), (340, "9FF"), (0, "ENDTAB")))
    classes = groups((0, "CLASS"), (1, "LAYER_FILTER"), (2, "AcDbLayerFilter"), (3, "ObjectDBX Classes"), (90, 0),
                     (91, 1), (280, 0), (281, 0), (0, "CLASS"), (2, "AcDbNoName"))
    objects = groups((0, "DICTIONARY"), (5, "C"), (330, 0), (100, "AcDbDictionary"), (3, "N"), (350, "52"),
                     (3, "X"), (350, "53"),
                     (0, "DICTIONARY"), (5, "50"), (330, "2"), (100, "AcDbDictionary"), (280, 1), (3, "F"),
                     (360, "51"),
                     (0, "LAYER_FILTER"), (5, "51"), (330, "50"), (100, "AcDbFilter"), (100, "AcDbLayerFilter"),
                     (8, "0"),
                     (0, "NOTE"), (5, "52"), (102, "{ACAD_REACTORS"), (330, "C"), (102, "}"), (102, "{APP"), (1, "a"),
                     (102, "}"), (330, "C"), (40, 1), (360, "53"), (330, "30"),
                     (0, "XRECORD"), (5, "53"), (330, "C"), (100, "AcDbXrecord"), (280, 1), (40, "1e999"),
                     (10, 0), (20, "nan"), (30, "-1.#IND"))
    entities = groups((0, "LINE"), (5, "40"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"), (10, 0), (20, 0),
                      (30, 0), (11, "inf"), (21, 1), (31, 0))
    return (section("HEADER", groups((9, "$ACADVER"), (1, "AC1015"))) + section("CLASSES", classes)
            + section("TABLES", tables) + section("ENTITIES", entities) + section("OBJECTS", objects) + eof())


def top_handle():
    def handled(handle, x):
        return groups((0, "LINE"), (5, handle), (8, "0"), (10, x), (20, 0), (30, 0), (11, x), (21, 5), (31, 0))
    return section("ENTITIES", handled("30", 0) + handled("FFFFFFFFFFFFFFFF", 1) + handled("31", 2)) + eof()


def main():
    seeds = {
        "dxf/r12_no_header.dxf": r12_no_header(),
        "dxf/r12_blocks.dxf": r12_blocks(),
        "dxf/comments.dxf": comments(),
        "dxf/cyclic_blocks.dxf": cyclic_blocks(),
        "dxf/hatches.dxf": hatches(),
        "dxf/acis_bodies.dxf": acis_bodies(),
        "dxf/sat_body.dxf": sat_body(),
        "dxf/extended_data.dxf": extended_data(),
        "dxf/top_handle.dxf": top_handle(),
        "dxf/table_heads.dxf": table_heads(),
        "frame_analysis/frame_cyclic.dxf": frame_cyclic(),
        "frame_analysis/frame_r12_comments.dxf": frame_r12_comments(),
    }
    for name, text in seeds.items():
        (HERE / "corpus" / name).write_bytes(text.encode("utf-8"))


if __name__ == "__main__":
    main()
