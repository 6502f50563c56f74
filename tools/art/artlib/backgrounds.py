"""Night-sky backgrounds: a deep blue-purple gradient, soft nebulae and tiny stars.

Everything is placed in points and seeded by name, so the plain and the retina file of
one background show the same sky.
"""
import zlib

import numpy as np
from PIL import Image

from . import canvas as cv


def _noise(rng, w, h, cells):
    """Smooth value noise: a coarse random grid scaled up with bicubic filtering."""
    gw, gh = max(2, int(cells * w / max(w, h)) + 2), max(2, int(cells * h / max(w, h)) + 2)
    grid = (rng.random((gh, gw)) * 255).astype(np.uint8)
    img = Image.fromarray(grid, "L").resize((w, h), Image.BICUBIC)
    return np.asarray(img, np.float32) / 255.0


def _fbm(rng, w, h):
    return 0.55 * _noise(rng, w, h, 4) + 0.3 * _noise(rng, w, h, 9) + 0.15 * _noise(rng, w, h, 20)


def _splat_stars(layer, rng, w_pt, h_pt, scale, count):
    h, w = layer.shape[:2]
    xs, ys = rng.random(count) * w_pt, rng.random(count) * h_pt
    sizes = rng.random(count) ** 3
    tints = rng.random(count)
    for x, y, s, t in zip(xs, ys, sizes, tints):
        radius = (0.35 + 1.2 * s) * scale
        reach = int(radius * 3 + 2)
        px, py = int(x * scale), int(y * scale)
        x0, x1, y0, y1 = max(px - reach, 0), min(px + reach + 1, w), max(py - reach, 0), min(py + reach + 1, h)
        if x0 >= x1 or y0 >= y1:
            continue
        yy, xx = np.mgrid[y0:y1, x0:x1].astype(np.float32)
        d2 = (xx + 0.5 - x * scale) ** 2 + (yy + 0.5 - y * scale) ** 2
        a = np.exp(-d2 / (2 * radius * radius)) * (0.45 + 0.55 * s)
        rgb = np.array((0.8 + 0.2 * t, 0.85, 1.0 - 0.25 * t), np.float32)
        layer[y0:y1, x0:x1, :3] += a[..., None] * rgb
        if s > 0.6:  # the brightest few get a faint cross flare
            flare = np.exp(-np.minimum(np.abs(xx + 0.5 - x * scale), np.abs(yy + 0.5 - y * scale)) / (0.5 * scale)) \
                * np.exp(-np.sqrt(d2) / (radius * 2.5))
            layer[y0:y1, x0:x1, :3] += (flare * 0.5)[..., None] * rgb
    np.minimum(layer, 1.0, out=layer)


def sky(name, w_pt, h_pt, scale, vivid):
    """Background of w_pt x h_pt points at scale pixels per point, as an RGB image."""
    rng = np.random.default_rng(zlib.crc32(name.encode()))
    w, h = int(round(w_pt * scale)), int(round(h_pt * scale))
    top, mid, bottom = cv.hex_rgb("#060A24"), cv.hex_rgb("#1A1250"), cv.hex_rgb("#3A1458")
    layer = np.zeros((h, w, 4), np.float32)
    layer[..., :3] = cv.vertical(h, w, [(0.0, top), (0.55, mid), (1.0, bottom)])
    layer[..., 3] = 1.0
    for colour, strength in (("#7B3FD1", 0.55), ("#1E7FC8", 0.4), ("#D1407E", 0.3 if vivid else 0.18)):
        n = _fbm(rng, w, h)
        cloud = np.clip((n - 0.45) * 2.6, 0.0, 1.0) ** 1.6 * (strength * (1.25 if vivid else 0.8))
        rgb = np.array(cv.hex_rgb(colour), np.float32)
        layer[..., :3] += cloud[..., None] * rgb * 0.6
    np.minimum(layer, 1.0, out=layer)
    _splat_stars(layer, rng, w_pt, h_pt, scale, int(w_pt * h_pt / (260 if vivid else 380)))
    if vivid:  # the title screen (drawn after the stars, which it hides): a planet's limb glowing along the bottom edge
        yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
        cx, cy, r = w * 0.5, h + w * 1.05, w * 1.25
        d = np.hypot(xx - cx, yy - cy) - r
        limb = np.exp(-np.abs(d) / (6.0 * scale)) * 0.9 + np.exp(-np.maximum(d, 0) / (40.0 * scale)) * 0.35
        layer[..., :3] += limb[..., None] * np.array(cv.hex_rgb("#6FB8FF"), np.float32) * (d > -2 * scale)[..., None]
        inside = d < 0
        layer[inside, :3] = layer[inside, :3] * 0.25 + np.array(cv.hex_rgb("#0B0A2A"), np.float32) * 0.75
    np.minimum(layer, 1.0, out=layer)
    return cv.to_rgb_image(layer)
