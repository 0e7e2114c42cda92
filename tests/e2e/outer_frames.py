"""Prints the outer frames of a saved drawing, read by ezdxf: each light polyline of five vertices,
not closed, whose last vertex repeats the first and whose edges are parallel to the axes of the UCS
turned by ANGLE degrees, as "W x H @ X,Y" (size and centre in that UCS, three decimals), in drawing
order; anything else that looks like a frame but is not one is printed as "not a frame".

Usage: /usr/bin/python3 outer_frames.py DRAWING [ANGLE]
"""
import math
import sys

import ezdxf


def main():
    angle = math.radians(float(sys.argv[2]) if len(sys.argv) > 2 else 0.0)
    c, s = math.cos(angle), math.sin(angle)
    doc = ezdxf.readfile(sys.argv[1])
    for e in doc.modelspace().query("LWPOLYLINE"):
        if e.closed:
            continue
        points = [(x * c + y * s, -x * s + y * c) for x, y, *_ in e.get_points()]
        xs = sorted({round(p[0], 6) for p in points})
        ys = sorted({round(p[1], 6) for p in points})
        if len(points) != 5 or points[0] != points[4] or len(xs) != 2 or len(ys) != 2:
            print("not a frame", points)
            continue
        print(f"{xs[1] - xs[0]:.3f} x {ys[1] - ys[0]:.3f} @ {(xs[0] + xs[1]) / 2:.3f},{(ys[0] + ys[1]) / 2:.3f}")


main()
