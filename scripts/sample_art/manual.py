"""Pages of the first-time manual (manual_table.json): per screen a few pages, each
with a title band in the pixel font, a simple drawing of what the screen does and the
page's number. Drawn at 280 x 300; the manual stretches them to its 560 x 600 page area.
"""
import math

from .canvas import Canvas, text_centred
from .palette import (BROWN, BROWN_LIGHT, CREAM, GREEN, GREY, PAPER, PINK, PINK_DARK, PINK_LIGHT, RED, SHADOW, SKY,
                      WHITE, YELLOW)

IMAGE = "image/"
W, H = 280, 300
SKIN = (255, 226, 206)
HAIR = (196, 110, 86)

def word(c, cx, y, text, cell, colour):
    """The text centred on cx, its top at y, each font pixel a rounded dot."""
    text_centred(c, cx, y, text, cell, colour)


# -- drawings ---------------------------------------------------------------------

def character(c, cx, top, scale=1.0):
    s = scale
    c.round_rect(int(cx - 34 * s), int(top + 64 * s), int(68 * s), int(70 * s), 22 * s, PINK)
    c.circle(cx, top + 40 * s, 34 * s, HAIR)
    c.circle(cx, top + 46 * s, 28 * s, SKIN)
    c.ellipse(cx, top + 24 * s, 30 * s, 12 * s, HAIR)
    for side in (-1, 1):
        c.ellipse(cx + side * 11 * s, top + 46 * s, 3.5 * s, 5 * s, BROWN)
    c.line(cx - 6 * s, top + 60 * s, cx + 6 * s, top + 60 * s, 2.5 * s, PINK_DARK)


def balloon(c, x, y, w, h, fill=WHITE):
    c.round_rect(x, y + 3, w, h, 14, SHADOW)
    c.round_rect(x, y, w, h, 14, fill)
    c.polygon([(x + 24, y + h - 1), (x + 44, y + h - 1), (x + 18, y + h + 16)], fill)
    for i in range(3):
        c.round_rect(x + 14, y + 14 + i * 14, w - 28 - i * 20, 6, 3, GREY)


def gift(c, cx, cy, size):
    half = size // 2
    c.round_rect(cx - half, cy - half + 10, size, size - 10, 6, PINK)
    c.round_rect(cx - half - 6, cy - half, size + 12, 18, 5, PINK_DARK)
    c.rect(cx - 6, cy - half, 12, size, YELLOW)
    c.ellipse(cx - 14, cy - half - 6, 14, 8, YELLOW)
    c.ellipse(cx + 14, cy - half - 6, 14, 8, YELLOW)


def heart(c, cx, cy, r, colour):
    c.circle(cx - r * 0.5, cy - r * 0.2, r * 0.55, colour)
    c.circle(cx + r * 0.5, cy - r * 0.2, r * 0.55, colour)
    c.polygon([(cx - r * 1.02, cy), (cx + r * 1.02, cy), (cx, cy + r)], colour)


def gauge(c, x, y, w, share):
    c.round_rect(x, y, w, 18, 9, BROWN_LIGHT)
    c.round_rect(x + 3, y + 3, max(12, int((w - 6) * share)), 12, 6, PINK)
    heart(c, x - 4, y + 9, 12, RED)


def clock(c, cx, cy, r):
    for side in (-1, 1):
        c.circle(cx + side * r * 0.7, cy - r * 0.85, r * 0.28, YELLOW)
    c.circle(cx, cy, r, BROWN)
    c.circle(cx, cy, r - 6, WHITE)
    for k in range(12):
        a = k * math.pi / 6
        c.circle(cx + math.cos(a) * (r - 14), cy + math.sin(a) * (r - 14), 2, BROWN_LIGHT)
    c.line(cx, cy, cx, cy - r * 0.55, 5, BROWN)
    c.line(cx, cy, cx + r * 0.4, cy + r * 0.1, 4, PINK_DARK)
    c.circle(cx, cy, 5, PINK_DARK)


def tabs(c, y, lit):
    for i in range(4):
        x = 20 + i * 62
        c.round_rect(x, y, 54, 40, 10, PINK if i == lit else PINK_LIGHT)
        c.circle(x + 27, y + 20, 9, WHITE)


def hand(c, cx, cy):
    c.round_rect(cx - 18, cy - 4, 36, 40, 14, SKIN)
    for k in range(4):
        c.round_rect(cx - 18 + k * 9, cy - 26 + (k % 3) * 3, 9, 30, 4, SKIN)
    c.round_rect(cx - 30, cy + 4, 16, 10, 5, SKIN)


def star(c, cx, cy, r, colour):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.polygon(pts, colour)


def arrow(c, cx, cy, way):
    c.polygon([(cx - 10 * way, cy - 14), (cx + 10 * way, cy), (cx - 10 * way, cy + 14)], PINK_DARK)


def calendar(c, x, y, stamped):
    c.round_rect(x, y, 180, 124, 10, WHITE)
    c.round_rect(x, y, 180, 26, 10, PINK)
    for k in range(7):
        cx = x + 18 + k * 24
        c.circle(cx, y + 56, 9, PINK_LIGHT if k >= stamped else PINK)
        if k < stamped:
            c.circle(cx, y + 56, 4, WHITE)
    for k in range(7):
        c.circle(x + 18 + k * 24, y + 90, 9, PINK_LIGHT)


# -- the pages of each screen -----------------------------------------------------

def home_1(c):
    character(c, 92, 110, 1.1)
    balloon(c, 150, 96, 112, 70)


def home_2(c):
    clock(c, 140, 170, 56)


def home_3(c):
    c.round_rect(20, 100, 240, 130, 14, CREAM)
    character(c, 140, 104, 0.8)
    tabs(c, 236, 1)


def talk_1(c):
    for i in range(3):
        c.round_rect(30, 96 + i * 50, 220, 40, 12, PINK if i == 1 else WHITE)
        c.circle(56, 116 + i * 50, 10, PINK_LIGHT if i == 1 else PINK)


def talk_2(c):
    character(c, 80, 120, 1.0)
    balloon(c, 134, 100, 126, 80, PINK_LIGHT)


def gift_1(c):
    gift(c, 140, 170, 84)


def gift_2(c):
    character(c, 140, 96, 0.9)
    gauge(c, 60, 236, 180, 0.7)


def alarm_1(c):
    clock(c, 140, 164, 58)
    c.round_rect(60, 236, 160, 20, 10, PINK_LIGHT)


def alarm_2(c):
    for k in range(7):
        cx = 32 + k * 36
        c.circle(cx, 170, 15, PINK if k in (1, 2, 3, 4, 5) else GREY)
        c.circle(cx, 170, 6, WHITE)
    c.round_rect(84, 210, 112, 40, 20, GREEN)
    c.circle(176, 230, 16, WHITE)


def touch_1(c):
    character(c, 140, 96, 1.0)
    hand(c, 200, 150)


def touch_2(c):
    for k, (x, y) in enumerate([(80, 130), (196, 150), (120, 210), (210, 232)]):
        c.ring(x, y, 22, 5, PINK if k % 2 else SKY)
        c.circle(x, y, 8, PINK_DARK if k % 2 else SKY)


def touch_3(c):
    gauge(c, 56, 120, 180, 1.0)
    for k in range(3):
        star(c, 80 + k * 60, 200, 24 if k == 1 else 18, YELLOW)


def chara_1(c):
    character(c, 140, 100, 1.0)
    arrow(c, 44, 170, -1)
    arrow(c, 236, 170, 1)


def chara_2(c):
    for k, colour in enumerate([PINK, SKY, GREEN]):
        x = 32 + k * 76
        c.round_rect(x, 110, 64, 120, 12, WHITE)
        c.round_rect(x + 14, 140, 36, 70, 12, colour)
        c.circle(x + 32, 128, 10, HAIR)
    c.round_frame(104, 104, 76, 132, 14, 4, PINK_DARK)


def bonus_1(c):
    calendar(c, 50, 92, 3)
    gift(c, 140, 250, 40)


PAGES = {
    "main_top": ("HOME", [home_1, home_2, home_3]),
    "converse": ("TALK", [talk_1, talk_2]),
    "present": ("GIFT", [gift_1, gift_2]),
    "alarm_top": ("ALARM", [alarm_1, alarm_2]),
    "game_skinship": ("TOUCH", [touch_1, touch_2, touch_3]),
    "chara_setting": ("CHARA", [chara_1, chara_2]),
    "login_bonus": ("BONUS", [bonus_1]),
}


def page(title, drawing, number, count):
    c = Canvas(W, H)
    c.fill(PAPER)
    c.round_frame(4, 4, W - 8, H - 8, 18, 4, PINK_LIGHT)
    c.round_rect(24, 20, W - 48, 58, 16, PINK)
    word(c, W / 2.0, 31, title, 5, WHITE)
    drawing(c)
    word(c, W / 2.0, H - 32, "%d/%d" % (number, count), 2.4, BROWN_LIGHT)
    return c


def file_name(key, number):
    return "manual_%s_%02d.png" % (key, number)


def pictures():
    for key, (title, drawings) in PAGES.items():
        for k, drawing in enumerate(drawings):
            yield IMAGE + file_name(key, k + 1), page(title, drawing, k + 1, len(drawings))
