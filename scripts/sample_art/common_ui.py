"""Dialog and window frames, buttons (normal, pressed, disabled), toggle, text field,
touch block and scroll bar: the pictures of layout_common's shared elements."""
from .canvas import Canvas
from .palette import BROWN, BROWN_LIGHT, CREAM, GREEN, GREY, PAPER, PINK, PINK_DARK, PINK_LIGHT, SHADOW, WHITE

IMAGE = "image/"


def nine_button(fill, border, gloss=True):
    # 48 x 48, corner radius 18: nine-slice with inside (18, 18, 12, 12).
    c = Canvas(48, 48)
    c.round_rect(0, 2, 48, 46, 18, SHADOW)
    c.round_rect(0, 0, 48, 45, 18, border)
    c.round_rect(3, 3, 42, 39, 15, fill)
    if gloss:
        c.round_rect(6, 5, 36, 14, 7, WHITE + (90,))
    return c


def pill_button(w, h, fill, border):
    c = Canvas(w, h)
    r = (h - 4) / 2.0
    c.round_rect(0, 3, w, h - 3, r, SHADOW)
    c.round_rect(0, 0, w, h - 4, r, border)
    c.round_rect(3, 3, w - 6, h - 10, r - 3, fill)
    c.round_rect(10, 6, w - 20, (h - 10) * 0.4, (h - 10) * 0.2, WHITE + (90,))
    return c


def close_button(fill):
    c = Canvas(64, 64)
    c.circle(32, 34, 30, SHADOW)
    c.circle(32, 32, 30, WHITE)
    c.circle(32, 32, 26, fill)
    c.line(22, 22, 42, 42, 7, WHITE)
    c.line(42, 22, 22, 42, 7, WHITE)
    return c


def toggle(on, pressed):
    c = Canvas(120, 56)
    track = GREEN if on else GREY
    if pressed:
        track = tuple(int(v * 0.85) for v in track)
    c.round_rect(0, 2, 120, 54, 27, SHADOW)
    c.round_rect(0, 0, 120, 52, 26, track)
    knob_x = 94 if on else 26
    c.circle(knob_x, 28, 22, SHADOW)
    c.circle(knob_x, 26, 22, WHITE)
    return c


def pictures():
    # A fully transparent picture: the full-screen button that swallows touches.
    yield IMAGE + "touch_block.png", Canvas(4, 4)

    # Dialog: the back is scaled to the frame, so it is a plain square; the nine-slice
    # front (inside 16, 16, 16, 16) is opaque in its eight border slices and open in
    # its centre, so its rounded corners hide the back's square ones at any size.
    back = Canvas(64, 64)
    back.rect(1, 1, 62, 62, CREAM)
    yield IMAGE + "dialog_frame_back.png", back
    front = Canvas(48, 48)
    front.round_rect(0, 0, 48, 48, 16, PINK_DARK)
    front.round_rect(6, 6, 36, 36, 10, CREAM)
    front.round_frame(9, 9, 30, 30, 7, 2, PINK_LIGHT)
    for y in range(16, 32):
        for x in range(16, 32):
            i = (y * 48 + x) * 4
            front.px[i:i + 4] = bytes(4)
    yield IMAGE + "dialog_frame_front.png", front

    # Corner decorations: blossoms in the top-left and bottom-right corners.
    top = Canvas(96, 96)
    top.sakura(24, 24, 20, PINK)
    top.sakura(58, 14, 11, PINK_LIGHT, turn=0.5)
    top.sakura(14, 60, 11, PINK_LIGHT, turn=0.9)
    yield IMAGE + "dialog_pattern_00.png", top
    bottom = Canvas(96, 96)
    bottom.sakura(72, 72, 20, PINK)
    bottom.sakura(38, 82, 11, PINK_LIGHT, turn=0.3)
    bottom.sakura(82, 36, 11, PINK_LIGHT, turn=0.7)
    yield IMAGE + "dialog_pattern_01.png", bottom

    # Nine-slice buttons of the dialog (inside 18, 18, 12, 12).
    yield IMAGE + "btn9_pink.png", nine_button(PINK, PINK_DARK)
    yield IMAGE + "btn9_pink_tapped.png", nine_button(PINK_DARK, (170, 70, 104), gloss=False)
    yield IMAGE + "btn9_pink_disable.png", nine_button(GREY, (150, 150, 150), gloss=False)
    yield IMAGE + "btn9_white.png", nine_button(PAPER, BROWN_LIGHT)
    yield IMAGE + "btn9_white_tapped.png", nine_button(PINK_LIGHT, BROWN_LIGHT, gloss=False)

    # Scaled push buttons: 240 x 80 pills.
    yield IMAGE + "btn_pink.png", pill_button(240, 80, PINK, PINK_DARK)
    yield IMAGE + "btn_pink_tapped.png", pill_button(240, 80, PINK_DARK, (170, 70, 104))
    yield IMAGE + "btn_pink_disable.png", pill_button(240, 80, GREY, (150, 150, 150))
    yield IMAGE + "btn_white.png", pill_button(240, 80, PAPER, BROWN_LIGHT)
    yield IMAGE + "btn_white_tapped.png", pill_button(240, 80, PINK_LIGHT, BROWN_LIGHT)
    yield IMAGE + "btn_white_disable.png", pill_button(240, 80, (225, 225, 225), (170, 170, 170))

    # Window: nine-slice paper with a brown border and a pink title band (inside 20, 64, 8, 8).
    window = Canvas(48, 96)
    window.round_rect(0, 0, 48, 96, 18, BROWN)
    window.round_rect(4, 4, 40, 88, 14, PAPER)
    window.round_rect(4, 4, 40, 60, 14, PINK_LIGHT)
    window.rect(4, 54, 40, 12, PAPER)
    window.rect(4, 54, 40, 2, PINK)
    yield IMAGE + "window_frame.png", window
    yield IMAGE + "btn_close.png", close_button(PINK_DARK)
    yield IMAGE + "btn_close_tapped.png", close_button((170, 70, 104))

    # A plate for captions and panels (inside 14, 14, 20, 20).
    plate = Canvas(48, 48)
    plate.round_rect(0, 0, 48, 48, 14, PINK)
    plate.round_rect(3, 3, 42, 42, 11, CREAM)
    yield IMAGE + "plate_frame.png", plate

    # Toggle: on and off, released and pressed.
    yield IMAGE + "toggle_on.png", toggle(True, False)
    yield IMAGE + "toggle_on_tapped.png", toggle(True, True)
    yield IMAGE + "toggle_off.png", toggle(False, False)
    yield IMAGE + "toggle_off_tapped.png", toggle(False, True)

    # Text field background (inside 10, 10, 12, 12).
    field = Canvas(32, 32)
    field.round_rect(0, 0, 32, 32, 9, BROWN_LIGHT)
    field.round_rect(2, 2, 28, 28, 7, WHITE)
    yield IMAGE + "edit_frame.png", field

    # Scroll bar: a thin rounded brown stroke.
    bar = Canvas(8, 64)
    bar.round_rect(0, 0, 8, 64, 4, BROWN)
    yield IMAGE + "scroll_bar.png", bar
