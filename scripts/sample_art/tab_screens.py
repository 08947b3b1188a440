"""The chrome of the tab screens: a soft background per season with top and bottom
pattern strips per screen type, the header's title frame and titles, and the tab
bar's tabs (selected, unselected, and the home screen's inactive back tab) with
their badge."""
import math

from .backgrounds import lcg
from .canvas import Canvas, mix
from .manual import word
from .palette import BROWN, BROWN_LIGHT, CREAM, GREY, PAPER, PINK, PINK_DARK, PINK_LIGHT, RED, SHADOW, WHITE

IMAGE = "image/"
BG = "image/in_bg/"

# Top and bottom colour of each season's background, and its motif's colour.
SEASONS = [
    ((255, 236, 242), (255, 250, 240), (248, 190, 210)),  # spring
    ((214, 238, 250), (240, 250, 244), (150, 210, 170)),  # summer
    ((252, 230, 206), (255, 246, 232), (230, 150, 90)),   # autumn
    ((226, 234, 248), (248, 250, 255), (200, 214, 240)),  # winter
]
# The strips' colours per screen type: character, alarm, (unused), menu.
STRIPS = [PINK, (120, 170, 220), (150, 190, 120), (200, 150, 110)]



def word_width(text, cell):
    return (len(text) * 6 - 1) * cell


# -- sub-backgrounds ---------------------------------------------------------------

def sub_background(season):
    """384 x 568, shown at 768 x 1136: fitted to any screen height it still covers
    the 640-wide screen."""
    top, bottom, motif = SEASONS[season]
    c = Canvas(384, 568)
    c.vertical_gradient([(0.0, top), (1.0, bottom)])
    rnd = lcg(41 + season)
    for _ in range(18):
        x, y, r = next(rnd) * 384, next(rnd) * 568, 10 + next(rnd) * 26
        if season == 0:
            c.sakura(x, y, r, motif + (90,), turn=next(rnd))
        elif season == 3:
            c.circle(x, y, r * 0.5, motif + (110,))
        else:
            c.circle(x, y, r, motif + (60,))
    return c


def strip(colour, bottom):
    """A 640 x 48 band of scallops; the flat side on the screen edge."""
    c = Canvas(640, 48)
    light = mix(colour, WHITE, 0.55)
    if bottom:
        c.rect(0, 24, 640, 24, colour)
        for i in range(17):
            c.circle(i * 40, 26, 20, colour)
            c.circle(i * 40, 30, 10, light)
    else:
        c.rect(0, 0, 640, 24, colour)
        for i in range(17):
            c.circle(i * 40, 22, 20, colour)
            c.circle(i * 40, 18, 10, light)
    return c


# -- header --------------------------------------------------------------------------

def title_frame():
    # 470 wide: the clock's minutes end 10 before the right edge, over the pink pill.
    c = Canvas(470, 76)
    c.round_rect(0, 4, 472, 72, 30, SHADOW)
    c.round_rect(-40, 0, 510, 68, 30, BROWN)
    c.round_rect(-40, 4, 504, 60, 26, PAPER)
    c.round_rect(336, 10, 120, 48, 22, PINK_LIGHT)
    return c


def title_emblem():
    c = Canvas(64, 64)
    c.circle(32, 32, 26, PINK)
    c.sakura(32, 32, 20, WHITE, centre=PINK_DARK)
    return c


def title_word(text):
    cell = 4
    c = Canvas(word_width(text, cell) + 12, 40)
    word(c, c.width / 2.0, 6, text, cell, BROWN)
    return c


TITLES = ["CHARA", "SETTING", "ALARM", "GALLERY", "MENU", "OPTION", "HELP"]


# -- tab bar ---------------------------------------------------------------------------

def icon(c, kind, colour, face):
    """The tab's symbol, centred at (56, 46) of a 112 x 112 tab."""
    cx, cy = 56, 44
    if kind == "back":
        c.line(cx + 16, cy, cx - 16, cy, 7, colour)
        c.line(cx - 18, cy, cx - 4, cy - 14, 7, colour)
        c.line(cx - 18, cy, cx - 4, cy + 14, 7, colour)
    elif kind == "home":
        c.polygon([(cx - 24, cy - 2), (cx, cy - 24), (cx + 24, cy - 2)], colour)
        c.rect(cx - 16, cy - 4, 32, 24, colour)
        c.rect(cx - 5, cy + 6, 10, 14, face)
    elif kind == "chara":
        c.circle(cx, cy - 10, 11, colour)
        c.round_rect(cx - 18, cy + 4, 36, 18, 9, colour)
    elif kind == "alarm":
        c.circle(cx - 15, cy - 16, 7, colour)
        c.circle(cx + 15, cy - 16, 7, colour)
        c.circle(cx, cy, 20, colour)
        c.circle(cx, cy, 15, face)
        c.line(cx, cy, cx, cy - 10, 3.5, colour)
        c.line(cx, cy, cx + 8, cy + 3, 3.5, colour)
    else:
        for dy in (-12, 0, 12):
            c.line(cx - 18, cy + dy, cx + 18, cy + dy, 6, colour)


def tab(kind, name, selected, inactive=False):
    c = Canvas(112, 112)
    if inactive:
        face, ink, rim = (236, 236, 236), GREY, (200, 200, 200)
    elif selected:
        face, ink, rim = PINK, WHITE, PINK_DARK
    else:
        face, ink, rim = CREAM, BROWN_LIGHT, BROWN_LIGHT
    c.round_rect(2, 6, 108, 104, 24, SHADOW)
    c.round_rect(2, 2, 108, 104, 24, rim)
    c.round_rect(6, 6, 100, 96, 20, face)
    icon(c, kind, ink, face)
    cell = 2.4
    word(c, 56, 80, name, cell, ink)
    return c


def badge():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, WHITE)
    c.circle(16, 16, 12, RED)
    word(c, 16, 8, "!", 2.4, WHITE)
    return c


TABS = [("back", "BACK"), ("home", "HOME"), ("chara", "CHARA"), ("alarm", "ALARM"), ("menu", "MENU")]


def pictures():
    for season in range(4):
        yield BG + "bg_sub_%d.png" % season, sub_background(season)
    for kind, colour in enumerate(STRIPS):
        yield IMAGE + "sub_pattern_%02d_top.png" % kind, strip(colour, False)
        yield IMAGE + "sub_pattern_%02d_bottom.png" % kind, strip(colour, True)
    yield IMAGE + "head_title_frame.png", title_frame()
    yield IMAGE + "head_title_emblem.png", title_emblem()
    for key, text in enumerate(TITLES):
        yield IMAGE + "head_title_%02d.png" % key, title_word(text)
    for kind, name in TABS:
        yield IMAGE + "tab_%s_on.png" % kind, tab(kind, name, True)
        yield IMAGE + "tab_%s_off.png" % kind, tab(kind, name, False)
    yield IMAGE + "tab_back_none.png", tab("back", "BACK", False, inactive=True)
    yield IMAGE + "tab_badge.png", badge()
