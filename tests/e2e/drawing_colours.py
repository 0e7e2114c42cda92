"""Prints the colours of a saved drawing, read by ezdxf, one line each: "LINE@Y" and "MTEXT@Y" for
the model-space lines and multiline texts by their y (a multiline text with its contents),
"INSERT@X" for block references, "BLOCK NAME" for the entities of block definitions, "LAYER NAME"
for layers (with "locked" when locked). A colour shows as its index ("ByLayer" 256, "ByBlock" 0)
or as "true R,G,B".

Usage: /usr/bin/python3 drawing_colours.py DRAWING
"""
import sys

import ezdxf


def colour(entity):
    if entity.dxf.hasattr("true_color"):
        r, g, b = ezdxf.colors.int2rgb(entity.dxf.true_color)
        return f"true {r},{g},{b}"
    return str(entity.dxf.get("color", 256))


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            print(f"LINE@{e.dxf.start.y:g} {colour(e)}")
        elif kind == "MTEXT":
            print(f"MTEXT@{e.dxf.insert.y:g} {colour(e)} {e.text}")
        elif kind == "INSERT":
            print(f"INSERT@{e.dxf.insert.x:g} {colour(e)}")
    for block in doc.blocks:
        if not block.name.startswith("*"):
            for e in block:
                print(f"BLOCK {block.name} {e.dxftype()} {colour(e)}")
    for layer in doc.layers:
        locked = " locked" if layer.is_locked() else ""
        true = layer.dxf.get("true_color")
        shown = "true {},{},{}".format(*ezdxf.colors.int2rgb(true)) if true is not None else str(abs(layer.dxf.color))
        print(f"LAYER {layer.dxf.name} {shown}{locked}")


main()
