"""The present list and the present count window: row frames (normal, pressed and
locked), the item icons on a round backdrop, the favourite marks per character,
the give and count buttons, the lines, and the count window's frame, field and
buttons."""
from .canvas import Canvas, text_centred
from .home_widgets import heart, present_mark
from .login_bonus import FIGURES, ICONS, item_icon
from .palette import BROWN, BROWN_LIGHT, CREAM, PAPER, PINK, PINK_DARK, PINK_LIGHT, SHADOW, WHITE

IMAGE = "image/"


def panel(w, h, face, edge, r=18):
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, r, edge)
    c.round_rect(4, 4, w - 8, h - 8, max(2, r - 4), face)
    return c


def button(w, h, face, word=None, mark=None):
    c = Canvas(w, h)
    c.round_rect(0, 4, w, h - 4, 16, SHADOW)
    c.round_rect(0, 0, w, h - 4, 16, BROWN_LIGHT)
    c.round_rect(3, 3, w - 6, h - 10, 13, face)
    if word:
        text_centred(c, w / 2.0, (h - 4) / 2.0 - 10, word, 3, BROWN)
    if mark:
        mark(c, w // 2, (h - 4) // 2)
    return c


def states(name, canvas):
    """Normal, pressed and locked pictures of one button."""
    yield IMAGE + name + ".png", canvas
    yield IMAGE + name + "_tapped.png", canvas.tinted(0.85)
    yield IMAGE + name + "_lock.png", canvas.greyed()


def line(w, colour=BROWN_LIGHT):
    c = Canvas(w, 4)
    c.rect(0, 1, w, 2, colour)
    return c


def icon(draw):
    c = Canvas(120, 120)
    c.circle(60, 60, 58, PINK_LIGHT)
    c.circle(60, 60, 52, PAPER)
    c.blit(item_icon(draw), 18, 18)
    return c


def favourite_mark(colour):
    c = Canvas(48, 48)
    heart(c, 24, 25, 20, WHITE)
    heart(c, 24, 25, 16, colour)
    return c


def pictures():
    yield from states("present_frame_00", panel(160, 200, CREAM, PINK))
    yield from states("present_frame_01", panel(400, 200, PAPER, PINK))
    yield from states("present_btn_give", button(120, 56, PINK_LIGHT, mark=present_mark))
    yield from states("present_btn_edit", button(80, 56, WHITE, "123"))
    for item_id, draw in enumerate(ICONS):
        yield IMAGE + "present_icon_%02d.png" % item_id, icon(draw)
    for chara_id, name in enumerate(("akari", "tsubame", "shion")):
        yield IMAGE + "present_favorite_%02d.png" % chara_id, favourite_mark(FIGURES[name]["accent"])
    yield IMAGE + "present_line.png", line(360)
    yield IMAGE + "present_give_frame.png", panel(100, 50, WHITE, BROWN_LIGHT, 10)
    yield IMAGE + "present_btn_close.png", button(240, 80, WHITE, "CLOSE")
    yield IMAGE + "present_btn_close_tapped.png", button(240, 80, WHITE, "CLOSE").tinted(0.85)
    yield IMAGE + "present_dialog_frame.png", panel(560, 500, CREAM, PINK_DARK, 28)
    yield IMAGE + "present_dialog_line.png", line(400)
    yield IMAGE + "present_dialog_count_line.png", line(300)
    yield IMAGE + "present_input_frame.png", panel(300, 80, WHITE, BROWN_LIGHT, 14)
    yield IMAGE + "present_input_field.png", panel(48, 48, WHITE, WHITE, 8)
    # Over the field: clear, a faint shade while pressed.
    yield IMAGE + "present_input_area.png", Canvas(300, 80)
    yield IMAGE + "present_input_area_tapped.png", Canvas(300, 80, (0, 0, 0, 24))
    for name, word in (("reset", "1"), ("max", "MAX"), ("decide", "OK")):
        yield IMAGE + "present_btn_%s.png" % name, button(150, 70, PINK_LIGHT if name != "decide" else PINK, word)
        yield IMAGE + "present_btn_%s_tapped.png" % name, button(150, 70, PINK_LIGHT, word).tinted(0.85)
