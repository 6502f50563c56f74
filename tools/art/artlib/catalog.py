"""Every image the game loads: its name, where it goes and its size on each device.

Sizes are in phone points. A tablet shows board-side images larger (its board cells
are larger) but menus at the same point positions, so each image carries its own
tablet factor. Files exist once per device variant: plain (phone), "-hd" (phone
retina), "-ipad" (tablet) and "-ipadhd" (tablet retina).
"""
from dataclasses import dataclass
from typing import Callable

from . import backgrounds, canvas as cv, particles, stars, ui

RESOLUTIONS = [  # suffix, pixels per point, tablet
    ("", 1, False),
    ("-hd", 2, False),
    ("-ipad", 1, True),
    ("-ipadhd", 2, True),
]

# Cell size in points by board size: phone, tablet.
STAR_CELLS = {10: (32, 76), 12: (26, 64), 15: (21, 50)}

SHEET, FILE, BOTH = "sheet", "file", "both"


@dataclass
class Asset:
    name: str
    place: str
    size: tuple        # phone points (w, h)
    tablet: float      # tablet points = phone points x this
    draw: Callable     # (w_px, h_px) -> PIL image

    def pixels(self, scale, tablet):
        k = scale * (self.tablet if tablet else 1.0)
        return max(1, int(round(self.size[0] * k))), max(1, int(round(self.size[1] * k)))


def _square(fn):
    return lambda w, h: fn(w)


def _star_assets():
    out = []
    for n, (phone, tablet) in STAR_CELLS.items():
        for c in range(10):
            draw = _square(stars.highlight_frame) if c == 0 else _square(lambda s, c=c: stars.star_frame(s, c))
            out.append(Asset("star-%d-%d.png" % (n, c), SHEET, (phone, phone), tablet / phone, draw))
    return out


def _badge(text, kind, colour):
    return lambda w, h: ui.badge(w, h, text, kind, cv.hex_rgb(colour))


def _word(text, glow=None):
    return lambda w, h: ui.lettering(w, h, text, glow=cv.hex_rgb(glow) if glow else None)


def _ribbon(text, colour):
    return lambda w, h: ui.ribbon(w, h, text, cv.hex_rgb(colour))


def _round(colour, icon):
    return _square(lambda s: ui.round_button(s, cv.hex_rgb(colour), icon))


def _app(colour, kind, emblem="#FFFFFF"):
    return _square(lambda s: ui.app_icon(s, cv.hex_rgb(colour), ui.icon_symbol(kind, cv.hex_rgb(emblem))))


def _sky(vivid):
    return lambda name, w, h, scale: backgrounds.sky(name, w, h, scale, vivid)


BAR_FILL = [(0.0, cv.hex_rgb("#B8FFD0")), (0.5, cv.hex_rgb("#3EDB8E")), (1.0, cv.hex_rgb("#149160"))]
BAR_ALERT = [(0.0, cv.hex_rgb("#FFC2B0")), (0.5, cv.hex_rgb("#FF4B3A")), (1.0, cv.hex_rgb("#A3122A"))]

# The publisher's promotion table names its icons "promo1" ... "promo9"; the other
# game's icon is "brayle.png".
PROMOS = [("#E0457B", "heart"), ("#3FA9F5", "drop"), ("#2BC48A", "gem"), ("#FF9A1F", "bolt"),
          ("#7A5CFF", "moon"), ("#F0462E", "star"), ("#1FA3A3", "ring"), ("#C55FD8", "square"),
          ("#3B4FE0", "star")]

ASSETS = _star_assets() + [
    # Heads-up labels beside the board.
    Asset("score.png", BOTH, (96, 24), 2.0, _badge("SCORE", "star", "#FFD43B")),
    Asset("level.png", BOTH, (70, 20), 2.0, _badge("LEVEL", "bolt", "#FFE27A")),
    Asset("target.png", BOTH, (70, 20), 2.0, _badge("TARGET", "ring", "#FF6A4D")),
    Asset("highest.png", BOTH, (70, 20), 2.0, _badge("BEST", "gem", "#FF8FC8")),
    Asset("moon.png", BOTH, (48, 48), 1.7, _square(ui.moon)),
    Asset("planet.png", BOTH, (56, 56), 1.6, _square(ui.planet)),
    # Buttons (the game draws their labels).
    Asset("button1.png", BOTH, (180, 44), 1.25, lambda w, h: ui.pill_button(w, h)),
    Asset("button2.png", BOTH, (110, 40), 1.25, lambda w, h: ui.pill_button(w, h, cv.hex_rgb("#7A2F9E"))),
    Asset("more.png", BOTH, (40, 40), 1.1, _round("#3A2F9E", ui.icon_dots)),
    Asset("option.png", BOTH, (40, 40), 1.1, _round("#3A2F9E", ui.icon_gear)),
    # Messages over the board.
    Asset("bigLevel.png", BOTH, (200, 36), 1.25, _word("LEVEL")),
    Asset("bigTarget.png", BOTH, (200, 36), 1.25, _word("TARGET")),
    Asset("bonus.png", BOTH, (200, 36), 1.25, _word("BONUS")),
    Asset("remains.png", BOTH, (220, 36), 1.25, _word("STARS LEFT")),
    Asset("gameStart.png", BOTH, (240, 60), 1.25, _word("START!", "#FF6A3C")),
    Asset("newRecord.png", BOTH, (240, 50), 1.25, _word("NEW RECORD!", "#FF6A3C")),
    # The Endless time bar: the fill, its alert flash and the frame over both.
    Asset("bar-normal.png", BOTH, (264, 16), 2.4, lambda w, h: ui.bar(w, h, BAR_FILL)),
    Asset("bar-alert.png", BOTH, (264, 16), 2.4, lambda w, h: ui.bar(w, h, BAR_ALERT)),
    Asset("barOutline.png", BOTH, (264, 16), 2.4, lambda w, h: ui.bar(w, h, None, outline_only=True)),
    # Files loaded by name.
    Asset("title.png", FILE, (300, 110), 2.0, ui.title),
    Asset("panel.png", FILE, (290, 330), 1.25, ui.panel),
    Asset("gameover.png", FILE, (260, 70), 1.25, _ribbon("GAME OVER", "#B0304A")),
    Asset("nextLevel.png", FILE, (260, 70), 1.25, _ribbon("NEXT LEVEL", "#2E8A6B")),
    Asset("completed.png", FILE, (220, 50), 2.0, _ribbon("COMPLETED!", "#5B3FC4")),
    Asset("Privacy.png", FILE, (40, 40), 1.1, _round("#2E6F9E", ui.icon_shield)),
    Asset("facebook.png", FILE, (40, 40), 1.1, _round("#3B5BA8", ui.icon_letter("f"))),
    Asset("brayle.png", FILE, (40, 40), 1.1, _app("#D9A23A", "dots", "#3A2A10")),
] + [Asset("promo%d.png" % (i + 1), FILE, (40, 40), 1.1, _app(c, k)) for i, (c, k) in enumerate(PROMOS)] + [
    # Particle textures: white, tinted by the emitters.
    Asset("fire.png", FILE, (32, 32), 1.0, _square(particles.soft_glow)),
    Asset("spark.png", FILE, (32, 32), 1.0, _square(particles.sparkle)),
    Asset("starParticle.png", FILE, (32, 32), 1.0, _square(particles.star)),
]


@dataclass
class Background:
    name: str            # file name, ".jpg"
    phone: tuple         # points
    tablet_size: tuple   # points
    draw: Callable       # (seed name, w_pt, h_pt, scale) -> RGB image


# Phones are 320 points wide with heights up to 569 (16:9); long screens get a
# 320 x 693 design size, tablets 768 x 1024 and larger tablets a little more.
BACKGROUNDS = [
    Background("menu.jpg", (320, 570), (768, 1024), _sky(True)),
    Background("menuA.jpg", (320, 694), (768, 1100), _sky(True)),
    Background("background.jpg", (320, 570), (768, 1024), _sky(False)),
    Background("backgroundA.jpg", (320, 694), (768, 1100), _sky(False)),
]

FONTS = [  # name, style, em in phone points, tablet factor
    ("scoreFont", "SCORE", 28, 1.7),
    ("labelFont", "LABEL", 16, 1.5),
]
