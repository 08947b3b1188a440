"""Backgrounds: one per season and time band for the home screen ("bg_%03d.png",
number = season x 3 + band + 1; seasons spring, summer, autumn, winter; bands day
05-15, evening 16-18, night) and a plain wallpaper (bg_000.png) for the other screens.
Drawn at 320 x 568, half the 640 x 1136 they are shown at."""
import math

from .canvas import Canvas, mix, rgba
from .palette import CREAM, PINK_LIGHT, WHITE

BG = "image/in_bg/"
W, H = 320, 568

SKIES = {
    "day": [(0.0, (120, 186, 240)), (0.55, (200, 230, 250)), (1.0, (236, 246, 250))],
    "evening": [(0.0, (92, 96, 170)), (0.35, (240, 150, 120)), (0.6, (255, 206, 150)), (1.0, (255, 230, 190))],
    "night": [(0.0, (16, 22, 58)), (0.6, (40, 52, 110)), (1.0, (70, 80, 130))],
}
# Near and far hills per season.
HILLS = {
    "spring": ((150, 200, 130), (110, 176, 110)),
    "summer": ((90, 170, 100), (50, 140, 80)),
    "autumn": ((214, 150, 80), (180, 100, 60)),
    "winter": ((226, 234, 244), (200, 212, 230)),
}
BANDS = ["day", "evening", "night"]
SEASONS = ["spring", "summer", "autumn", "winter"]


def lcg(seed):
    """A fixed pseudo-random sequence in [0, 1), the same on every machine."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x80000000


def shade(colour, band):
    factor = {"day": 1.0, "evening": 0.85, "night": 0.45}[band]
    c = rgba(colour)
    return (int(c[0] * factor), int(c[1] * factor), int(c[2] * factor * (1.15 if band == "night" else 1.0)), 255)


def hill(c, base, amp, waves, phase, colour):
    """Fills below a smooth ridge, anti-aliased on its top edge, column by column."""
    colour = rgba(colour)
    for x in range(W):
        top = base - amp * (0.6 * math.sin(x / W * waves * math.pi + phase) + 0.4 * math.sin(x / W * waves * 2.3 + phase * 2))
        y0 = int(math.floor(top))
        if 0 <= y0 < H:
            c.blend(x, y0, colour, 1.0 - (top - y0))
        row = bytes(colour)
        for y in range(max(0, y0 + 1), H):
            i = (y * W + x) * 4
            c.px[i:i + 4] = row


def scene(season, band):
    c = Canvas(W, H)
    c.vertical_gradient(SKIES[band])
    rnd = lcg(SEASONS.index(season) * 7 + BANDS.index(band) + 1)
    if band == "night":
        for _ in range(40):
            x, y = next(rnd) * W, next(rnd) * H * 0.5
            c.circle(x, y, 0.8 + next(rnd) * 1.2, (255, 255, 230, 220))
        c.circle(250, 90, 26, (250, 246, 210))
        c.circle(262, 82, 24, SKIES["night"][0][1])
    elif band == "evening":
        c.circle(70, 330, 40, (255, 170, 110, 230))
    else:
        c.circle(256, 80, 34, (255, 250, 220, 200))
        c.circle(256, 80, 26, (255, 252, 236))
        for k in range(3):
            cx, cy = 40 + k * 110 + next(rnd) * 20, 130 + next(rnd) * 60
            for dx, r in ((-18, 14), (0, 20), (18, 15)):
                c.circle(cx + dx, cy, r, WHITE + (220,))
    far, near = HILLS[season]
    hill(c, 400, 24, 2.0, 0.7, shade(far, band))
    hill(c, 455, 18, 3.0, 2.1, shade(near, band))
    # The season's falling things, in front of everything.
    things = {"spring": (250, 180, 200), "summer": None, "autumn": (210, 90, 40), "winter": (255, 255, 255)}[season]
    if things is not None:
        for _ in range(26):
            x, y = next(rnd) * W, next(rnd) * H
            if season == "winter":
                c.circle(x, y, 2 + next(rnd) * 2, things + (230,))
            else:
                c.petal(x, y, 7 + next(rnd) * 4, 5, next(rnd) * 6.28, shade(things, band))
    else:
        for _ in range(6):
            x, y = next(rnd) * W, 470 + next(rnd) * 80
            c.circle(x, y, 6, (255, 220, 80, 230) if band != "night" else (220, 255, 150, 200))
    return c


def wallpaper():
    c = Canvas(W, H)
    for x in range(W):
        colour = CREAM if (x // 20) % 2 == 0 else mix(CREAM, PINK_LIGHT, 0.35)
        for y in range(H):
            i = (y * W + x) * 4
            c.px[i:i + 4] = bytes(rgba(colour))
    c.rect(0, H - 90, W, 90, (226, 196, 170))
    c.rect(0, H - 92, W, 4, (190, 150, 126))
    return c


def pictures():
    yield BG + "bg_000.png", wallpaper()
    for s, season in enumerate(SEASONS):
        for b, band in enumerate(BANDS):
            yield BG + "bg_%03d.png" % (s * 3 + b + 1), scene(season, band)
