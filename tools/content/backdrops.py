"""The home and map scenes' backdrops (1920x1080, the canvas's reference size, so a picture pixel is
a canvas pixel) and the ribbon the scenes' titles sit on. Drawn in picture pixels, y down.

The home scene is the house seen from its garden on a sunny day; the middle column stays calm for
the title ribbon (y 170-390) and Play (y 460-620), the bottom corners for the small buttons. The
map is the landing inside: the room cards hang across the middle band (y 330-780), which holds
nothing but wallpaper, so that no part of the backdrop reads as part of a card."""
import json
import math

from draw import OUTLINE, Pen, alpha, bounds, mix, shade

W, H = 1920, 1080
LEAF = "#7cc47a"
LEAF_DARK = "#5ea95e"
TRUNK = "#9a6b4a"
ROOF = "#e07b5f"
WALL = "#fbeed3"
TRIM = "#ffffff"
LIT = "#ffe6a3"


def drawing(size, pen):
    return {"size": list(size), "ppu": 100, "pivot": [0.5, 0.5], "shapes": pen.shapes}


# ---------------------------------------------------------------- small parts

def bands(p, y0, y1, top, bottom, steps):
    """A soft vertical fade in flat bands (the drawings have no gradients)."""
    h = (y1 - y0) / steps
    for i in range(steps):
        p.rect(-10, y0 + i * h, W + 20, h + 1, fill=mix(top, bottom, i / (steps - 1)), stroke=None)


def cloud(p, x, y, s=1.0):
    for dx, dy, r in ((-60, 10, 38), (-20, -14, 52), (34, -6, 46), (72, 14, 32)):
        p.ellipse(x + dx * s, y + dy * s + 6 * s, r * s, r * s * 0.8, fill=alpha("#b9dcef", 0.6), stroke=None)
    for dx, dy, r in ((-60, 10, 38), (-20, -14, 52), (34, -6, 46), (72, 14, 32)):
        p.ellipse(x + dx * s, y + dy * s, r * s, r * s * 0.8, fill="#ffffff", stroke=None)
    p.rect(x - 96 * s, y + 4 * s, 196 * s, 36 * s, fill="#ffffff", stroke=None, radius=18 * s)


def sun(p, x, y, r):
    for k, a in ((2.0, 0.10), (1.6, 0.16), (1.3, 0.24)):
        p.circle(x, y, r * k, fill=alpha("#fff6c2", a), stroke=None)
    for i in range(12):
        t = math.radians(i * 30 + 15)
        p.line(x + r * 1.15 * math.cos(t), y + r * 1.15 * math.sin(t), x + r * 1.45 * math.cos(t),
               y + r * 1.45 * math.sin(t), "#ffe27a", 10)
    p.circle(x, y, r, fill="#ffd84a", stroke="#f0b43a", width=5)
    p.circle(x - r * 0.3, y - r * 0.3, r * 0.28, fill=alpha("#ffffff", 0.45), stroke=None)


def round_tree(p, x, ground, s=1.0, fruit=None):
    p.poly([(x - 18 * s, ground), (x - 12 * s, ground - 190 * s), (x + 12 * s, ground - 190 * s), (x + 18 * s, ground)],
           fill=TRUNK, stroke=OUTLINE, width=4)
    crown = ((-70, -230, 90), (60, -240, 95), (0, -310, 110), (-20, -200, 80), (40, -190, 75))
    for dx, dy, r in crown:
        p.circle(x + dx * s, ground + dy * s, r * s, fill=LEAF_DARK, stroke=OUTLINE, width=4)
    for dx, dy, r in crown:
        p.circle(x + dx * s, ground + dy * s - 8 * s, r * s - 10 * s, fill=LEAF, stroke=None)
    for dx, dy in ((-40, -290), (30, -320), (70, -250), (-80, -230)):
        p.ellipse(x + dx * s, ground + dy * s, 22 * s, 12 * s, fill=alpha("#ffffff", 0.25), stroke=None)
    for dx, dy in fruit or ():
        p.circle(x + dx * s, ground + dy * s, 13 * s, fill="#ef6b6b", stroke=OUTLINE, width=3)


def bush(p, x, y, w, color=LEAF):
    n = max(2, int(w / 60))
    for i in range(n):
        cx = x + w * (i + 0.5) / n
        p.circle(cx, y - 30 - (i % 2) * 12, w / n * 0.75, fill=shade(color, -0.12), stroke=OUTLINE, width=4)
    for i in range(n):
        cx = x + w * (i + 0.5) / n
        p.circle(cx, y - 36 - (i % 2) * 12, w / n * 0.62, fill=color, stroke=None)
    p.rect(x - 6, y - 30, w + 12, 30, fill=shade(color, -0.12), stroke=None)


def flower(p, x, y, color, r=9):
    for k in range(5):
        a = math.radians(90 + k * 72)
        p.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.75, fill=color, stroke=None)
    p.circle(x, y, r * 0.55, fill="#ffd84a", stroke=None)


def fence(p, x0, x1, y, h=80, color="#ffffff"):
    """A picket fence standing on y."""
    p.rect(x0, y - h * 0.72, x1 - x0, 14, fill=color, stroke=OUTLINE, width=3)
    p.rect(x0, y - h * 0.32, x1 - x0, 14, fill=color, stroke=OUTLINE, width=3)
    x = x0 + 6
    while x + 28 <= x1:
        p.poly([(x, y), (x, y - h + 14), (x + 14, y - h), (x + 28, y - h + 14), (x + 28, y)], fill=color,
               stroke=OUTLINE, width=3)
        x += 46


def ribbon_shapes(p, w, h, color):
    """A banner with folded tails: the front band spans the picture's middle, the tails tuck behind
    it a little lower at either end."""
    dark, darker = shade(color, -0.28), shade(color, -0.5)
    top, bottom = h * 0.04, h * 0.74          # the front band
    t_top, t_bottom = h * 0.26, h * 0.96      # the tails
    band0, band1 = w * 0.08, w * 0.92
    for side in (-1, 1):
        xo = 0 if side < 0 else w
        xi = w * 0.15 if side < 0 else w * 0.85
        notch = xo - side * h * 0.2
        p.poly([(xo, t_top), (xi, t_top), (xi, t_bottom), (xo, t_bottom), (notch, (t_top + t_bottom) / 2)], fill=dark,
               stroke=OUTLINE, width=5)
        edge = band0 if side < 0 else band1
        p.poly([(edge, bottom), (xi, bottom), (xi, t_bottom)], fill=darker, stroke=OUTLINE, width=4)
    p.rect(band0, top + 10, band1 - band0, bottom - top, fill="#00000022", stroke=None, radius=h * 0.12)
    p.rect(band0, top, band1 - band0, bottom - top, fill=color, stroke=OUTLINE, width=6, radius=h * 0.12)
    p.rect(band0 + 24, top + 12, band1 - band0 - 48, (bottom - top) * 0.22, fill=alpha("#ffffff", 0.22), stroke=None,
           radius=h * 0.05)
    # stitching along the band's edges
    x = band0 + 34
    while x + 24 < band1 - 30:
        p.line(x, top + 14, x + 22, top + 14, alpha("#ffffff", 0.55), 4)
        p.line(x, bottom - 14, x + 22, bottom - 14, alpha("#ffffff", 0.55), 4)
        x += 40


def ribbon(w, h, color):
    p = Pen()
    ribbon_shapes(p, w, h, color)
    return drawing((w, h), p)


# ---------------------------------------------------------------- the home scene: the house from the garden

HOUSE_X0, HOUSE_X1 = 560, 1360
EAVES_Y, GROUND_Y = 470, 880


def window_pane(p, x0, y0, x1, y1, curtain, inside=None, box=None):
    """A lit window with curtains tied back; `inside` draws what shows of the tidy room behind."""
    p.rect(x0 - 10, y0 - 10, x1 - x0 + 20, y1 - y0 + 20, fill=TRIM, stroke=OUTLINE, width=4, radius=8)
    p.rect(x0, y0, x1 - x0, y1 - y0, fill=LIT, stroke=OUTLINE, width=3)
    p.rect(x0, y1 - (y1 - y0) * 0.35, x1 - x0, (y1 - y0) * 0.35, fill=shade(LIT, -0.08), stroke=None)
    if inside:
        inside(p, x0, y0, x1, y1)
    for side in (0, 1):
        xa = x0 if side == 0 else x1
        xb = x0 + (x1 - x0) * 0.26 if side == 0 else x1 - (x1 - x0) * 0.26
        p.poly([(xa, y0), (xb, y0), (xa + (xb - xa) * 0.3, y0 + (y1 - y0) * 0.55), (xa + (xb - xa) * 0.6, y1),
                (xa, y1)],
               fill=curtain, stroke=OUTLINE, width=3)
    p.line((x0 + x1) / 2, y0, (x0 + x1) / 2, y1, TRIM, 8)
    p.line(x0, (y0 + y1) / 2 - 10, x1, (y0 + y1) / 2 - 10, TRIM, 8)
    p.rect(x0 - 18, y1 + 8, x1 - x0 + 36, 16, fill=TRIM, stroke=OUTLINE, width=4, radius=4)
    if box:
        p.rect(x0 - 6, y1 + 24, x1 - x0 + 12, 34, fill=box, stroke=OUTLINE, width=4, radius=6)
        for i, col in enumerate(("#f29bb5", "#ffffff", "#f7d36b", "#f29bb5", "#b48ad9", "#ffffff")):
            fx = x0 + 6 + (x1 - x0 - 12) * (i + 0.5) / 6
            p.circle(fx, y1 + 18, 14, fill=LEAF, stroke=None)
            flower(p, fx, y1 + 12, col, 8)


def lamp_inside(p, x0, y0, x1, y1):
    cx = (x0 + x1) / 2 + 18
    p.poly([(cx - 26, y0 + 36), (cx + 26, y0 + 36), (cx + 38, y0 + 74), (cx - 38, y0 + 74)], fill="#f29bb5",
           stroke=OUTLINE, width=3)
    p.line(cx, y0 + 74, cx, y1 - 30, OUTLINE, 4)
    p.rect(x0 + 12, y1 - 40, x1 - x0 - 24, 40, fill="#e79c8d", stroke=OUTLINE, width=3, radius=10)


def shelf_inside(p, x0, y0, x1, y1):
    p.rect(x0 + 16, y0 + 70, x1 - x0 - 32, 10, fill="#c89a6a", stroke=OUTLINE, width=3)
    for i, (col, hh) in enumerate((("#7fa7d9", 40), ("#e57a7a", 34), ("#9fd39a", 44), ("#f7d36b", 30))):
        bx = x0 + 34 + i * 20
        p.rect(bx, y0 + 70 - hh, 16, hh, fill=col, stroke=OUTLINE, width=2)
    p.circle(x1 - 46, y0 + 54, 16, fill=LEAF, stroke=OUTLINE, width=3)
    p.rect(x1 - 58, y0 + 56, 24, 14, fill="#d98a5b", stroke=OUTLINE, width=3)


def house(p):
    x0, x1 = HOUSE_X0, HOUSE_X1
    # walls
    p.rect(x0, EAVES_Y, x1 - x0, GROUND_Y - EAVES_Y, fill=WALL, stroke=OUTLINE, width=5)
    for y in range(EAVES_Y + 40, GROUND_Y, 40):  # siding boards
        p.line(x0 + 4, y, x1 - 4, y, alpha(shade(WALL, -0.25), 0.45), 3)
    p.rect(x0 - 12, GROUND_Y - 30, x1 - x0 + 24, 30, fill="#c9b8a6", stroke=OUTLINE, width=4)
    # roof: a wide gable whose ridge hides behind the title
    roof = [(x0 - 70, EAVES_Y + 20), (960, 200), (x1 + 70, EAVES_Y + 20)]
    p.poly(roof, fill=ROOF, stroke=OUTLINE, width=6)
    for k in range(1, 6):  # rows of tiles
        t = k / 6
        ya = 200 + (EAVES_Y + 20 - 200) * t
        xa = 960 - (960 - (x0 - 70)) * t
        xb = 960 + ((x1 + 70) - 960) * t
        p.line(xa + 6, ya, xb - 6, ya, shade(ROOF, -0.22), 4)
    p.poly([(x0 - 70, EAVES_Y + 20), (x1 + 70, EAVES_Y + 20), (x1 + 50, EAVES_Y + 40), (x0 - 50, EAVES_Y + 40)],
           fill=shade(ROOF, -0.25), stroke=OUTLINE, width=4)
    # upper windows either side of Play, lower ones either side of the door
    window_pane(p, 592, 520, 730, 640, "#9fc9e8", lamp_inside, box="#b98b62")
    window_pane(p, 1190, 520, 1328, 640, "#f29bb5", shelf_inside, box="#b98b62")
    window_pane(p, 640, 712, 800, 812, "#f7d36b")
    window_pane(p, 1120, 712, 1280, 812, "#9fd39a")
    # the front door under an awning, the house number, a lantern
    p.rect(862, 666, 196, 214, fill=TRIM, stroke=OUTLINE, width=4, radius=14)
    p.rect(880, 684, 160, 196, fill="#7fa7d9", stroke=OUTLINE, width=4, radius=10)
    for yy in (700, 790):
        p.rect(896, yy, 128, 70, fill=shade("#7fa7d9", 0.18), stroke=OUTLINE, width=3, radius=6)
    p.rect(926, 704, 68, 40, fill=LIT, stroke=OUTLINE, width=3, radius=20)
    p.circle(1016, 790, 9, fill="#e8c66a", stroke=OUTLINE, width=3)
    p.poly([(840, 662), (1080, 662), (1060, 640), (860, 640)], fill=ROOF, stroke=OUTLINE, width=4)
    p.circle(1090, 700, 16, fill=LIT, stroke=OUTLINE, width=3)
    p.rect(1082, 676, 16, 10, fill=OUTLINE, stroke=None)
    # doormat and steps
    p.rect(850, GROUND_Y - 4, 220, 22, fill="#e9d8c8", stroke=OUTLINE, width=4, radius=4)
    p.rect(830, GROUND_Y + 16, 260, 22, fill="#d9c6b2", stroke=OUTLINE, width=4, radius=4)


def lawn(p):
    p.rect(-10, 860, W + 20, H - 850, fill="#8fd07b", stroke=None)
    for x, y in ((150, 990), (330, 1050), (520, 930), (1330, 1040), (1500, 930), (1700, 1010), (1860, 940)):
        for dx, lean in ((-10, -8), (0, 0), (10, 8)):  # tufts of grass
            p.line(x + dx, y, x + dx + lean, y - 18, "#6fb85e", 4)


def garden(p):
    # a stone path from the steps to the bottom edge
    p.poly([(884, 918), (1036, 918), (1180, H + 10), (740, H + 10)], fill="#efe0c8", stroke=OUTLINE, width=4)
    for y, w in ((946, 150), (995, 200), (1052, 270)):
        for k in (-1, 1):
            p.ellipse(960 + k * w * 0.25, y, w * 0.2, 16 + (y - 930) * 0.06, fill="#e0cdb0",
                      stroke=shade("#e0cdb0", -0.2),
                      width=3)
    # bushes along the house and flower beds at its corners
    bush(p, HOUSE_X0 - 40, 884, 250)
    bush(p, HOUSE_X1 - 210, 884, 250)
    for x, col in ((560, "#f29bb5"), (610, "#ffffff"), (660, "#f7d36b"), (1260, "#b48ad9"), (1310, "#f29bb5"),
                   (1360, "#ffffff"), (520, "#e57a7a"), (1400, "#f7d36b")):
        flower(p, x, 850 - (x % 3) * 6, col, 11)
    # fences either side of the house
    fence(p, -20, HOUSE_X0 - 60, 910)
    fence(p, HOUSE_X1 + 60, W + 20, 910)
    # flowers dotted in the grass
    for x, y, col in ((420, 960, "#ffffff"), (660, 1010, "#f29bb5"), (1280, 990, "#ffffff"), (1420, 1050, "#f7d36b"),
                      (560, 1060, "#f7d36b"), (1180, 950, "#b48ad9"), (1560, 960, "#f29bb5"), (80, 1060, "#ffffff")):
        flower(p, x, y, col, 8)


def home_backdrop():
    p = Pen()
    bands(p, 0, 760, "#7cc5ee", "#d3effa", 6)  # few, wide bands: each shape costs its area at load
    sun(p, 210, 150, 70)
    cloud(p, 520, 110, 0.9)
    cloud(p, 1480, 150, 1.1)
    cloud(p, 1780, 360, 0.7)
    cloud(p, 140, 420, 0.6)
    # hills far off, and a second row nearer
    p.ellipse(260, 820, 620, 210, fill="#bfe3b0", stroke=None)
    p.ellipse(1700, 830, 640, 230, fill="#bfe3b0", stroke=None)
    p.ellipse(980, 860, 900, 170, fill="#a8d99a", stroke=None)
    for x, y, r in ((40, 700, 60), (1880, 690, 66), (1470, 735, 40)):  # trees far off
        p.rect(x - 6, y, 12, 40, fill="#b08a6a", stroke=None)
        p.circle(x, y - r * 0.6, r, fill="#94cc86", stroke=None)
    lawn(p)
    house(p)
    round_tree(p, 290, 900, 1.15, fruit=((-60, -250), (40, -300), (80, -210), (-20, -190)))
    round_tree(p, 1660, 900, 1.05)
    garden(p)
    # a butterfly or two
    for x, y, col in ((460, 640, "#f29bb5"), (1480, 600, "#b48ad9")):
        p.ellipse(x - 10, y, 12, 16, fill=col, stroke=OUTLINE, width=3)
        p.ellipse(x + 10, y, 12, 16, fill=col, stroke=OUTLINE, width=3)
        p.line(x, y - 12, x, y + 12, OUTLINE, 4)
    return drawing((W, H), p)


# ---------------------------------------------------------------- the map: the landing inside the house

MAP_WALL = "#bfe0cb"
DADO_Y, FLOOR_Y = 800, 880
# Where the carousel's cards can be: the row at its smallest, the focused card at its largest.
CARD_ROW = (0, 380, W, 715)
FOCUSED_CARD = (680, 320, 1240, 790)


def keep_clear_of_cards(shapes):
    """Stops the build if anything but the wallpaper lies where a card can be."""
    for s in shapes:
        x0, y0, x1, y1 = bounds([s])
        for bx0, by0, bx1, by1 in (CARD_ROW, FOCUSED_CARD):
            if x0 < bx1 and x1 > bx0 and y0 < by1 and y1 > by0:
                raise SystemExit("the map's backdrop draws %s behind the room cards" % json.dumps(s)[:120])


def bunting(p, x0, y0, x1, y1, sag, colors):
    """A string of little flags hanging between two points."""
    n = int(math.hypot(x1 - x0, y1 - y0) / 70)
    pts = [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n + sag * math.sin(math.pi * i / n)) for i in range(n + 1)]
    p.polyline(pts, "#8c7a70", 4)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        mx, my = (ax + bx) / 2, (ay + by) / 2
        p.poly([(ax + 6, ay), (bx - 6, by), (mx, my + 52)], fill=colors[i % len(colors)], stroke=OUTLINE, width=3)


def potted_plant(p, x, floor):
    """A round leafy plant in a pot, low enough to stay under the cards."""
    for dx, dy, r in ((-44, -150, 40), (40, -152, 42), (0, -178, 46), (-20, -132, 36), (24, -128, 36)):
        p.circle(x + dx, floor + dy, r, fill=LEAF_DARK, stroke=OUTLINE, width=4)
    for dx, dy, r in ((-44, -150, 40), (40, -152, 42), (0, -178, 46), (-20, -132, 36), (24, -128, 36)):
        p.circle(x + dx, floor + dy - 6, r - 9, fill=LEAF, stroke=None)
    for dx, dy in ((-30, -180), (20, -196), (52, -160)):
        p.ellipse(x + dx, floor + dy, 14, 8, fill=alpha("#ffffff", 0.3), stroke=None)
    p.poly([(x - 54, floor - 96), (x + 54, floor - 96), (x + 40, floor), (x - 40, floor)], fill="#d98a5b",
           stroke=OUTLINE,
           width=4)
    p.rect(x - 60, floor - 106, 120, 22, fill=shade("#d98a5b", -0.1), stroke=OUTLINE, width=4, radius=6)


def laundry_basket(p, x, floor):
    p.poly([(x - 90, floor - 96), (x + 90, floor - 96), (x + 74, floor), (x - 74, floor)], fill="#e9c98f",
           stroke=OUTLINE,
           width=4)
    for k in range(1, 4):
        p.line(x - 88 + k * 3, floor - 96 + k * 24, x + 88 - k * 3, floor - 96 + k * 24, shade("#e9c98f", -0.2), 3)
    # neatly folded towels on top
    for i, (col, w) in enumerate((("#9fc9e8", 150), ("#f29bb5", 140), ("#f7d36b", 126))):
        p.rect(x - w / 2, floor - 120 - i * 24, w, 26, fill=col, stroke=OUTLINE, width=3, radius=10)
    p.rect(x - 100, floor - 104, 200, 16, fill=shade("#e9c98f", -0.1), stroke=OUTLINE, width=4, radius=6)


def map_backdrop():
    p = Pen()
    # wallpaper: soft stripes and a row of little leaves
    p.rect(-10, -10, W + 20, DADO_Y + 10, fill=MAP_WALL, stroke=None)
    for x in range(-40, W + 40, 120):
        p.rect(x, -10, 56, DADO_Y + 10, fill=alpha(shade(MAP_WALL, 0.4), 0.5), stroke=None)
    for i, y in enumerate(range(200, DADO_Y - 30, 100)):
        for x in range(-40 + 88 + (i % 2) * 60, W + 40, 120):  # little sprigs between the stripes
            p.line(x, y + 14, x, y - 12, alpha(shade(MAP_WALL, -0.25), 0.5), 3)
            p.ellipse(x - 8, y - 2, 8, 5, fill=alpha(shade(MAP_WALL, -0.2), 0.5), stroke=None)
            p.ellipse(x + 8, y - 8, 8, 5, fill=alpha(shade(MAP_WALL, -0.2), 0.5), stroke=None)
    wallpaper = len(p.shapes)
    # ceiling cornice
    p.rect(-10, -10, W + 20, 38, fill="#fbf4ea", stroke=None)
    p.rect(-10, 26, W + 20, 12, fill=shade(MAP_WALL, -0.18), stroke=None)
    # bunting from the corners towards the title
    palette = ("#f29bb5", "#f7d36b", "#9fc9e8", "#b48ad9", "#9fd39a")
    bunting(p, -20, 40, 560, 56, 90, palette)
    bunting(p, 1360, 56, 1940, 40, 90, palette[2:] + palette[:2])
    # dado rail, panelling and the floor
    p.rect(-10, DADO_Y, W + 20, FLOOR_Y - DADO_Y, fill="#fff8ec", stroke=None)
    for x in range(20, W, 240):
        p.rect(x, DADO_Y + 22, 200, FLOOR_Y - DADO_Y - 40, fill=None, stroke=alpha("#c9b8a6", 0.8), width=3, radius=6)
    p.rect(-10, DADO_Y - 8, W + 20, 18, fill="#e9d8c8", stroke=OUTLINE, width=3)
    p.rect(-10, FLOOR_Y, W + 20, H - FLOOR_Y + 10, fill="#d9b48c", stroke=None)
    for i, y in enumerate(range(FLOOR_Y + 50, H + 10, 60)):
        p.line(-10, y, W + 10, y, shade("#d9b48c", -0.15), 3)
        for x in range(-200 + (i % 2) * 180, W, 360):
            p.line(x, y - 60 if y - 60 >= FLOOR_Y else FLOOR_Y, x, y, shade("#d9b48c", -0.15), 3)
    p.rect(-10, FLOOR_Y - 16, W + 20, 20, fill=TRIM, stroke=OUTLINE, width=3)
    # a runner rug under the step buttons, a plant and a basket of clean towels either side
    p.ellipse(960, 990, 440, 66, fill="#b48ad9", stroke=shade("#b48ad9", -0.3), width=4)
    p.ellipse(960, 990, 404, 52, fill=None, stroke=alpha("#ffffff", 0.6), width=6)
    potted_plant(p, 420, 960)
    laundry_basket(p, 1560, 935)
    keep_clear_of_cards(p.shapes[wallpaper:])
    return drawing((W, H), p)
