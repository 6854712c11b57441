"""Room backgrounds: 1920x1320 drawings, written as BGCompressed/RoomN.art.json, and the room's
edges around them (RoomNLeft, RoomNRight, RoomNTop, RoomNBottom), which a screen of another shape
than 16:9 shows: the same walls, ceiling and floor going on, without the furniture.

Everything here is drawn in layout coordinates (origin at the screen centre, x right, y up), the
same as the anchors in Layouts/RoomN.json; the room shows picture pixel (px, py) at layout
(px - 960, BG_Y + 660 - py). Where a thing belongs its end anchor shows its outline (items.py),
over the furniture drawn here for it.
"""
import math

from draw import OUTLINE, Pen, alpha, bounds, mix, shade

BG_Y = {1: -50, 2: -20, 3: -30, 4: 58, 5: 0, 6: -30, 7: -40, 8: 58}
W, H = 1920, 1320
LINE = 4
# How far the edges reach beyond the picture: to a 2.67:1 screen at the sides, a square one
# above and below (layout pixels; the room shows 0.9 of them upright).
EDGE_W, EDGE_H = 480, 480
EDGES = ("Left", "Right", "Top", "Bottom")
# An edge's picture reaches this far over its neighbours (the background, the other edges), so
# that no seam of the screen's colour shows where they meet; the room's own drawing keeps clear.
EDGE_OVERHANG = 8


class Bg:
    """A drawing of one region of a room's layout (x0, y0, x1, y1), by default its background."""

    def __init__(self, room, edge=None):
        self.room = room
        self.edge = edge
        self.top = BG_Y[room] + 660      # layout y of the background's top edge
        self.bottom = BG_Y[room] - 660
        x0, y0, x1, y1 = -W / 2, self.bottom, W / 2, self.top
        if edge == "Left":
            x0, x1 = x0 - EDGE_W, x0
        elif edge == "Right":
            x0, x1 = x1, x1 + EDGE_W
        elif edge == "Top":
            x0, y0, x1, y1 = x0 - EDGE_W, y1, x1 + EDGE_W, y1 + EDGE_H
        elif edge == "Bottom":
            x0, y0, x1, y1 = x0 - EDGE_W, y0 - EDGE_H, x1 + EDGE_W, y0
        if edge:
            x0, y0, x1, y1 = x0 - EDGE_OVERHANG, y0 - EDGE_OVERHANG, x1 + EDGE_OVERHANG, y1 + EDGE_OVERHANG
        self.region = (int(x0), int(y0), int(x1), int(y1))
        self.pen = Pen(shift=(-int(x0), 0), flip_y=int(y1))

    # Shapes in layout coordinates; boxes are (x0, y0, x1, y1) with y0 below y1.
    def box(self, x0, y0, x1, y1, fill=None, stroke=OUTLINE, width=LINE, radius=0):
        self.pen.rect(x0, y0, x1 - x0, y1 - y0, fill=fill, stroke=stroke, width=width, radius=radius)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=OUTLINE, width=LINE):
        self.pen.ellipse(cx, cy, rx, ry, fill=fill, stroke=stroke, width=width)

    def poly(self, pts, fill=None, stroke=OUTLINE, width=LINE):
        self.pen.poly(pts, fill=fill, stroke=stroke, width=width)

    def line(self, x1, y1, x2, y2, color=OUTLINE, width=LINE):
        self.pen.line(x1, y1, x2, y2, color, width)

    def text(self, text, x, y, size, color=OUTLINE):
        self.pen.text(text, x, y, size, color)

    def drawing(self):
        x0, y0, x1, y1 = self.region
        w, h = x1 - x0, y1 - y0
        # An edge leaves out what lies wholly outside it (the walls' pattern beside an edge of ceiling).
        inside = [sh for sh in self.pen.shapes if not self.edge or overlaps(bounds([sh]), (0, 0, w, h))]
        return {"size": [w, h], "ppu": 100, "pivot": [0.5, 0.5], "shapes": inside}


def overlaps(a, b):
    return a[0] < b[2] and a[2] > b[0] and a[1] < b[3] and a[3] > b[1]


def steps(first, step, lo, hi):
    """first + k * step for every whole k (below zero too) from lo up to, not including, hi."""
    v = first - math.floor((first - lo) / step) * step
    while v < hi:
        yield v, round((v - first) / step)
        v += step


# ---------------------------------------------------------------- the room's shell

def shell(bg, wall, floor, ceiling="#fbf4ea", floor_y=-150, ceil_y=420, corner_x=-840, pattern="stripes",
          skirting="#ffffff", floor_pattern="boards"):
    """Ceiling, back wall, a left side wall for depth, the floor and a skirting board, over the
    whole region: the background or one of its edges. The side wall's edges and the ceiling's
    corner are lines through the background's own corners, so that an edge goes on from them."""
    x0, y0, x1, y1 = bg.region
    left, right, top, bottom = x0 - 10, x1 + 10, y1 + 10, y0 - 10
    depth = corner_x + 970  # the side wall's width on the background

    def side(y_corner, y_edge):
        """The height at x = left of the line from the corner to (-970, y_edge)."""
        return y_corner + (y_edge - y_corner) * (corner_x - left) / depth

    bg.box(left, ceil_y, right, top, fill=ceiling, stroke=None)
    bg.box(left, floor_y, right, ceil_y, fill=wall, stroke=None)
    if pattern == "stripes":
        for x, _ in steps(corner_x + 60, 120, corner_x, x1):
            bg.box(x, floor_y, x + 50, ceil_y, fill=alpha(shade(wall, 0.35), 0.45), stroke=None)
    elif pattern == "dots":
        for i, y in enumerate(range(floor_y + 60, ceil_y, 90)):
            for x, _ in steps(corner_x + 50 + (i % 2) * 60, 120, corner_x, x1):
                bg.ellipse(x, y, 9, 9, fill=alpha(shade(wall, 0.4), 0.6), stroke=None)
    elif pattern == "tiles":
        for y in range(floor_y, ceil_y, 70):
            bg.line(left, y, right, y, alpha(shade(wall, -0.15), 0.5), 3)
        for i, y in enumerate(range(floor_y, ceil_y, 70)):
            for x, _ in steps(-970 + (i % 2) * 35, 70, left, right):
                bg.line(x, y, x, y + 70, alpha(shade(wall, -0.15), 0.5), 3)
    elif pattern == "panels":
        bg.box(left, floor_y, right, floor_y + 230, fill=shade(wall, -0.1), stroke=None)
        bg.line(left, floor_y + 230, right, floor_y + 230, shade(wall, -0.3), 8)
    # The floor, with boards that run towards the viewer.
    bg.box(left, bottom, right, floor_y, fill=floor, stroke=None)
    if floor_pattern == "boards":
        for i, y in enumerate(range(floor_y - 70, bottom, -90)):
            bg.line(left, y, right, y, shade(floor, -0.18), 3)
            for x, _ in steps(-960 + (i % 2) * 160, 320, x0, x1):
                bg.line(x, y, x, y + 90 if y + 90 <= floor_y else floor_y, shade(floor, -0.18), 3)
    # The left side wall, in perspective.
    bg.poly([(left, side(ceil_y, ceil_y + 70)), (corner_x, ceil_y), (corner_x, floor_y),
             (left, side(floor_y, floor_y - 100))], fill=shade(wall, -0.12), stroke=None)
    bg.poly([(left, side(ceil_y, ceil_y + 70)), (corner_x, ceil_y), (left, side(ceil_y, bg.top + 10))],
            fill=shade(ceiling, -0.06), stroke=None)
    bg.line(corner_x, ceil_y, corner_x, floor_y, shade(wall, -0.3), 3)
    bg.line(corner_x, ceil_y, right, ceil_y, shade(wall, -0.3), 3)
    bg.line(corner_x, ceil_y, left, side(ceil_y, ceil_y + 70), shade(wall, -0.3), 3)
    bg.poly([(left, side(floor_y, floor_y - 100)), (corner_x, floor_y), (corner_x, floor_y - 22),
             (left, side(floor_y - 22, floor_y - 128))], fill=skirting, stroke=shade(wall, -0.3), width=2)
    bg.box(corner_x, floor_y - 22, right, floor_y, fill=skirting, stroke=shade(wall, -0.3), width=2)
    # Floors of tiles and of squares lie over everything, the side wall's foot included.
    if floor_pattern == "tiles":
        for i, y in enumerate(range(-220, bottom, -80)):
            bg.line(left, y, right, y, "#b3c2d3", 3)
            for x, _ in steps(-960 + (i % 2) * 60, 120, x0, x1):
                bg.line(x, y, x, y + 80 if y + 80 <= -150 else -150, "#b3c2d3", 3)
    elif floor_pattern == "squares":
        for i, y in enumerate(range(-220, bottom, -90)):
            for x, j in steps(-960, 90, x0, x1):
                if (i + j) % 2 == 0:
                    bg.box(x, y - 90, x + 90, y, fill=alpha("#d7b995", 0.5), stroke=None)


# Each room's walls, ceiling and floor: its background's shell and what its edges go on with.
SHELLS = {
    1: dict(wall="#f7dde2", floor="#e6c8a2", pattern="dots"),
    2: dict(wall="#d9eef0", floor="#c9d6e3", ceiling="#f4fbfb", pattern="tiles", floor_pattern="tiles"),
    3: dict(wall="#fbeed3", floor="#e9d2b4", pattern="tiles", floor_pattern="squares"),
    4: dict(wall="#e5ecd5", floor="#d9b48c", pattern="panels"),
    5: dict(wall="#e4def2", floor="#c89f7a", pattern="stripes"),
    6: dict(wall="#fde7c8", floor="#cfe0b8", pattern="dots"),
    7: dict(wall="#f3e3d3", floor="#b9a08a", pattern="panels"),
    8: dict(wall="#f6dcec", floor="#d7c0d8", pattern="stripes"),
}


# ---------------------------------------------------------------- furniture

def window(bg, x0, y0, x1, y1, curtain=None, sky="#cfeefc", frame="#ffffff", sill=True, bars=True):
    bg.box(x0, y0, x1, y1, fill=frame, radius=6)
    bg.box(x0 + 16, y0 + 16, x1 - 16, y1 - 16, fill=sky, stroke=shade(frame, -0.3), width=3)
    # a hill and a cloud outside
    bg.poly([(x0 + 16, y0 + 16), (x0 + 16, y0 + 60), ((x0 + x1) / 2, y0 + 90), (x1 - 16, y0 + 50), (x1 - 16, y0 + 16)],
            fill="#b9e3a4", stroke=None)
    cx, cy = x0 + (x1 - x0) * 0.3, y1 - 60
    for dx, r in ((-22, 18), (0, 26), (24, 18)):
        bg.ellipse(cx + dx, cy, r, r * 0.8, fill="#ffffff", stroke=None)
    if bars:
        bg.line((x0 + x1) / 2, y0 + 16, (x0 + x1) / 2, y1 - 16, frame, 12)
        bg.line(x0 + 16, (y0 + y1) / 2, x1 - 16, (y0 + y1) / 2, frame, 12)
    if sill:
        bg.box(x0 - 24, y0 - 18, x1 + 24, y0 + 4, fill=shade(frame, -0.08), radius=4)
    if curtain:
        bg.box(x0 - 60, y1 + 14, x1 + 60, y1 + 30, fill="#b8a089", radius=8)
        for side in (-1, 1):
            xa = x0 - 55 if side < 0 else x1 + 55
            xb = x0 + 20 if side < 0 else x1 - 20
            bg.poly([(xa, y1 + 14), (xb, y1 + 14), (xb + side * 30, (y0 + y1) / 2), (xa + side * 5, y0 - 30),
                     (xa - side * 10, y0 - 30)], fill=curtain)
            bg.line(xb + side * 14, y1 + 10, xa, y0 - 20, shade(curtain, -0.2), 3)


def rug(bg, cx, cy, rx, ry, color, border=None):
    bg.ellipse(cx, cy, rx, ry, fill=color, stroke=shade(color, -0.25), width=3)
    bg.ellipse(cx, cy, rx - 22, ry - 14, fill=None, stroke=border or shade(color, 0.35), width=5)


def shelf(bg, x0, x1, y, color="#c89a6a", depth=16, brackets=True):
    """A wall shelf whose top surface is at y."""
    bg.box(x0, y - depth, x1, y, fill=color, radius=3)
    if brackets:
        for x in (x0 + 30, x1 - 30):
            bg.poly([(x - 6, y - depth), (x + 6, y - depth), (x + 6, y - depth - 40), (x - 6, y - depth - 22)],
                    fill=shade(color, -0.15), width=3)


def cabinet(bg, x0, y0, x1, y1, color, rows=1, cols=1, knobs=True, top=True, feet=True, doors=False, missing=()):
    """A chest or cupboard standing on the floor at y0, its top at y1 (drawers, or doors)."""
    if feet:
        for x in (x0 + 14, x1 - 30):
            bg.box(x, y0 - 16, x + 16, y0 + 2, fill=shade(color, -0.3), width=3)
    bg.box(x0, y0, x1, y1, fill=color)
    if top:
        bg.box(x0 - 10, y1, x1 + 10, y1 + 14, fill=shade(color, -0.12), radius=4)
    gap = 8
    cw = (x1 - x0 - gap * (cols + 1)) / cols
    ch = (y1 - y0 - gap * (rows + 1)) / rows
    cells = []
    for r in range(rows):
        for c in range(cols):
            cx0 = x0 + gap + c * (cw + gap)
            cy0 = y1 - gap - (r + 1) * ch - r * gap
            bg.box(cx0, cy0, cx0 + cw, cy0 + ch, fill=shade(color, 0.12), width=3, radius=4)
            cx, cy = cx0 + cw / 2, cy0 + ch / 2
            cells.append((cx, cy))
            if not knobs:
                continue
            if (r, c) in missing:
                bg.ellipse(cx, cy, 9, 9, fill=shade(color, -0.35), stroke=None)
                bg.ellipse(cx, cy, 24, 24, fill=None, stroke=alpha("#ffffff", 0.8), width=3)
            elif doors:
                kx = cx0 + cw - 16 if c % 2 == 0 else cx0 + 16
                bg.ellipse(kx, cy, 7, 7, fill="#e8c66a", width=3)
            else:
                bg.ellipse(cx, cy, 9, 9, fill="#e8c66a", width=3)
    return cells


def table(bg, x0, x1, y, color, legs_to, top_h=16, cloth=None):
    """A table seen from the front: the top surface at y, legs down to legs_to."""
    for x in (x0 + 14, x1 - 30):
        bg.box(x, legs_to, x + 16, y - top_h, fill=shade(color, -0.15), width=3)
    bg.box(x0, y - top_h, x1, y, fill=color, radius=4)
    if cloth:
        bg.poly([(x0 + 20, y - top_h), (x1 - 20, y - top_h), (x1 - 40, y - top_h - 40), ((x0 + x1) / 2, y - top_h - 55),
                 (x0 + 40, y - top_h - 40)], fill=cloth, width=3)


def nail(bg, x, y, top=None):
    """A nail and the faint clean patch of a picture that hung straight there."""
    if top:
        w, h = top
        bg.box(x - w, y - h, x + w, y + h, fill=alpha("#ffffff", 0.22), stroke=alpha("#ffffff", 0.5), width=3, radius=4)
        bg.line(x - w * 0.6, y + h, x, y + h + 26, alpha(OUTLINE, 0.5), 2)
        bg.line(x + w * 0.6, y + h, x, y + h + 26, alpha(OUTLINE, 0.5), 2)
        y = y + h + 26
    bg.ellipse(x, y, 5, 5, fill="#8c7a70", stroke=None)


def plant(bg, x, y, size=1.0, pot="#d98a5b"):
    s = size
    for dx, h, lean in ((-30, 90, -30), (0, 120, 0), (28, 95, 26), (-12, 70, -12)):
        bg.poly([(x + dx * s * 0.3, y + 40 * s), (x + (dx + lean) * s, y + (40 + h) * s),
                 (x + (dx + lean + 16) * s, y + (40 + h - 10) * s)], fill="#7cc47a", width=3)
    bg.poly([(x - 36 * s, y + 44 * s), (x + 36 * s, y + 44 * s), (x + 28 * s, y), (x - 28 * s, y)], fill=pot)


def frame(bg, cx, cy, w, h, color="#e9c46a", inside="#fff8e8", art=None):
    bg.box(cx - w, cy - h, cx + w, cy + h, fill=color, radius=4)
    bg.box(cx - w + 10, cy - h + 10, cx + w - 10, cy + h - 10, fill=inside, width=3)
    if art == "hills":
        bg.poly([(cx - w + 12, cy - h + 12), (cx - w + 12, cy), (cx - w * 0.2, cy + h * 0.4), (cx + w * 0.4, cy - h * 0.1),
                 (cx + w - 12, cy + h * 0.2), (cx + w - 12, cy - h + 12)], fill="#a7d7a0", stroke=None)
        bg.ellipse(cx + w * 0.4, cy + h * 0.45, h * 0.16, h * 0.16, fill="#ffd36b", stroke=None)
    elif art == "flower":
        bg.line(cx, cy - h + 14, cx, cy + 4, "#5e9e5a", 5)
        for k in range(5):
            a = math.radians(90 + k * 72)
            bg.ellipse(cx + 16 * math.cos(a), cy + 14 + 16 * math.sin(a), 11, 11, fill="#f29bb5", stroke=None)
        bg.ellipse(cx, cy + 14, 9, 9, fill="#ffd36b", stroke=None)


# ---------------------------------------------------------------- the rooms

def room1(bg):
    """Bedroom: a dresser (its wide bottom drawer stands open, an item), the window, a palm's saucer,
    the nightstand with its lamp, the bed with a shelf over it."""
    shell(bg, **SHELLS[bg.room])
    window(bg, -400, 80, -100, 340, curtain="#9fc9e8")
    rug(bg, 60, -430, 330, 90, "#c9e3f2")
    # dresser: four small drawers (one knob missing) over a wide one
    cabinet(bg, -830, -112, -490, 100, "#f2cb93", rows=2, cols=2, missing=((1, 1),), feet=False)
    bg.box(-830, -215, -490, -112, fill="#f2cb93")
    bg.box(-822, -207, -498, -120, fill=shade("#f2cb93", 0.12), width=3, radius=4)
    bg.ellipse(-660, -163, 9, 9, fill="#e8c66a", width=3)
    for x in (-816, -520):
        bg.box(x, -231, x + 16, -213, fill=shade("#f2cb93", -0.3), width=3)
    # the palm's saucer by the wall
    bg.ellipse(-330, -228, 52, 12, fill=alpha("#ffffff", 0.3), stroke=alpha("#ffffff", 0.6), width=3)
    # nightstand with the lamp's base and stem (its shade is an item)
    cabinet(bg, -20, -215, 170, -60, "#f2cb93", rows=1, cols=1)
    bg.ellipse(30, -40, 34, 12, fill="#9bc7a4")
    bg.box(25, -36, 35, 2, fill="#9bc7a4", width=3)
    # bed, seen from the side: headboard left, footboard right
    bg.box(180, -232, 216, 140, fill="#b98b62", radius=14)
    bg.box(644, -232, 680, 12, fill="#b98b62", radius=12)
    bg.box(214, -160, 646, -70, fill="#c99a70")
    bg.box(214, -70, 646, -8, fill="#ffffff", radius=10)
    bg.box(214, -72, 646, -52, fill="#d6e6f5", stroke=None)
    shelf(bg, 250, 520, 190)
    nail(bg, -640, 290, top=(40, 36))
    nail(bg, 30, 240, top=(40, 36))
    nail(bg, 610, 290, top=(40, 36))


def room2(bg):
    """Bathroom: bathtub with a shelf over it, sink with the mirror cabinet, washing machine, towel rail."""
    shell(bg, **SHELLS[bg.room])
    window(bg, 440, 230, 640, 380, sky="#cfeefc", bars=False)
    rug(bg, -140, -390, 170, 60, "#f2b8c8")
    # bathtub and its shelf
    bg.box(-910, -235, -450, -20, fill="#ffffff", radius=30)
    bg.box(-920, -34, -440, -8, fill="#f4f4f4", radius=12)
    for x in (-870, -500):
        bg.box(x, -262, x + 30, -228, fill="#e8c66a", radius=8)
    bg.box(-880, -170, -480, -120, fill=alpha("#9fd3f2", 0.5), stroke=None, radius=16)
    bg.line(-880, -8, -880, 60, "#c9ccd4", 10)
    bg.line(-880, 60, -840, 60, "#c9ccd4", 10)
    bg.ellipse(-620, -8, 100, 10, fill="#bfe6ff")  # soap dish
    shelf(bg, -840, -680, 170, color="#ffffff")
    # sink, the mirror cabinet above it (shut; standing open it is an item) and a glass shelf
    bg.box(-96, -235, -54, -40, fill="#ffffff")
    bg.poly([(-190, -6), (40, -6), (20, -60), (-170, -60)], fill="#ffffff")
    bg.box(-200, -14, 50, 2, fill="#f4f4f4", radius=6)
    bg.line(-75, 2, -75, 44, "#c9ccd4", 8)
    bg.line(-75, 44, -52, 44, "#c9ccd4", 8)
    bg.box(-185, 104, 35, 114, fill=alpha("#bfe6ff", 0.8), radius=4)
    bg.box(-180, 195, -20, 335, fill="#cfe3ef", radius=8)
    bg.box(-168, 207, -32, 323, fill="#eaf6fd", width=3)
    bg.line(-150, 305, -120, 275, "#ffffff", 6)
    bg.ellipse(-40, 265, 6, 10, fill="#e8c66a", width=3)
    # washing machine, its drum wide open for the washing
    bg.box(130, -235, 420, 90, fill="#f4f4f4", radius=16)
    bg.box(130, 40, 420, 90, fill="#e3e7ee", radius=16)
    bg.ellipse(170, 65, 12, 12, fill="#7fc3e8")
    bg.box(220, 56, 380, 74, fill="#c9ccd4", radius=6)
    bg.ellipse(275, -95, 104, 104, fill="#c9ccd4", width=5)
    bg.ellipse(275, -95, 92, 92, fill="#8a97a8", width=4)
    bg.ellipse(275, -95, 76, 76, fill=alpha("#5e6b7c", 0.6), stroke=None)
    # towel rail and a bath stool
    bg.line(480, 120, 620, 120, "#c9ccd4", 10)
    for x in (480, 620):
        bg.ellipse(x, 120, 9, 9, fill="#c9ccd4")
    bg.box(500, -235, 520, -110, fill="#b98b62", width=3)
    bg.box(590, -235, 610, -110, fill="#b98b62", width=3)
    bg.box(480, -116, 630, -96, fill="#d9a066", radius=6)


def room3(bg):
    """Kitchen: fridge, spice shelf, counter with the wall cupboard, window, bread box, utensil rail,
    stove with its oven door, and a table in front."""
    shell(bg, **SHELLS[bg.room])
    # fridge, with a faint heart where the magnet goes
    bg.box(-910, -240, -720, 300, fill="#eef3f7", radius=18)
    bg.line(-910, 60, -720, 60, "#c9ccd4", 4)
    bg.box(-742, 90, -732, 200, fill="#c9ccd4", radius=4)
    bg.box(-742, -120, -732, 20, fill="#c9ccd4", radius=4)
    shelf(bg, -715, -570, 150, color="#c89a6a")
    window(bg, -250, 80, 0, 320, curtain=None, sky="#cfeefc")
    # counter: cabinets under a worktop, a sink, the stove with its oven door
    bg.box(-700, -235, 420, -35, fill="#a9cfa4")
    for x in range(-700, 420, 140):
        bg.box(x + 8, -225, x + 132, -45, fill=shade("#a9cfa4", 0.15), width=3, radius=4)
        bg.box(x + 60, -70, x + 80, -62, fill="#e8c66a", width=2, radius=3)
    bg.box(420, -235, 660, -35, fill="#eef3f7")
    bg.box(440, -215, 640, -70, fill="#c9ccd4", width=3, radius=6)
    bg.box(460, -195, 620, -110, fill=alpha("#4d4650", 0.6), width=3, radius=4)
    bg.box(450, -66, 630, -54, fill="#8a8a94", radius=5)
    bg.box(-720, -35, 670, -12, fill="#f4f4f4", radius=4)
    bg.box(-200, -14, -60, -4, fill="#c9ccd4", radius=3)
    bg.line(-130, -4, -130, 40, "#c9ccd4", 8)
    bg.line(-130, 40, -110, 40, "#c9ccd4", 8)
    for x in (480, 580):
        bg.ellipse(x, -8, 36, 8, fill="#4d4650")
    # the wall cupboard is an item (open and shut); the utensil rail
    bg.line(210, 200, 430, 200, "#8a8a94", 8)
    for x in (240, 320, 400):
        bg.line(x, 200, x, 186, "#8a8a94", 4)
    for x in (530, 640):
        bg.ellipse(x, 210, 7, 7, fill="#8a8a94")
    # the table in front
    for x in (-230, 120):
        bg.box(x, -400, x + 20, -250, fill="#b98b62", width=3)
    bg.box(-270, -260, 170, -232, fill="#d9a066", radius=8)


def room4(bg):
    """Living room: bookshelf, fireplace with its mantel, side table, sofa before a coffee table,
    the window with one curtain missing, an armchair, a chandelier's chain."""
    shell(bg, **SHELLS[bg.room])
    # bookshelf
    bg.box(-905, -245, -665, 335, fill="#b98b62", radius=6)
    bg.box(-890, -230, -680, 320, fill="#8d6446", width=3)
    for y in (-110, 20, 150):
        bg.box(-890, y - 12, -680, y, fill="#c99a70", width=3)
    for x, h, col in ((-880, 90, "#e57a7a"), (-860, 80, "#f7d36b"), (-700, 96, "#7fa7d9")):
        bg.box(x, 20, x + 18, 20 + h, fill=col, width=3)
    for x, h, col in ((-880, 92, "#9fd39a"), (-862, 84, "#b48ad9"), (-844, 96, "#f29bb5"), (-716, 80, "#f2cb93"),
                      (-698, 90, "#7fa7d9")):
        bg.box(x, 150, x + 18, 150 + h, fill=col, width=3)
    bg.ellipse(-780, 152, 44, 8, fill=alpha("#f29bb5", 0.45), stroke=None)  # the kitty's cushion
    # fireplace and mantel
    bg.box(-560, -235, -200, 44, fill="#e9d8c8")
    bg.box(-500, -235, -260, -40, fill="#5a4a4a", radius=40)
    bg.box(-480, -235, -280, -60, fill="#3f3436", radius=30)
    for dx in (-40, 0, 40):
        bg.poly([(-380 + dx - 22, -200), (-380 + dx + 22, -200), (-380 + dx, -130)], fill="#f0a64a", width=3)
    bg.box(-590, 40, -170, 62, fill="#c99a70", radius=6)
    bg.box(-600, -250, -160, -232, fill="#c9ccd4", radius=4)
    # side table
    for x in (-96, -34):
        bg.box(x, -235, x + 12, -112, fill="#b98b62", width=3)
    bg.box(-110, -116, -10, -98, fill="#d9a066", radius=5)
    # window, its curtain rod and the one curtain that hangs right
    window(bg, 250, 60, 520, 340, sky="#cfeefc")
    bg.box(180, 350, 590, 364, fill="#b8a089", radius=7)
    bg.poly([(505, 350), (580, 350), (590, 30), (540, 30), (525, 200)], fill="#9fd39a")
    # sofa
    bg.box(0, -250, 470, -20, fill="#e79c8d", radius=30)
    bg.box(30, -160, 440, -80, fill="#f0b3a6", radius=18)
    for x in (0, 420):
        bg.box(x, -200, x + 50, -60, fill="#d98677", radius=20)
    for x in (40, 410):
        bg.box(x, -272, x + 18, -246, fill="#8d6446", width=3)
    # coffee table
    for x in (70, 330):
        bg.box(x, -390, x + 16, -300, fill="#8d6446", width=3)
    bg.box(40, -304, 370, -284, fill="#b98b62", radius=6)
    # armchair for the teddy
    bg.box(560, -250, 745, -30, fill="#9fc9e8", radius=26)
    bg.box(585, -150, 720, -90, fill="#bfdcf0", radius=14)
    # chandelier chain and its hook
    bg.line(100, 420, 100, 405, "#8c7a70", 5)
    bg.ellipse(100, 422, 16, 6, fill="#c9ccd4")
    nail(bg, -80, 230, top=(30, 32))
    nail(bg, 90, 250, top=(30, 32))
    nail(bg, -380, 240, top=(34, 30))
    bg.ellipse(640, 230, 40, 40, fill=alpha("#ffffff", 0.25), stroke=alpha("#ffffff", 0.6), width=3)


def room5(bg):
    """Study: a low cabinet, the window behind its curtain, a desk with a pen holder and an inkwell,
    a wall shelf, the bookshelf."""
    shell(bg, **SHELLS[bg.room])
    rug(bg, 120, -430, 360, 90, "#d9c8ee")
    # low cabinet
    cabinet(bg, -900, -235, -700, -70, "#c99a70", rows=1, cols=2, doors=True)
    window(bg, -420, 40, -160, 300, sky="#cfeefc")
    bg.box(-450, 305, -130, 320, fill="#8d6446", radius=6)
    # desk with drawers on its right, the pen holder, the inkwell
    bg.box(-80, -76, 470, -56, fill="#b98b62", radius=6)
    bg.box(-70, -250, -50, -76, fill="#8d6446", width=3)
    cabinet(bg, 320, -250, 460, -76, "#b98b62", rows=2, cols=1, top=False, feet=False)
    # a cup each for the scissors, the pen and the pencil, and the inkwell
    for x, col in ((70, "#e9c46a"), (165, "#7fa7d9"), (260, "#9fd39a")):
        bg.poly([(x - 28, -56), (x + 28, -56), (x + 23, -14), (x - 23, -14)], fill=col)
        bg.ellipse(x, -14, 23, 5, fill=shade(col, -0.25))
    bg.poly([(330, -56), (370, -56), (364, -26), (336, -26)], fill="#4d4650")
    bg.box(340, -30, 360, -20, fill="#6f6f78", radius=3)
    shelf(bg, 0, 300, 180)
    # bookshelf
    bg.box(515, -245, 745, 335, fill="#b98b62", radius=6)
    bg.box(530, -230, 730, 320, fill="#8d6446", width=3)
    for y in (-110, 20, 150):
        bg.box(530, y - 12, 730, y, fill="#c99a70", width=3)
    for x, h, col in ((540, 84, "#b48ad9"), (562, 90, "#9fd39a"), (690, 80, "#f7d36b"), (708, 90, "#f2cb93")):
        bg.box(x, 150, x + 18, 150 + h, fill=col, width=3)
    nail(bg, -620, 230, top=(44, 44))
    nail(bg, 150, 300, top=(44, 44))
    nail(bg, 380, 250)
    bg.line(-80, 420, -80, 410, "#8c7a70", 5)
    bg.ellipse(-80, 422, 16, 6, fill="#c9ccd4")


def room6(bg):
    """Child's room: a little bookshelf, the toy chest (its lid is an item), shelves for the pets,
    the window with a play table under it, the bed, and a long shelf for the tea set."""
    shell(bg, **SHELLS[bg.room])
    rug(bg, -250, -420, 300, 90, "#f6c1cf")
    # little bookshelf
    bg.box(-905, -240, -755, 120, fill="#9fc9e8", radius=6)
    bg.box(-892, -228, -768, 108, fill="#6f9fd8", width=3)
    for y in (-110, 0):
        bg.box(-892, y - 10, -768, y, fill="#bfdcf0", width=3)
    for x, h, col in ((-885, 80, "#f7d36b"), (-866, 90, "#e57a7a"), (-790, 84, "#9fd39a")):
        bg.box(x, -110, x + 18, -110 + h, fill=col, width=3)
    # the toy chest stands on the floor here (an item, open and shut)
    shelf(bg, -700, -450, 120, color="#f29bb5")
    window(bg, -150, 60, 130, 310, curtain="#f7d36b")
    # play table under the window
    for x in (-100, 110):
        bg.box(x, -240, x + 14, -150, fill="#7fa7d9", width=3)
    bg.box(-130, -152, 150, -130, fill="#9fc9e8", radius=6)
    # bed
    bg.box(300, -240, 334, 40, fill="#f29bb5", radius=14)
    bg.box(706, -240, 740, -40, fill="#f29bb5", radius=12)
    bg.box(334, -170, 706, -104, fill="#f6c1cf")
    bg.box(334, -104, 706, -52, fill="#ffffff", radius=10)
    bg.box(334, -106, 706, -86, fill="#b8dcf4", stroke=None)
    shelf(bg, 200, 640, 180, color="#9fd39a")
    for x, y in ((-560, 290), (-380, 420), (170, 330), (660, 320), (-720, 290)):
        nail(bg, x, y if y < 400 else 400)
    bg.line(-380, 420, -380, 398, "#8c7a70", 4)


def room7(bg):
    """Hallway: an open wardrobe with a rail, coat hooks, the hall dresser (its top drawer is an
    item, one knob is missing), the front door and a shoe rack."""
    shell(bg, **SHELLS[bg.room])
    rug(bg, 0, -430, 420, 80, "#d9c8a9")
    # open wardrobe with its rail
    bg.box(-905, -245, -565, 335, fill="#c99a70", radius=6)
    bg.box(-890, -230, -580, 320, fill="#8d6446", width=3)
    bg.line(-890, 270, -580, 270, "#c9ccd4", 8)
    bg.box(-890, -230, -580, -150, fill="#b98b62", width=3)
    # coat hooks
    bg.box(-430, 262, -210, 282, fill="#c99a70", radius=6)
    for x in (-380, -260):
        bg.line(x, 272, x, 250, "#8a8a94", 6)
    # hall dresser: the top drawer is an item, the lower one lacks its knob
    cabinet(bg, -140, -235, 120, -20, "#e0b48a", rows=2, cols=1, missing=((1, 0),))
    # front door
    bg.box(190, -150, 390, 250, fill="#9fc9e8", radius=8)
    bg.box(210, -130, 370, 230, fill="#bfdcf0", width=3, radius=6)
    bg.box(230, 110, 350, 210, fill="#e6f4fc", width=3, radius=40)
    bg.ellipse(350, 40, 9, 9, fill="#e8c66a")
    bg.box(170, -162, 410, -148, fill="#c9ccd4", radius=4)
    # shoe rack
    bg.box(420, -240, 700, -40, fill="#d9a066", radius=6)
    for y in (-230, -140):
        bg.box(428, y - 8, 692, y, fill="#b98b62", width=3)
    bg.box(428, -230, 692, -140, fill=alpha("#8d6446", 0.35), stroke=None)
    bg.box(428, -132, 692, -48, fill=alpha("#8d6446", 0.35), stroke=None)
    nail(bg, -120, 250, top=(34, 34))
    nail(bg, 20, 270, top=(34, 34))
    nail(bg, 140, 240, top=(34, 34))


def room8(bg):
    """Dressing room: the wall cabinet for the hair things (an item, open and shut), the dressing
    table with its mirror and its drawer (an item), a shelf unit."""
    shell(bg, **SHELLS[bg.room])
    rug(bg, 0, -420, 380, 90, "#f2c6de")
    # dressing table, mirror, the drawer (pulled out, an item) and the brush cup
    bg.ellipse(0, 160, 120, 140, fill="#e8c66a")
    bg.ellipse(0, 160, 100, 120, fill="#dff0fb", width=3)
    bg.line(-50, 220, -10, 260, "#ffffff", 8)
    bg.box(-265, -76, 265, -56, fill="#f2cb93", radius=6)
    bg.box(-255, -150, 255, -76, fill="#f2b8c8")
    bg.box(-90, -146, 90, -80, fill=shade("#f2b8c8", 0.15), width=3, radius=4)
    bg.ellipse(0, -113, 8, 8, fill="#e8c66a", width=3)
    for x in (-250, 230):
        bg.box(x, -250, x + 20, -150, fill="#c99a70", width=3)
    bg.poly([(-122, -56), (-18, -56), (-26, -30), (-114, -30)], fill="#bfe6ff")
    # shelf unit
    bg.box(425, -245, 735, 330, fill="#e9d3f2", radius=6)
    bg.box(440, -230, 720, 316, fill="#d3b5e3", width=3)
    for y in (-150, 0, 150):
        bg.box(440, y - 12, 720, y, fill="#f3e6f8", width=3)
    nail(bg, -210, 300, top=(25, 25))
    nail(bg, 250, 290, top=(30, 30))
    bg.line(0, 420, 0, 412, "#8c7a70", 5)
    bg.ellipse(0, 422, 16, 6, fill="#c9ccd4")


# ---------------------------------------------------------------- the edges

def room_edge(room, edge, draw_room):
    """An edge of a room's background: its shell going on. The room's own drawing must stay inside
    the background, or the edge would cut what it draws at the border."""
    bg, walls = Bg(room), Bg(room)
    draw_room(bg)
    shell(walls, **SHELLS[room])
    x0, y0, x1, y1 = bounds(bg.pen.shapes[len(walls.pen.shapes):])
    m = EDGE_OVERHANG
    if x0 < m or y0 < m or x1 > W - m or y1 > H - m:
        raise SystemExit("room %d draws beyond its background %s: its edges would cut it" % (room, (x0, y0, x1, y1)))
    out = Bg(room, edge)
    shell(out, **SHELLS[room])
    return out
