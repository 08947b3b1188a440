"""Digit sheets for NumberLayer: 5 columns x 2 rows of equal cells, digit d in cell d
counted row by row, drawn as rounded seven-segment figures; and the clock's colon."""
from .canvas import Canvas
from .palette import BROWN, PINK_DARK, WHITE

IMAGE = "image/"

# Segments a b c d e f g of each digit.
SEGMENTS = {
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg",
    5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg", 9: "abcdfg",
}


def draw_digit(c, ox, oy, w, h, d, colour, stroke):
    m = stroke * 0.9
    left, right = ox + m, ox + w - m
    top, mid, bottom = oy + m, oy + h / 2.0, oy + h - m
    ends = {
        "a": ((left, top), (right, top)),
        "b": ((right, top), (right, mid)),
        "c": ((right, mid), (right, bottom)),
        "d": ((left, bottom), (right, bottom)),
        "e": ((left, mid), (left, bottom)),
        "f": ((left, top), (left, mid)),
        "g": ((left, mid), (right, mid)),
    }
    for s in SEGMENTS[d]:
        (x0, y0), (x1, y1) = ends[s]
        c.line(x0, y0, x1, y1, stroke, colour)


def sheet(cell_w, cell_h, colour, stroke, outline=None):
    c = Canvas(cell_w * 5, cell_h * 2)
    for d in range(10):
        ox, oy = (d % 5) * cell_w, (d // 5) * cell_h
        pad = cell_w * 0.14
        if outline is not None:
            draw_digit(c, ox + pad, oy + pad, cell_w - 2 * pad, cell_h - 2 * pad, d, outline, stroke + 4)
        draw_digit(c, ox + pad, oy + pad, cell_w - 2 * pad, cell_h - 2 * pad, d, colour, stroke)
    return c


def pictures():
    # The header clock: 28 x 40 cells, brown with a white rim.
    yield IMAGE + "num_time.png", sheet(28, 40, BROWN, 4.5, outline=WHITE)
    # The clock's marks: a sheet of 4 x 1 cells of 14 x 40 ("-", "/", ".", ":"); the clock shows cell 3.
    colon = Canvas(56, 40)
    colon.line(3, 20, 11, 20, 4, BROWN)
    colon.line(24, 30, 32, 10, 4, BROWN)
    colon.circle(35, 30, 3, BROWN)
    for y in (13, 27):
        colon.circle(49, y, 4.5, WHITE)
        colon.circle(49, y, 3, BROWN)
    yield IMAGE + "num_time_colon.png", colon
    # Counters (touch game, favourite gauge, quantities): 20 x 28 cells, dark pink.
    yield IMAGE + "num_count.png", sheet(20, 28, PINK_DARK, 3.5, outline=WHITE)
