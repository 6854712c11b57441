"""Small helpers that write shapes of the game's drawing format (see engine/render/Sprite.h).

Coordinates are picture pixels, origin top left. A Pen can turn and shift everything it draws,
so a picture can be designed upright and stored turned (for items the room shows turned).
"""
import math

OUTLINE = "#4a3b35"


def hexc(c):
    return c


def mix(a, b, t):
    """Colour between two "#rrggbb" colours."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(pa, pb))


def shade(c, t):
    """Darker (t < 0, towards the outline colour) or lighter (t > 0, towards white)."""
    return mix(c, "#3a2e2a", -t) if t < 0 else mix(c, "#ffffff", t)


def alpha(c, a):
    return c + "%02x" % round(a * 255)


def r1(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def _paint(shape, fill, stroke, width):
    if fill is not None:
        shape["fill"] = fill
    if stroke is not None:
        shape["stroke"] = stroke
        shape["width"] = r1(width)
    return shape


class Pen:
    """Collects shapes. `turn` turns everything drawn by that many degrees counter-clockwise as seen
    on screen (the way the room turns items), about `centre`; then it is scaled and shifted.
    A picture that the room shows turned by R is drawn with turn=-R so that it looks upright.
    `flip_y` draws in y-up coordinates: y is mapped to flip_y - y (for backgrounds)."""

    def __init__(self, turn=0, centre=(100, 100), shift=(0, 0), scale=1.0, flip_y=None):
        self.shapes = []
        self.turn = turn % 360
        self.centre = centre
        self.shift = shift
        self.scale = scale
        self.flip_y = flip_y  # (offset) maps y -> offset - y, for drawing in y-up coordinates

    # -- coordinate handling
    def _pt(self, x, y):
        if self.flip_y is not None:
            y = self.flip_y - y
        cx, cy = self.centre
        a = math.radians(self.turn)
        dx, dy = x - cx, y - cy
        # Picture y points down: this is a counter-clockwise turn as seen.
        rx = dx * math.cos(a) + dy * math.sin(a)
        ry = -dx * math.sin(a) + dy * math.cos(a)
        return (r1((cx + rx) * self.scale + self.shift[0]), r1((cy + ry) * self.scale + self.shift[1]))

    def _square(self):
        return self.turn % 90 == 0

    def _box(self, x, y, w, h):
        """Transformed axis-aligned box (only valid for quarter turns)."""
        if self.flip_y is not None:
            y = self.flip_y - y - h
        p = [self._pt_raw(x, y), self._pt_raw(x + w, y + h)]
        x0, x1 = sorted([p[0][0], p[1][0]])
        y0, y1 = sorted([p[0][1], p[1][1]])
        return [r1(x0), r1(y0), r1(x1 - x0), r1(y1 - y0)]

    def _pt_raw(self, x, y):
        saved = self.flip_y
        self.flip_y = None
        p = self._pt(x, y)
        self.flip_y = saved
        return p

    # -- shapes
    def rect(self, x, y, w, h, fill=None, stroke=OUTLINE, width=4, radius=0):
        if self._square():
            s = {"rect": self._box(x, y, w, h)}
            if radius:
                s["radius"] = r1(radius * self.scale)
        else:
            s = {"poly": [list(self._pt(*p)) for p in _round_rect_points(x, y, w, h, radius)]}
        self.shapes.append(_paint(s, fill, stroke, width * self.scale))
        return self

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUTLINE, width=4):
        if self._square() or abs(rx - ry) < 0.01:
            px, py = self._pt(cx, cy)
            if self.turn % 180 == 90:
                rx, ry = ry, rx
            s = {"ellipse": [px, py, r1(rx * self.scale), r1(ry * self.scale)]}
        else:
            s = {"poly": [list(self._pt(cx + rx * math.cos(t), cy + ry * math.sin(t)))
                          for t in (2 * math.pi * i / 28 for i in range(28))]}
        self.shapes.append(_paint(s, fill, stroke, width * self.scale))
        return self

    def circle(self, cx, cy, r, **kw):
        return self.ellipse(cx, cy, r, r, **kw)

    def poly(self, pts, fill=None, stroke=OUTLINE, width=4):
        s = {"poly": [list(self._pt(x, y)) for x, y in pts]}
        self.shapes.append(_paint(s, fill, stroke, width * self.scale))
        return self

    def line(self, x1, y1, x2, y2, color=OUTLINE, width=4):
        a, b = self._pt(x1, y1), self._pt(x2, y2)
        self.shapes.append({"line": [a[0], a[1], b[0], b[1]], "stroke": color, "width": r1(width * self.scale)})
        return self

    def polyline(self, pts, color=OUTLINE, width=4):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], color, width)
        return self

    def arc(self, cx, cy, rx, ry, a0, a1, color=OUTLINE, width=4, steps=10):
        pts = [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        return self.polyline(pts, color, width)

    def text(self, text, x, y, size, color="#3a2e2a", bold=True, key=None, fit=None):
        """A label; with a key the game writes that text of the strings tables, in the player's
        language, made smaller where it is wider than `fit`."""
        px, py = self._pt(x, y)
        s = {"text": text, "at": [px, py], "size": r1(size * self.scale), "fill": color}
        if key:
            s["key"] = key
        if fit:
            s["fit"] = r1(fit * self.scale)
        if self.turn:
            # The label turns with the picture, so that it reads upright where the room turns it back.
            s["angle"] = r1(self.turn if self.turn <= 180 else self.turn - 360)
        if bold:
            s["bold"] = True
        self.shapes.append(s)
        return self

    def extend(self, shapes):
        self.shapes.extend(shapes)
        return self


def bounds(shapes):
    """The box (x0, y0, x1, y1) that every shape covers, strokes and turned labels included."""
    xs, ys = [], []

    def cover(x, y, ex, ey):
        xs.extend((x - ex, x + ex))
        ys.extend((y - ey, y + ey))

    for s in shapes:
        half = s.get("width", 2) / 2 if "stroke" in s else 0
        if "rect" in s:
            x, y, w, h = s["rect"]
            cover(x + w / 2, y + h / 2, w / 2 + half, h / 2 + half)
        elif "ellipse" in s:
            cx, cy, rx, ry = s["ellipse"]
            cover(cx, cy, rx + half, ry + half)
        elif "line" in s:
            x1, y1, x2, y2 = s["line"]
            cover(x1, y1, half, half)
            cover(x2, y2, half, half)
        elif "poly" in s:
            for x, y in s["poly"]:
                cover(x, y, half, half)
        elif "text" in s:
            w = text_width(s["text"], s["size"])
            h = s["size"] * 1.2 * (s["text"].count("\n") + 1)
            a = math.radians(s.get("angle", 0))
            cover(s["at"][0], s["at"][1], abs(w / 2 * math.cos(a)) + abs(h / 2 * math.sin(a)),
                  abs(w / 2 * math.sin(a)) + abs(h / 2 * math.cos(a)))
    return (min(xs), min(ys), max(xs), max(ys)) if xs else (0, 0, 0, 0)


def shifted(shapes, dx, dy):
    """The shapes moved by (dx, dy) picture pixels."""
    out = []
    for s in shapes:
        s = dict(s)
        if "rect" in s:
            x, y, w, h = s["rect"]
            s["rect"] = [r1(x + dx), r1(y + dy), w, h]
        elif "ellipse" in s:
            cx, cy, rx, ry = s["ellipse"]
            s["ellipse"] = [r1(cx + dx), r1(cy + dy), rx, ry]
        elif "line" in s:
            x1, y1, x2, y2 = s["line"]
            s["line"] = [r1(x1 + dx), r1(y1 + dy), r1(x2 + dx), r1(y2 + dy)]
        elif "poly" in s:
            s["poly"] = [[r1(x + dx), r1(y + dy)] for x, y in s["poly"]]
        elif "text" in s:
            s["at"] = [r1(s["at"][0] + dx), r1(s["at"][1] + dy)]
        out.append(s)
    return out


def _round_rect_points(x, y, w, h, r):
    r = max(0, min(r, w / 2, h / 2))
    if r < 1:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for k in range(4):
            a = math.radians(a0 + 30 * k)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# Advance widths of DejaVu Sans Bold (the game's label font) in ems, for fitting labels.
_WIDTHS = dict(zip(
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
    [0.348, 0.456, 0.521, 0.838, 0.696, 1.002, 0.872, 0.306, 0.457, 0.457, 0.523, 0.838, 0.38, 0.415, 0.38, 0.365,
     0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.696, 0.4, 0.4, 0.838, 0.838, 0.838, 0.58, 1.0,
     0.774, 0.762, 0.734, 0.83, 0.683, 0.683, 0.821, 0.837, 0.372, 0.372, 0.775, 0.637, 0.995, 0.837, 0.85, 0.733,
     0.85, 0.77, 0.72, 0.682, 0.812, 0.774, 1.103, 0.771, 0.724, 0.725, 0.457, 0.365, 0.457, 0.838, 0.5, 0.5, 0.675,
     0.716, 0.593, 0.716, 0.678, 0.435, 0.716, 0.712, 0.343, 0.343, 0.665, 0.343, 1.042, 0.712, 0.687, 0.716, 0.716,
     0.493, 0.595, 0.478, 0.712, 0.652, 0.924, 0.645, 0.652, 0.582, 0.712, 0.365, 0.712, 0.838]))


def text_width(text, size):
    return max(sum(_WIDTHS.get(c, 0.7) for c in line) for line in text.split("\n")) * size


def fit_label(text, max_width, size=30, min_size=22, split_below=26):
    """A label's text and size so that it fits max_width: one line down to split_below, then two
    lines (at a space) from size again, then smaller still."""
    def shrink(t, s, floor):
        while s > floor and text_width(t, s) > max_width:
            s -= 1
        return s
    one = shrink(text, size, split_below)
    if text_width(text, one) <= max_width or " " not in text:
        return text, shrink(text, one, min_size)
    cut = min((i for i, ch in enumerate(text) if ch == " "), key=lambda i: abs(i - len(text) / 2))
    two = text[:cut] + "\n" + text[cut + 1:]
    return two, shrink(two, min(size, 27), min_size)
