"""The sliding doors (fusuma) of the scene change: the nine-slice door, the texture laid
over it, the wave and sakura patterns and the handle (layout_loading)."""
import math

from .canvas import Canvas
from .palette import BROWN, BROWN_LIGHT, CREAM, PINK, PINK_LIGHT, SKY

IMAGE = "image/"


def pictures():
    door = Canvas(48, 48)
    door.rect(0, 0, 48, 48, BROWN)
    door.rect(6, 6, 36, 36, CREAM)
    yield IMAGE + "door.png", door

    # A faint paper grid, scaled over the whole door.
    grid = Canvas(64, 64)
    for i in range(0, 64, 16):
        grid.rect(i, 0, 1, 64, BROWN_LIGHT + (40,))
        grid.rect(0, i, 64, 1, BROWN_LIGHT + (40,))
    yield IMAGE + "door_pattern_gl.png", grid

    wave = Canvas(240, 120)
    for row in range(3):
        pts = [(x, 30 + row * 30 + 10 * math.sin(x / 240.0 * 4 * math.pi)) for x in range(0, 241, 6)]
        wave.polyline(pts, 6, SKY + (200,))
    yield IMAGE + "door_wave.png", wave

    top = Canvas(300, 110)
    for i, (x, y, r) in enumerate([(40, 40, 30), (110, 24, 18), (170, 52, 26), (240, 30, 20), (280, 70, 14)]):
        top.sakura(x, y, r, PINK if i % 2 == 0 else PINK_LIGHT, turn=i * 0.4)
    yield IMAGE + "door_sakura_top.png", top
    bottom = Canvas(300, 110)
    for i, (x, y, r) in enumerate([(30, 70, 16), (90, 80, 26), (160, 64, 18), (220, 84, 28), (280, 56, 16)]):
        bottom.sakura(x, y, r, PINK_LIGHT if i % 2 == 0 else PINK, turn=i * 0.6)
    yield IMAGE + "door_sakura_bottom.png", bottom

    handle = Canvas(32, 72)
    handle.round_rect(0, 0, 32, 72, 14, BROWN)
    handle.round_rect(5, 5, 22, 62, 10, (60, 40, 32))
    yield IMAGE + "door_handle.png", handle
