"""The home screen's widgets: the sub-menu buttons and the clouds behind them, the
favourite gauge's frame and heart icons, and the clock's colon and weekday marks."""

from .canvas import Canvas, text_centred
from .palette import BROWN, BROWN_LIGHT, CREAM, GREY, PINK, PINK_DARK, PINK_LIGHT, RED, SHADOW, SKY, WHITE, YELLOW

IMAGE = "image/"


def button(w, h, face, mark):
    c = Canvas(w, h)
    c.round_rect(0, 4, w, h - 4, 22, SHADOW)
    c.round_rect(0, 0, w, h - 4, 22, WHITE)
    c.round_rect(4, 4, w - 8, h - 12, 18, face)
    mark(c, w // 2, (h - 4) // 2)
    return c


def present_mark(c, x, y):
    c.rect(x - 24, y - 12, 48, 34, YELLOW)
    c.rect(x - 4, y - 12, 8, 34, RED)
    c.circle(x - 9, y - 18, 8, RED)
    c.circle(x + 9, y - 18, 8, RED)


def touch_mark(c, x, y):
    heart(c, x, y, 22, PINK_DARK)


def talk_mark(c, x, y):
    c.ellipse(x, y - 4, 30, 20, WHITE)
    c.polygon([(x - 12, y + 10), (x - 22, y + 26), (x + 2, y + 14)], WHITE)
    for dx in (-12, 0, 12):
        c.circle(x + dx, y - 4, 3.5, BROWN)


def heart(c, x, y, r, colour):
    c.circle(x - r * 0.5, y - r * 0.25, r * 0.55, colour)
    c.circle(x + r * 0.5, y - r * 0.25, r * 0.55, colour)
    c.polygon([(x - r * 1.02, y - r * 0.05), (x + r * 1.02, y - r * 0.05), (x, y + r * 0.95)], colour)


def cloud(w, h):
    c = Canvas(w, h)
    c.ellipse(w * 0.5, h * 0.62, w * 0.46, h * 0.34, WHITE)
    c.circle(w * 0.34, h * 0.45, h * 0.3, WHITE)
    c.circle(w * 0.6, h * 0.36, h * 0.34, WHITE)
    return c


def gauge_frame(w, h):
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 20, BROWN_LIGHT)
    c.round_rect(4, 4, w - 8, h - 8, 16, CREAM)
    return c


def gauge_icons(size):
    # Cell 0 empty, cell 1 filled, cell 2 full (with a shine).
    c = Canvas(size * 3, size)
    r = size * 0.42
    for cell, colour in enumerate((GREY, PINK, PINK_DARK)):
        x, y = size * cell + size / 2.0, size / 2.0
        heart(c, x, y, r, colour)
        if cell == 2:
            c.circle(x - r * 0.45, y - r * 0.35, r * 0.16, WHITE)
    return c


def weekday_sheet(colour, sunday, saturday):
    # 5 x 2 cells of 28 x 28; cell d is weekday d (0 Sunday): its two letters on a tag.
    c = Canvas(140, 56)
    for d, name in enumerate(("SU", "MO", "TU", "WE", "TH", "FR", "SA")):
        ox, oy = (d % 5) * 28, (d // 5) * 28
        face = sunday if d == 0 else saturday if d == 6 else colour
        c.round_rect(ox + 1, oy + 4, 26, 21, 6, WHITE)
        c.round_rect(ox + 2, oy + 5, 24, 19, 5, face)
        text_centred(c, ox + 14, oy + 8, name, 2, WHITE)
    return c


def clock_colon():
    # The home clock's colon: 4 x 1 cells of 72 x 60, the colon in cell 3, narrow
    # enough to stand in the 30-pixel overlap with the digits on either side.
    c = Canvas(288, 60)
    for y in (21, 41):
        c.circle(252, y, 7, WHITE)
        c.circle(252, y, 5, BROWN)
    return c


def pictures():
    faces = (("present", PINK_LIGHT, present_mark), ("touch", YELLOW, touch_mark), ("talk", SKY, talk_mark))
    for name, face, mark in faces:
        w = 160 if name == "touch" else 120
        yield IMAGE + "btn_submenu_%s.png" % name, button(w, 100, face, mark)
        yield IMAGE + "btn_submenu_%s_tapped.png" % name, button(w, 100, face, mark).tinted(0.8)
    yield IMAGE + "main_cloud.png", cloud(200, 90)
    yield IMAGE + "main_favorite_frame.png", gauge_frame(80, 200)
    yield IMAGE + "main_favorite_icons.png", gauge_icons(40)
    yield IMAGE + "main_time_colon.png", clock_colon()
    yield IMAGE + "main_weeks0.png", weekday_sheet(BROWN, RED, SKY)
    yield IMAGE + "main_weeks1.png", weekday_sheet(RED, RED, RED)
