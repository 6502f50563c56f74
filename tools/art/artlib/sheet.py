"""The sprite sheet: trimmed frames packed into one power-of-two texture, and its list.

The list is format 2 (frame, offset, rotated, sourceColorRect, sourceSize), which the
sprite-frame cache reads. Frames are trimmed to their visible pixels; the trim is kept
even on both sides of each axis so that offsets are whole pixels and sprites stay sharp.
"""
import plistlib

from PIL import Image

PADDING = 2  # transparent pixels around every frame, so filtering never bleeds
MAX_SIDE = 4096


def _fit(free, w, h):
    """Best-short-side-fit choice of a free rectangle for a w x h box, or None."""
    best = None
    for fx, fy, fw, fh in free:
        if w <= fw and h <= fh:
            key = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
            if best is None or key < best[0]:
                best = (key, (fx, fy))
    return best[1] if best else None


def _split(free, x, y, w, h):
    """Free rectangles after placing (x, y, w, h): overlapped ones split, contained ones dropped."""
    out = []
    for fx, fy, fw, fh in free:
        if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
            out.append((fx, fy, fw, fh))
            continue
        if x > fx:
            out.append((fx, fy, x - fx, fh))
        if x + w < fx + fw:
            out.append((x + w, fy, fx + fw - x - w, fh))
        if y > fy:
            out.append((fx, fy, fw, y - fy))
        if y + h < fy + fh:
            out.append((fx, y + h, fw, fy + fh - y - h))
    return [r for i, r in enumerate(out)
            if not any(j != i and _contains(o, r) and (o != r or j < i) for j, o in enumerate(out))]


def _contains(a, b):
    return a[0] <= b[0] and a[1] <= b[1] and a[0] + a[2] >= b[0] + b[2] and a[1] + a[3] >= b[1] + b[3]


def pack(sizes):
    """Places (w, h) boxes in the smallest power-of-two texture (then the squarer one).

    Answers (width, height, positions by input index) with PADDING around every box."""
    order = sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -min(sizes[i]), i))
    candidates = sorted(((w * h, abs(w - h), w, h) for w in _sides() for h in _sides()))
    for _, _, width, height in candidates:
        free = [(0, 0, width, height)]
        pos = [None] * len(sizes)
        for i in order:
            w, h = sizes[i][0] + 2 * PADDING, sizes[i][1] + 2 * PADDING
            at = _fit(free, w, h)
            if at is None:
                break
            pos[i] = (at[0] + PADDING, at[1] + PADDING)
            free = _split(free, at[0], at[1], w, h)
        else:
            return width, height, pos
    raise ValueError("frames do not fit a %d x %d texture" % (MAX_SIDE, MAX_SIDE))


def _sides():
    side = 32
    while side <= MAX_SIDE:
        yield side
        side *= 2


def trim(im):
    """The visible box of an image, widened so that each axis trims evenly: (x, y, w, h)."""
    box = im.getchannel("A").getbbox()
    if box is None:
        return 0, 0, 1, 1
    W, H = im.size
    x0, y0, x1, y1 = box
    # Grow the box until the space left and right (and above and below) is equal in parity,
    # so the offset of the box's centre from the image's centre is a whole pixel.
    if (x0 + (W - x1)) % 2:
        x1 = x1 + 1 if x1 < W else x1
        x0 = x0 - 1 if (x0 + (W - x1)) % 2 else x0
    if (y0 + (H - y1)) % 2:
        y1 = y1 + 1 if y1 < H else y1
        y0 = y0 - 1 if (y0 + (H - y1)) % 2 else y0
    return x0, y0, x1 - x0, y1 - y0


def build(frames, texture_name):
    """frames: list of (name, PIL image). Answers the texture and the list's bytes."""
    trims = [trim(im) for _, im in frames]
    width, height, pos = pack([(w, h) for _, _, w, h in trims])
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = {}
    for (name, im), (tx, ty, w, h), (x, y) in zip(frames, trims, pos):
        texture.paste(im.crop((tx, ty, tx + w, ty + h)), (x, y))
        W, H = im.size
        # Offsets run with y up, as node positions do.
        offset_x = (tx + w / 2.0) - W / 2.0
        offset_y = H / 2.0 - (ty + h / 2.0)
        entries[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{%d,%d}" % (offset_x, offset_y),
            "rotated": False,
            "sourceColorRect": "{{%d,%d},{%d,%d}}" % (tx, ty, w, h),
            "sourceSize": "{%d,%d}" % (W, H),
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
