"""The conversation topic list: its backdrop, the sakura strips along the top and
bottom edges, the title band, the close button, the character with its speech
balloon and the corner flower, and the face of a topic button."""
from .canvas import Canvas
from .manual import balloon, character
from .palette import BROWN, CREAM, PINK, PINK_DARK, PINK_LIGHT, SHADOW, WHITE, YELLOW

IMAGE = "image/"


def backdrop(w, h):
    c = Canvas(w, h)
    c.vertical_gradient([(0.0, PINK_LIGHT), (1.0, CREAM)])
    return c


def strip(w, h):
    c = Canvas(w, h, PINK)
    for x in range(12, w, 40):
        c.sakura(x, h / 2, h * 0.32, WHITE, centre=YELLOW)
    return c


def title_frame(w, h):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, PINK_DARK)
    c.rect(0, h - 6, w, 6, PINK)
    return c


def round_face(size, face):
    """A round button: its shadow, a white rim and the coloured face."""
    c = Canvas(size, size)
    c.circle(size / 2, size / 2 + 3, size / 2 - 2, SHADOW)
    c.circle(size / 2, size / 2, size / 2 - 3, WHITE)
    c.circle(size / 2, size / 2, size / 2 - 9, face)
    return c


def close_button(size, face):
    c = round_face(size, face)
    m = size * 0.32
    c.line(m, m, size - m, size - m, 7, WHITE)
    c.line(size - m, m, m, size - m, 7, WHITE)
    return c


def sorune(w, h):
    c = Canvas(w, h)
    character(c, w / 2, 10, scale=h / 150)
    return c


def serif(w, h):
    c = Canvas(w, h)
    balloon(c, 4, 4, w - 8, h - 28)
    return c


def corner_flower(size):
    c = Canvas(size, size)
    c.sakura(size / 2, size / 2, size * 0.45, PINK, centre=YELLOW)
    return c


def topic_face(w, h):
    c = Canvas(w, h)
    c.round_rect(0, 4, w, h - 4, 26, SHADOW)
    c.round_rect(0, 0, w, h - 4, 26, BROWN)
    c.round_rect(4, 4, w - 8, h - 12, 22, WHITE)
    c.round_rect(12, 12, w - 24, h - 28, 16, PINK_LIGHT)
    return c


def pictures():
    yield IMAGE + "converse_select_bg.png", backdrop(80, 120)
    yield IMAGE + "converse_select_pattern.png", strip(640, 30)
    yield IMAGE + "converse_select_title.png", title_frame(640, 80)
    yield IMAGE + "btn_converse_close.png", close_button(100, PINK)
    yield IMAGE + "btn_converse_close_tapped.png", close_button(100, PINK).tinted(0.8)
    yield IMAGE + "converse_select_sorune.png", sorune(180, 220)
    yield IMAGE + "converse_select_serif.png", serif(280, 150)
    yield IMAGE + "converse_select_parts.png", corner_flower(60)
    yield IMAGE + "btn_converse_topic.png", topic_face(260, 120)
