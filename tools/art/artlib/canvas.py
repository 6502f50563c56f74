"""Layer arithmetic on numpy arrays.

A layer is float32 H x W x 4, premultiplied RGBA in 0..1: compositing premultiplied
keeps glows and soft edges free of dark fringes. Masks are float32 H x W in 0..1.
Shapes are drawn 4x larger and box-filtered down, which is all the anti-aliasing needed.
"""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SUPERSAMPLE = 4
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def blank(w, h):
    return np.zeros((h, w, 4), np.float32)


def solid(mask, rgb, alpha=1.0):
    """A layer of one colour covering mask."""
    a = mask * alpha
    rgb = np.asarray(rgb, np.float32)
    return np.dstack([a * rgb[0], a * rgb[1], a * rgb[2], a])


def shaded(mask, rgb_image, alpha=1.0):
    """A layer whose colour varies per pixel (rgb_image H x W x 3) covering mask."""
    a = (mask * alpha)[..., None]
    return np.concatenate([rgb_image * a, a], axis=2).astype(np.float32)


def over(dst, src):
    """src composited over dst (both premultiplied), in place on dst."""
    dst *= 1.0 - src[..., 3:4]
    dst += src
    return dst


def add(dst, src):
    """Additive light (glows), clamped."""
    np.minimum(dst + src, 1.0, out=dst)
    return dst


def to_image(layer):
    """Straight-alpha 8-bit RGBA, the form PNG files hold."""
    a = layer[..., 3:4]
    rgb = np.where(a > 1e-6, layer[..., :3] / np.maximum(a, 1e-6), 0.0)
    out = np.concatenate([rgb, a], axis=2)
    return Image.fromarray(np.clip(out * 255.0 + 0.5, 0, 255).astype(np.uint8), "RGBA")


def to_rgb_image(layer):
    """Opaque 8-bit RGB of a layer known to cover every pixel."""
    return Image.fromarray(np.clip(layer[..., :3] * 255.0 + 0.5, 0, 255).astype(np.uint8), "RGB")


def _downsample(img, w, h):
    return np.asarray(img.resize((w, h), Image.BOX), np.float32) / 255.0


def draw_mask(w, h, paint, supersample=SUPERSAMPLE):
    """Anti-aliased mask: paint(draw, s) draws in white on a canvas s times larger."""
    s = supersample
    img = Image.new("L", (w * s, h * s), 0)
    paint(ImageDraw.Draw(img), s)
    return _downsample(img, w, h)


def polygon_mask(w, h, points, round_px=0.0):
    """Filled polygon; round_px > 0 rounds its corners by blurring and re-thresholding."""
    s = SUPERSAMPLE
    img = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(img).polygon([(x * s, y * s) for x, y in points], fill=255)
    if round_px > 0:
        img = img.filter(ImageFilter.GaussianBlur(round_px * s))
        img = img.point(lambda v: 0 if v < 96 else (255 if v > 160 else int((v - 96) * 255 / 64)))
    return _downsample(img, w, h)


def ellipse_mask(w, h, box):
    x0, y0, x1, y1 = box
    return draw_mask(w, h, lambda d, s: d.ellipse([x0 * s, y0 * s, x1 * s, y1 * s], fill=255))


def round_rect_mask(w, h, box, radius):
    x0, y0, x1, y1 = box
    return draw_mask(w, h, lambda d, s: d.rounded_rectangle(
        [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=radius * s, fill=255))


def blur(mask, radius):
    """Gaussian blur of a mask (8-bit precision is plenty for glows and shadows)."""
    if radius <= 0:
        return mask
    img = Image.fromarray(np.clip(mask * 255.0 + 0.5, 0, 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), np.float32) / 255.0


def shift(mask, dx, dy):
    """Mask moved by whole pixels, the uncovered border empty."""
    dx, dy = int(round(dx)), int(round(dy))
    out = np.roll(mask, (dy, dx), axis=(0, 1))
    if dy > 0:
        out[:dy] = 0
    elif dy < 0:
        out[dy:] = 0
    if dx > 0:
        out[:, :dx] = 0
    elif dx < 0:
        out[:, dx:] = 0
    return out


def vertical(h, w, stops):
    """H x W x 3 gradient from top (t = 0) to bottom (t = 1) through (t, rgb) stops."""
    t = np.linspace(0.0, 1.0, h, dtype=np.float32)
    ts = [p for p, _ in stops]
    cols = np.array([c for _, c in stops], np.float32)
    rgb = np.stack([np.interp(t, ts, cols[:, i]) for i in range(3)], axis=1)
    return np.broadcast_to(rgb[:, None, :], (h, w, 3)).copy()


def radial(h, w, cx, cy, radius, stops):
    """H x W x 3 gradient by distance from (cx, cy), radius mapping to t = 1."""
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    t = np.clip(np.hypot(xx + 0.5 - cx, yy + 0.5 - cy) / max(radius, 1e-6), 0.0, 1.0)
    ts = [p for p, _ in stops]
    cols = np.array([c for _, c in stops], np.float32)
    return np.stack([np.interp(t, ts, cols[:, i]) for i in range(3)], axis=2).astype(np.float32)


def star_points(cx, cy, outer, inner, rotation_deg=-90.0, points=5):
    """Vertices of a star, first tip at rotation_deg (image y runs down, so -90 is up)."""
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rotation_deg + 180.0 * k / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def font(size_px, path=FONT_BOLD):
    return ImageFont.truetype(path, max(1, int(round(size_px))), layout_engine=ImageFont.Layout.RAQM)


def text_mask(w, h, text, size_px, center=None, stroke=0.0):
    """Text drawn centred at center (default: the middle), optionally widened by stroke px."""
    cx, cy = center if center else (w / 2.0, h / 2.0)
    s = SUPERSAMPLE
    f = font(size_px * s)
    img = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(img).text((cx * s, cy * s), text, font=f, fill=255, anchor="mm",
                             stroke_width=int(round(stroke * s)), stroke_fill=255)
    return _downsample(img, w, h)


def fit_text_size(text, max_w, max_h, path=FONT_BOLD):
    """Largest pixel size at which text fits max_w x max_h."""
    size = max_h
    while size > 4:
        l, t, r, b = font(size, path).getbbox(text, anchor="mm")
        if r - l <= max_w and b - t <= max_h:
            return size
        size *= 0.95
    return size


def lighten(rgb, k):
    return tuple(c + (1.0 - c) * k for c in rgb)


def darken(rgb, k):
    return tuple(c * (1.0 - k) for c in rgb)


def hex_rgb(code):
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
