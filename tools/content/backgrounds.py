"""Room backgrounds: 1920x1320 drawings, written as BGCompressed/RoomN.art.json.

Everything here is drawn in layout coordinates (origin at the screen centre, x right, y up), the
same as the anchors in Layouts/RoomN.json; the room shows picture pixel (px, py) at layout
(px - 960, BG_Y + 660 - py). The faint spots where things belong are drawn from the layouts, so
moving an anchor and re-running moves its spot too.
"""
import math

from draw import OUTLINE, Pen, alpha, mix, shade

BG_Y = {1: -50, 2: -20, 3: -30, 4: 58, 5: 0, 6: -30, 7: -40, 8: 58}
W, H = 1920, 1320
LINE = 4


class Bg:
    def __init__(self, room):
        self.room = room
        self.top = BG_Y[room] + 660      # layout y of the picture's top edge
        self.bottom = BG_Y[room] - 660
        self.pen = Pen(shift=(960, 0), flip_y=self.top)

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
        return {"size": [W, H], "ppu": 100, "pivot": [0.5, 0.5], "shapes": self.pen.shapes}


# ---------------------------------------------------------------- the room's shell

def shell(bg, wall, floor, ceiling="#fbf4ea", floor_y=-150, ceil_y=420, corner_x=-840, pattern="stripes",
          boards=True, skirting="#ffffff"):
    """Ceiling, back wall, a left side wall for depth, the floor and a skirting board."""
    top, bottom = bg.top + 10, bg.bottom - 10
    bg.box(-970, ceil_y, 970, top, fill=ceiling, stroke=None)
    bg.box(-970, floor_y, 970, ceil_y, fill=wall, stroke=None)
    if pattern == "stripes":
        for x in range(corner_x + 60, 960, 120):
            bg.box(x, floor_y, x + 50, ceil_y, fill=alpha(shade(wall, 0.35), 0.45), stroke=None)
    elif pattern == "dots":
        for i, y in enumerate(range(floor_y + 60, ceil_y, 90)):
            for x in range(corner_x + 50 + (i % 2) * 60, 960, 120):
                bg.ellipse(x, y, 9, 9, fill=alpha(shade(wall, 0.4), 0.6), stroke=None)
    elif pattern == "tiles":
        for y in range(floor_y, ceil_y, 70):
            bg.line(-970, y, 970, y, alpha(shade(wall, -0.15), 0.5), 3)
        for i, y in enumerate(range(floor_y, ceil_y, 70)):
            for x in range(-970 + (i % 2) * 35, 970, 70):
                bg.line(x, y, x, y + 70, alpha(shade(wall, -0.15), 0.5), 3)
    elif pattern == "panels":
        bg.box(-970, floor_y, 970, floor_y + 230, fill=shade(wall, -0.1), stroke=None)
        bg.line(-970, floor_y + 230, 970, floor_y + 230, shade(wall, -0.3), 8)
    # The floor, with boards that run towards the viewer.
    bg.box(-970, bottom, 970, floor_y, fill=floor, stroke=None)
    if boards:
        for i, y in enumerate(range(floor_y - 70, bottom, -90)):
            bg.line(-970, y, 970, y, shade(floor, -0.18), 3)
            for x in range(-960 + (i % 2) * 160, 960, 320):
                bg.line(x, y, x, y + 90 if y + 90 <= floor_y else floor_y, shade(floor, -0.18), 3)
    # The left side wall, in perspective.
    bg.poly([(-970, ceil_y + 70), (corner_x, ceil_y), (corner_x, floor_y), (-970, floor_y - 100)],
            fill=shade(wall, -0.12), stroke=None)
    bg.poly([(-970, ceil_y + 70), (corner_x, ceil_y), (-970, top)], fill=shade(ceiling, -0.06), stroke=None)
    bg.line(corner_x, ceil_y, corner_x, floor_y, shade(wall, -0.3), 3)
    bg.line(corner_x, ceil_y, 970, ceil_y, shade(wall, -0.3), 3)
    bg.line(corner_x, ceil_y, -970, ceil_y + 70, shade(wall, -0.3), 3)
    bg.poly([(-970, floor_y - 100), (corner_x, floor_y), (corner_x, floor_y - 22), (-970, floor_y - 128)],
            fill=skirting, stroke=shade(wall, -0.3), width=2)
    bg.box(corner_x, floor_y - 22, 970, floor_y, fill=skirting, stroke=shade(wall, -0.3), width=2)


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


# ---------------------------------------------------------------- spots where things belong

def spots(bg, anchors, table):
    """A faint, soft patch at each end anchor, about the size of the thing that belongs there."""
    seen = set()
    for e in table:
        if e["ACTION"] not in ("move", "moveAndChangeSprite") or e["DESTROY_WITH_I_H"]:
            continue  # holders' contents go into the holder, whose own picture shows where
        f = e["END_SCALE_FACTOR"]
        if f < 0.01:
            continue  # goes into its holder and vanishes
        for a in [e["END_POS_ANCHOR"]] + [x for x in e["END_POS_ANCHOR2"].split(";") if x]:
            if a in seen or a not in anchors:
                continue
            seen.add(a)
            x, y = anchors[a]
            rx = e["SCALE"][0] * f * 0.72
            ry = e["SCALE"][1] * f * 0.6
            bg.ellipse(x, y - ry * 0.35, rx, ry, fill=alpha("#fffbe6", 0.30), stroke=alpha("#ffffff", 0.65), width=3)


# ---------------------------------------------------------------- the rooms

def room1(bg):
    """Bedroom: dresser with an open drawer, window, bedside lamp, bed, shelf, a palm in the corner."""
    shell(bg, wall="#f7dde2", floor="#e6c8a2", pattern="dots")
    window(bg, -400, 80, -100, 340, curtain="#9fc9e8")
    rug(bg, 0, -420, 330, 95, "#c9e3f2")
    cabinet(bg, -720, -215, -520, 95, "#f2cb93", rows=3, cols=2, missing=((1, 1),))
    cabinet(bg, 10, -215, 150, -60, "#f2cb93", rows=1, cols=1)
    # bedside lamp: base and stem; the shade is an item
    bg.ellipse(60, -40, 34, 12, fill="#9bc7a4")
    bg.box(55, -36, 65, 2, fill="#9bc7a4", width=3)
    # bed, seen from the side: headboard left, footboard right
    bg.box(180, -232, 216, 140, fill="#b98b62", radius=14)
    bg.box(644, -232, 680, 12, fill="#b98b62", radius=12)
    bg.box(214, -160, 646, -70, fill="#c99a70")
    bg.box(214, -70, 646, -8, fill="#ffffff", radius=10)
    bg.box(214, -72, 646, -52, fill="#d6e6f5", stroke=None)
    shelf(bg, 250, 520, 190)
    plant_saucer = (-800, -232)
    bg.ellipse(plant_saucer[0], plant_saucer[1], 50, 12, fill=alpha("#ffffff", 0.3), stroke=alpha("#ffffff", 0.6), width=3)
    nail(bg, -640, 280, top=(40, 36))
    nail(bg, 30, 240, top=(40, 36))
    nail(bg, 610, 290, top=(40, 36))
