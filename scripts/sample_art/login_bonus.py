"""The login-bonus screen (layout_login_bonus): the stamp card on its scroll, a day's
frame, the stamp, the title, the darkening, the present item icons
("item_icon_%02d.png" by item id), the small figures of the heroine ("sorune") and
the characters with their normal and reaction faces ("chibi_<name>_<face>.png") and
the two balloons (0 pointing to the heroine at the left, 1 to the middle)."""
import math

from .canvas import Canvas, text
from .palette import (BROWN, BROWN_LIGHT, CREAM, GREEN, PAPER, PINK, PINK_DARK, PINK_LIGHT, RED, SHADOW, SKY, WHITE,
                      YELLOW)

IMAGE = "image/"
INK = (92, 60, 52)
SKIN = (255, 226, 206)
STAMP_RED = (214, 48, 56)
WOOD = (150, 96, 60)
WOOD_DARK = (104, 64, 40)


def patterns():
    """The top and bottom borders: a pink band with blossoms along it (drawn at half size)."""
    top = Canvas(320, 36)
    top.rect(0, 0, 320, 26, PINK_LIGHT)
    top.rect(0, 24, 320, 3, PINK)
    for k in range(9):
        top.sakura(18 + k * 36, 14 + (k % 2) * 6, 9 if k % 2 else 11, PINK if k % 2 else WHITE, turn=k * 0.4)
    bottom = Canvas(320, 36)
    bottom.rect(0, 10, 320, 26, PINK_LIGHT)
    bottom.rect(0, 9, 320, 3, PINK)
    for k in range(9):
        bottom.sakura(18 + k * 36, 22 - (k % 2) * 6, 9 if k % 2 else 11, WHITE if k % 2 else PINK, turn=k * 0.7)
    return top, bottom


def scroll_frame():
    """The card: a paper sheet unrolled from the left, with a brown border and faint rules."""
    c = Canvas(290, 240)
    c.rect(0, 4, 290, 232, SHADOW)
    c.rect(0, 2, 288, 234, BROWN_LIGHT)
    c.rect(0, 5, 284, 228, PAPER)
    c.rect(0, 9, 280, 2, PINK_LIGHT)
    c.rect(0, 227, 280, 2, PINK_LIGHT)
    c.sakura(268, 22, 8, PINK_LIGHT)
    c.sakura(268, 218, 8, PINK_LIGHT, turn=0.6)
    return c


def scroll_body():
    """The rolled end of the scroll: paper wound round a wooden rod with knobs."""
    c = Canvas(34, 260)
    c.round_rect(12, 0, 10, 260, 5, WOOD_DARK)
    c.round_rect(13, 2, 8, 256, 4, WOOD)
    c.round_rect(4, 10, 26, 240, 12, BROWN_LIGHT)
    c.round_rect(6, 12, 22, 236, 10, CREAM)
    c.rect(16, 12, 3, 236, (240, 228, 210))
    for y in (4, 256):
        c.circle(17, y, 5, WOOD_DARK)
    return c


def item_frame():
    c = Canvas(110, 110)
    c.round_rect(2, 4, 106, 106, 18, SHADOW)
    c.round_rect(2, 2, 106, 104, 18, PINK)
    c.round_rect(6, 6, 98, 96, 14, WHITE)
    return c


def stamp():
    """A round red seal with a blossom: semi-transparent ink, as if pressed on paper."""
    c = Canvas(104, 104)
    c.ring(52, 52, 48, 7, STAMP_RED + (225,))
    c.ring(52, 52, 38, 2.5, STAMP_RED + (200,))
    c.sakura(52, 54, 26, STAMP_RED + (210,), centre=STAMP_RED + (0,), turn=0.2)
    c.circle(52, 54, 5, WHITE + (200,))
    return c


def title():
    """A pink ribbon banner reading LOGIN BONUS."""
    c = Canvas(480, 96)
    c.polygon([(0, 30), (60, 30), (60, 88), (0, 88), (22, 59)], PINK_DARK)
    c.polygon([(480, 30), (420, 30), (420, 88), (480, 88), (458, 59)], PINK_DARK)
    c.round_rect(40, 10, 400, 70, 14, SHADOW)
    c.round_rect(40, 6, 400, 70, 14, PINK)
    c.round_frame(46, 12, 388, 58, 10, 3, WHITE + (200,))
    cell = 4.4
    width = (len("LOGIN BONUS") * 6 - 1) * cell
    text(c, int(240 - width / 2), 25, "LOGIN BONUS", cell, WHITE)
    return c


def dark():
    return Canvas(4, 4, (0, 0, 0, 255))


# -- the present items, by item id ------------------------------------------------

def icon_flower(c):
    c.polygon([(30, 46), (54, 46), (46, 78), (38, 78)], GREEN)
    for (x, y, col) in ((30, 30, PINK), (54, 30, RED), (42, 20, YELLOW), (42, 40, PINK_DARK)):
        c.sakura(x, y, 14, col)
    c.polygon([(26, 50), (58, 50), (50, 64), (34, 64)], SKY)


def icon_cake(c):
    c.round_rect(14, 40, 56, 34, 6, CREAM)
    c.rect(14, 52, 56, 6, PINK)
    c.polygon([(14, 40), (70, 40), (62, 28), (22, 28)], WHITE)
    c.circle(42, 22, 8, RED)
    c.rect(14, 70, 56, 4, BROWN_LIGHT)


def icon_tea(c):
    c.ellipse(42, 72, 30, 6, BROWN_LIGHT)
    c.round_rect(18, 34, 42, 36, 14, WHITE)
    c.ring(62, 50, 10, 4, WHITE)
    c.ellipse(39, 36, 19, 5, (180, 110, 60))
    c.line(30, 14, 34, 26, 3, (200, 200, 200, 160))
    c.line(44, 10, 46, 24, 3, (200, 200, 200, 160))


def icon_book(c):
    c.round_rect(16, 16, 52, 58, 4, (90, 120, 190))
    c.rect(22, 20, 44, 50, WHITE)
    c.rect(16, 16, 8, 58, (60, 90, 160))
    c.line(30, 32, 58, 32, 3, GREEN)
    c.line(30, 42, 58, 42, 3, (200, 200, 200))


def icon_ribbon(c):
    c.polygon([(42, 42), (12, 22), (10, 62)], PINK_DARK)
    c.polygon([(42, 42), (72, 22), (74, 62)], PINK_DARK)
    c.polygon([(38, 44), (28, 76), (36, 72)], PINK)
    c.polygon([(46, 44), (56, 76), (48, 72)], PINK)
    c.circle(42, 42, 9, PINK)


def icon_cookie(c):
    c.circle(42, 44, 28, (214, 160, 96))
    c.circle(42, 44, 24, (232, 184, 120))
    for (x, y) in ((32, 34), (52, 38), (38, 54), (54, 54), (44, 28)):
        c.circle(x, y, 3.5, (110, 70, 40))


def icon_plush(c):
    bear = (200, 150, 110)
    c.circle(24, 22, 9, bear)
    c.circle(60, 22, 9, bear)
    c.ellipse(42, 62, 22, 18, bear)
    c.circle(42, 36, 20, bear)
    c.ellipse(42, 42, 8, 6, CREAM)
    c.circle(34, 32, 2.5, INK)
    c.circle(50, 32, 2.5, INK)
    c.circle(42, 40, 2.5, INK)
    c.polygon([(34, 52), (50, 52), (42, 58)], PINK_DARK)


ICONS = [icon_flower, icon_cake, icon_tea, icon_book, icon_ribbon, icon_cookie, icon_plush]


def item_icon(draw):
    c = Canvas(84, 84)
    draw(c)
    return c


# -- the small figures -------------------------------------------------------------

FIGURES = {
    "sorune": {"hair": (246, 196, 214), "eye": (216, 96, 136), "dress": (255, 255, 255), "accent": PINK_DARK},
    "akari": {"hair": (196, 110, 86), "eye": (150, 70, 60), "dress": (52, 64, 110), "accent": (220, 60, 70)},
    "tsubame": {"hair": (48, 44, 60), "eye": (70, 90, 150), "dress": (52, 64, 110), "accent": (90, 160, 220)},
    "shion": {"hair": (176, 160, 210), "eye": (120, 80, 170), "dress": (250, 244, 230), "accent": (140, 110, 190)},
}


def chibi(name, face):
    """A small figure with a big head, 150 x 170: face 0 a gentle smile, 1 the delighted reaction."""
    info = FIGURES[name]
    c = Canvas(150, 170)
    c.ellipse(75, 164, 40, 5, SHADOW)
    # Body, arms (raised for the reaction) and feet.
    c.polygon([(56, 112), (94, 112), (108, 158), (42, 158)], info["dress"])
    c.polygon([(56, 112), (94, 112), (108, 158), (42, 158)], (0, 0, 0, 20))
    c.polygon([(60, 114), (90, 114), (102, 156), (48, 156)], info["dress"])
    c.polygon([(75, 118), (66, 112), (66, 124)], info["accent"])
    c.polygon([(75, 118), (84, 112), (84, 124)], info["accent"])
    if face == 1:
        c.line(58, 118, 38, 96, 9, info["dress"])
        c.line(92, 118, 112, 96, 9, info["dress"])
        c.circle(37, 94, 6, SKIN)
        c.circle(113, 94, 6, SKIN)
    else:
        c.line(58, 118, 46, 142, 9, info["dress"])
        c.line(92, 118, 104, 142, 9, info["dress"])
        c.circle(46, 144, 6, SKIN)
        c.circle(104, 144, 6, SKIN)
    for x in (64, 86):
        c.round_rect(x - 6, 156, 12, 10, 4, INK)
    # Head: hair behind, face, fringe.
    c.round_rect(25, 18, 100, 96 if name != "tsubame" else 72, 40, info["hair"])
    c.ellipse(75, 66, 44, 42, SKIN)
    c.polygon([(30, 62), (38, 30), (75, 16), (112, 30), (120, 62), (104, 44), (86, 52), (75, 40), (64, 52),
               (46, 44)], info["hair"])
    if name == "sorune":
        c.sakura(110, 28, 10, PINK)
        c.sakura(40, 28, 7, WHITE, turn=0.5)
    elif name == "akari":
        c.sakura(108, 30, 8, (250, 160, 190))
    elif name == "shion":
        c.round_rect(62, 14, 26, 8, 4, info["accent"])
    # Cheeks, eyes and mouth.
    blush = (250, 150, 160, 150 if face == 1 else 100)
    c.ellipse(50, 82, 8, 5, blush)
    c.ellipse(100, 82, 8, 5, blush)
    for x in (58, 92):
        if face == 1:
            c.polyline([(x - 8, 72), (x, 64), (x + 8, 72)], 3.5, INK)
        else:
            c.ellipse(x, 70, 7, 9, INK)
            c.ellipse(x, 71, 5.5, 7.5, info["eye"])
            c.circle(x - 2, 66, 2.2, WHITE)
    if face == 1:
        c.ellipse(75, 90, 8, 7, (170, 60, 70))
        c.ellipse(75, 93, 5, 3, (240, 130, 140))
    else:
        c.polyline([(69, 87), (75, 91), (81, 87)], 2.5, (190, 80, 90))
    return c


# -- the balloons --------------------------------------------------------------------

def balloon(tail_x):
    """A white speech balloon, 470 x 130, its tail pointing down at `tail_x`."""
    c = Canvas(470, 130)
    c.round_rect(4, 8, 462, 98, 30, SHADOW)
    c.polygon([(tail_x - 20, 99), (tail_x + 20, 99), (tail_x, 130)], SHADOW)
    c.round_rect(2, 2, 466, 102, 32, BROWN)
    c.polygon([(tail_x - 20, 96), (tail_x + 20, 96), (tail_x, 128)], BROWN)
    c.round_rect(6, 6, 458, 94, 28, WHITE)
    c.polygon([(tail_x - 15, 94), (tail_x + 15, 94), (tail_x, 121)], WHITE)
    return c


def pictures():
    top, bottom = patterns()
    yield IMAGE + "login_pattern_top.png", top
    yield IMAGE + "login_pattern_bottom.png", bottom
    yield IMAGE + "login_scroll_frame.png", scroll_frame()
    yield IMAGE + "login_scroll_body.png", scroll_body()
    yield IMAGE + "login_item_frame.png", item_frame()
    yield IMAGE + "login_stamp.png", stamp()
    yield IMAGE + "login_title.png", title()
    yield IMAGE + "login_dark.png", dark()
    for item_id, draw in enumerate(ICONS):
        yield IMAGE + "item_icon_%02d.png" % item_id, item_icon(draw)
    for name in FIGURES:
        for face in (0, 1):
            yield IMAGE + "chibi_%s_%d.png" % (name, face), chibi(name, face)
    # The heroine of a pair stands at the left (mirrored when she stands at the right).
    yield IMAGE + "login_balloon_0.png", balloon(102)
    yield IMAGE + "login_balloon_1.png", balloon(235)
