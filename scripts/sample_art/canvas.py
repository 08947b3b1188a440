"""A tiny RGBA canvas with anti-aliased flat shapes (signed distances at pixel centres).

Colours are (r, g, b) or (r, g, b, a) tuples of 0-255; drawing blends "over" with
straight alpha. Coordinates are pixels from the top-left, y down.
"""
import math
import os

from . import png


def rgba(colour):
    return tuple(colour) if len(colour) == 4 else tuple(colour) + (255,)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.px = bytearray(bytes(rgba(fill)) * (width * height))

    # -- pixels ------------------------------------------------------------
    def blend(self, x, y, colour, cover=1.0):
        if cover <= 0.0 or x < 0 or y < 0 or x >= self.width or y >= self.height:
            return
        r, g, b, a = colour
        sa = a / 255.0 * min(cover, 1.0)
        if sa <= 0.0:
            return
        i = (y * self.width + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = sa + da * (1.0 - sa)
        if oa <= 0.0:
            return
        for k, s in enumerate((r, g, b)):
            p[i + k] = int(round((s * sa + p[i + k] * da * (1.0 - sa)) / oa))
        p[i + 3] = int(round(oa * 255.0))

    def shape(self, box, distance, colour):
        """Fills where `distance(x, y)` (signed, pixels; negative inside) is below 0."""
        colour = rgba(colour)
        x0, y0, x1, y1 = box
        for y in range(max(0, int(math.floor(y0)) - 1), min(self.height, int(math.ceil(y1)) + 1)):
            cy = y + 0.5
            for x in range(max(0, int(math.floor(x0)) - 1), min(self.width, int(math.ceil(x1)) + 1)):
                d = distance(x + 0.5, cy)
                if d < 0.5:
                    self.blend(x, y, colour, 0.5 - d)

    # -- shapes --------------------------------------------------------------
    def fill(self, colour):
        self.rect(0, 0, self.width, self.height, colour)

    def rect(self, x, y, w, h, colour):
        colour = rgba(colour)
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.blend(xx, yy, colour)

    def round_rect(self, x, y, w, h, r, colour):
        cx, cy, hw, hh = x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0

        def d(px, py):
            qx = abs(px - cx) - (hw - r)
            qy = abs(py - cy) - (hh - r)
            return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

        self.shape((x, y, x + w, y + h), d, colour)

    def round_frame(self, x, y, w, h, r, thickness, colour):
        """The outline of a rounded rectangle, `thickness` wide, inside its box."""
        cx, cy, hw, hh = x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0

        def d(px, py):
            qx = abs(px - cx) - (hw - r)
            qy = abs(py - cy) - (hh - r)
            outer = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
            return max(outer, -outer - thickness)

        self.shape((x, y, x + w, y + h), d, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        def d(px, py):
            k = math.hypot((px - cx) / rx, (py - cy) / ry)
            return (k - 1.0) * min(rx, ry)

        self.shape((cx - rx, cy - ry, cx + rx, cy + ry), d, colour)

    def circle(self, cx, cy, r, colour):
        self.ellipse(cx, cy, r, r, colour)

    def ring(self, cx, cy, r, thickness, colour):
        self.shape((cx - r, cy - r, cx + r, cy + r),
                   lambda px, py: abs(math.hypot(px - cx, py - cy) - (r - thickness / 2.0)) - thickness / 2.0, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke with round caps."""
        r = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy

        def d(px, py):
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
            return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - r

        self.shape((min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r), d, colour)

    def polyline(self, points, width, colour):
        for (a, b) in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, colour)

    def polygon(self, points, colour):
        n = len(points)

        def d(px, py):
            best = float("inf")
            inside = False
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                ex, ey = bx - ax, by - ay
                ll = ex * ex + ey * ey
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * ex + (py - ay) * ey) / ll))
                best = min(best, math.hypot(px - (ax + t * ex), py - (ay + t * ey)))
                if (ay > py) != (by > py) and px < ax + (py - ay) * ex / ey:
                    inside = not inside
            return -best if inside else best

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape((min(xs), min(ys), max(xs), max(ys)), d, colour)

    def petal(self, cx, cy, length, width, angle, colour):
        """A sakura petal: a pointed oval from (cx, cy) outward along `angle` (radians),
        with the notch at its tip."""
        ca, sa = math.cos(angle), math.sin(angle)
        pts = []
        steps = 24
        for i in range(steps + 1):
            t = i / steps
            along = t * length
            half = width / 2.0 * math.sin(math.pi * t) ** 0.8
            pts.append((along, half))
        outline = pts + [(a, -h) for (a, h) in reversed(pts[1:-1])]
        notch = length * 0.86
        outline = [(a if a < notch else notch + (a - notch) * (abs(h) / (width / 4.0) if width else 1.0), h)
                   for (a, h) in outline]
        self.polygon([(cx + a * ca - h * sa, cy + a * sa + h * ca) for (a, h) in outline], colour)

    def sakura(self, cx, cy, r, colour, centre=(255, 240, 120), turn=0.0):
        """A five-petal blossom of radius r."""
        for i in range(5):
            self.petal(cx, cy, r, r * 0.75, turn + i * 2.0 * math.pi / 5.0 - math.pi / 2.0, colour)
        self.circle(cx, cy, r * 0.18, centre)

    def vertical_gradient(self, stops):
        """Fills the canvas top to bottom through (position 0-1, colour) stops."""
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
                if p0 <= t <= p1:
                    colour = mix(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
                    break
            else:
                colour = rgba(stops[-1][1])
            row = bytes(colour) * self.width
            self.px[y * self.width * 4:(y + 1) * self.width * 4] = row

    def blit(self, other, x, y):
        for yy in range(other.height):
            for xx in range(other.width):
                i = (yy * other.width + xx) * 4
                a = other.px[i + 3]
                if a:
                    self.blend(x + xx, y + yy, tuple(other.px[i:i + 4]))

    def mirrored(self):
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                i = (y * self.width + x) * 4
                j = (y * self.width + (self.width - 1 - x)) * 4
                out.px[j:j + 4] = self.px[i:i + 4]
        return out

    def tinted(self, factor, alpha=1.0):
        """A copy with every colour multiplied by `factor` and alpha by `alpha`."""
        out = Canvas(self.width, self.height)
        for i in range(0, len(self.px), 4):
            out.px[i] = min(255, int(self.px[i] * factor))
            out.px[i + 1] = min(255, int(self.px[i + 1] * factor))
            out.px[i + 2] = min(255, int(self.px[i + 2] * factor))
            out.px[i + 3] = int(self.px[i + 3] * alpha)
        return out

    def greyed(self):
        """A faded grey copy: the disabled look."""
        out = Canvas(self.width, self.height)
        for i in range(0, len(self.px), 4):
            lum = (self.px[i] * 3 + self.px[i + 1] * 6 + self.px[i + 2]) // 10
            v = 150 + lum * 90 // 255
            out.px[i:i + 3] = bytes((v, v, v))
            out.px[i + 3] = self.px[i + 3]
        return out

    # -- output --------------------------------------------------------------
    def png(self):
        return png.encode(self.width, self.height, self.px)

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = self.png()
        with open(path, "wb") as f:
            f.write(data)
        return len(data)


# The one 5 x 7 pixel font of the pictures: titles, page numbers, tab names, badges.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    " ": ["00000"] * 7,
}


def text(canvas, x, y, word, cell, colour, snap=False):
    """Draws `word` in the pixel font, its top-left at (x, y), each font pixel a rounded
    `cell`-sized dot; `snap` puts every dot on whole pixels."""
    for k, ch in enumerate(word):
        for ry, row in enumerate(GLYPHS[ch]):
            for rx, bit in enumerate(row):
                if bit != "1":
                    continue
                left, top, size = x + (k * 6 + rx) * cell, y + ry * cell, cell + 0.6
                if snap:
                    left, top, size = int(left), int(top), int(size)
                canvas.round_rect(left, top, size, size, cell * 0.3, colour)


def text_centred(canvas, cx, y, word, cell, colour):
    """The word centred on cx, its top at y, on whole pixels."""
    text(canvas, cx - (len(word) * 6 - 1) * cell / 2.0, y, word, cell, colour, snap=True)
