#!/usr/bin/python3
"""Draws every image, sprite sheet and bitmap font the game loads into resources/.

    /usr/bin/python3 tools/art/make_art.py [--out DIR]

Needs Debian's python3-pil and python3-numpy and the DejaVu fonts. The output depends
only on this code and those fonts: running it again writes the same files.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import features  # noqa: E402

from artlib import bmfont, catalog, sheet, ui  # noqa: E402


def variant(name, suffix):
    base, ext = os.path.splitext(name)
    return base + suffix + ext


def save_png(img, path):
    img.save(path, "PNG", optimize=True)


def save_jpg(img, path):
    img.save(path, "JPEG", quality=86, optimize=True, progressive=False, subsampling="4:2:0")


def main():
    if not features.check("raqm"):
        sys.exit("make_art: Pillow lacks raqm text layout (libraqm0); the fonts' kerning needs it")
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "resources"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    written = []

    def out(name):
        written.append(name)
        return os.path.join(args.out, name)

    for suffix, scale, tablet in catalog.RESOLUTIONS:
        frames = []
        for asset in catalog.ASSETS:
            img = asset.draw(*asset.pixels(scale, tablet))
            if asset.place in (catalog.SHEET, catalog.BOTH):
                frames.append((asset.name, img))
            if asset.place in (catalog.FILE, catalog.BOTH):
                save_png(img, out(variant(asset.name, suffix)))
        texture_name = variant("element.png", suffix)
        texture, plist = sheet.build(frames, texture_name)
        save_png(texture, out(texture_name))
        with open(out(variant("element.plist", suffix)), "wb") as f:
            f.write(plist)

        for bg in catalog.BACKGROUNDS:
            w, h = bg.tablet_size if tablet else bg.phone
            seed = bg.name + ("/tablet" if tablet else "/phone")
            save_jpg(bg.draw(seed, w, h, scale), out(variant(bg.name, suffix)))

        for name, style, em, tablet_factor in catalog.FONTS:
            px = int(round(em * scale * (tablet_factor if tablet else 1.0)))
            page_name = variant(name + ".png", suffix)
            page, text = bmfont.build("DejaVu Sans Bold", px, getattr(bmfont, style), page_name)
            save_png(page, out(page_name))
            with open(out(variant(name + ".fnt", suffix)), "w", newline="\n") as f:
                f.write(text)

    # The picture attached to shares: one file, not a device variant.
    share = catalog.BACKGROUNDS[0].draw("Glintor.jpg", 300, 300, 2).convert("RGBA")
    share.alpha_composite(ui.title(560, 205), (20, 40))
    for i, c in enumerate((1, 2, 3, 4, 5)):
        star = catalog.stars.star_frame(96, c)
        share.alpha_composite(star, (42 + i * 104, 330 + (i % 2) * 40))
    save_jpg(share.convert("RGB"), out("Glintor.jpg"))

    total = sum(os.path.getsize(os.path.join(args.out, n)) for n in written)
    print("wrote %d files, %.1f MB, to %s" % (len(written), total / 1e6, args.out))


if __name__ == "__main__":
    main()
