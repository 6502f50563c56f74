"""Buttons, panels, icons, lettering and bars: everything of the interface except stars."""
import math

import numpy as np

from . import canvas as cv

WHITE = (1.0, 1.0, 1.0)
GOLD_STOPS = [(0.0, cv.hex_rgb("#FFF6C8")), (0.45, cv.hex_rgb("#FFD54A")), (1.0, cv.hex_rgb("#FF8A1F"))]
ICE_STOPS = [(0.0, cv.hex_rgb("#FFFFFF")), (0.5, cv.hex_rgb("#CFE6FF")), (1.0, cv.hex_rgb("#7FB2FF"))]
BUTTON_BLUE = cv.hex_rgb("#3A2F9E")
OUTLINE = cv.hex_rgb("#1A0F3D")


def _glossy_body(layer, mask, w, h, colour, top, bottom):
    """A shape filled with a lit gradient, a gloss band on its upper half and a bright rim."""
    body = cv.vertical(h, w, [(0.0, cv.lighten(colour, 0.35)), (0.5, colour),
                              (1.0, cv.darken(colour, 0.35))])
    shadow = cv.shift(cv.blur(mask, max(h * 0.06, 0.8)), 0, max(h * 0.05, 1))
    cv.over(layer, cv.solid(shadow, (0.0, 0.0, 0.05), 0.55))
    cv.over(layer, cv.shaded(mask, body))
    inset = max(h * 0.08, 1.0)
    gloss = cv.round_rect_mask(w, h, (inset * 1.6, top + inset, w - inset * 1.6, top + (bottom - top) * 0.5),
                               (bottom - top) * 0.25)
    rows = np.arange(h, dtype=np.float32)[:, None]
    fade = np.clip(1.0 - (rows - top) / max((bottom - top) * 0.5, 1.0), 0, 1)  # strongest at the top
    cv.over(layer, cv.solid(gloss * mask * fade, WHITE, 0.35))
    rim = np.clip(mask - cv.blur(mask, max(h * 0.03, 0.5)) * 1.0, 0, 1)
    cv.over(layer, cv.solid(rim, cv.lighten(colour, 0.7), 0.9))


def pill_button(w, h, colour=BUTTON_BLUE):
    """The blank labelled-button image: a glossy capsule (the game draws the label)."""
    pad = max(h * 0.08, 1.0)
    layer = cv.blank(w, h)
    mask = cv.round_rect_mask(w, h, (pad, pad, w - pad, h - pad * 1.6), (h - pad * 2.6) / 2.0)
    _glossy_body(layer, mask, w, h, colour, pad, h - pad * 1.6)
    return cv.to_image(layer)


def round_button(size, colour, icon):
    """A glossy disc with an icon: icon(layer, size) paints on top."""
    pad = max(size * 0.06, 1.0)
    layer = cv.blank(size, size)
    mask = cv.ellipse_mask(size, size, (pad, pad, size - pad, size - pad * 1.5))
    _glossy_body(layer, mask, size, size, colour, pad, size - pad * 1.5)
    icon(layer, size)
    return cv.to_image(layer)


def _emboss(layer, mask, rgb, size):
    """Paints a light icon shape with a faint drop shadow so it reads on any body."""
    cv.over(layer, cv.solid(cv.shift(cv.blur(mask, size * 0.015), 0, max(size * 0.02, 1)), OUTLINE, 0.6))
    cv.over(layer, cv.solid(mask, rgb))


def icon_dots(layer, size):
    r = size * 0.07
    m = sum(cv.ellipse_mask(size, size, (size * x - r, size * 0.47 - r, size * x + r, size * 0.47 + r))
            for x in (0.3, 0.5, 0.7))
    _emboss(layer, np.clip(m, 0, 1), WHITE, size)


def icon_gear(layer, size):
    c = size / 2.0
    cy = size * 0.47

    def paint(d, s):
        teeth = 8
        pts = []
        for k in range(teeth * 4):
            a = 2 * math.pi * k / (teeth * 4)
            r = size * (0.30 if (k % 4) in (0, 1) else 0.22)
            pts.append(((c + r * math.cos(a)) * s, (cy + r * math.sin(a)) * s))
        d.polygon(pts, fill=255)
        hr = size * 0.09
        d.ellipse([(c - hr) * s, (cy - hr) * s, (c + hr) * s, (cy + hr) * s], fill=0)
    _emboss(layer, cv.draw_mask(size, size, paint), WHITE, size)


def icon_shield(layer, size):
    c = size / 2.0
    pts = [(c, size * 0.2), (c + size * 0.22, size * 0.28), (c + size * 0.19, size * 0.55),
           (c, size * 0.76), (c - size * 0.19, size * 0.55), (c - size * 0.22, size * 0.28)]
    m = cv.polygon_mask(size, size, pts, round_px=size * 0.01)
    _emboss(layer, m, WHITE, size)
    tick = cv.draw_mask(size, size, lambda d, s: d.line(
        [((c - size * 0.09) * s, size * 0.47 * s), ((c - size * 0.02) * s, size * 0.55 * s),
         ((c + size * 0.1) * s, size * 0.38 * s)], fill=255, width=int(size * 0.06 * s), joint="curve"))
    cv.over(layer, cv.solid(tick, cv.hex_rgb("#2E7D5B")))


def icon_letter(letter):
    def paint(layer, size):
        _emboss(layer, cv.text_mask(size, size, letter, size * 0.5, (size / 2.0, size * 0.47)), WHITE, size)
    return paint


def icon_symbol(kind, rgb):
    """Small emblems for the promotion icons."""
    def paint(layer, size):
        c, cy = size / 2.0, size * 0.47
        if kind == "star":
            m = cv.polygon_mask(size, size, cv.star_points(c, cy, size * 0.26, size * 0.12), size * 0.01)
        elif kind == "moon":
            m = np.clip(cv.ellipse_mask(size, size, (c - size * 0.22, cy - size * 0.22, c + size * 0.22, cy + size * 0.22))
                        - cv.ellipse_mask(size, size, (c - size * 0.1, cy - size * 0.28, c + size * 0.3, cy + size * 0.12)), 0, 1)
        elif kind == "gem":
            m = cv.polygon_mask(size, size, [(c, cy - size * 0.24), (c + size * 0.22, cy),
                                             (c, cy + size * 0.24), (c - size * 0.22, cy)], size * 0.01)
        elif kind == "heart":
            m = cv.draw_mask(size, size, lambda d, s: (
                d.ellipse([(c - size * 0.22) * s, (cy - size * 0.2) * s, c * s, (cy + 0.02 * size) * s], fill=255),
                d.ellipse([c * s, (cy - size * 0.2) * s, (c + size * 0.22) * s, (cy + 0.02 * size) * s], fill=255),
                d.polygon([((c - size * 0.21) * s, (cy - 0.04 * size) * s), ((c + size * 0.21) * s, (cy - 0.04 * size) * s),
                           (c * s, (cy + size * 0.24) * s)], fill=255)))
        elif kind == "dots":  # six raised dots, as on a braille cell
            m = sum(cv.ellipse_mask(size, size, (x - size * 0.055, y - size * 0.055, x + size * 0.055, y + size * 0.055))
                    for x in (c - size * 0.09, c + size * 0.09) for y in (cy - size * 0.17, cy, cy + size * 0.17))
            m = np.clip(m, 0, 1)
        elif kind == "ring":
            m = np.clip(cv.ellipse_mask(size, size, (c - size * 0.22, cy - size * 0.22, c + size * 0.22, cy + size * 0.22))
                        - cv.ellipse_mask(size, size, (c - size * 0.11, cy - size * 0.11, c + size * 0.11, cy + size * 0.11)), 0, 1)
        elif kind == "drop":
            m = cv.draw_mask(size, size, lambda d, s: (
                d.ellipse([(c - size * 0.17) * s, (cy - size * 0.04) * s, (c + size * 0.17) * s, (cy + size * 0.26) * s], fill=255),
                d.polygon([((c - size * 0.16) * s, (cy + size * 0.06) * s), ((c + size * 0.16) * s, (cy + size * 0.06) * s),
                           (c * s, (cy - size * 0.26) * s)], fill=255)))
        elif kind == "bolt":
            m = cv.polygon_mask(size, size, [(c + size * 0.06, cy - size * 0.26), (c - size * 0.14, cy + size * 0.04),
                                             (c - size * 0.01, cy + size * 0.04), (c - size * 0.06, cy + size * 0.26),
                                             (c + size * 0.14, cy - size * 0.04), (c + size * 0.01, cy - size * 0.04)])
        else:  # "square"
            m = cv.round_rect_mask(size, size, (c - size * 0.18, cy - size * 0.18, c + size * 0.18, cy + size * 0.18), size * 0.05)
        _emboss(layer, m, rgb, size)
    return paint


def app_icon(size, colour, icon):
    """A rounded-square application icon (promotion buttons)."""
    pad = max(size * 0.06, 1.0)
    layer = cv.blank(size, size)
    mask = cv.round_rect_mask(size, size, (pad, pad, size - pad, size - pad * 1.5), size * 0.22)
    _glossy_body(layer, mask, size, size, colour, pad, size - pad * 1.5)
    icon(layer, size)
    return cv.to_image(layer)


def lettering_layer(w, h, text, stops=GOLD_STOPS, outline=OUTLINE, glow=None, max_h_frac=0.62, centre_y=0.5,
                    max_w_frac=0.86):
    """Crisp display lettering: gradient fill, dark outline, drop shadow and optional glow."""
    size = cv.fit_text_size(text, w * max_w_frac, h * max_h_frac)
    stroke = max(size * 0.09, 1.0)
    at = (w / 2.0, h * centre_y)
    fill = cv.text_mask(w, h, text, size, at)
    edge = cv.text_mask(w, h, text, size, at, stroke=stroke)
    layer = cv.blank(w, h)
    if glow is not None:
        cv.add(layer, cv.solid(cv.blur(edge, size * 0.12), glow, 0.9))
    cv.over(layer, cv.solid(cv.shift(cv.blur(edge, size * 0.04), 0, max(size * 0.07, 1)), (0, 0, 0.03), 0.6))
    cv.over(layer, cv.solid(edge, outline))
    rows = np.nonzero(fill.max(axis=1) > 0.05)[0]
    top, bottom = (rows[0], rows[-1] + 1) if len(rows) else (0, h)
    grad = cv.vertical(bottom - top, w, stops)
    full = np.empty((h, w, 3), np.float32)
    full[:top], full[top:bottom], full[bottom:] = grad[0], grad, grad[-1]
    cv.over(layer, cv.shaded(fill, full))
    # A thin highlight along the letters' upper edges gives them a bevel.
    top_edge = np.clip(fill - cv.shift(fill, 0, max(size * 0.05, 1)), 0, 1)
    cv.over(layer, cv.solid(top_edge, WHITE, 0.5))
    return layer


def lettering(w, h, text, stops=GOLD_STOPS, glow=None):
    return cv.to_image(lettering_layer(w, h, text, stops, glow=glow))


def ribbon(w, h, text, colour):
    """A banner: a ribbon with folded tails behind large lettering."""
    layer = cv.blank(w, h)
    band_top, band_bottom = h * 0.18, h * 0.86
    tail = w * 0.09
    tails = cv.polygon_mask(w, h, [(0, band_top + h * 0.1), (tail * 1.6, band_top + h * 0.1), (tail * 1.6, band_bottom + h * 0.08),
                                   (0, band_bottom + h * 0.08), (tail * 0.6, (band_top + band_bottom) / 2 + h * 0.09)])
    tails = np.maximum(tails, tails[:, ::-1])
    cv.over(layer, cv.shaded(tails, cv.vertical(h, w, [(0, cv.darken(colour, 0.35)), (1, cv.darken(colour, 0.6))])))
    band = cv.round_rect_mask(w, h, (tail, band_top, w - tail, band_bottom), h * 0.08)
    _glossy_body(layer, band, w, h, colour, band_top, band_bottom)
    text_layer = lettering_layer(w, h, text, GOLD_STOPS, max_h_frac=0.46, centre_y=(band_top + band_bottom) / 2.0 / h,
                                 max_w_frac=1.0 - 2.0 * tail / w - 0.1)
    cv.over(layer, text_layer)
    return cv.to_image(layer)


def badge(w, h, text, icon_kind, icon_rgb):
    """A heads-up label: a small emblem and a word in light lettering on a dark capsule."""
    layer = cv.blank(w, h)
    pad = max(h * 0.06, 1.0)
    mask = cv.round_rect_mask(w, h, (pad, pad, w - pad, h - pad), (h - 2 * pad) / 2.0)
    cv.over(layer, cv.solid(mask, cv.hex_rgb("#120A33"), 0.55))
    rim = np.clip(mask - cv.blur(mask, max(h * 0.04, 0.5)), 0, 1)
    cv.over(layer, cv.solid(rim, cv.hex_rgb("#9C8CFF"), 0.7))
    icon_size = int(round(h))
    icon = cv.blank(icon_size, icon_size)
    icon_symbol(icon_kind, icon_rgb)(icon, icon_size)
    cv.over(layer[:, :icon_size], icon[:h, :min(icon_size, w)])
    size = cv.fit_text_size(text, w - icon_size * 1.05 - pad * 2, h * 0.5)
    txt = cv.text_mask(w, h, text, size, ((w + icon_size * 0.8) / 2.0, h / 2.0))
    cv.over(layer, cv.shaded(txt, cv.vertical(h, w, ICE_STOPS)))
    return cv.to_image(layer)


def panel(w, h):
    """The translucent glass panel behind menus (the game draws it at partial opacity)."""
    layer = cv.blank(w, h)
    pad = max(w * 0.02, 1.0)
    mask = cv.round_rect_mask(w, h, (pad, pad, w - pad, h - pad), w * 0.08)
    body = cv.vertical(h, w, [(0.0, cv.hex_rgb("#3B2C8C")), (1.0, cv.hex_rgb("#140B3E"))])
    cv.over(layer, cv.shaded(mask, body, 0.95))
    border = max(w * 0.012, 1.0)
    inner = cv.round_rect_mask(w, h, (pad + border, pad + border, w - pad - border, h - pad - border),
                               w * 0.08 - border)
    frame = np.clip(mask - inner, 0, 1)
    cv.over(layer, cv.shaded(frame, cv.vertical(h, w, [(0, cv.hex_rgb("#E4DCFF")), (1, cv.hex_rgb("#7A68E8"))])))
    # A faint glow just inside the border and a sheen across the top read as glass.
    glow = np.clip(inner - cv.blur(inner, w * 0.03), 0, 1)
    cv.over(layer, cv.solid(glow, cv.hex_rgb("#A99BFF"), 0.35))
    gloss = cv.round_rect_mask(w, h, (pad * 3, pad * 3, w - pad * 3, h * 0.2), w * 0.06)
    cv.over(layer, cv.solid(cv.blur(gloss, w * 0.015) * inner, WHITE, 0.07))
    return cv.to_image(layer)


def bar(w, h, stops, outline_only=False):
    """The time bar: fill images and the frame drawn over them."""
    layer = cv.blank(w, h)
    r = h / 2.0
    outer = cv.round_rect_mask(w, h, (0, 0, w, h), r)
    t = max(h * 0.16, 1.0)
    inner = cv.round_rect_mask(w, h, (t, t, w - t, h - t), r - t)
    if outline_only:
        cv.over(layer, cv.shaded(np.clip(outer - inner, 0, 1),
                                 cv.vertical(h, w, [(0, cv.hex_rgb("#F2EEFF")), (1, cv.hex_rgb("#8D7CE8"))])))
        return cv.to_image(layer)
    cv.over(layer, cv.shaded(inner, cv.vertical(h, w, stops)))
    gloss = cv.round_rect_mask(w, h, (t * 2, t * 1.3, w - t * 2, h * 0.45), r * 0.5)
    cv.over(layer, cv.solid(gloss * inner, WHITE, 0.35))
    return cv.to_image(layer)


def moon(size):
    """The undo button: a glowing crescent moon."""
    layer = cv.blank(size, size)
    c = size / 2.0
    r = size * 0.36
    disc = cv.ellipse_mask(size, size, (c - r, c - r, c + r, c + r))
    bite = cv.ellipse_mask(size, size, (c - r * 0.35, c - r * 1.2, c + r * 1.45, c + r * 0.6))
    crescent = np.clip(disc - bite, 0, 1)
    cv.add(layer, cv.solid(cv.blur(crescent, size * 0.07), cv.hex_rgb("#FFE9A0"), 0.7))
    body = cv.radial(size, size, c - r * 0.5, c + r * 0.3, r * 1.3,
                     [(0, cv.hex_rgb("#FFFBE6")), (0.6, cv.hex_rgb("#FFE27A")), (1, cv.hex_rgb("#E7A93A"))])
    cv.over(layer, cv.shaded(crescent, body))
    for x, y, k in ((-0.55, 0.25, 0.13), (-0.3, 0.6, 0.09), (-0.7, -0.2, 0.07)):
        crater = cv.ellipse_mask(size, size, (c + r * (x - k), c + r * (y - k), c + r * (x + k), c + r * (y + k)))
        cv.over(layer, cv.solid(crater * crescent, cv.hex_rgb("#D99A36"), 0.45))
    rim = np.clip(crescent - cv.shift(crescent, size * 0.02, size * 0.02), 0, 1)
    cv.over(layer, cv.solid(rim, WHITE, 0.6))
    return cv.to_image(layer)


def planet(size):
    """The option button: a ringed planet."""
    layer = cv.blank(size, size)
    c = size / 2.0
    r = size * 0.27

    def ring(front):
        def paint(d, s):
            box = [(c - r * 1.75) * s, (c - r * 0.5) * s, (c + r * 1.75) * s, (c + r * 0.5) * s]
            d.ellipse(box, outline=255, width=max(1, int(size * 0.06 * s)))
            if front:  # keep only the half of the ring in front of the planet
                d.rectangle([0, 0, size * s, c * s], fill=0)
        return cv.draw_mask(size, size, paint)
    disc = cv.ellipse_mask(size, size, (c - r, c - r, c + r, c + r))
    cv.add(layer, cv.solid(cv.blur(disc, size * 0.08), cv.hex_rgb("#7FD8FF"), 0.6))
    ring_rgb = cv.vertical(size, size, [(0.3, cv.hex_rgb("#FFE3A8")), (0.7, cv.hex_rgb("#D98A3D"))])
    cv.over(layer, cv.shaded(ring(False), ring_rgb))
    body = cv.radial(size, size, c - r * 0.4, c - r * 0.45, r * 1.6,
                     [(0, cv.hex_rgb("#C8F3FF")), (0.5, cv.hex_rgb("#3FA9F5")), (1, cv.hex_rgb("#1B3C9E"))])
    cv.over(layer, cv.shaded(disc, body))
    bands = cv.draw_mask(size, size, lambda d, s: [d.rectangle([0, (c + r * k) * s, size * s, (c + r * (k + 0.12)) * s], fill=255)
                                                  for k in (-0.45, 0.05, 0.5)])
    cv.over(layer, cv.solid(bands * disc, cv.hex_rgb("#BFEFFF"), 0.25))
    cv.over(layer, cv.shaded(ring(True), ring_rgb))
    return cv.to_image(layer)


def title(w, h):
    """The title lettering with a star for the dot over the i."""
    layer = lettering_layer(w, h, "GLINTOR",
                            [(0.0, cv.hex_rgb("#FFFFFF")), (0.35, cv.hex_rgb("#FFE27A")),
                             (0.7, cv.hex_rgb("#FF9A3C")), (1.0, cv.hex_rgb("#E0457B"))],
                            glow=cv.hex_rgb("#7A5CFF"), max_h_frac=0.58, centre_y=0.4)
    cv.over(layer, lettering_layer(w, h, "a starry puzzle", ICE_STOPS, max_h_frac=0.17, centre_y=0.86))
    for x, y, k in ((0.06, 0.2, 1.0), (0.94, 0.3, 0.8), (0.9, 0.08, 0.5)):
        sp = cv.polygon_mask(w, h, cv.star_points(w * x, h * y, h * 0.12 * k, h * 0.025 * k, points=4))
        cv.add(layer, cv.solid(cv.blur(sp, h * 0.02), (1.0, 0.9, 0.7), 0.8))
        cv.over(layer, cv.solid(sp, WHITE))
    return cv.to_image(layer)
