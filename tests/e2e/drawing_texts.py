"""Checks the texts of a saved drawing, read by ezdxf: each argument after the drawing is one
expectation, KIND@X,Y=TEXT for the text, multiline text (its contents) or attribute definition
(its tag) at that insertion point, or ATTRIB@X,Y:TAG=VALUES for the attributes of that tag of the
block reference at that point (several joined by "|"). "\\n" in TEXT stands for a line feed.
Prints each expectation that does not hold and exits 1 when one does not.

Usage: /usr/bin/python3 drawing_texts.py DRAWING EXPECTATION...
"""
import sys

import ezdxf


def key(point):
    return f"{point[0]:g},{point[1]:g}"


def main():
    doc = ezdxf.readfile(sys.argv[1])
    found = {}
    for e in doc.modelspace():
        kind = e.dxftype()
        at = key(e.dxf.insert) if e.dxf.hasattr("insert") else ""
        if kind == "TEXT":
            found[f"TEXT@{at}"] = e.dxf.text
        elif kind == "MTEXT":
            found[f"MTEXT@{at}"] = e.text
        elif kind == "ATTDEF":
            found[f"ATTDEF@{at}"] = e.dxf.tag
        elif kind == "INSERT":
            for attrib in e.attribs:
                name = f"ATTRIB@{at}:{attrib.dxf.tag.upper()}"
                found[name] = found[name] + "|" + attrib.dxf.text if name in found else attrib.dxf.text
    failed = False
    for expectation in sys.argv[2:]:
        name, _, text = expectation.partition("=")
        text = text.replace("\\n", "\n")
        if found.get(name) != text:
            print(f"{name}: {found.get(name)!r} instead of {text!r}")
            failed = True
    sys.exit(1 if failed else 0)


main()
