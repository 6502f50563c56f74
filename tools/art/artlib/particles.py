"""Particle textures: white shapes, so that particle colours tint them freely."""
import numpy as np

from . import canvas as cv


def _white(alpha):
    return cv.to_image(cv.solid(np.clip(alpha, 0.0, 1.0), (1.0, 1.0, 1.0)))


def soft_glow(size):
    """A round glow that fades to nothing at its edge ("fire.png")."""
    yy, xx = np.mgrid[0:size, 0:size].astype(np.float32)
    d = np.hypot(xx + 0.5 - size / 2.0, yy + 0.5 - size / 2.0) / (size / 2.0)
    return _white(np.exp(-d * d * 3.2) * np.clip(1.0 - d, 0.0, 1.0) ** 0.5)


def sparkle(size):
    """A four-point flare with a bright core, for bursts and twinkles."""
    c = size / 2.0
    spikes = cv.polygon_mask(size, size, cv.star_points(c, c, size * 0.5, size * 0.07, points=4))
    glow = cv.blur(cv.ellipse_mask(size, size, (c - size * 0.14, c - size * 0.14, c + size * 0.14, c + size * 0.14)),
                   size * 0.08)
    return _white(np.maximum(spikes, glow * 1.4))


def star(size):
    """A soft five-point star, for the removal burst."""
    c = size / 2.0
    body = cv.polygon_mask(size, size, cv.star_points(c, c * 1.04, size * 0.46, size * 0.22), round_px=size * 0.03)
    return _white(np.maximum(body, cv.blur(body, size * 0.08) * 0.8))
