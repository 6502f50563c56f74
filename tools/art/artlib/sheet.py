"""The sprite sheet: frames packed into one power-of-two texture and a format-2 list."""
import plistlib

from PIL import Image

PADDING = 2  # transparent pixels around every frame, so filtering never bleeds


def _pack(sizes, width):
    """Shelf packing of (w, h) sizes, tallest first, into a strip of the given width.

    Answers the positions (by input index) and the height used, or None when a frame
    is wider than the strip."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = shelf = 0
    for i in order:
        w, h = sizes[i][0] + PADDING * 2, sizes[i][1] + PADDING * 2
        if w > width:
            return None, 0
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        pos[i] = (x + PADDING, y + PADDING)
        x += w
        shelf = max(shelf, h)
    return pos, y + shelf


def _pot(v):
    p = 1
    while p < v:
        p *= 2
    return p


def build(frames, texture_name):
    """frames: list of (name, PIL image). Answers the texture and the list's bytes.

    Tries each power-of-two width and keeps the smallest texture area (then the squarer)."""
    sizes = [im.size for _, im in frames]
    best = None
    for width in (64, 128, 256, 512, 1024, 2048, 4096):
        pos, used = _pack(sizes, width)
        if pos is None:
            continue
        height = _pot(used)
        key = (width * height, abs(width - height))
        if best is None or key < best[0]:
            best = (key, width, height, pos)
    _, width, height, pos = best
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = {}
    for (name, im), (x, y) in zip(frames, pos):
        texture.paste(im, (x, y))
        w, h = im.size
        entries[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    plist = {
        "frames": entries,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture_name,
            "size": "{%d,%d}" % (width, height),
            "textureFileName": texture_name,
        },
    }
    return texture, plistlib.dumps(plist, fmt=plistlib.FMT_XML, sort_keys=True)
