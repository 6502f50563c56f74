#!/usr/bin/python3
"""Draws the desktop's application icon, installed by cmake --install with the desktop entry.

    /usr/bin/python3 tools/art/make_icon.py [--out FILE]

The game's own art: a star of the board on a night-blue button body, at
256 x 256 pixels, the size desktops scale from. Needs what tools/art/make_art.py needs.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import canvas as cv, stars, ui  # noqa: E402

SIZE = 256


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "dist", "glintor.png"))
    args = parser.parse_args()
    icon = ui.app_icon(SIZE, cv.hex_rgb("#2A1F7E"), lambda layer, size: None)
    star = stars.star_frame(int(SIZE * 0.7), 4)
    icon.alpha_composite(star, ((SIZE - star.width) // 2, (SIZE - star.height) // 2 - int(SIZE * 0.03)))
    icon.save(args.out, "PNG", optimize=True)
    print("wrote %s" % args.out)


if __name__ == "__main__":
    main()
