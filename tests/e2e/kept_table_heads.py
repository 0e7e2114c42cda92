#!/usr/bin/python3
"""kept_table_heads.py DRAWING: ezdxf finds in DRAWING, the host's save of
tests/fixtures/save_property/table_heads.dxf with a line drawn, what that drawing's table heads,
CLASSES section and objects hold: the layer table's layer states, old filters and filter tree
(LAYER_FILTER, LAYER_INDEX), its reactors and extended data; the dimension style table's arrow blocks;
the classes of other programs; the new line. Prints what it misses and exits with 1."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
missing = []


def expect(condition, what):
    if not condition:
        missing.append(what)


head = doc.layers.head
expect(head.has_extension_dict, "the layer table's extension dictionary")
if head.has_extension_dict:
    xdict = head.get_extension_dict().dictionary
    states = xdict.get("ACAD_LAYERSTATES")
    state = states.get("状态一") if states is not None else None
    expect(state is not None and state.dxftype() == "XRECORD", "the layer state 状态一")
    if state is not None:
        expect((301, "状态一") in [tuple(tag) for tag in state.tags], "the layer state's name in its XRECORD")
        expect([tag.value for tag in state.tags if tag.code == 8] == ["墙体", "0"], "the layers of the layer state")
    filters = xdict.get("ACAD_LAYERFILTERS")
    expect(filters is not None and filters.get("墙体") is not None and
           filters.get("墙体").dxftype() == "LAYER_FILTER", "the layer filter 墙体")
    tree = xdict.get("ACLYDICTIONARY")
    kinds = sorted(entry.dxftype() for _, entry in tree.items()) if tree is not None else []
    expect(kinds == ["LAYER_FILTER", "LAYER_INDEX", "XRECORD"], f"the filter tree (found {kinds})")
expect(head.reactors is not None and head.reactors.get() == [head.get_extension_dict().dictionary.dxf.handle],
       "the layer table's reactors")
expect(head.xdata is not None and list(head.get_xdata("ACAD")) == [(1000, "图层表"), (1070, 1)],
       "the layer table's extended data")
expect(doc.dimstyles.head.has_extension_dict, "the dimension style table's extension dictionary")

# ezdxf reads no arrow blocks of a table head: they are looked for in the text.
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
start = lines.index("AcDbDimStyleTable") + 1  # the code of the group after the marker
arrows = [lines[i + 1] for i in range(start, lines.index("  0", start), 2) if lines[i].strip() == "340"]
names = sorted(doc.entitydb[handle].dxf.name for handle in arrows if handle in doc.entitydb)
expect(names == ["_ARCHTICK", "_CLOSEDBLANK", "_CLOSEDFILLED"], f"the arrow blocks (found {names})")

classes = {dxf_class.dxf.name: dxf_class for dxf_class in doc.classes}
for name in ("FIELD", "FIELDLIST", "ACAD_EVALUATION_GRAPH", "SECTIONMANAGER", "LAYER_INDEX"):
    expect(name in classes, f"the class {name}")
expect("TCH_WALL" in classes and classes["TCH_WALL"].dxf.app_name == "TArch 天正建筑" and
       classes["TCH_WALL"].dxf.was_a_proxy == 1, "the class TCH_WALL with its application and flags")

drawn = [(tuple(line.dxf.start)[:2], tuple(line.dxf.end)[:2]) for line in doc.modelspace().query("LINE")]
expect(((0, 0), (100, 50)) in drawn, "the line drawn")

for what in missing:
    print(f"missing: {what}")
sys.exit(1 if missing else 0)
