"""The title screen (layout_title): the sky, two groups of figures at the sides, the
app's logo, the blinking tap prompt and the maker's neutral mark."""
from .canvas import Canvas, text_centred
from .palette import BROWN, CREAM, PINK, PINK_DARK, PINK_LIGHT, SKY, WHITE, YELLOW

IMAGE = "image/"


def figure(canvas, cx, base, height, colour):
    """One standing figure: body, head and hair, its feet at `base`."""
    head = height * 0.13
    canvas.round_rect(cx - height * 0.12, base - height * 0.7, height * 0.24, height * 0.7, height * 0.08, colour)
    canvas.circle(cx, base - height * 0.7 - head, head, CREAM)
    canvas.ellipse(cx, base - height * 0.7 - head * 1.5, head * 1.1, head * 0.7, BROWN)


def group(mirror):
    c = Canvas(220, 560)
    figure(c, 70, 540, 420, PINK)
    figure(c, 150, 500, 360, SKY)
    return c.mirrored() if mirror else c


def pictures():
    bg = Canvas(640, 1136)
    bg.vertical_gradient([(0.0, SKY), (0.6, PINK_LIGHT), (1.0, CREAM)])
    yield IMAGE + "title_bg.png", bg

    yield IMAGE + "title_chara_group_0.png", group(False)
    yield IMAGE + "title_chara_group_1.png", group(True)

    logo = Canvas(440, 200)
    logo.round_rect(0, 0, 440, 200, 40, WHITE + (230,))
    logo.round_frame(0, 0, 440, 200, 40, 8, PINK_DARK)
    text_centred(logo, 220, 30, "CHARA", 12, PINK_DARK)
    text_centred(logo, 220, 116, "CLOCK", 10, BROWN)
    yield IMAGE + "title_logo.png", logo

    prompt = Canvas(400, 64)
    prompt.round_rect(0, 0, 400, 64, 30, BROWN + (200,))
    text_centred(prompt, 200, 18, "TOUCH START", 4, WHITE)
    yield IMAGE + "title_start.png", prompt

    mark = Canvas(200, 48)
    mark.circle(24, 24, 20, YELLOW)
    mark.ring(24, 24, 20, 4, BROWN)
    text_centred(mark, 120, 10, "WORKS", 4, BROWN)
    yield IMAGE + "title_corporate_logo.png", mark
