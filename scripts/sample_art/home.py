"""Home screen: the alarm banner that slides in from the top edge when an alarm
fires during a mode that must not be interrupted."""
from .canvas import Canvas

IMG = "image/"


def banner():
    c = Canvas(600, 90)
    c.round_rect(0, 0, 600, 90, 20, (196, 60, 90, 235))
    c.round_frame(0, 0, 600, 90, 20, 4, (255, 236, 240, 255))
    return c


def pictures():
    yield IMG + "main_alarm_banner.png", banner()
