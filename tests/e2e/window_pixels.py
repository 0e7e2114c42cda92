"""Pixel checks of the windowed host's screenshots (python3-pil).

  window_pixels.py same SHOT PICTURE X Y [OUT]
      The region of the screenshot SHOT at X,Y, as large as PICTURE, shows what PICTURE shows:
      at most 1% of its pixels differ by more than a little (anti-aliasing); with OUT the region
      is also saved there. Prints the share of differing pixels.
  window_pixels.py alike SHOT_A SHOT_B X Y W H
      The two screenshots show the same in the rectangle (the main window repainted what a closed
      window covered).
  window_pixels.py equal SHOT_A SHOT_B X Y W H
      The two screenshots show the same in the rectangle, pixel for pixel (the view as drawn and as
      REGEN draws it again).
  window_pixels.py markers SHOT X Y W H
      The centres of the two clusters of pure red pixels inside the rectangle, as "x1 y1 x2 y2",
      the one further left first.
"""

import sys

from PIL import Image

TOLERANCE = 48  # summed difference of the three channels that still counts as the same colour
MOST_DIFFERING = 0.01


def load(path):
    return Image.open(path).convert("RGB")


def differing(a, b):
    pa, pb = a.load(), b.load()
    count = 0
    for y in range(a.height):
        for x in range(a.width):
            ra, ga, ba = pa[x, y]
            rb, gb, bb = pb[x, y]
            if abs(ra - rb) + abs(ga - gb) + abs(ba - bb) > TOLERANCE:
                count += 1
    return count / (a.width * a.height)


def same(shot, picture, x, y, out=None):
    want = load(picture)
    region = load(shot).crop((x, y, x + want.width, y + want.height))
    if out:
        region.save(out)
    share = differing(region, want)
    print(f"{share:.4f} of the pixels differ from {picture}")
    return share <= MOST_DIFFERING


def alike(shot_a, shot_b, x, y, w, h):
    box = (x, y, x + w, y + h)
    share = differing(load(shot_a).crop(box), load(shot_b).crop(box))
    print(f"{share:.4f} of the pixels differ")
    return share <= MOST_DIFFERING


def equal(shot_a, shot_b, x, y, w, h):
    box = (x, y, x + w, y + h)
    share = differing(load(shot_a).crop(box), load(shot_b).crop(box))
    print(f"{share:.6f} of the pixels differ")
    return share == 0


def markers(shot, x, y, w, h):
    image = load(shot).crop((x, y, x + w, y + h))
    pixels = image.load()
    # Red on white, anti-aliased edges included, weighted by how red they are.
    red = []
    for j in range(h):
        for i in range(w):
            r, g, b = pixels[i, j]
            if r > 200 and abs(g - b) < 12 and g < 245:
                red.append((i, j, 255 - g))
    if not red:
        print("no red pixels")
        return False
    first = max(red, key=lambda p: p[2])
    near = [p for p in red if abs(p[0] - first[0]) + abs(p[1] - first[1]) < 40]
    far = [p for p in red if abs(p[0] - first[0]) + abs(p[1] - first[1]) >= 40]
    if not far:
        print("one cluster of red pixels only")
        return False

    def centre(cluster):
        weight = sum(p[2] for p in cluster)
        return (x + sum(p[0] * p[2] for p in cluster) / weight, y + sum(p[1] * p[2] for p in cluster) / weight)

    centres = sorted(centre(c) for c in (near, far))
    print(" ".join(f"{v:.1f}" for c in centres for v in c))
    return True


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "same":
        ok = same(args[0], args[1], int(args[2]), int(args[3]), args[4] if len(args) > 4 else None)
    elif command == "alike":
        ok = alike(args[0], args[1], *map(int, args[2:6]))
    elif command == "equal":
        ok = equal(args[0], args[1], *map(int, args[2:6]))
    elif command == "markers":
        ok = markers(args[0], *map(int, args[1:5]))
    else:
        sys.exit(f"unknown command {command}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
