"""Page-indicator icons of the pager ("page_cursor"): other pages and the current page."""
from .canvas import Canvas
from .palette import GREY, PINK, WHITE

IMAGE = "image/"


def pictures():
    off = Canvas(24, 24)
    off.circle(12, 12, 8, WHITE)
    off.circle(12, 12, 6, GREY)
    yield IMAGE + "page_icon_off.png", off
    on = Canvas(24, 24)
    on.sakura(12, 12, 11, PINK, centre=WHITE)
    yield IMAGE + "page_icon_on.png", on
