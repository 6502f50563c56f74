"""Bitmap fonts: ASCII 32-126 drawn with effects into one page, with a ".fnt" text file.

Pair kerning comes from the font itself: the shaper's advance of each pair less the
two single advances.
"""
import numpy as np
from PIL import Image, ImageDraw

from . import canvas as cv
from . import sheet

CHARS = [chr(c) for c in range(32, 127)]


class Style:
    """How glyphs are painted: fill gradient (over the cap height), outline and shadow in em units."""

    def __init__(self, stops, outline=None, outline_em=0.0, shadow_em=(0.0, 0.04), shadow_blur_em=0.04,
                 shadow_alpha=0.6):
        self.stops = stops
        self.outline = outline
        self.outline_em = outline_em
        self.shadow_em = shadow_em
        self.shadow_blur_em = shadow_blur_em
        self.shadow_alpha = shadow_alpha


SCORE = Style([(0.0, cv.hex_rgb("#FFF7D1")), (0.45, cv.hex_rgb("#FFD23F")), (1.0, cv.hex_rgb("#FF7A1A"))],
              outline=cv.hex_rgb("#3A0E2E"), outline_em=0.09, shadow_em=(0.0, 0.06), shadow_blur_em=0.03,
              shadow_alpha=0.7)
LABEL = Style([(0.0, (1.0, 1.0, 1.0)), (1.0, cv.hex_rgb("#E4E8FF"))], shadow_em=(0.03, 0.06),
              shadow_blur_em=0.06, shadow_alpha=0.75)


def _glyph(f, ch, em, style, pad, cap):
    l, t, r, b = f.getbbox(ch, anchor="ls")
    if r <= l or b <= t:
        return None, l, t
    w, h = r - l + 2 * pad, b - t + 2 * pad
    origin = (pad - l, pad - t)
    stroke = int(round(style.outline_em * em))

    def mask(width):
        img = Image.new("L", (w, h), 0)
        ImageDraw.Draw(img).text(origin, ch, font=f, fill=255, anchor="ls", stroke_width=width, stroke_fill=255)
        return np.asarray(img, np.float32) / 255.0
    fill = mask(0)
    edge = mask(stroke) if stroke else fill
    layer = cv.blank(w, h)
    dx, dy = style.shadow_em[0] * em, style.shadow_em[1] * em
    shadow = cv.shift(cv.blur(edge, style.shadow_blur_em * em), dx, max(dy, 1))
    cv.over(layer, cv.solid(shadow, (0.02, 0.0, 0.08), style.shadow_alpha))
    if stroke:
        cv.over(layer, cv.solid(edge, style.outline))
    # One gradient for the whole font, measured from the cap line to the baseline,
    # so that neighbouring glyphs share it.
    rows = np.arange(h, dtype=np.float32) + t - pad  # pixel rows relative to the baseline
    tt = np.clip((rows + cap) / max(cap, 1.0), 0.0, 1.0)
    ts = [p for p, _ in style.stops]
    cols = np.array([c for _, c in style.stops], np.float32)
    rgb = np.stack([np.interp(tt, ts, cols[:, i]) for i in range(3)], axis=1)
    cv.over(layer, cv.shaded(fill, np.broadcast_to(rgb[:, None, :], (h, w, 3))))
    return cv.to_image(layer), l - pad, t - pad


def _kernings(f):
    advance = {c: f.getlength(c) for c in CHARS}
    pairs = []
    visible = [c for c in CHARS if c != " "]
    for a in visible:
        for b in visible:
            k = int(round(f.getlength(a + b) - advance[a] - advance[b]))
            if k:
                pairs.append((ord(a), ord(b), k))
    return pairs


def build(face_name, em, style, page_name):
    """Answers (page image, ".fnt" text) for a font of em pixels."""
    f = cv.font(em)
    ascent, descent = f.getmetrics()
    cap = -f.getbbox("H", anchor="ls")[1]
    pad = int(np.ceil(style.outline_em * em + style.shadow_blur_em * em * 2 + max(style.shadow_em) * em)) + 1
    glyphs = []
    for ch in CHARS:
        img, xoff, top = _glyph(f, ch, em, style, pad, cap)
        glyphs.append((ch, img, xoff, top))
    drawn = [(ch, img) for ch, img, _, _ in glyphs if img is not None]
    page, frames = _page([img for _, img in drawn])
    rects = dict(zip([ch for ch, _ in drawn], frames))
    line_height = ascent + descent
    lines = [
        'info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=2,2' % (face_name, em),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (
            line_height, ascent, page.width, page.height),
        'page id=0 file="%s"' % page_name,
        "chars count=%d" % len(CHARS),
    ]
    for ch, img, xoff, top in glyphs:
        x, y, w, h = rects.get(ch, (0, 0, 0, 0))
        lines.append("char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d xadvance=%-5d "
                     "page=0  chnl=15" % (ord(ch), x, y, w, h, xoff if img else 0,
                                          ascent + top if img else 0, int(round(f.getlength(ch)))))
    kern = _kernings(f)
    lines.append("kernings count=%d" % len(kern))
    lines += ["kerning first=%d  second=%d  amount=%d" % k for k in kern]
    return page, "\n".join(lines) + "\n"


def _page(images):
    width, height, pos = sheet.pack([im.size for im in images])
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = []
    for im, (x, y) in zip(images, pos):
        page.paste(im, (x, y))
        rects.append((x, y, im.width, im.height))
    return page, rects
