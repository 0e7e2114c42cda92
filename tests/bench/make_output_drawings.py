#!/usr/bin/python3
"""Writes the drawings of the output benchmark (run_output_benchmark.sh) into a folder:

- overlapping_squares.dxf (make_arrays.py): 32,767 x 32,767 copies, a thousandth apart from
  (-300, -300), of a block of the four sides of a square 1000 on a side, the A3 sheet in the hole
  they leave; plotted whole (the window round every copy) each copy draws its four sides;
- image_array.dxf and picture.png (make_arrays.py): an A3 frame and 3,000 x 3,000 copies, all in
  one place, of a block holding a picture of 512 x 512 pixels 100 x 100 large;
- text_array.dxf (make_arrays.py): the frame and 3,000 x 3,000 copies, all in one place, of a block
  holding a text of 60 letters 2.5 high;
- pictures_12.dxf and pictures_24.dxf: the frame and 12 (24) image definitions of one picture of
  10,000 x 10,000 pixels (large.png beside them, 300 KB of one colour), each placed once as a strip
  200 x 10 from x = 380, its middle beyond the frame's right side;
- straddling_image.dxf: the frame and a 200 x 200 picture (small.png, 20 x 20 pixels) placed from
  x = 380, its middle beyond the frame's right side.

Usage: /usr/bin/python3 tests/bench/make_output_drawings.py FOLDER
"""
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_arrays  # noqa: E402


def one_colour_png(path, side):
    """An opaque RGB picture of one colour, compressed a row at a time."""
    row = b"\0" + bytes((200, 40, 40)) * side
    compressor = zlib.compressobj(9)
    data = b"".join(compressor.compress(row) for _ in range(side)) + compressor.flush()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", data) + chunk(b"IEND", b""))


def pictures(folder, count):
    doc = make_arrays.new_drawing()
    make_arrays.sheet(doc)
    msp = doc.modelspace()
    for k in range(count):
        definition = doc.add_image_def("large.png", size_in_pixel=(10000, 10000), name=f"LARGE{k}")
        msp.add_image(definition, insert=(380, 10 + k * 11), size_in_units=(200, 10))
    doc.saveas(folder / f"pictures_{count}.dxf")


def straddling(folder):
    one_colour_png(folder / "small.png", 20)
    doc = make_arrays.new_drawing()
    make_arrays.sheet(doc)
    definition = doc.add_image_def("small.png", size_in_pixel=(20, 20), name="SMALL")
    doc.modelspace().add_image(definition, insert=(380, 50), size_in_units=(200, 200))
    doc.saveas(folder / "straddling_image.dxf")


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    make_arrays.squares(folder)
    make_arrays.images(folder)
    make_arrays.texts(folder)
    one_colour_png(folder / "large.png", 10000)
    pictures(folder, 12)
    pictures(folder, 24)
    straddling(folder)


if __name__ == "__main__":
    main()
