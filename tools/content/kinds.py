"""Pictures of the things in the rooms, one function a kind, drawn upright on a 200x200 picture.

Each kind draws with a Pen (so the caller can turn it) in the colour it is given; `o` holds the
kind's options (done=True for a finished look). Labels and the finished tick are added by items.py.
"""
import math

from draw import OUTLINE, alpha, mix, shade

O = OUTLINE
W = 6


def star_points(cx, cy, r1, r2, n=5, start=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(start + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blob(cx, cy, r, wobble, n=14, seed=1):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(3.7 * i + seed) * math.cos(1.3 * i * seed)
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a) * 0.85))
    return pts


# ------------------------------------------------------------------ dirt

def cobweb(p, c, o):
    grey = "#8d8d96"
    cx, cy = 100, 96
    spokes = 8
    for i in range(spokes):
        a = math.radians(i * 360 / spokes + 10)
        p.line(cx, cy, cx + 92 * math.cos(a), cy + 88 * math.sin(a), alpha(grey, 0.9), 4)
    for r in (26, 50, 74, 92):
        pts = [(cx + r * math.cos(math.radians(i * 45 + 10)), cy + r * 0.95 * math.sin(math.radians(i * 45 + 10)))
               for i in range(spokes)]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            sag = 0.12
            mx += (cx - mx) * sag
            my += (cy - my) * sag
            p.polyline([a, (mx, my), b], alpha(grey, 0.85), 3)
    p.ellipse(cx + 30, cy + 38, 9, 8, fill="#4d4650", stroke=None)
    p.line(cx + 30, cy + 30, cx + 30, cy - 4, alpha("#4d4650", 0.8), 2)


def stain(p, c, o):
    """Wet and sticky: a glossy puddle with drops and a bubble or two, for the sponge."""
    wet = c or "#5b8fd0"
    p.poly(blob(100, 104, 80, 0.18, 16, 2), fill=alpha(wet, 0.62), stroke=alpha(shade(wet, -0.35), 0.8), width=5)
    p.poly(blob(94, 110, 50, 0.2, 12, 3), fill=alpha(shade(wet, -0.15), 0.55), stroke=None)
    for x, y, r in ((164, 44, 11), (34, 158, 9), (160, 168, 7)):
        p.ellipse(x, y, r, r * 0.85, fill=alpha(wet, 0.75), stroke=alpha(shade(wet, -0.35), 0.8), width=3)
    # the shine of something wet
    p.ellipse(70, 76, 22, 10, fill=alpha("#ffffff", 0.75), stroke=None)
    p.ellipse(104, 70, 7, 5, fill=alpha("#ffffff", 0.7), stroke=None)
    for x, y, r in ((132, 128, 9), (148, 108, 6)):
        p.ellipse(x, y, r, r, fill=alpha("#ffffff", 0.35), stroke=alpha("#ffffff", 0.9), width=3)


def dirt(p, c, o):
    """Dry: a heap of crumbs and grit with dust around it, for the brush."""
    dry = c or "#7a5a3a"
    p.ellipse(100, 118, 86, 40, fill=alpha(shade(dry, 0.45), 0.45), stroke=None)
    crumbs = ((60, 104, 16), (92, 96, 20), (128, 108, 17), (76, 128, 14), (112, 132, 18), (146, 128, 12),
              (40, 126, 9), (164, 104, 9), (100, 70, 9), (52, 84, 7), (150, 80, 7), (130, 150, 8), (70, 152, 7))
    for i, (x, y, r) in enumerate(crumbs):
        pts = [(x + r * math.cos(t) * (1 + 0.25 * math.sin(3 * t + i)), y + r * 0.8 * math.sin(t))
               for t in (2 * math.pi * k / 6 + i for k in range(6))]
        p.poly(pts, fill=shade(dry, -0.1 if i % 2 else 0.1), stroke=shade(dry, -0.45), width=3)


# ------------------------------------------------------------------ clothes

def sock(p, c, o):
    pts = [(62, 14), (118, 14), (118, 110), (160, 136), (170, 162), (150, 184), (112, 182), (60, 142), (62, 110)]
    p.poly(pts, fill=c, width=W)
    p.rect(58, 10, 64, 26, fill=shade(c, 0.45), width=W, radius=6)
    p.line(62, 62, 118, 62, shade(c, 0.5), 8)
    p.line(62, 84, 118, 84, shade(c, 0.5), 8)
    p.poly([(132, 146), (160, 136), (170, 162), (150, 184), (134, 178)], fill=shade(c, -0.15), width=4)


def shorts(p, c, o):
    p.poly([(36, 30), (164, 30), (182, 160), (114, 168), (100, 92), (86, 168), (18, 160)], fill=c, width=W)
    p.rect(34, 24, 132, 24, fill=shade(c, -0.15), width=W, radius=6)
    p.line(100, 48, 100, 92, shade(c, -0.3), 4)
    p.line(60, 36, 60, 46, "#ffffff", 4)
    p.line(140, 36, 140, 46, "#ffffff", 4)


def sweater(p, c, o):
    if o.get("done"):  # folded
        p.rect(30, 60, 140, 96, fill=c, width=W, radius=10)
        p.rect(30, 60, 140, 28, fill=shade(c, 0.2), width=W, radius=10)
        p.poly([(80, 60), (120, 60), (100, 82)], fill=shade(c, -0.15), width=4)
        for x in (52, 148):
            p.line(x, 96, x, 150, shade(c, -0.25), 4)
        return
    p.poly([(60, 22), (82, 30), (118, 30), (140, 22), (188, 70), (168, 104), (150, 90), (150, 178), (50, 178),
            (50, 90), (32, 104), (12, 70)], fill=c, width=W)
    p.poly([(82, 30), (118, 30), (100, 52)], fill=shade(c, -0.2), width=4)
    for y in (120, 146):
        p.line(54, y, 146, y, shade(c, 0.4), 7)
    p.rect(48, 164, 104, 16, fill=shade(c, -0.15), width=4)


def onesie(p, c, o):
    if o.get("done"):
        p.rect(40, 56, 120, 96, fill=c, width=W, radius=12)
        p.ellipse(100, 70, 26, 12, fill=shade(c, -0.15), width=4)
        for x in (80, 100, 120):
            p.ellipse(x, 120, 5, 5, fill="#ffffff", width=2)
        return
    p.poly([(64, 20), (84, 28), (116, 28), (136, 20), (180, 54), (164, 84), (146, 74), (150, 140), (132, 186),
            (106, 186), (100, 156), (94, 186), (68, 186), (50, 140), (54, 74), (36, 84), (20, 54)], fill=c, width=W)
    p.ellipse(100, 32, 18, 10, fill=shade(c, -0.2), width=4)
    for y in (70, 96, 122):
        p.ellipse(100, y, 5, 5, fill="#ffffff", width=2)


def vest(p, c, o):
    p.poly([(62, 20), (86, 44), (100, 104), (114, 44), (138, 20), (166, 40), (164, 178), (36, 178), (34, 40)],
           fill=c, width=W)
    p.line(100, 104, 100, 178, shade(c, -0.3), 4)
    for y in (122, 146):
        p.ellipse(110, y, 5, 5, fill="#f4e3b5", width=2)
    p.rect(50, 120, 30, 8, fill=shade(c, -0.2), width=3)


def jacket(p, c, o):
    p.poly([(62, 18), (100, 40), (138, 18), (186, 56), (184, 176), (156, 176), (152, 96), (150, 182), (50, 182),
            (48, 96), (44, 176), (16, 176), (14, 56)], fill=c, width=W)
    p.poly([(62, 18), (100, 40), (86, 96)], fill=shade(c, 0.25), width=4)
    p.poly([(138, 18), (100, 40), (114, 96)], fill=shade(c, 0.25), width=4)
    p.line(100, 40, 100, 182, shade(c, -0.35), 4)
    for y in (110, 140):
        p.ellipse(108, y, 5, 5, fill="#f4e3b5", width=2)


def shirt(p, c, o):
    p.poly([(60, 22), (84, 30), (116, 30), (140, 22), (188, 64), (168, 96), (150, 84), (150, 180), (50, 180),
            (50, 84), (32, 96), (12, 64)], fill=c, width=W)
    p.poly([(84, 30), (100, 52), (116, 30), (110, 24), (90, 24)], fill="#ffffff", width=4)
    p.line(100, 52, 100, 180, shade(c, -0.3), 3)
    for y in (74, 104, 134, 162):
        p.ellipse(100, y, 4, 4, fill="#ffffff", width=2)
    p.rect(118, 70, 22, 18, fill=shade(c, 0.2), width=3)


def hanger(p, c, o):
    """A coat hanger drawn above clothes (used for finished looks on a rail)."""
    p.line(100, 4, 100, 18, "#6f6f78", 5)
    p.arc(100, 4, 10, 8, 180, 360, "#6f6f78", 5, 6)
    p.polyline([(100, 18), (40, 40), (160, 40), (100, 18)], "#6f6f78", 5)


# ------------------------------------------------------------------ bedding and soft things

def pillow(p, c, o):
    if o.get("done"):
        p.rect(16, 44, 168, 112, fill=c, width=W, radius=40)
        p.line(40, 100, 160, 100, shade(c, -0.1), 4)
        for x, y in ((26, 54), (174, 54), (26, 146), (174, 146)):
            p.ellipse(x, y, 8, 8, fill=c, width=4)
        return
    p.poly([(22, 70), (60, 40), (120, 52), (178, 34), (170, 110), (184, 160), (120, 150), (70, 170), (20, 150),
            (34, 110)], fill=c, width=W)
    p.polyline([(60, 80), (90, 100), (130, 90)], shade(c, -0.2), 4)
    p.polyline([(70, 130), (110, 118)], shade(c, -0.2), 4)


def cushion(p, c, o):
    if o.get("done"):
        p.rect(24, 30, 152, 140, fill=c, width=W, radius=30)
        p.ellipse(100, 100, 10, 10, fill=shade(c, -0.25), width=3)
        for a in range(0, 360, 90):
            x, y = 100 + 50 * math.cos(math.radians(a + 45)), 100 + 50 * math.sin(math.radians(a + 45))
            p.line(100, 100, x, y, shade(c, -0.15), 3)
        return
    p.poly([(30, 50), (90, 22), (170, 40), (180, 120), (150, 176), (70, 168), (18, 130)], fill=c, width=W)
    p.polyline([(60, 70), (100, 100), (140, 86)], shade(c, -0.2), 4)
    p.ellipse(100, 104, 9, 9, fill=shade(c, -0.25), width=3)


def blanket(p, c, o):
    stripe = shade(c, 0.45)
    if o.get("done"):  # folded in a neat stack
        for i, y in enumerate((118, 82, 46)):
            p.rect(16, y, 168, 40, fill=c if i % 2 == 0 else shade(c, -0.08), width=W, radius=14)
            p.line(30, y + 20, 170, y + 20, stripe, 6)
        return
    p.poly([(10, 120), (30, 60), (80, 34), (120, 58), (168, 30), (192, 90), (176, 150), (190, 186), (100, 170),
            (40, 188), (14, 160)], fill=c, width=W)
    p.polyline([(30, 100), (80, 82), (130, 108), (176, 88)], stripe, 7)
    p.polyline([(30, 140), (90, 126), (140, 150), (180, 130)], stripe, 7)
    p.polyline([(80, 34), (96, 90), (88, 130)], shade(c, -0.2), 4)


def towel(p, c, o):
    if o.get("done"):  # hung over a rail
        p.rect(30, 20, 140, 160, fill=c, width=W, radius=8)
        p.rect(30, 20, 140, 40, fill=shade(c, 0.2), width=W, radius=8)
        p.rect(30, 146, 140, 14, fill=shade(c, 0.45), width=3)
        p.rect(30, 120, 140, 10, fill=shade(c, 0.45), width=3)
        return
    p.poly([(14, 110), (44, 50), (100, 70), (150, 34), (188, 96), (170, 170), (110, 150), (50, 180)], fill=c, width=W)
    p.polyline([(44, 50), (70, 120), (60, 160)], shade(c, -0.2), 4)
    p.polyline([(150, 34), (130, 100), (150, 150)], shade(c, -0.2), 4)
    p.polyline([(20, 120), (70, 112), (120, 130), (178, 120)], shade(c, 0.45), 6)


def curtain(p, c, o):
    if o.get("done"):  # tied back neatly
        p.rect(10, 8, 180, 14, fill="#b8a089", width=4, radius=6)
        p.poly([(20, 22), (80, 22), (70, 100), (96, 186), (30, 186), (44, 100)], fill=c, width=W)
        p.poly([(120, 22), (180, 22), (156, 100), (170, 186), (104, 186), (130, 100)], fill=c, width=W)
        p.rect(40, 96, 40, 12, fill="#e8c66a", width=3, radius=5)
        p.rect(122, 96, 40, 12, fill="#e8c66a", width=3, radius=5)
        return
    p.rect(10, 8, 180, 14, fill="#b8a089", width=4, radius=6)
    p.poly([(20, 22), (180, 22), (186, 120), (150, 190), (110, 160), (70, 192), (14, 170)], fill=c, width=W)
    for x in (60, 100, 140):
        p.polyline([(x, 26), (x + 10, 100), (x - 6, 170)], shade(c, -0.2), 4)


def doily(p, c, o):
    if o.get("done"):
        p.poly(star_points(100, 100, 90, 78, 16), fill=c, width=4)
        for r in (62, 40, 18):
            p.ellipse(100, 100, r, r * 0.9, fill=None, stroke=shade(c, -0.2), width=4)
        return
    p.poly([(24, 80), (70, 40), (130, 56), (176, 90), (160, 150), (100, 170), (40, 150)], fill=c, width=4)
    p.polyline([(50, 100), (90, 90), (120, 120), (150, 110)], shade(c, -0.2), 4)
    p.ellipse(96, 110, 22, 14, fill=None, stroke=shade(c, -0.2), width=4)


# ------------------------------------------------------------------ kitchen and food

def cup(p, c, o):
    p.poly([(40, 50), (150, 50), (138, 160), (52, 160)], fill=c, width=W)
    p.ellipse(95, 50, 55, 12, fill=shade(c, 0.35), width=W)
    p.arc(154, 100, 26, 30, -80, 90, O, 16, 10)
    p.arc(154, 100, 26, 30, -80, 90, c, 8, 10)
    p.ellipse(95, 160, 43, 8, fill=shade(c, -0.2), width=4)
    p.ellipse(95, 105, 16, 14, fill=shade(c, 0.5), stroke=None)


def teacup(p, c, o):
    p.ellipse(100, 150, 80, 18, fill=shade(c, 0.3), width=W)
    p.poly([(36, 70), (164, 70), (140, 146), (60, 146)], fill=c, width=W)
    p.ellipse(100, 70, 64, 14, fill=shade(c, 0.45), width=W)
    p.arc(164, 100, 22, 22, -80, 90, O, 14, 8)
    p.arc(164, 100, 22, 22, -80, 90, c, 6, 8)
    p.ellipse(100, 108, 12, 12, fill="#ffffff", stroke=None)


def plate(p, c, o):
    p.ellipse(100, 100, 88, 70, fill=shade(c, 0.3), width=W)
    p.ellipse(100, 100, 58, 44, fill=c, width=4)
    if not o.get("done"):
        for x, y, r in ((80, 90, 14), (120, 110, 10), (104, 80, 8)):
            p.ellipse(x, y, r, r * 0.8, fill=alpha("#9b6a3c", 0.8), stroke=None)


def shaker(p, c, o):
    p.poly([(60, 60), (140, 60), (150, 180), (50, 180)], fill=c, width=W)
    p.rect(56, 20, 88, 44, fill="#c9ccd4", width=W, radius=16)
    for x, y in ((84, 36), (100, 32), (116, 36), (92, 48), (108, 48)):
        p.ellipse(x, y, 4, 4, fill=O, stroke=None)
    p.rect(70, 110, 60, 34, fill="#ffffff", width=3, radius=4)
    p.text(o.get("letter", "S"), 100, 128, 26, O)
    if not o.get("done"):
        for x, y in ((20, 190), (34, 184), (170, 188), (186, 180)):
            p.ellipse(x, y, 4, 4, fill="#ffffff", stroke="#b9b9b9", width=1)


def heart(p, c, o):
    pts = []
    for i in range(40):
        t = 2 * math.pi * i / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((100 + x * 5.2, 96 - y * 5.2))
    p.poly(pts, fill=c, width=W)
    p.ellipse(70, 70, 14, 10, fill=shade(c, 0.5), stroke=None)


def heart_jar(p, c, o):
    heart(p, c, o)
    p.rect(76, 12, 48, 22, fill="#f4e3b5", width=W, radius=6)


def cutting_board(p, c, o):
    p.rect(30, 40, 140, 148, fill=c, width=W, radius=22)
    p.rect(80, 10, 40, 40, fill=c, width=W, radius=12)
    p.ellipse(100, 28, 9, 9, fill="#ffffff", width=3)
    for y in (90, 120, 150):
        p.line(50, y, 150, y, shade(c, -0.15), 3)


def fork(p, c, o):
    p.rect(90, 84, 20, 108, fill=c, width=W, radius=8)
    p.poly([(64, 14), (136, 14), (132, 70), (112, 92), (88, 92), (68, 70)], fill=c, width=W)
    for x in (82, 100, 118):
        p.line(x, 10, x, 54, O, 6)


def spoon(p, c, o):
    p.rect(90, 86, 20, 106, fill=c, width=W, radius=8)
    p.ellipse(100, 52, 38, 48, fill=c, width=W)
    p.ellipse(92, 44, 12, 18, fill=shade(c, 0.45), stroke=None)


def knife(p, c, o):
    p.rect(84, 110, 32, 82, fill="#8a5a3c", width=W, radius=10)
    p.poly([(86, 112), (86, 20), (102, 8), (116, 24), (116, 112)], fill=c, width=W)
    for y in (130, 160):
        p.ellipse(100, y, 4, 4, fill="#e8d6a0", stroke=None)


def glove(p, c, o):
    p.poly([(50, 188), (40, 70), (60, 30), (110, 20), (150, 40), (156, 110), (184, 90), (192, 118), (150, 188)],
           fill=c, width=W)
    p.rect(44, 160, 112, 28, fill=shade(c, 0.45), width=W, radius=8)
    for y in (60, 90, 120):
        p.polyline([(56, y), (100, y + 6), (146, y)], shade(c, -0.2), 4)


def tea_towel(p, c, o):
    if o.get("done"):
        p.rect(40, 14, 120, 172, fill="#ffffff", width=W, radius=6)
        for x in (60, 100, 140):
            p.line(x, 16, x, 184, c, 10)
        for y in (50, 100, 150):
            p.line(42, y, 158, y, c, 8)
        return
    p.poly([(20, 100), (50, 40), (110, 60), (170, 30), (184, 110), (150, 176), (80, 160), (24, 180)],
           fill="#ffffff", width=W)
    p.polyline([(40, 80), (110, 90), (176, 70)], c, 8)
    p.polyline([(30, 130), (100, 120), (170, 140)], c, 8)
    p.polyline([(80, 50), (90, 110), (80, 160)], c, 8)


def bread(p, c, o):
    p.poly([(16, 150), (20, 90), (50, 56), (100, 44), (150, 56), (180, 90), (184, 150)], fill=c, width=W)
    for x in (60, 100, 140):
        p.line(x - 14, 70, x + 10, 100, shade(c, 0.35), 6)
    p.rect(16, 140, 168, 14, fill=shade(c, -0.15), width=4, radius=6)


def bread_box(p, c, o):
    """The bread box: open, its lid tipped back over a dark inside (where the bread's outline is);
    done, shut. Its picture is o["canvas"] big."""
    w, h = o.get("canvas", (200, 200))
    body = h * 0.55
    if o.get("done"):
        p.rect(8, h - body, w - 16, body - 8, fill=c, width=W, radius=14)
        p.poly([(8, h - body + 20), (34, h * 0.18), (w - 34, h * 0.18), (w - 8, h - body + 20)],
               fill=shade(c, 0.15), width=W)
        p.rect(w / 2 - 24, h * 0.25, 48, 14, fill="#e8c66a", width=3, radius=5)
        p.text("BREAD", w / 2, h - body / 2, body * 0.3, shade(c, -0.4), key="art.bread", fit=w - 40)
        return
    p.poly([(8, h - body), (34, 10), (w - 34, 10), (w - 8, h - body)], fill=alpha(shade(c, 0.15), 0.95), width=W)
    p.rect(22, h * 0.2, w - 44, h - body - h * 0.2 + 20, fill=shade(c, -0.55), width=4, radius=10)
    p.extend(o.get("inside", []))
    p.rect(8, h - body * 0.55, w - 16, body * 0.55 - 8, fill=c, width=W, radius=14)
    p.text("BREAD", w / 2, h - body * 0.3, body * 0.22, shade(c, -0.4), key="art.bread", fit=w - 40)


def cupboard(p, c, o):
    """A wall cupboard: open, its shelves inside (with the outlines of what goes on them) and its
    door swung aside to the right; done, shut. Its picture is o["canvas"] big."""
    w, h = o.get("canvas", (200, 200))
    box = w * o.get("box", 0.78)
    if o.get("done"):
        p.rect(6, 6, box - 12, h - 12, fill=c, width=W, radius=10)
        for x in (20, box / 2 + 4):
            p.rect(x, 20, box / 2 - 30, h - 40, fill=shade(c, 0.15), width=4, radius=8)
        for x in (box / 2 - 22, box / 2 + 22):
            p.ellipse(x, h / 2, 9, 9, fill="#e8c66a", width=3)
        return
    p.rect(6, 6, box - 12, h - 12, fill=shade(c, -0.55), width=W, radius=8)
    p.rect(6, h * 0.45, box - 12, 14, fill=shade(c, 0.2), width=3)
    p.extend(o.get("inside", []))
    p.rect(6, h - 28, box - 12, 22, fill=shade(c, 0.2), width=3)
    p.poly([(box - 6, 6), (w - 6, 30), (w - 6, h - 30), (box - 6, h - 6)], fill=c, width=W)
    p.ellipse(w - 24, h / 2, 8, 10, fill="#e8c66a", width=3)


def bottle(p, c, o):
    p.poly([(84, 10), (116, 10), (116, 50), (148, 80), (148, 186), (52, 186), (52, 80), (84, 50)], fill=c, width=W)
    p.rect(80, 6, 40, 20, fill=o.get("cap", "#d85c5c"), width=W, radius=4)
    p.rect(62, 104, 76, 52, fill="#fdf6e3", width=3, radius=6)
    p.rect(60, 84, 10, 80, fill=alpha("#ffffff", 0.5), stroke=None, radius=4)


def pump_bottle(p, c, o):
    p.rect(50, 70, 100, 116, fill=c, width=W, radius=18)
    p.rect(88, 36, 24, 36, fill="#f2f2f2", width=W)
    p.rect(70, 24, 64, 16, fill="#f2f2f2", width=W, radius=6)
    p.rect(118, 28, 40, 10, fill="#f2f2f2", width=4, radius=4)
    p.ellipse(100, 130, 26, 22, fill=alpha("#ffffff", 0.75), width=3)


def heart_bottle(p, c, o):
    heart(p, c, o)
    p.rect(84, 6, 32, 30, fill="#f2f2f2", width=W, radius=6)


def cactus(p, c, o):
    p.poly([(50, 130), (150, 130), (138, 188), (62, 188)], fill="#d98a5b", width=W)
    p.rect(44, 122, 112, 18, fill=shade("#d98a5b", 0.2), width=W, radius=6)
    p.rect(80, 30, 40, 96, fill=c, width=W, radius=20)
    p.rect(40, 60, 28, 40, fill=c, width=W, radius=14)
    p.rect(50, 90, 34, 16, fill=c, stroke=None)
    p.rect(132, 44, 28, 44, fill=c, width=W, radius=14)
    p.rect(116, 76, 30, 16, fill=c, stroke=None)
    p.ellipse(100, 30, 12, 10, fill="#f29bb5", width=3)


def apple(p, c, o):
    bad = o.get("bad")
    p.ellipse(100, 110, 70, 66, fill=c, width=W)
    p.line(100, 52, 108, 22, "#6b4b2e", 8)
    p.poly([(108, 36), (148, 16), (140, 44)], fill="#7cc47a" if not bad else "#9a9a5a", width=4)
    p.ellipse(74, 90, 14, 18, fill=shade(c, 0.4), stroke=None)
    if bad:
        for x, y, r in ((126, 126, 18), (80, 140, 12), (130, 86, 10)):
            p.ellipse(x, y, r, r * 0.85, fill="#6b4b2e", stroke=None)
        p.ellipse(60, 112, 20, 30, fill="#f5e6b5", width=4)


def banana(p, c, o):
    bad = o.get("bad")
    pts = [(20, 60), (40, 120), (90, 160), (150, 164), (186, 140), (180, 128), (140, 136), (90, 124), (56, 92),
           (40, 56)]
    p.poly(pts, fill=c, width=W)
    p.line(20, 60, 34, 48, "#6b4b2e", 10)
    if bad:
        for x, y in ((70, 120), (110, 146), (150, 150), (50, 90)):
            p.ellipse(x, y, 10, 7, fill="#5a4030", stroke=None)
    else:
        p.polyline([(48, 82), (80, 124), (140, 148)], shade(c, -0.2), 4)


def crumpled_paper(p, c, o):
    """A written sheet screwed up into a ball: creases, the ends of its lines, a torn corner."""
    p.poly([(40, 64), (70, 34), (104, 44), (134, 28), (172, 70), (160, 104), (176, 138), (130, 174), (92, 160),
            (56, 172), (26, 130), (38, 100)], fill=c, width=W)
    for a, b in (((56, 70), (100, 92)), ((100, 92), (140, 64)), ((100, 92), (96, 138)), ((60, 126), (96, 138)),
                 ((96, 138), (144, 130)), ((100, 92), (150, 104))):
        p.line(a[0], a[1], b[0], b[1], shade(c, -0.35), 4)
    for x, y, w in ((48, 86, 30), (118, 78, 26), (110, 150, 24), (44, 144, 18)):
        p.line(x, y, x + w, y + 4, "#8aa6c9", 4)
    p.poly([(134, 28), (150, 20), (160, 44)], fill=shade(c, -0.15), width=4)


def paper(p, c, o):
    """An old note to throw away: yellowed, creased, torn along its foot and one corner, its ink run
    and a coffee stain across it."""
    old = mix(c, "#d9c38a", 0.45)
    p.poly([(30, 34), (128, 24), (150, 46), (172, 150), (150, 142), (134, 168), (112, 152), (96, 176), (78, 156),
            (58, 178), (46, 160)], fill=old, width=W)
    p.poly([(128, 24), (150, 46), (132, 50)], fill=shade(old, -0.2), width=4)
    for i, y in enumerate((64, 88, 112)):
        p.polyline([(50, y + i * 1.5), (80, y - 4), (96, y + 2), (138, y - 8 + i * 1.5)], alpha("#6a7fa0", 0.7), 4)
    p.polyline([(40, 96), (92, 84), (166, 100)], shade(old, -0.3), 4)
    p.polyline([(98, 30), (104, 92), (112, 160)], shade(old, -0.3), 4)
    p.poly(blob(120, 122, 28, 0.2, seed=3), fill=alpha("#8a5a34", 0.55), stroke=None)
    p.ellipse(66, 136, 12, 9, fill=alpha("#8a5a34", 0.45), stroke=None)


def broken_plate(p, c, o):
    p.poly([(20, 100), (40, 50), (90, 30), (100, 90), (60, 120)], fill=c, width=W)
    p.poly([(110, 40), (160, 50), (186, 100), (130, 110)], fill=c, width=W)
    p.poly([(50, 140), (100, 110), (140, 130), (170, 140), (120, 180), (70, 172)], fill=c, width=W)
    p.polyline([(50, 80), (80, 60)], "#7fa7d9", 6)
    p.polyline([(140, 70), (160, 90)], "#7fa7d9", 6)
    p.polyline([(80, 150), (130, 150)], "#7fa7d9", 6)


# ------------------------------------------------------------------ decoration

def wall_picture(p, c, o):
    art = o.get("art", "hills")
    p.rect(16, 16, 168, 168, fill=c, width=W, radius=6)
    p.rect(34, 34, 132, 132, fill="#fff8e8", width=4)
    if art == "hills":
        p.poly([(36, 164), (36, 110), (80, 80), (120, 116), (164, 90), (164, 164)], fill="#a7d7a0", stroke=None)
        p.ellipse(130, 66, 16, 16, fill="#ffd36b", stroke=None)
    elif art == "flower":
        p.line(100, 160, 100, 96, "#5e9e5a", 6)
        for k in range(6):
            a = math.radians(k * 60)
            p.ellipse(100 + 22 * math.cos(a), 80 + 22 * math.sin(a), 15, 15, fill="#f29bb5", stroke=None)
        p.ellipse(100, 80, 13, 13, fill="#ffd36b", stroke=None)
    elif art == "boat":
        p.rect(36, 120, 128, 44, fill="#8fc4ec", stroke=None)
        p.poly([(60, 120), (140, 120), (128, 140), (72, 140)], fill="#d97b66", width=3)
        p.poly([(98, 116), (98, 56), (138, 112)], fill="#ffffff", width=3)
    elif art == "portrait":
        p.ellipse(100, 84, 26, 30, fill="#f5d0b0", width=3)
        p.poly([(56, 166), (64, 128), (100, 114), (136, 128), (144, 166)], fill="#9fc9e8", width=3)
        p.poly([(74, 76), (84, 50), (116, 50), (126, 76), (100, 62)], fill="#8a5a34", stroke=None)
    elif art == "abstract":
        p.ellipse(80, 80, 30, 30, fill="#f29bb5", stroke=None)
        p.rect(96, 96, 56, 56, fill="#9fc9e8", stroke=None)
        p.poly([(40, 160), (80, 110), (110, 160)], fill="#ffd36b", stroke=None)
    elif art == "sun":
        p.ellipse(100, 100, 30, 30, fill="#ffd36b", width=3)
        for k in range(8):
            a = math.radians(k * 45)
            p.line(100 + 40 * math.cos(a), 100 + 40 * math.sin(a), 100 + 58 * math.cos(a), 100 + 58 * math.sin(a),
                   "#f0a64a", 6)
    p.ellipse(100, 10, 6, 6, fill="#8c7a70", stroke=None)


def photo_frame(p, c, o):
    p.poly([(120, 150), (150, 190), (130, 190)], fill=shade(c, -0.2), width=4)
    p.rect(30, 24, 140, 150, fill=c, width=W, radius=8)
    p.rect(46, 40, 108, 118, fill="#dff0fb", width=4)
    p.ellipse(88, 90, 16, 18, fill="#f5d0b0", width=3)
    p.ellipse(120, 100, 12, 14, fill="#f5d0b0", width=3)
    p.rect(66, 112, 44, 46, fill="#f29bb5", width=3, radius=10)
    p.rect(104, 118, 32, 40, fill="#9fc9e8", width=3, radius=8)


def poster(p, c, o):
    p.rect(24, 14, 152, 172, fill="#fffaf0", width=W, radius=4)
    p.rect(38, 28, 124, 100, fill=c, width=3)
    p.poly(star_points(100, 78, 40, 18), fill="#ffd36b", width=3)
    p.line(46, 146, 154, 146, shade(c, -0.2), 6)
    if o.get("torn") and not o.get("done"):
        p.poly([(140, 14), (176, 14), (176, 50)], fill=shade(c, -0.5), stroke=None)
        p.poly([(140, 14), (176, 50), (150, 46)], fill="#f5f0e0", width=3)
    for x, y in ((32, 22), (168, 22)):
        p.ellipse(x, y, 6, 6, fill="#d85c5c", width=2)


def candle(p, c, o):
    p.ellipse(100, 176, 60, 14, fill="#e8c66a", width=W)
    p.rect(70, 60, 60, 116, fill=c, width=W, radius=8)
    p.poly([(70, 66), (86, 66), (84, 92), (76, 96)], fill=shade(c, 0.4), stroke=None)
    p.line(100, 60, 100, 42, O, 4)
    if o.get("lit", True):
        p.poly([(100, 6), (116, 30), (108, 46), (92, 46), (84, 30)], fill="#ffb347", stroke="#f08a2a", width=3)
        p.ellipse(100, 34, 6, 9, fill="#fff3a8", stroke=None)


def table_lamp(p, c, o):
    p.ellipse(100, 178, 48, 12, fill=shade(c, -0.2), width=W)
    p.rect(92, 96, 16, 82, fill=shade(c, -0.2), width=4)
    p.poly([(54, 20), (146, 20), (176, 100), (24, 100)], fill=c, width=W)
    p.line(40, 88, 160, 88, shade(c, 0.4), 5)


def floor_lamp(p, c, o):
    p.ellipse(100, 184, 44, 10, fill="#6f6f78", width=W)
    p.rect(95, 70, 10, 114, fill="#8a8a94", width=4)
    p.poly([(66, 10), (134, 10), (156, 74), (44, 74)], fill=c, width=W)


def lampshade(p, c, o):
    p.poly([(50, 30), (150, 30), (186, 160), (14, 160)], fill=c, width=W)
    p.line(24, 140, 176, 140, shade(c, 0.4), 6)
    p.line(40, 60, 160, 60, shade(c, 0.4), 4)
    p.rect(92, 160, 16, 30, fill="#9bc7a4", width=4)


def chandelier_frame(p, c, o):
    p.line(100, 0, 100, 40, O, 6)
    p.rect(90, 36, 20, 20, fill=c, width=4, radius=4)
    p.arc(100, 70, 80, 40, 0, 180, c, 12, 14)
    p.arc(100, 70, 80, 40, 0, 180, O, 4, 14)
    p.line(20, 70, 180, 70, c, 10)
    for x in (20, 100, 180):
        p.rect(x - 10, 48, 20, 24, fill="#fdf6e3", width=4)
        p.poly([(x, 22), (x + 8, 38), (x, 46), (x - 8, 38)], fill="#ffb347", stroke=None)


def chandelier_crystals(p, c, o):
    for x, y in ((44, 118), (72, 130), (100, 140), (128, 130), (156, 118)):
        p.line(x, 80, x, y - 14, alpha("#8fb8d8", 0.9), 3)
        p.poly([(x, y - 16), (x + 9, y), (x, y + 18), (x - 9, y)], fill=alpha("#d7efff", 0.95), stroke="#6fa0c8",
               width=3)


def crown(p, c, o):
    p.poly([(24, 150), (16, 50), (60, 100), (100, 30), (140, 100), (184, 50), (176, 150)], fill=c, width=W)
    p.rect(24, 140, 152, 30, fill=shade(c, -0.1), width=W, radius=6)
    for x, col in ((60, "#d85c5c"), (100, "#7fa7d9"), (140, "#7cc47a")):
        p.ellipse(x, 155, 9, 9, fill=col, width=3)
    for x, y in ((16, 50), (100, 30), (184, 50)):
        p.ellipse(x, y, 9, 9, fill="#fff3a8", width=3)


def vase(p, c, o):
    p.poly([(70, 70), (130, 70), (150, 120), (130, 188), (70, 188), (50, 120)], fill=c, width=W)
    p.rect(72, 58, 56, 16, fill=shade(c, -0.1), width=W, radius=4)
    p.line(60, 130, 140, 130, shade(c, 0.45), 6)


def flowers(p, c, o, vase_colour=None):
    stems = ((100, 120, 100, 30), (100, 120, 60, 50), (100, 120, 140, 46), (100, 120, 80, 24), (100, 120, 124, 20))
    for x1, y1, x2, y2 in stems:
        p.line(x1, y1, x2, y2, "#5e9e5a", 6)
    p.poly([(100, 100), (60, 80), (80, 110)], fill="#7cc47a", width=3)
    for _, _, x, y in stems:
        for k in range(5):
            a = math.radians(k * 72)
            p.ellipse(x + 11 * math.cos(a), y + 11 * math.sin(a), 9, 9, fill=c, stroke=None)
        p.ellipse(x, y, 7, 7, fill="#ffd36b", stroke=None)


def vase_flowers(p, c, o):
    flowers(p, o.get("flower", "#f29bb5"), o)
    vase(p, c, o)


def bouquet(p, c, o):
    """Flowers lying down, tied with a ribbon."""
    for dy, col in ((-30, c), (0, shade(c, 0.3)), (30, c)):
        p.line(20, 100 + dy / 3, 150, 100 + dy, "#5e9e5a", 6)
        for k in range(5):
            a = math.radians(k * 72)
            p.ellipse(160 + 12 * math.cos(a), 100 + dy + 12 * math.sin(a), 10, 10, fill=col, stroke=None)
        p.ellipse(160, 100 + dy, 7, 7, fill="#ffd36b", stroke=None)
    p.rect(60, 86, 24, 28, fill="#e45c8c", width=3, radius=4)


def ship_wheel(p, c, o):
    for k in range(8):
        a = math.radians(k * 45)
        p.line(100 + 30 * math.cos(a), 100 + 30 * math.sin(a), 100 + 92 * math.cos(a), 100 + 92 * math.sin(a), O, 14)
        p.line(100 + 30 * math.cos(a), 100 + 30 * math.sin(a), 100 + 90 * math.cos(a), 100 + 90 * math.sin(a), c, 8)
    p.ellipse(100, 100, 66, 66, fill=None, stroke=O, width=20)
    p.ellipse(100, 100, 66, 66, fill=None, stroke=c, width=12)
    p.ellipse(100, 100, 22, 22, fill=shade(c, -0.2), width=W)
    p.ellipse(100, 100, 7, 7, fill="#e8c66a", stroke=None)


def clock(p, c, o):
    p.ellipse(100, 100, 86, 86, fill=c, width=W)
    p.ellipse(100, 100, 70, 70, fill="#fffaf0", width=4)
    for k in range(12):
        a = math.radians(k * 30)
        p.line(100 + 58 * math.cos(a), 100 + 58 * math.sin(a), 100 + 66 * math.cos(a), 100 + 66 * math.sin(a), O, 4)
    p.line(100, 100, 100, 52, O, 7)
    p.line(100, 100, 136, 100, O, 7)
    p.ellipse(100, 100, 7, 7, fill="#d85c5c", stroke=None)


def palm(p, c, o):
    p.poly([(56, 140), (144, 140), (132, 192), (68, 192)], fill=o.get("pot", "#d98a5b"), width=W)
    p.rect(50, 132, 100, 16, fill=shade(o.get("pot", "#d98a5b"), 0.2), width=W, radius=6)
    p.poly([(94, 136), (96, 70), (106, 70), (108, 136)], fill="#a77b52", width=4)
    for x2, y2, bend in ((20, 70, 20), (40, 30, 10), (100, 10, 0), (160, 30, -10), (184, 74, -20)):
        p.poly([(100, 66), ((100 + x2) / 2, (66 + y2) / 2 - 16 + bend * 0.3), (x2, y2),
                ((100 + x2) / 2 + 6, (66 + y2) / 2 + 8)], fill=c, width=4)


def rocket(p, c, o):
    p.poly([(100, 8), (130, 44), (134, 140), (66, 140), (70, 44)], fill=c, width=W)
    p.ellipse(100, 70, 16, 16, fill="#bfe6ff", width=W)
    p.poly([(66, 100), (34, 150), (66, 140)], fill="#d85c5c", width=W)
    p.poly([(134, 100), (166, 150), (134, 140)], fill="#d85c5c", width=W)
    p.poly([(80, 140), (120, 140), (112, 160), (88, 160)], fill="#8a8a94", width=4)
    p.poly([(88, 160), (112, 160), (100, 194)], fill="#ffb347", stroke="#f08a2a", width=3)


def baby_monitor(p, c, o):
    p.rect(50, 40, 100, 146, fill=c, width=W, radius=22)
    p.line(130, 40, 146, 8, O, 6)
    p.ellipse(146, 8, 6, 6, fill="#d85c5c", stroke=None)
    p.rect(64, 56, 72, 54, fill="#bfe6ff", width=4, radius=8)
    p.ellipse(86, 80, 6, 6, fill=O, stroke=None)
    p.ellipse(114, 80, 6, 6, fill=O, stroke=None)
    p.arc(100, 88, 12, 8, 20, 160, O, 3, 6)
    for x in (76, 100, 124):
        p.ellipse(x, 132, 8, 8, fill=shade(c, -0.25), width=3)


def knob(p, c, o):
    p.ellipse(100, 112, 40, 16, fill=shade(c, -0.25), width=W)
    p.rect(88, 76, 24, 36, fill=shade(c, -0.15), width=4)
    p.ellipse(100, 70, 40, 34, fill=c, width=W)
    p.ellipse(88, 60, 12, 9, fill=shade(c, 0.5), stroke=None)


def drawer(p, c, o):
    """A drawer pulled out of its chest, seen from the front and a little above: the inside (where
    the outlines of what belongs in it are drawn) over the front panel with its knob. Its picture
    is o["canvas"] big (200 x 200 by default); o["front"] is the front panel's share of it."""
    w, h = o.get("canvas", (200, 200))
    fh = h * o.get("front", 0.3)
    inner = shade(c, -0.5)
    p.poly([(10, 10), (w - 10, 10), (w - 24, h - fh), (24, h - fh)], fill=shade(c, -0.2), width=W)
    p.poly([(30, 26), (w - 30, 26), (w - 40, h - fh), (40, h - fh)], fill=inner, width=4)
    p.poly([(30, 26), (w - 30, 26), (w - 34, 40), (34, 40)], fill=shade(inner, -0.2), stroke=None)
    p.extend(o.get("inside", []))
    p.rect(4, h - fh - 4, w - 8, fh, fill=c, width=W, radius=10)
    p.rect(16, h - fh + 6, w - 32, fh - 24, fill=shade(c, 0.12), width=3, radius=8)
    p.ellipse(w / 2, h - fh / 2 - 6, 14, 14, fill="#e8c66a", width=4)


def teddy(p, c, o):
    for x in (56, 144):
        p.ellipse(x, 34, 20, 20, fill=c, width=W)
    p.ellipse(100, 140, 56, 50, fill=c, width=W)
    p.ellipse(100, 148, 30, 28, fill=shade(c, 0.35), stroke=None)
    for x in (46, 154):
        p.ellipse(x, 120, 18, 26, fill=c, width=W)
    for x in (66, 134):
        p.ellipse(x, 182, 24, 14, fill=c, width=W)
    p.ellipse(100, 66, 48, 42, fill=c, width=W)
    p.ellipse(100, 80, 20, 14, fill=shade(c, 0.35), width=3)
    p.ellipse(100, 74, 7, 5, fill=O, stroke=None)
    for x in (82, 118):
        p.ellipse(x, 58, 5, 5, fill=O, stroke=None)
    p.rect(86, 100, 28, 10, fill="#d85c5c", width=3, radius=4)


def cat(p, c, o):
    p.ellipse(100, 140, 52, 44, fill=c, width=W)
    p.arc(150, 120, 30, 50, -90, 90, O, 14, 10)
    p.arc(150, 120, 30, 50, -90, 90, c, 8, 10)
    p.poly([(56, 52), (62, 14), (86, 40)], fill=c, width=W)
    p.poly([(144, 52), (138, 14), (114, 40)], fill=c, width=W)
    p.ellipse(100, 68, 48, 40, fill=c, width=W)
    for x in (82, 118):
        p.ellipse(x, 62, 7, 9, fill="#7cc47a", width=3)
    p.poly([(94, 78), (106, 78), (100, 86)], fill="#f29bb5", stroke=None)
    for s in (-1, 1):
        p.line(100 + s * 12, 84, 100 + s * 44, 78, O, 3)
        p.line(100 + s * 12, 88, 100 + s * 44, 92, O, 3)


def dog(p, c, o):
    p.ellipse(104, 142, 56, 40, fill=c, width=W)
    p.line(160, 130, 184, 104, O, 10)
    for x in (70, 136):
        p.rect(x - 10, 160, 22, 30, fill=c, width=W, radius=8)
    p.ellipse(82, 74, 46, 40, fill=c, width=W)
    p.ellipse(40, 78, 16, 32, fill=shade(c, -0.3), width=W)
    p.ellipse(122, 78, 16, 32, fill=shade(c, -0.3), width=W)
    p.ellipse(82, 92, 18, 12, fill=shade(c, 0.4), width=3)
    p.ellipse(82, 86, 7, 5, fill=O, stroke=None)
    for x in (68, 96):
        p.ellipse(x, 66, 5, 5, fill=O, stroke=None)


def elephant(p, c, o):
    p.ellipse(110, 120, 66, 50, fill=c, width=W)
    for x in (72, 100, 130, 156):
        p.rect(x - 12, 150, 24, 38, fill=c, width=W, radius=8)
    p.ellipse(56, 86, 40, 38, fill=c, width=W)
    p.poly([(30, 96), (20, 150), (30, 170), (40, 150), (46, 104)], fill=c, width=W)
    p.ellipse(86, 84, 28, 34, fill=shade(c, 0.25), width=W)
    p.ellipse(48, 76, 5, 5, fill=O, stroke=None)


def octopus(p, c, o):
    for k in range(6):
        x = 40 + k * 24
        p.polyline([(x, 110), (x - 10, 146), (x + 6, 176), (x - 4, 192)], O, 18)
        p.polyline([(x, 110), (x - 10, 146), (x + 6, 176), (x - 4, 192)], c, 10)
    p.ellipse(100, 76, 66, 62, fill=c, width=W)
    for x in (78, 122):
        p.ellipse(x, 76, 12, 14, fill="#ffffff", width=3)
        p.ellipse(x + 2, 80, 6, 7, fill=O, stroke=None)
    p.arc(100, 100, 16, 8, 20, 160, O, 4, 6)


def duck(p, c, o):
    p.ellipse(104, 140, 74, 44, fill=c, width=W)
    p.poly([(150, 118), (190, 96), (176, 140)], fill=c, width=W)
    p.ellipse(72, 74, 40, 38, fill=c, width=W)
    p.poly([(36, 72), (6, 82), (34, 96)], fill="#f08a2a", width=4)
    p.ellipse(68, 64, 6, 6, fill=O, stroke=None)
    p.arc(110, 136, 40, 20, 200, 340, shade(c, -0.25), 5, 8)


def ball(p, c, o):
    p.ellipse(100, 100, 84, 84, fill=c, width=W)
    p.poly([(100, 16), (140, 40), (150, 100), (100, 100), (60, 40)], fill="#ffffff", stroke=None)
    p.poly([(100, 100), (150, 100), (140, 160), (100, 184)], fill="#7fa7d9", stroke=None)
    p.ellipse(100, 100, 84, 84, fill=None, stroke=O, width=W)
    p.line(16, 100, 184, 100, O, 4)
    p.line(100, 16, 100, 184, O, 4)


def airplane(p, c, o):
    p.poly([(10, 100), (40, 86), (170, 86), (192, 100), (170, 114), (40, 114)], fill=c, width=W)
    p.poly([(90, 88), (130, 88), (80, 20), (60, 20)], fill=shade(c, -0.15), width=W)
    p.poly([(90, 112), (130, 112), (80, 180), (60, 180)], fill=shade(c, -0.15), width=W)
    p.poly([(150, 88), (170, 88), (186, 54), (172, 54)], fill=shade(c, -0.15), width=W)
    for x in (60, 80, 100, 120):
        p.ellipse(x, 100, 5, 5, fill="#bfe6ff", width=2)


def car(p, c, o):
    p.poly([(14, 140), (20, 100), (60, 92), (80, 56), (140, 56), (162, 92), (186, 104), (186, 140)], fill=c, width=W)
    p.poly([(88, 64), (110, 64), (110, 92), (72, 92)], fill="#bfe6ff", width=4)
    p.poly([(118, 64), (136, 64), (152, 92), (118, 92)], fill="#bfe6ff", width=4)
    for x in (54, 146):
        p.ellipse(x, 146, 22, 22, fill="#4d4650", width=W)
        p.ellipse(x, 146, 8, 8, fill="#c9ccd4", stroke=None)


def bricks(p, c, o):
    """Toy building bricks: a coloured brick with studs."""
    p.rect(24, 70, 152, 100, fill=c, width=W, radius=8)
    for x in (54, 100, 146):
        p.rect(x - 18, 44, 36, 30, fill=shade(c, 0.15), width=W, radius=6)
        p.ellipse(x, 48, 18, 6, fill=shade(c, 0.4), stroke=None)


def letter_bricks(p, c, o):
    for (x, y, col, ch) in ((20, 100, "#d85c5c", "A"), (104, 100, "#7fa7d9", "B"), (62, 20, "#7cc47a", "C")):
        p.rect(x, y, 76, 76, fill=col, width=W, radius=8)
        p.rect(x + 10, y + 10, 56, 56, fill="#fffaf0", width=3, radius=6)
        p.text(ch, x + 38, y + 38, 40, col)


def teapot(p, c, o):
    p.poly([(30, 70), (14, 40), (26, 36), (46, 80)], fill=c, width=W)
    p.arc(160, 110, 24, 32, -90, 90, O, 16, 10)
    p.arc(160, 110, 24, 32, -90, 90, c, 8, 10)
    p.ellipse(100, 120, 64, 58, fill=c, width=W)
    p.ellipse(100, 64, 36, 12, fill=shade(c, 0.25), width=W)
    p.ellipse(100, 50, 10, 10, fill=shade(c, -0.2), width=4)
    p.ellipse(100, 124, 26, 20, fill="#ffffff", stroke=None)
    p.ellipse(100, 124, 12, 10, fill="#f29bb5", stroke=None)


def lava_lamp(p, c, o):
    p.poly([(60, 190), (140, 190), (120, 140), (80, 140)], fill="#8a8a94", width=W)
    p.poly([(80, 140), (120, 140), (136, 60), (118, 14), (82, 14), (64, 60)], fill=alpha(c, 0.8), width=W)
    p.rect(80, 6, 40, 14, fill="#8a8a94", width=4, radius=4)
    for x, y, r in ((96, 110, 14), (108, 70, 10), (92, 40, 8)):
        p.ellipse(x, y, r, r * 1.2, fill="#ffd36b", stroke=None)


def flower_pot(p, c, o):
    p.poly([(54, 110), (146, 110), (134, 190), (66, 190)], fill=c, width=W)
    p.rect(46, 100, 108, 20, fill=shade(c, 0.2), width=W, radius=6)
    p.line(100, 100, 100, 50, "#5e9e5a", 6)
    p.poly([(100, 80), (60, 60), (70, 90)], fill="#7cc47a", width=3)
    p.poly([(100, 70), (140, 54), (132, 84)], fill="#7cc47a", width=3)
    col = o.get("flower", "#f29bb5")
    for k in range(6):
        a = math.radians(k * 60)
        p.ellipse(100 + 18 * math.cos(a), 36 + 18 * math.sin(a), 13, 13, fill=col, width=3)
    p.ellipse(100, 36, 11, 11, fill="#ffd36b", width=3)


def mushroom_shade(p, c, o):
    p.rect(84, 100, 32, 80, fill="#fff3d6", width=W, radius=10)
    p.ellipse(100, 182, 50, 10, fill="#b98b62", width=4)
    p.poly([(10, 110), (30, 50), (70, 20), (130, 20), (170, 50), (190, 110)], fill=c, width=W)
    for x, y, r in ((60, 60, 14), (110, 44, 12), (150, 78, 12), (90, 88, 10)):
        p.ellipse(x, y, r, r, fill="#ffffff", stroke=None)


def letter_o(p, c, o):
    p.ellipse(100, 100, 80, 86, fill=c, width=W)
    p.ellipse(100, 100, 38, 46, fill="#fff7ee", width=W)
    p.ellipse(60, 60, 10, 14, fill=shade(c, 0.5), stroke=None)


def music_note(p, c, o):
    p.rect(110, 20, 16, 130, fill=c, width=4)
    p.poly([(110, 20), (176, 44), (176, 80), (126, 58)], fill=c, width=W)
    p.ellipse(88, 150, 40, 30, fill=c, width=W)


def book(p, c, o):
    if o.get("lying") and not o.get("done"):
        p.rect(10, 90, 180, 70, fill=c, width=W, radius=6)
        p.rect(14, 150, 172, 14, fill="#fffaf0", width=3)
        p.line(30, 110, 170, 110, shade(c, 0.45), 6)
        return
    p.rect(50, 14, 100, 172, fill=c, width=W, radius=6)
    p.rect(50, 14, 22, 172, fill=shade(c, -0.2), width=4, radius=6)
    p.rect(86, 40, 48, 28, fill="#fffaf0", width=3, radius=3)
    p.line(86, 150, 134, 150, shade(c, 0.45), 6)


def books_standing(p, c, o):
    p.rect(40, 20, 60, 166, fill=c, width=W, radius=5)
    p.line(40, 50, 100, 50, shade(c, 0.45), 6)
    p.line(40, 150, 100, 150, shade(c, 0.45), 6)
    p.rect(104, 36, 56, 150, fill=shade(c, -0.15), width=W, radius=5)
    p.line(104, 66, 160, 66, shade(c, 0.35), 6)


def box(p, c, o):
    p.poly([(20, 70), (100, 40), (180, 70), (100, 100)], fill=shade(c, 0.25), width=W)
    p.poly([(20, 70), (100, 100), (100, 186), (20, 156)], fill=c, width=W)
    p.poly([(180, 70), (100, 100), (100, 186), (180, 156)], fill=shade(c, -0.15), width=W)
    p.line(60, 55, 140, 85, "#fff3d6", 8)


def quill(p, c, o):
    p.poly([(40, 180), (60, 130), (120, 40), (176, 8), (150, 70), (80, 150)], fill=c, width=W)
    p.line(40, 180, 150, 40, shade(c, -0.3), 4)
    p.poly([(110, 170), (170, 170), (160, 192), (120, 192)], fill="#4d4650", width=4)


def scissors(p, c, o):
    p.poly([(92, 100), (104, 96), (150, 10), (138, 10)], fill="#c9ccd4", width=W)
    p.poly([(108, 100), (96, 96), (50, 10), (62, 10)], fill="#c9ccd4", width=W)
    for x in (66, 134):
        p.ellipse(x, 146, 30, 34, fill=None, stroke=O, width=18)
        p.ellipse(x, 146, 30, 34, fill=None, stroke=c, width=10)
    p.line(88, 104, 74, 116, O, 12)
    p.line(112, 104, 126, 116, O, 12)
    p.ellipse(100, 98, 7, 7, fill="#8a8a94", width=3)


def pen(p, c, o):
    p.poly([(88, 40), (112, 40), (112, 170), (100, 194), (88, 170)], fill=c, width=W)
    p.rect(84, 8, 32, 50, fill=shade(c, -0.2), width=W, radius=8)
    p.line(116, 14, 122, 60, "#c9ccd4", 6)


def pencil(p, c, o):
    p.rect(86, 30, 28, 140, fill=c, width=W)
    p.rect(86, 14, 28, 20, fill="#f29bb5", width=W, radius=4)
    p.rect(86, 30, 28, 8, fill="#c9ccd4", width=3)
    p.poly([(86, 170), (114, 170), (100, 196)], fill="#f5d0a0", width=4)
    p.poly([(95, 186), (105, 186), (100, 196)], fill=O, stroke=None)


def coffee_cup(p, c, o):
    p.ellipse(100, 168, 76, 16, fill=shade(c, 0.35), width=W)
    p.poly([(44, 74), (156, 74), (142, 162), (58, 162)], fill=c, width=W)
    p.ellipse(100, 74, 56, 12, fill="#6b4b2e", width=W)
    p.arc(156, 112, 22, 24, -80, 90, O, 14, 8)
    p.arc(156, 112, 22, 24, -80, 90, c, 6, 8)
    for x in (84, 104):
        p.polyline([(x, 56), (x + 8, 40), (x, 24), (x + 6, 10)], alpha("#b9b9c4", 0.9), 4)


def lamp_spring(p, c, o):
    """A desk lamp on a spring arm; done: lit."""
    p.ellipse(50, 180, 40, 12, fill="#6f6f78", width=W)
    p.polyline([(50, 176), (90, 100), (56, 40)], O, 14)
    p.polyline([(50, 176), (90, 100), (56, 40)], c, 8)
    p.ellipse(90, 100, 8, 8, fill="#c9ccd4", width=3)
    p.poly([(56, 26), (120, 40), (152, 96), (92, 104)], fill=c, width=W)
    if o.get("done"):
        p.poly([(96, 100), (150, 94), (196, 190), (110, 196)], fill=alpha("#fff3a8", 0.7), stroke=None)
        p.ellipse(122, 96, 20, 10, fill="#fff3a8", width=3)
    else:
        p.ellipse(122, 96, 18, 9, fill="#8a8a94", width=3)


# ------------------------------------------------------------------ bathroom

def hair_curlers(p, c, o):
    for x, y, col in ((56, 120, c), (144, 120, shade(c, 0.3)), (100, 64, shade(c, -0.1))):
        p.rect(x - 34, y - 30, 68, 60, fill=col, width=W, radius=26)
        for dx in (-16, 0, 16):
            p.line(x + dx, y - 28, x + dx, y + 28, shade(col, -0.25), 4)


def round_brush(p, c, o):
    p.rect(88, 110, 24, 84, fill=c, width=W, radius=10)
    p.rect(76, 14, 48, 100, fill="#c9ccd4", width=W, radius=20)
    for y in range(24, 110, 14):
        p.line(60, y, 140, y, O, 4)


def flat_brush(p, c, o):
    p.rect(88, 118, 24, 76, fill=c, width=W, radius=10)
    p.rect(52, 10, 96, 112, fill=c, width=W, radius=40)
    p.rect(64, 22, 72, 88, fill=shade(c, -0.3), width=3, radius=30)
    for x in (78, 92, 108, 122):
        for y in (38, 60, 82):
            p.ellipse(x, y, 3, 3, fill="#ffffff", stroke=None)


def jar(p, c, o):
    p.rect(36, 70, 128, 116, fill=c, width=W, radius=22)
    p.rect(30, 36, 140, 40, fill=o.get("lid", "#f2f2f2"), width=W, radius=10)
    p.rect(52, 100, 96, 50, fill="#fffaf0", width=3, radius=8)


def hair_dryer(p, c, o):
    p.rect(70, 100, 40, 90, fill=c, width=W, radius=14)
    p.rect(20, 40, 150, 76, fill=c, width=W, radius=36)
    p.ellipse(56, 78, 22, 22, fill=shade(c, -0.25), width=4)
    p.rect(160, 52, 30, 52, fill="#8a8a94", width=W, radius=6)
    p.rect(80, 130, 20, 10, fill="#d85c5c", width=3)


def straightener(p, c, o):
    p.poly([(70, 190), (86, 20), (104, 20), (96, 190)], fill=c, width=W)
    p.poly([(104, 190), (114, 20), (132, 20), (130, 190)], fill=shade(c, -0.15), width=W)
    p.rect(80, 20, 56, 70, fill="#c9ccd4", width=4, radius=6)
    p.line(100, 190, 140, 196, O, 4)


def sponge(p, c, o):
    p.rect(20, 60, 160, 90, fill=c, width=W, radius=22)
    p.rect(20, 60, 160, 30, fill="#7cc47a", width=W, radius=12)
    for x, y in ((50, 116), (86, 130), (120, 112), (150, 132), (70, 104)):
        p.ellipse(x, y, 8, 6, fill=shade(c, -0.2), stroke=None)


def bath_sponge(p, c, o):
    """A natural bath sponge: a soft round lump full of holes, on a loop of string."""
    p.polyline([(100, 52), (86, 20), (114, 20), (100, 52)], "#c9ccd4", 5)
    p.poly(blob(100, 112, 74, 0.12, 18, 4), fill=c, width=W)
    for x, y, r in ((66, 96, 11), (100, 84, 8), (134, 100, 12), (84, 128, 9), (122, 140, 10), (60, 140, 7),
                    (148, 130, 6), (104, 112, 7)):
        p.ellipse(x, y, r, r * 0.8, fill=shade(c, -0.3), stroke=None)


def toothbrush(p, c, o):
    p.rect(90, 60, 20, 134, fill=c, width=W, radius=10)
    p.rect(86, 10, 28, 56, fill="#ffffff", width=W, radius=6)
    for y in (18, 30, 42, 54):
        p.line(74, y, 86, y, "#7fc3e8", 6)
    if o.get("done"):  # standing in its cup
        p.poly([(50, 110), (150, 110), (140, 194), (60, 194)], fill=alpha("#9fd39a", 0.95), width=W)
        p.line(64, 130, 136, 130, "#ffffff", 5)


def toothpaste(p, c, o):
    p.poly([(20, 70), (150, 60), (150, 140), (20, 130)], fill="#ffffff", width=W)
    p.rect(20, 70, 40, 60, fill=c, stroke=None)
    p.poly([(150, 76), (172, 84), (172, 116), (150, 124)], fill="#ffffff", width=W)
    if o.get("done"):
        p.rect(170, 78, 22, 44, fill=c, width=W, radius=4)
    else:
        p.poly([(172, 92), (190, 96), (194, 104), (172, 106)], fill="#7fc3e8", width=3)
        p.rect(150, 150, 22, 40, fill=c, width=W, radius=4)
    p.line(70, 90, 130, 86, c, 8)
    p.line(70, 112, 120, 110, c, 6)


def soap_bar(p, c, o):
    """A bar of soap: a rounded block with a lighter top, a word pressed into it, a shine and a
    few bubbles (no stem or leaf: it must not read as fruit)."""
    p.rect(28, 78, 144, 70, fill=shade(c, -0.2), width=W, radius=30)
    p.rect(28, 60, 144, 72, fill=c, width=W, radius=30)
    p.ellipse(100, 96, 42, 20, fill=shade(c, 0.15), stroke=shade(c, -0.3), width=5)
    p.line(88, 96, 112, 96, shade(c, -0.3), 5)
    p.line(48, 76, 78, 70, alpha("#ffffff", 0.85), 7)
    for x, y, r in ((150, 44, 11), (170, 26, 7), (130, 30, 6)):
        p.circle(x, y, r, fill=alpha("#ffffff", 0.75), stroke=alpha("#7fc3e8", 0.9), width=3)


def machine_door(p, c, o):
    """The round door of the washing machine: open, swung aside and seen edge-on; done, shut over
    the drum, its glass misted over the washing. Its picture is o["canvas"] big."""
    w, h = o.get("canvas", (200, 200))
    r = min(w, h) * 0.46
    if o.get("done"):
        p.ellipse(w / 2, h / 2, r, r, fill=None, stroke=O, width=r * 0.28)
        p.ellipse(w / 2, h / 2, r, r, fill=None, stroke="#d6dbe4", width=r * 0.2)
        p.ellipse(w / 2, h / 2, r * 0.82, r * 0.82, fill=alpha("#9fd3f2", 0.85), stroke="#8a8a94", width=5)
        p.arc(w / 2, h / 2, r * 0.6, r * 0.6, 200, 250, alpha("#ffffff", 0.9), 10, 6)
        p.rect(w / 2 + r * 0.9, h / 2 - r * 0.18, r * 0.2, r * 0.36, fill="#8a8a94", width=4, radius=6)
    else:
        p.ellipse(w / 2, h / 2, r * 0.4, r, fill="#d6dbe4", width=W)
        p.ellipse(w / 2, h / 2, r * 0.26, r * 0.76, fill=alpha("#9fd3f2", 0.7), width=4)
        p.rect(w / 2 + r * 0.3, h / 2 - r * 0.1, r * 0.5, r * 0.2, fill="#8a8a94", width=4, radius=6)


def cabinet_door(p, c, o):
    """A bathroom cabinet standing open: its shelves inside and the mirror door swung aside to the
    right. Its picture is o["canvas"] big; shut, it is the mirror drawn in the room."""
    w, h = o.get("canvas", (200, 200))
    box = w * o.get("box", 0.76)
    p.rect(6, 6, box - 12, h - 12, fill=shade(c, -0.5), width=W, radius=8)
    for f in (0.36, 0.68):
        p.rect(10, h * f, box - 20, 12, fill=shade(c, 0.2), width=3)
    p.poly([(box - 6, 6), (w - 6, 34), (w - 6, h - 34), (box - 6, h - 6)], fill=c, width=W)
    p.poly([(box + 6, 26), (w - 18, 48), (w - 18, h - 48), (box + 6, h - 26)], fill="#dff0fb", width=3)


# ------------------------------------------------------------------ dressing room

def wig(p, c, o):
    p.poly([(70, 186), (130, 186), (118, 150), (82, 150)], fill="#c9ccd4", width=W)
    p.poly([(30, 170), (26, 80), (60, 24), (140, 24), (174, 80), (170, 170), (140, 150), (130, 80), (70, 80),
            (60, 150)], fill=c, width=W)
    p.ellipse(100, 100, 36, 46, fill="#f5e6d6", width=4)
    p.polyline([(70, 40), (100, 64), (132, 40)], shade(c, -0.25), 4)


def comb(p, c, o):
    p.rect(10, 70, 180, 36, fill=c, width=W, radius=10)
    for x in range(22, 182, 14):
        p.rect(x, 104, 8, 46, fill=c, width=3, radius=3)


def bracelet(p, c, o):
    p.ellipse(100, 100, 78, 60, fill=None, stroke=O, width=26)
    p.ellipse(100, 100, 78, 60, fill=None, stroke=c, width=16)
    for k in range(8):
        a = math.radians(k * 45)
        p.ellipse(100 + 78 * math.cos(a), 100 + 60 * math.sin(a), 10, 10, fill="#bfe6ff", width=3)


def necklace(p, c, o):
    p.arc(100, 40, 80, 110, 10, 170, c, 8, 16)
    for k in range(9):
        a = math.radians(20 + k * 17.5)
        p.ellipse(100 + 80 * math.cos(a), 40 + 110 * math.sin(a), 9, 9, fill="#ffffff", width=3)
    p.poly([(100, 140), (118, 160), (100, 190), (82, 160)], fill="#e45c8c", width=4)


def tiara(p, c, o):
    p.arc(100, 170, 90, 70, 190, 350, c, 16, 16)
    p.poly([(40, 110), (60, 60), (80, 100), (100, 30), (120, 100), (140, 60), (160, 110)], fill=c, width=W)
    for x, y in ((60, 66), (100, 40), (140, 66)):
        p.ellipse(x, y, 10, 10, fill="#bfe6ff", width=3)


def powder(p, c, o):
    p.ellipse(100, 130, 84, 40, fill=shade(c, -0.1), width=W)
    p.ellipse(100, 116, 84, 40, fill=c, width=W)
    p.ellipse(100, 116, 60, 26, fill="#f5d6c6", width=3)
    p.ellipse(100, 58, 84, 36, fill=shade(c, 0.2), width=W)
    p.ellipse(100, 58, 60, 22, fill="#dff0fb", width=3)


def perfume(p, c, o):
    if o.get("tipped") and not o.get("done"):
        p.poly([(20, 150), (20, 60), (130, 60), (150, 80), (150, 130), (130, 150)], fill=alpha(c, 0.85), width=W)
        p.rect(150, 86, 36, 38, fill="#e8c66a", width=W, radius=6)
        for x, y in ((40, 180), (70, 186), (100, 178)):
            p.ellipse(x, y, 10, 5, fill=alpha(c, 0.6), stroke=None)
        return
    p.rect(40, 70, 120, 116, fill=alpha(c, 0.85), width=W, radius=18)
    p.rect(84, 46, 32, 28, fill="#e8c66a", width=W)
    p.ellipse(100, 30, 22, 20, fill="#e45c8c", width=W)
    p.rect(64, 110, 72, 40, fill="#fffaf0", width=3, radius=6)


def eye_shadow(p, c, o):
    if o.get("done"):
        p.rect(20, 50, 160, 100, fill=c, width=W, radius=16)
        p.ellipse(100, 100, 26, 26, fill="#e8c66a", width=4)
        return
    p.rect(20, 100, 160, 86, fill=c, width=W, radius=14)
    p.rect(20, 14, 160, 80, fill=shade(c, 0.2), width=W, radius=14)
    p.rect(34, 24, 132, 60, fill="#dff0fb", width=3, radius=8)
    for i, col in enumerate(("#e45c8c", "#9f7fd9", "#7fa7d9", "#f0a64a")):
        p.ellipse(44 + i * 37, 142, 15, 15, fill=col, width=3)


def makeup_brush(p, c, o):
    p.rect(90, 100, 20, 94, fill=c, width=W, radius=8)
    p.rect(86, 80, 28, 28, fill="#c9ccd4", width=4)
    p.poly([(86, 82), (114, 82), (132, 30), (100, 6), (68, 30)], fill="#e9c9a8", width=W)


def flower(p, c, o):
    p.line(100, 190, 100, 90, "#5e9e5a", 8)
    p.poly([(100, 150), (60, 130), (76, 160)], fill="#7cc47a", width=4)
    for k in range(6):
        a = math.radians(k * 60)
        p.ellipse(100 + 30 * math.cos(a), 70 + 30 * math.sin(a), 22, 22, fill=c, width=4)
    p.ellipse(100, 70, 18, 18, fill="#ffd36b", width=4)


def high_heel(p, c, o):
    p.poly([(16, 150), (40, 110), (90, 120), (150, 60), (180, 64), (186, 96), (160, 110), (150, 170), (136, 170),
            (138, 120), (60, 160), (16, 166)], fill=c, width=W)
    p.line(150, 110, 146, 190, O, 12)
    p.line(150, 110, 146, 188, c, 6)


def shoe(p, c, o):
    """A sneaker seen from the side."""
    p.poly([(14, 150), (20, 96), (70, 90), (100, 50), (150, 50), (160, 96), (186, 120), (186, 150)], fill=c, width=W)
    p.rect(10, 146, 180, 26, fill="#ffffff", width=W, radius=10)
    for x in (92, 110, 128):
        p.line(x, 60 + (x - 92) * 0.2, x + 16, 88, "#ffffff", 5)


def slipper(p, c, o):
    """A fluffy slipper without a heel, seen from the side."""
    p.rect(10, 140, 180, 28, fill=shade(c, -0.25), width=W, radius=12)
    p.poly([(70, 142), (84, 92), (124, 74), (166, 92), (186, 142)], fill=c, width=W)
    for x, y in ((100, 92), (126, 86), (150, 96), (116, 112), (144, 118), (170, 124), (92, 122)):
        p.ellipse(x, y, 11, 10, fill=shade(c, 0.4), stroke=None)


def shoe_pair(p, c, o):
    p.extend([])
    for dx, dy, col in ((-10, -30, shade(c, -0.1)), (10, 10, c)):
        p.poly([(14 + dx, 150 + dy), (20 + dx, 96 + dy), (70 + dx, 90 + dy), (100 + dx, 50 + dy), (150 + dx, 50 + dy),
                (160 + dx, 96 + dy), (186 + dx, 120 + dy), (186 + dx, 150 + dy)], fill=col, width=W)
        p.rect(10 + dx, 146 + dy, 180, 22, fill="#ffffff", width=W, radius=10)


def boot(p, c, o):
    p.poly([(60, 10), (130, 10), (130, 130), (186, 146), (186, 184), (40, 184), (60, 120)], fill=c, width=W)
    p.rect(36, 176, 154, 14, fill=shade(c, -0.4), width=4, radius=4)
    p.rect(56, 10, 78, 22, fill=shade(c, 0.3), width=4, radius=4)


def stool(p, c, o):
    p.ellipse(100, 40, 80, 24, fill=c, width=W)
    p.rect(20, 40, 160, 20, fill=shade(c, -0.15), width=W)
    for x1, x2 in ((40, 24), (160, 176), (80, 76), (120, 124)):
        p.line(x1, 60, x2, 188, O, 14)
        p.line(x1, 60, x2, 188, shade(c, -0.15), 8)
    p.line(34, 140, 166, 140, shade(c, -0.15), 8)


def hall_vase(p, c, o):
    p.poly([(64, 30), (136, 30), (128, 60), (166, 120), (140, 188), (60, 188), (34, 120), (72, 60)], fill=c, width=W)
    p.rect(60, 20, 80, 16, fill=shade(c, -0.15), width=W, radius=6)
    p.polyline([(50, 120), (100, 136), (150, 120)], shade(c, 0.45), 8)


def wardrobe_door(p, c, o):
    """A wall cabinet: open, its two doors swung out to the sides and its shelves inside (with the
    outlines of what goes on them); done, the doors shut over it. Its picture is o["canvas"] big,
    the cabinet itself the middle o["box"] of it."""
    w, h = o.get("canvas", (200, 200))
    m = w * (1 - o.get("box", 0.85)) / 2
    if o.get("done"):
        p.rect(m, 6, w - 2 * m, h - 12, fill=c, width=W, radius=10)
        for x in (m + 14, w / 2 + 4):
            p.rect(x, 20, w / 2 - m - 18, h - 40, fill=shade(c, 0.15), width=4, radius=8)
        for x in (w / 2 - 26, w / 2 + 26):
            p.rect(x - 5, h / 2 - 24, 10, 48, fill="#e8c66a", width=3, radius=4)
        return
    p.rect(m, 6, w - 2 * m, h - 12, fill=shade(c, -0.5), width=W, radius=8)
    for f in o.get("shelves", (0.42,)):
        p.rect(m + 4, h * f, w - 2 * m - 8, 14, fill=shade(c, 0.2), width=3)
    p.extend(o.get("inside", []))
    p.rect(m + 4, h - 30, w - 2 * m - 8, 22, fill=shade(c, 0.2), width=3)
    for x0, x1 in ((m, 6), (w - m, w - 6)):
        p.poly([(x0, 6), (x1, 34), (x1, h - 34), (x0, h - 6)], fill=c, width=W)


def chest_lid(p, c, o):
    """The toy chest: open, its lid standing up behind a dark inside; done, shut. Its picture is
    o["canvas"] big, the chest's body its lower o["body"]."""
    w, h = o.get("canvas", (200, 200))
    body = h * o.get("body", 0.72)
    if o.get("done"):
        p.rect(8, h - body, w - 16, body - 8, fill=c, width=W, radius=14)
        p.rect(2, h - body - 20, w - 4, 50, fill=shade(c, 0.2), width=W, radius=14)
        p.rect(w / 2 - 26, h - body + 4, 52, 34, fill="#e8c66a", width=4, radius=5)
        p.text("TOYS", w / 2, h - body * 0.42, body * 0.28, "#fffaf0", key="art.toys", fit=w - 40)
        return
    p.rect(20, 8, w - 40, h - body + 20, fill=shade(c, 0.2), width=W, radius=16)
    for x, y, col in ((w * 0.3, (h - body) * 0.5, "#ffd36b"), (w * 0.7, (h - body) * 0.45, "#7fa7d9")):
        p.poly(star_points(x, y, 20, 9), fill=col, stroke=None)
    p.rect(8, h - body, w - 16, body - 8, fill=c, width=W, radius=14)
    p.rect(28, h - body + 16, w - 56, body * 0.55, fill=shade(c, -0.55), width=4, radius=10)
    p.extend(o.get("inside", []))
