"""The loading indicator: its frame, the sakura petal of the ring and the progress bar."""
from .canvas import Canvas
from .palette import BROWN, BROWN_LIGHT, PAPER, PINK, PINK_LIGHT, WHITE

IMAGE = "image/"


def pictures():
    frame = Canvas(48, 48)
    frame.round_rect(0, 0, 48, 48, 16, BROWN_LIGHT)
    frame.round_rect(4, 4, 40, 40, 12, PAPER)
    yield IMAGE + "indicator_frame.png", frame

    # A petal drawn pointing to the right (the indicator turns each one outward).
    petal = Canvas(28, 18)
    petal.petal(1, 9, 26, 16, 0.0, PINK)
    petal.petal(4, 9, 16, 6, 0.0, PINK_LIGHT)
    yield IMAGE + "indicator_sakura.png", petal

    back = Canvas(320, 24)
    back.round_rect(0, 0, 320, 24, 12, (90, 62, 50))
    yield IMAGE + "pb_back.png", back
    # The fill is cut from its left side as progress grows, so it is a plain band.
    fill = Canvas(320, 24)
    fill.round_rect(0, 0, 320, 24, 12, PINK)
    fill.round_rect(8, 3, 304, 7, 3, PINK_LIGHT)
    yield IMAGE + "pb_bar.png", fill
    front = Canvas(320, 24)
    front.round_frame(0, 0, 320, 24, 12, 3, BROWN)
    front.round_rect(10, 4, 300, 4, 2, WHITE + (80,))
    yield IMAGE + "pb_front.png", front
