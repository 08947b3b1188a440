"""Falling pictures (spring petals, fluttering blossoms, summer leaves, autumn leaves,
snow) and the particles of the touch bursts: the pictures of layout_common's "effect"."""
import math

from .canvas import Canvas
from .palette import PINK, PINK_LIGHT, WHITE, YELLOW

IMAGE = "image/"


def petal(colour, size=28):
    c = Canvas(size, size)
    c.petal(size * 0.18, size / 2.0, size * 0.78, size * 0.5, 0.0, colour)
    c.petal(size * 0.24, size / 2.0, size * 0.5, size * 0.2, 0.0, WHITE + (70,))
    return c


def blossom(colour, size=40):
    c = Canvas(size, size)
    c.sakura(size / 2.0, size / 2.0, size * 0.46, colour, turn=0.3)
    return c


def leaf(colour, vein, size=36, lobes=5):
    """A maple-like leaf of `lobes` points, or an oval leaf with lobes 0."""
    c = Canvas(size, size)
    cx, cy = size / 2.0, size / 2.0
    if lobes:
        pts = []
        for i in range(lobes * 2):
            a = -math.pi / 2.0 + i * math.pi / lobes
            r = size * (0.46 if i % 2 == 0 else 0.2)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        c.polygon(pts, colour)
    else:
        c.ellipse(cx, cy, size * 0.22, size * 0.44, colour)
    c.line(cx, cy - size * 0.36, cx, cy + size * 0.46, 1.6, vein)
    return c


def snow(size, arms):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    if arms:
        for i in range(arms):
            a = i * math.pi / arms
            dx, dy = math.cos(a) * size * 0.45, math.sin(a) * size * 0.45
            c.line(cx - dx, cy - dy, cx + dx, cy + dy, 2.2, WHITE)
        c.circle(cx, cy, size * 0.12, WHITE)
    else:
        c.circle(cx, cy, size * 0.45, (255, 255, 255, 120))
        c.circle(cx, cy, size * 0.32, WHITE)
    return c


def spark():
    c = Canvas(40, 40)
    pts = []
    for i in range(10):
        a = -math.pi / 2.0 + i * math.pi / 5.0
        r = 19 if i % 2 == 0 else 8
        pts.append((20 + r * math.cos(a), 20 + r * math.sin(a)))
    c.polygon(pts, YELLOW)
    c.circle(20, 20, 5, WHITE)
    return c


def pictures():
    yield IMAGE + "fall_petal_01.png", petal(PINK)
    yield IMAGE + "fall_petal_02.png", petal(PINK_LIGHT)
    yield IMAGE + "fall_blossom_01.png", blossom(PINK)
    yield IMAGE + "fall_blossom_02.png", blossom((250, 190, 210))
    yield IMAGE + "fall_summer_01.png", leaf((110, 190, 110), (70, 140, 80), lobes=0)
    yield IMAGE + "fall_summer_02.png", leaf((150, 210, 120), (90, 160, 90), size=28, lobes=0)
    yield IMAGE + "fall_leaf_01.png", leaf((226, 98, 48), (170, 60, 30))
    yield IMAGE + "fall_leaf_02.png", leaf((240, 170, 60), (190, 120, 40), size=30)
    yield IMAGE + "fall_snow_01.png", snow(24, 3)
    yield IMAGE + "fall_snow_02.png", snow(16, 0)
    yield IMAGE + "touch_spark.png", spark()
    yield IMAGE + "touch_petal.png", blossom(PINK_LIGHT, size=32)
