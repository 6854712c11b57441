"""Pictures of the HUD (UI.catalog.json), the three cleaning tools (Tools.catalog.json) and the
rubbish bin (Props.catalog.json). Sizes match the rectangles the room scene shows them in."""
import math

from draw import OUTLINE, Pen, alpha, shade
from kinds import star_points
import home_art

INK = "#3a2e2a"


def drawing(size, pen, ppu=100):
    return {"size": list(size), "ppu": ppu, "pivot": [0.5, 0.5], "shapes": pen.shapes}


def glow():
    p = Pen()
    for r, a in ((98, 0.10), (86, 0.16), (74, 0.22), (62, 0.28), (50, 0.34)):
        p.circle(100, 100, r, fill=alpha("#fff1a0", a), stroke=None)
    return drawing((200, 200), p)


def sparkle():
    p = Pen()
    p.poly(star_points(32, 32, 30, 7, 4), fill="#fffbe0", stroke=None)
    p.circle(32, 32, 8, fill="#ffffff", stroke=None)
    return drawing((64, 64), p)


def star():
    p = Pen()
    p.poly(star_points(32, 34, 30, 13), fill="#ffd84a", stroke="#f0a64a", width=3)
    return drawing((64, 64), p)


def confetti():
    """A strip of paper, white (the confetti tints it), in a square: turning, it shows its length."""
    p = Pen()
    p.rect(2, 11, 28, 10, fill="#ffffff", stroke=None, radius=2)
    return drawing((32, 32), p)


def caption_plate():
    p = Pen()
    p.rect(4, 4, 1392, 88, fill=alpha("#3b2a52", 0.88), stroke=alpha("#fff3d6", 0.9), width=4, radius=44)
    return drawing((1400, 96), p)


def tool_slot():
    p = Pen()
    p.rect(6, 6, 158, 158, fill="#fff7ea", stroke="#b98b62", width=8, radius=30)
    p.rect(20, 20, 130, 130, fill=None, stroke=alpha("#b98b62", 0.35), width=3, radius=22)
    return drawing((170, 170), p)


def tool_inactive():
    p = Pen()
    p.rect(6, 6, 158, 158, fill=alpha("#6f6f78", 0.55), stroke=None, radius=30)
    p.line(45, 45, 125, 125, "#ffffff", 16)
    p.line(125, 45, 45, 125, "#ffffff", 16)
    return drawing((170, 170), p)


def top_bar():
    p = Pen()
    p.rect(0, 0, 1920, 100, fill=alpha("#6b4f8a", 0.92), stroke=None)
    p.rect(0, 88, 1920, 12, fill=alpha("#4d3866", 0.95), stroke=None)
    for x in range(40, 1920, 160):
        p.circle(x, 44, 6, fill=alpha("#ffffff", 0.18), stroke=None)
    return drawing((1920, 100), p)


def counter():
    p = Pen()
    p.rect(4, 4, 252, 82, fill="#f29bb5", stroke="#ffffff", width=6, radius=40)
    p.rect(16, 14, 228, 24, fill=alpha("#ffffff", 0.25), stroke=None, radius=12)
    return drawing((260, 90), p)


def bulb(p, cx, cy, lit=True):
    glass = "#ffe066" if lit else "#d9d9de"
    p.circle(cx, cy - 8, 26, fill=glass, stroke=OUTLINE, width=4)
    p.rect(cx - 13, cy + 14, 26, 18, fill="#c9ccd4", stroke=OUTLINE, width=4, radius=4)
    p.line(cx - 10, cy + 22, cx + 10, cy + 22, OUTLINE, 3)
    if lit:
        for a in (-150, -110, -70, -30):
            r = math.radians(a)
            p.line(cx + 34 * math.cos(r), cy - 8 + 34 * math.sin(r), cx + 44 * math.cos(r), cy - 8 + 44 * math.sin(r),
                   "#fff3a8", 5)


# The hint button: lit while free hints are left, with a video badge once the next hint comes
# with a video, grey once no more can be had.
def hint_button(off=False, video=False):
    p = Pen()
    p.circle(55, 55, 50, fill="#9f9faa" if off else "#7cc47a", stroke="#ffffff", width=6)
    p.circle(55, 55, 40, fill=None, stroke=alpha("#ffffff", 0.35), width=3)
    bulb(p, 55, 56, lit=not off)
    if video:
        p.rect(62, 62, 36, 28, fill="#ffffff", stroke=OUTLINE, width=3, radius=6)
        p.poly([(74, 68), (74, 84), (88, 76)], fill="#e45c8c", stroke=None)
    return drawing((110, 110), p)


def hint_badge(n):
    p = Pen()
    p.circle(27, 27, 24, fill="#e45c8c", stroke="#ffffff", width=4)
    p.text(str(n), 27, 28, 30, "#ffffff")
    return drawing((54, 54), p)


def sound(on):
    p = Pen()
    p.circle(50, 50, 46, fill="#9fc9e8", stroke="#ffffff", width=6)
    p.poly([(24, 40), (38, 40), (54, 26), (54, 74), (38, 60), (24, 60)], fill="#ffffff", stroke=OUTLINE, width=3)
    if on:
        p.arc(56, 50, 12, 14, -50, 50, "#ffffff", 5, 6)
        p.arc(56, 50, 22, 24, -50, 50, "#ffffff", 5, 6)
    else:
        p.line(62, 38, 80, 62, "#e45c8c", 7)
        p.line(80, 38, 62, 62, "#e45c8c", 7)
    return drawing((100, 100), p)


def music():
    p = Pen()
    p.circle(50, 50, 46, fill="#b9a6e8", stroke="#ffffff", width=6)
    p.poly([(40, 28), (70, 22), (70, 30), (40, 36)], fill="#ffffff", stroke=OUTLINE, width=3)
    p.rect(37, 30, 6, 38, fill="#ffffff", stroke=None)
    p.rect(67, 24, 6, 38, fill="#ffffff", stroke=None)
    p.ellipse(34, 68, 10, 8, fill="#ffffff", stroke=OUTLINE, width=3)
    p.ellipse(64, 62, 10, 8, fill="#ffffff", stroke=OUTLINE, width=3)
    return drawing((100, 100), p)


# Shown over a switch's icon while that switch is off.
def switch_off():
    p = Pen()
    p.line(20, 20, 80, 80, "#ffffff", 14)
    p.line(20, 20, 80, 80, "#e45c8c", 8)
    return drawing((100, 100), p)


def tools_panel():
    p = Pen()
    p.rect(6, 6, 188, 628, fill=alpha("#6b4f8a", 0.85), stroke="#ffffff", width=6, radius=34)
    p.rect(20, 20, 160, 600, fill=None, stroke=alpha("#ffffff", 0.25), width=3, radius=24)
    return drawing((200, 640), p)


def name_tag(p, key, text, cx, top):
    """A plate with a name on it, which the game writes in the player's language (the key's text in
    assets/strings) and fits the plate around."""
    p.shapes.append({"tag": key, "text": text, "at": [cx, top], "size": 20, "pad": [18, 5], "fill": "#fffaf0e0",
                     "stroke": OUTLINE, "width": 3, "radius": 10, "ink": INK})


def tool_label(p, key, text):
    name_tag(p, key, text, 75, 116)


def duster():
    p = Pen()
    p.line(75, 140, 75, 70, "#b98b62", 10)
    p.line(75, 140, 75, 70, OUTLINE, 2)
    for a, col in ((-70, "#f29bb5"), (-40, "#f7d36b"), (-10, "#9fc9e8"), (20, "#b48ad9"), (50, "#9fd39a"),
                   (80, "#f29bb5"), (-100, "#9fd39a"), (110, "#f7d36b")):
        r = math.radians(a - 90)
        x, y = 75 + 44 * math.cos(r), 60 + 40 * math.sin(r)
        p.poly([(75, 66), (x - 10 * math.sin(r), y + 10 * math.cos(r)), (x + 6 * math.cos(r), y + 6 * math.sin(r)),
                (x + 10 * math.sin(r), y - 10 * math.cos(r))], fill=col, stroke=OUTLINE, width=2)
    p.circle(75, 66, 9, fill="#e8c66a", stroke=OUTLINE, width=3)
    tool_label(p, "tool.duster", "Duster")
    return drawing((150, 150), p)


def brush():
    p = Pen()
    p.rect(22, 36, 106, 36, fill="#d98a5b", stroke=OUTLINE, width=4, radius=14)
    p.rect(60, 14, 30, 26, fill="#b98b62", stroke=OUTLINE, width=4, radius=8)
    for x in range(30, 124, 10):
        p.line(x, 72, x - 2, 104, "#6b4b2e", 5)
    p.line(24, 104, 126, 104, alpha("#6b4b2e", 0.6), 3)
    tool_label(p, "tool.brush", "Brush")
    return drawing((150, 150), p)


def sponge():
    p = Pen()
    p.rect(24, 34, 102, 70, fill="#f7d36b", stroke=OUTLINE, width=4, radius=16)
    p.rect(24, 34, 102, 22, fill="#7cc47a", stroke=OUTLINE, width=4, radius=10)
    for x, y in ((44, 80), (70, 90), (98, 76), (84, 66)):
        p.ellipse(x, y, 6, 5, fill=shade("#f7d36b", -0.2), stroke=None)
    for x, y, r in ((118, 26, 10), (132, 44, 7), (104, 14, 6)):
        p.circle(x, y, r, fill=alpha("#dff0fb", 0.9), stroke="#7fc3e8", width=2)
    tool_label(p, "tool.sponge", "Sponge")
    return drawing((150, 150), p)


def bin_picture():
    p = Pen()
    p.poly([(18, 40), (112, 40), (102, 146), (28, 146)], fill="#8fc4a0", stroke=OUTLINE, width=5)
    for x in (44, 65, 86):
        p.line(x, 56, x - (x - 65) * 0.1, 132, shade("#8fc4a0", -0.25), 5)
    p.rect(8, 24, 114, 20, fill="#6fae84", stroke=OUTLINE, width=5, radius=8)
    p.rect(50, 10, 30, 16, fill="#6fae84", stroke=OUTLINE, width=4, radius=6)
    name_tag(p, "tool.bin", "Bin", 65, 84)
    return drawing((130, 150), p)


# The tutorial's hand: a white glove pointing to the left and a little down, its fingertip at
# hand_tip() (picture pixels); the room puts that point on what the hand shows, and mirrors the
# hand for things at the right edge, so that it always reaches in from the open side.
HAND_SIZE = (220, 180)
HAND_TURN = 100
_HAND_MIDDLE = (93, 102)  # of the upright drawing below


def _hand_shapes(p, fill, stroke, width, cuff):
    p.rect(40, 112, 34, 36, fill=fill, stroke=stroke, width=width, radius=17)   # thumb
    p.rect(56, 92, 86, 80, fill=fill, stroke=stroke, width=width, radius=28)    # palm
    p.rect(106, 94, 26, 36, fill=fill, stroke=stroke, width=width, radius=13)   # folded fingers
    p.rect(124, 102, 22, 34, fill=fill, stroke=stroke, width=width, radius=11)
    p.rect(74, 12, 32, 100, fill=fill, stroke=stroke, width=width, radius=16)   # pointing finger
    p.rect(62, 164, 76, 28, fill=cuff, stroke=stroke, width=width, radius=9)    # cuff


def hand_pen():
    mx, my = _HAND_MIDDLE
    return Pen(turn=HAND_TURN, centre=_HAND_MIDDLE, shift=(HAND_SIZE[0] / 2 - mx, HAND_SIZE[1] / 2 - my))


def hand_tip():
    return hand_pen()._pt(90, 14)


def hand():
    p = hand_pen()
    # A white rim round the dark outline keeps the hand readable on light and dark parts of a room.
    _hand_shapes(p, "#ffffff", "#ffffff", 16, "#ffffff")
    _hand_shapes(p, "#ffffff", OUTLINE, 5, "#b48ad9")
    p.line(82, 100, 98, 100, alpha(OUTLINE, 0.45), 3)
    p.line(112, 128, 126, 128, alpha(OUTLINE, 0.45), 3)
    p.rect(80, 20, 10, 26, fill=alpha("#d8c9ff", 0.7), stroke=None, radius=5)  # nail shine
    return drawing(HAND_SIZE, p)


def tap_ring():
    p = Pen()
    p.circle(70, 70, 64, fill=None, stroke=OUTLINE, width=4)
    p.circle(70, 70, 58, fill=alpha("#fff1a0", 0.25), stroke="#ffffff", width=9)
    p.circle(70, 70, 52, fill=None, stroke=OUTLINE, width=3)
    return drawing((140, 140), p)


def catalogues():
    ui = {"Glow": glow(), "Sparkle": sparkle(), "Star": star(), "ToolSlot": tool_slot(),
          "ToolInactive": tool_inactive(), "TopBar": top_bar(), "Counter": counter(),
          "HintButton": hint_button(), "HintVideo": hint_button(video=True), "HintOff": hint_button(off=True),
          "SoundOn": sound(True), "SoundOff": sound(False), "MusicOn": music(), "SwitchOff": switch_off(),
          "ToolsPanel": tools_panel(), "Hand": hand(), "TapRing": tap_ring(),
          "Confetti": confetti(), "CaptionPlate": caption_plate()}
    for n in (1, 2, 3):
        ui["HintBadge%d" % n] = hint_badge(n)
    return {"UI": {"art": ui},
            "Tools": {"art": {"Duster": duster(), "Brush": brush(), "Sponge": sponge()}},
            "Props": {"art": {"Bin": bin_picture()}},
            "Home": {"art": home_art.pictures()}}
