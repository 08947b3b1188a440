"""The "NEW" badge of NewIcon."""
from .canvas import Canvas, text
from .palette import RED, SHADOW, WHITE

IMAGE = "image/"


def pictures():
    c = Canvas(64, 32)
    c.round_rect(0, 2, 64, 30, 14, SHADOW)
    c.round_rect(0, 0, 64, 29, 14, WHITE)
    c.round_rect(2, 2, 60, 25, 12, RED)
    text(c, 12, 7, "NEW", 2.2, WHITE)
    yield IMAGE + "icon_new.png", c
