"""The conversation screen: the question button face, the speech title above the
questions, the read mark, the change button and one round icon per question kind."""
from .canvas import Canvas
from .converse import close_button, round_face
from .palette import BROWN, CREAM, GREEN, PINK, PINK_DARK, PINK_LIGHT, RED, SHADOW, SKY, WHITE, YELLOW

IMAGE = "image/"


def question_face(w, h):
    c = Canvas(w, h)
    c.round_rect(0, 4, w, h - 4, 30, SHADOW)
    c.round_rect(0, 0, w, h - 4, 30, PINK_DARK)
    c.round_rect(4, 4, w - 8, h - 12, 26, WHITE)
    c.round_rect(10, 10, w - 20, h - 24, 20, CREAM)
    return c


def speech_title(w, h):
    c = Canvas(w, h)
    c.round_rect(0, 4, w, h - 4, h / 2 - 2, SHADOW)
    c.round_rect(0, 0, w, h - 4, h / 2 - 2, PINK)
    c.round_rect(6, 6, w - 12, h - 16, h / 2 - 8, PINK_LIGHT)
    for x in (h / 2, w - h / 2):
        c.sakura(x, (h - 4) / 2, h * 0.28, WHITE, centre=YELLOW)
    return c


def read_mark(w, h):
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, h / 2, RED)
    c.round_rect(3, 3, w - 6, h - 6, h / 2 - 3, YELLOW)
    c.polyline([(w * 0.3, h * 0.5), (w * 0.45, h * 0.72), (w * 0.72, h * 0.28)], 5, RED)
    return c


def change_button(size, face):
    c = round_face(size, face)
    m = size * 0.3
    # Two arrows chasing each other: the list of topics again.
    c.line(m, size * 0.4, size - m, size * 0.4, 7, WHITE)
    c.polygon([(size - m + 8, size * 0.4), (size - m - 6, size * 0.4 - 12), (size - m - 6, size * 0.4 + 12)], WHITE)
    c.line(size - m, size * 0.62, m, size * 0.62, 7, WHITE)
    c.polygon([(m - 8, size * 0.62), (m + 6, size * 0.62 - 12), (m + 6, size * 0.62 + 12)], WHITE)
    return c


def icon(size, ring, draw):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2 + 3, size / 2 - 2, SHADOW)
    c.circle(size / 2, size / 2, size / 2 - 3, ring)
    c.circle(size / 2, size / 2, size / 2 - 10, WHITE)
    draw(c, size // 2, size)
    return c


def name_glyph(c, m, size):
    c.round_rect(m - 24, m - 16, 48, 32, 6, PINK)
    c.round_rect(m - 18, m - 8, 36, 6, 3, WHITE)
    c.round_rect(m - 18, m + 4, 24, 6, 3, WHITE)


def like_glyph(c, m, size):
    c.circle(m - 10, m - 6, 12, RED)
    c.circle(m + 10, m - 6, 12, RED)
    c.polygon([(m - 21, m), (m + 21, m), (m, m + 24)], RED)


def dream_glyph(c, m, size):
    c.polygon([(m, m - 26), (m + 8, m - 8), (m + 26, m - 6), (m + 12, m + 6), (m + 16, m + 24),
               (m, m + 14), (m - 16, m + 24), (m - 12, m + 6), (m - 26, m - 6), (m - 8, m - 8)], YELLOW)


def morning_glyph(c, m, size):
    c.circle(m, m + 8, 16, YELLOW)
    c.rect(m - 30, m + 8, 60, 20, WHITE)
    c.line(m - 30, m + 10, m + 30, m + 10, 4, BROWN)
    for dx in (-22, 0, 22):
        c.line(m + dx * 0.6, m - 12, m + dx, m - 24, 4, YELLOW)


def holiday_glyph(c, m, size):
    c.circle(m, m, 22, GREEN)
    c.sakura(m, m, 14, WHITE, centre=YELLOW)


def weather_glyph(c, m, size):
    c.circle(m - 10, m + 2, 14, SKY)
    c.circle(m + 8, m - 4, 18, SKY)
    c.rect(m - 24, m + 2, 46, 14, SKY)
    for dx in (-14, 0, 14):
        c.line(m + dx, m + 22, m + dx - 4, m + 30, 4, SKY)


ICONS = [
    ("name", PINK, name_glyph),
    ("like", RED, like_glyph),
    ("dream", YELLOW, dream_glyph),
    ("morning", YELLOW, morning_glyph),
    ("holiday", GREEN, holiday_glyph),
    ("weather", SKY, weather_glyph),
]


def pictures():
    yield IMAGE + "btn_converse_question.png", question_face(460, 100)
    yield IMAGE + "converse_speech_title.png", speech_title(400, 60)
    yield IMAGE + "converse_read.png", read_mark(80, 36)
    yield IMAGE + "btn_converse_end.png", close_button(100, PINK_DARK)
    yield IMAGE + "btn_converse_end_tapped.png", close_button(100, PINK_DARK).tinted(0.8)
    yield IMAGE + "btn_converse_change.png", change_button(100, PINK)
    yield IMAGE + "btn_converse_change_tapped.png", change_button(100, PINK).tinted(0.8)
    for name, ring, draw in ICONS:
        yield IMAGE + "converse_icon_%s.png" % name, icon(100, ring, draw)
