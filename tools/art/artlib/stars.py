"""The board's stars: faceted five-point gems with a soft glow, and the highlight halo."""
import math

import numpy as np

from . import canvas as cv

# Nine colours chosen to stay apart for players with red-green or blue-yellow colour
# blindness as well (checked by simulated colour difference), not by hue alone. The
# first five, which the standard game deals, are the furthest apart.
STAR_COLOURS = [
    cv.hex_rgb("#F0462E"),  # 1 vermilion
    cv.hex_rgb("#FFD43B"),  # 2 yellow
    cv.hex_rgb("#3B4FE0"),  # 3 deep blue
    cv.hex_rgb("#2BC48A"),  # 4 bluish green
    cv.hex_rgb("#C55FD8"),  # 5 reddish purple
    cv.hex_rgb("#E3E8F0"),  # 6 silver
    cv.hex_rgb("#FF8FC8"),  # 7 pink
    cv.hex_rgb("#FF9A1F"),  # 8 orange
    cv.hex_rgb("#5AC8FA"),  # 9 sky blue
]

LIGHT = np.array([-0.45, -0.65, 0.62], np.float32)
LIGHT /= np.linalg.norm(LIGHT)


def _facet_shade(size, cx, cy, outer, inner):
    """Lambert shading of the ten flat facets that rise from the star's edge to its centre."""
    s = cv.SUPERSAMPLE  # facet borders are edges too: sample them finely
    yy, xx = np.mgrid[0:size * s, 0:size * s].astype(np.float32)
    dx, dy = (xx + 0.5) / s - cx, (yy + 0.5) / s - cy
    angle = (np.degrees(np.arctan2(dy, dx)) + 90.0) % 360.0
    facet = np.minimum((angle // 36.0).astype(np.int32), 9)
    verts = cv.star_points(0.0, 0.0, outer, inner)
    height = outer * 0.42
    shade = np.empty(10, np.float32)
    for j in range(10):
        a = np.array([*verts[j], -height], np.float32)
        b = np.array([*verts[(j + 1) % 10], -height], np.float32)
        n = np.cross(a, b)
        if n[2] < 0:
            n = -n
        shade[j] = float(np.dot(n / np.linalg.norm(n), LIGHT))
    return shade[facet].reshape(size, s, size, s).mean(axis=(1, 3))


def star_frame(size, colour):
    """One star of the given colour filling a size x size cell."""
    base = STAR_COLOURS[colour - 1]
    cx = cy = size / 2.0
    outer = size * 0.47
    inner = outer * 0.52
    cy += size * 0.02  # the star's visual centre sits above its geometric one
    pts = cv.star_points(cx, cy, outer, inner)
    body = cv.polygon_mask(size, size, pts, round_px=size * 0.035)

    layer = cv.blank(size, size)
    glow = cv.blur(body, size * 0.06)
    cv.over(layer, cv.solid(glow, cv.lighten(base, 0.3), 0.55))

    facets = _facet_shade(size, cx, cy, outer, inner)
    light = np.clip(0.62 + 0.55 * facets, 0.25, 1.25)[..., None]
    centre = cv.radial(size, size, cx - size * 0.05, cy - size * 0.08, outer,
                       [(0.0, cv.lighten(base, 0.35)), (0.55, base), (1.0, cv.darken(base, 0.3))])
    rgb = np.clip(centre * light, 0.0, 1.0)
    # Bright facets catch a little white, like a cut stone.
    sparkle = np.clip(facets - 0.55, 0.0, 1.0)[..., None] * 0.9
    rgb = rgb + (1.0 - rgb) * sparkle
    cv.over(layer, cv.shaded(body, rgb))

    # Rim: a lit edge on the upper left, a shaded one on the lower right.
    edge = np.clip(body - cv.blur(body, max(size * 0.025, 0.6)), 0.0, 1.0)
    lit = np.clip(body - cv.shift(body, size * 0.03, size * 0.03), 0.0, 1.0)
    dark = np.clip(body - cv.shift(body, -size * 0.03, -size * 0.03), 0.0, 1.0)
    cv.over(layer, cv.solid(np.clip(lit * 1.2, 0, 1) * body, (1.0, 1.0, 1.0), 0.55))
    cv.over(layer, cv.solid(np.clip(dark * 1.2, 0, 1) * body, cv.darken(base, 0.6), 0.5))
    cv.over(layer, cv.solid(edge, cv.darken(base, 0.45), 0.5))

    # Gloss: a soft white spot on the upper facets.
    gloss = cv.ellipse_mask(size, size, (cx - outer * 0.42, cy - outer * 0.62,
                                         cx + outer * 0.12, cy - outer * 0.18))
    cv.over(layer, cv.solid(cv.blur(gloss, size * 0.03) * body, (1.0, 1.0, 1.0), 0.45))
    return cv.to_image(layer)


def highlight_frame(size):
    """The selection halo drawn over a star: a warm ring of light with a soft glow."""
    cx = cy = size / 2.0
    r = size * 0.46
    w = max(size * 0.045, 1.0)
    ring = cv.ellipse_mask(size, size, (cx - r, cy - r, cx + r, cy + r)) - \
        cv.ellipse_mask(size, size, (cx - r + w, cy - r + w, cx + r - w, cy + r - w))
    ring = np.clip(ring, 0.0, 1.0)
    layer = cv.blank(size, size)
    inner_glow = cv.ellipse_mask(size, size, (cx - r, cy - r, cx + r, cy + r))
    inner_glow = np.clip(inner_glow - cv.blur(inner_glow, size * 0.09) * 0.85, 0, 1)
    cv.add(layer, cv.solid(inner_glow, (1.0, 0.92, 0.6), 0.45))
    cv.add(layer, cv.solid(cv.blur(ring, size * 0.04), (1.0, 0.85, 0.4), 0.9))
    cv.over(layer, cv.solid(ring, (1.0, 0.98, 0.88), 0.95))
    # Two small sparkles on the ring catch the eye.
    for ang, k in ((-50.0, 1.0), (130.0, 0.7)):
        sx = cx + r * math.cos(math.radians(ang))
        sy = cy + r * math.sin(math.radians(ang))
        sp = cv.polygon_mask(size, size, cv.star_points(sx, sy, size * 0.12 * k, size * 0.025 * k,
                                                        points=4))
        cv.add(layer, cv.solid(cv.blur(sp, size * 0.02), (1.0, 0.95, 0.8), 0.8))
        cv.over(layer, cv.solid(sp, (1.0, 1.0, 1.0), 1.0))
    return cv.to_image(layer)
