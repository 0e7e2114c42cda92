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
        # Writing adds objects (application ids) with handles of their own: written once first,
        # so that the entities' handles come after them.
        doc.write(io.StringIO())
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

    def arc(self, centre, radius, start, end, layer):
        self.count += 1
        self.parts.append(f"  0\nARC\n{self.common(layer)}100\nAcDbCircle\n"
                          f" 10\n{centre[0]:.4f}\n 20\n{centre[1]:.4f}\n 30\n0.0\n 40\n{radius}\n"
                          f"100\nAcDbArc\n 50\n{start}\n 51\n{end}\n")

    def bulged_polyline(self, points, layer, closed=True, width=0.0):
        """A light polyline of (x, y, bulge) vertices."""
        self.count += 1
        vertices = "".join(f" 10\n{x:.4f}\n 20\n{y:.4f}\n" + (f" 42\n{b}\n" if b else "") for x, y, b in points)
        self.parts.append(f"  0\nLWPOLYLINE\n{self.common(layer)}100\nAcDbPolyline\n 90\n{len(points)}\n"
                          f" 70\n{1 if closed else 0}\n 43\n{width}\n{vertices}")

    def old_polyline(self, points, layer):
        """A closed 2D polyline of the old form: POLYLINE, one VERTEX per point, SEQEND."""
        self.count += 1
        handle = self.next_handle()
        self.parts.append(f"  0\nPOLYLINE\n  5\n{handle}\n330\n{self.msp}\n100\nAcDbEntity\n  8\n{layer}\n"
                          f"100\nAcDb2dPolyline\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n1\n")
        for x, y in points:
            self.parts.append(f"  0\nVERTEX\n{self.common(layer, handle)}100\nAcDbVertex\n100\nAcDb2dVertex\n"
                              f" 10\n{x:.4f}\n 20\n{y:.4f}\n 30\n0.0\n")
        self.parts.append(f"  0\nSEQEND\n{self.common(layer, handle)}")

    def aligned_text(self, insert, height, value, layer, style=None, rotation=0.0, halign=1, valign=2):
        """A text placed by its alignment point (centred, middle by default) and turned."""
        self.count += 1
        st = f"  7\n{style}\n" if style else ""
        x, y = insert
        self.parts.append(f"  0\nTEXT\n{self.common(layer)}100\nAcDbText\n"
                          f" 10\n{x:.4f}\n 20\n{y:.4f}\n 30\n0.0\n 40\n{height}\n  1\n{value}\n"
                          f" 50\n{rotation}\n{st} 72\n{halign}\n 11\n{x:.4f}\n 21\n{y:.4f}\n 31\n0.0\n"
                          f"100\nAcDbText\n 73\n{valign}\n")

    def mtext(self, insert, height, width, value, layer, style=None, rotation=0.0):
        """A multiline text; values longer than 250 characters go in 3 groups first, as DXF asks."""
        self.count += 1
        st = f"  7\n{style}\n" if style else ""
        chunks = [value[i:i + 250] for i in range(0, len(value), 250)] or [""]
        body = "".join(f"  3\n{c}\n" for c in chunks[:-1]) + f"  1\n{chunks[-1]}\n"
        self.parts.append(f"  0\nMTEXT\n{self.common(layer)}100\nAcDbMText\n"
                          f" 10\n{insert[0]:.4f}\n 20\n{insert[1]:.4f}\n 30\n0.0\n 40\n{height}\n"
                          f" 41\n{width}\n 71\n1\n 72\n5\n{body}{st} 50\n{rotation}\n")

    def hatch(self, loops, layer, pattern=None):
        """A hatch of polyline boundary loops ((x, y, bulge) vertices each): solid, or a predefined
        pattern given as (name, angle, scale, [(angle, base, offset, dashes)...])."""
        self.count += 1
        name = pattern[0] if pattern else "SOLID"
        out = [f"  0\nHATCH\n{self.common(layer)}100\nAcDbHatch\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
               f"210\n0.0\n220\n0.0\n230\n1.0\n  2\n{name}\n 70\n{0 if pattern else 1}\n 71\n0\n"
               f" 91\n{len(loops)}\n"]
        for k, loop in enumerate(loops):
            bulged = any(b for _, _, b in loop)
            out.append(f" 92\n{3 if k == 0 else 2}\n 72\n{1 if bulged else 0}\n 73\n1\n 93\n{len(loop)}\n")
            for x, y, b in loop:
                out.append(f" 10\n{x:.4f}\n 20\n{y:.4f}\n" + (f" 42\n{b}\n" if bulged else ""))
            out.append(" 97\n0\n")
        out.append(" 75\n0\n 76\n1\n")
        if pattern:
            _, angle, scale, lines = pattern
            out.append(f" 52\n{angle}\n 41\n{scale}\n 77\n0\n 78\n{len(lines)}\n")
            for line_angle, (bx, by), (ox, oy), dashes in lines:
                out.append(f" 53\n{line_angle}\n 43\n{bx}\n 44\n{by}\n 45\n{ox}\n 46\n{oy}\n"
                           f" 79\n{len(dashes)}\n" + "".join(f" 49\n{d}\n" for d in dashes))
        out.append(" 98\n0\n")
        self.parts.append("".join(out))

    def placed_insert(self, block, at, layer, attributes, scale=1.0, rotation=0.0):
        """A block reference scaled and turned, with attributes given as (tag, value, insert,
        height, rotation)."""
        self.count += 1
        handle = self.next_handle()
        follow = "" if not attributes else " 66\n1\n"
        self.parts.append(f"  0\nINSERT\n  5\n{handle}\n330\n{self.msp}\n100\nAcDbEntity\n  8\n{layer}\n"
                          f"100\nAcDbBlockReference\n{follow}  2\n{block}\n"
                          f" 10\n{at[0]:.4f}\n 20\n{at[1]:.4f}\n 30\n0.0\n"
                          f" 41\n{scale}\n 42\n{scale}\n 43\n{scale}\n 50\n{rotation}\n")
        for tag, value, (x, y), height, angle in attributes:
            self.parts.append(f"  0\nATTRIB\n{self.common(layer, handle)}100\nAcDbText\n"
                              f" 10\n{x:.4f}\n 20\n{y:.4f}\n 30\n0.0\n 40\n{height}\n  1\n{value}\n"
                              f" 50\n{angle}\n100\nAcDbAttribute\n  2\n{tag}\n 70\n0\n")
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
