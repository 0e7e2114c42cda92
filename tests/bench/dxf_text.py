"""Writing big benchmark drawings fast: ezdxf writes the drawing's frame (header, tables, blocks,
objects) and the model-space entities are written as DXF text directly and spliced in, because
building a million ezdxf objects would take many minutes and gigabytes."""
import io
import os
import re
import sys


def fixed_hash_seed():
    """ezdxf writes some objects in set order; a fixed hash seed makes a file the same every run."""
    if os.environ.get("PYTHONHASHSEED") != "0":
        os.execve(sys.executable, [sys.executable, *sys.argv], {**os.environ, "PYTHONHASHSEED": "0"})


class Entities:
    """DXF text of model-space entities with handles counting up from the drawing's next free one."""

    def __init__(self, doc):
        self.msp = doc.modelspace().block_record.dxf.handle
        self.handle = int(doc.entitydb.handles.next(), 16)
        self.parts = []
        self.count = 0

    def next_handle(self):
        self.handle += 1
        return f"{self.handle - 1:X}"

    def common(self, layer, owner=None):
        return f"  5\n{self.next_handle()}\n330\n{owner or self.msp}\n100\nAcDbEntity\n  8\n{layer}\n"

    def line(self, start, end, layer, linetype=None):
        self.count += 1
        lt = f"  6\n{linetype}\n" if linetype else ""
        self.parts.append(f"  0\nLINE\n{self.common(layer)}{lt}100\nAcDbLine\n"
                          f" 10\n{start[0]:.4f}\n 20\n{start[1]:.4f}\n 30\n0.0\n"
                          f" 11\n{end[0]:.4f}\n 21\n{end[1]:.4f}\n 31\n0.0\n")

    def polyline(self, points, layer, width=0.0):
        self.count += 1
        vertices = "".join(f" 10\n{x:.4f}\n 20\n{y:.4f}\n" for x, y in points)
        self.parts.append(f"  0\nLWPOLYLINE\n{self.common(layer)}100\nAcDbPolyline\n 90\n{len(points)}\n"
                          f" 70\n1\n 43\n{width}\n{vertices}")

    def circle(self, centre, radius, layer):
        self.count += 1
        self.parts.append(f"  0\nCIRCLE\n{self.common(layer)}100\nAcDbCircle\n"
                          f" 10\n{centre[0]:.4f}\n 20\n{centre[1]:.4f}\n 30\n0.0\n 40\n{radius}\n")

    def text(self, insert, height, value, layer, style=None):
        self.count += 1
        st = f"  7\n{style}\n" if style else ""
        self.parts.append(f"  0\nTEXT\n{self.common(layer)}100\nAcDbText\n"
                          f" 10\n{insert[0]:.4f}\n 20\n{insert[1]:.4f}\n 30\n0.0\n 40\n{height}\n"
                          f"  1\n{value}\n{st}100\nAcDbText\n")

    def insert(self, block, at, layer, attributes):
        """A block reference with attributes given as (tag, value, insert, height)."""
        self.count += 1
        handle = self.next_handle()
        follow = "" if not attributes else " 66\n1\n"
        self.parts.append(f"  0\nINSERT\n  5\n{handle}\n330\n{self.msp}\n100\nAcDbEntity\n  8\n{layer}\n"
                          f"100\nAcDbBlockReference\n{follow}  2\n{block}\n"
                          f" 10\n{at[0]:.4f}\n 20\n{at[1]:.4f}\n 30\n0.0\n")
        for tag, value, (x, y), height in attributes:
            self.parts.append(f"  0\nATTRIB\n{self.common(layer, handle)}100\nAcDbText\n"
                              f" 10\n{x:.4f}\n 20\n{y:.4f}\n 30\n0.0\n 40\n{height}\n  1\n{value}\n"
                              f"100\nAcDbAttribute\n  2\n{tag}\n 70\n0\n")
        if attributes:
            self.parts.append(f"  0\nSEQEND\n{self.common(layer, handle)}")

    def save(self, doc, path):
        """Writes the drawing (R2007 or later: UTF-8) with these entities in model space after any
        ezdxf made."""
        stream = io.StringIO()
        doc.write(stream)
        text = stream.getvalue()
        text = re.sub(r"(\$HANDSEED\n  5\n)[0-9A-Fa-f]+\n", lambda m: f"{m.group(1)}{self.handle:X}\n", text,
                      count=1)
        at = text.index("ENTITIES\n") + len("ENTITIES\n")
        # After the entities ezdxf wrote: draw order is file order.
        end = text.index("  0\nENDSEC\n", at)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes((text[:end] + "".join(self.parts) + text[end:]).encode("utf-8"))
