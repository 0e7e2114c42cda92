#!/usr/bin/python3
"""Plots sheets of a drawing from make_sheets.py with ezdxf's drawing add-on, one PDF per sheet, in
one process, and prints the median seconds per sheet, wall and processor time, and the number of
sheets drawn: the anchor of the batch-plot benchmark.

The drawing is read once; each sheet's frame (a closed 420 x 297 polyline) gives its window, and
the entities whose bounding boxes meet the window are found before the clock starts (ezdxf has no
spatial index), so the time per sheet is ezdxf drawing those entities with matplotlib on an A3
figure and writing the PDF.

Needs python3-ezdxf and python3-matplotlib (Debian).
Usage: /usr/bin/python3 tests/bench/ezdxf_sheets.py DRAWING.dxf SHEETS OUT_FOLDER
"""
import logging
import statistics
import sys
import time
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import ezdxf  # noqa: E402
from ezdxf import bbox  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def main():
    # The sheets' CJK font is missing from matplotlib's list: it falls back, and says so per text.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    drawing, count, out = sys.argv[1], int(sys.argv[2]), Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    doc = ezdxf.readfile(drawing)
    msp = doc.modelspace()
    windows = []
    for frame in msp.query("LWPOLYLINE"):
        box = bbox.extents([frame])
        if frame.closed and abs(box.size.x - 420) < 1e-6 and abs(box.size.y - 297) < 1e-6:
            windows.append((box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
    windows = windows[:count]
    boxes = [(e, bbox.extents([e])) for e in msp]
    times, processor = [], []
    for k, (x0, y0, x1, y1) in enumerate(windows):
        inside = [e for e, b in boxes
                  if b.has_data and b.extmin.x <= x1 and b.extmax.x >= x0 and b.extmin.y <= y1 and b.extmax.y >= y0]
        start, start_processor = time.perf_counter(), time.process_time()
        figure = plt.figure(figsize=(420 / 25.4, 297 / 25.4))
        axes = figure.add_axes([0, 0, 1, 1])
        backend = MatplotlibBackend(axes, adjust_figure=False)
        Frontend(RenderContext(doc), backend).draw_entities(inside)
        backend.finalize()
        axes.set_xlim(x0, x1)
        axes.set_ylim(y0, y1)
        figure.savefig(out / f"sheet-{k + 1}.pdf")
        plt.close(figure)
        times.append(time.perf_counter() - start)
        processor.append(time.process_time() - start_processor)
    print(f"{statistics.median(times):.4f} {statistics.median(processor):.4f} {len(times)}")


if __name__ == "__main__":
    main()
