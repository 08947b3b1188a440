"""The drum-roll picker window shared by the alarm time and birthday windows: its
frame, title band, column divider and the close and set buttons (layout_alarm_time)."""
from .canvas import Canvas
from .common_ui import pill_button
from .palette import BROWN, BROWN_LIGHT, PAPER, PINK, PINK_DARK, PINK_LIGHT, WHITE

IMAGE = "image/"


def frame():
    # As wide as the wheels: paper with a brown border and a faint band behind the
    # selected row.
    c = Canvas(534, 360)
    c.round_rect(0, 0, 534, 360, 16, BROWN)
    c.round_rect(4, 4, 526, 352, 12, PAPER)
    c.rect(4, 153, 526, 54, PINK_LIGHT)
    c.rect(4, 153, 526, 2, PINK)
    c.rect(4, 205, 526, 2, PINK)
    return c


def title():
    c = Canvas(534, 64)
    c.round_rect(0, 0, 534, 64, 16, BROWN)
    c.rect(0, 40, 534, 24, BROWN)
    c.round_rect(4, 4, 526, 64, 12, PINK_DARK)
    return c


def button(fill, border, mark, tapped):
    c = pill_button(200, 80, fill, border)
    colour = WHITE if not tapped else PINK_LIGHT
    if mark == "set":
        c.line(76, 38, 94, 54, 8, colour)
        c.line(94, 54, 126, 24, 8, colour)
    else:
        c.line(82, 22, 118, 54, 8, BROWN_LIGHT)
        c.line(118, 22, 82, 54, 8, BROWN_LIGHT)
    return c


def pictures():
    yield IMAGE + "picker_frame.png", frame()
    yield IMAGE + "picker_title.png", title()
    line = Canvas(4, 32)
    line.rect(1, 0, 2, 32, BROWN_LIGHT)
    yield IMAGE + "picker_line.png", line
    yield IMAGE + "btn_picker_set.png", button(PINK, PINK_DARK, "set", False)
    yield IMAGE + "btn_picker_set_tapped.png", button(PINK_DARK, (170, 70, 104), "set", True)
    yield IMAGE + "btn_picker_close.png", button(PAPER, BROWN_LIGHT, "close", False)
    yield IMAGE + "btn_picker_close_tapped.png", button(PINK_LIGHT, BROWN_LIGHT, "close", True)
