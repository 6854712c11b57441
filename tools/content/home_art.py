"""Pictures of the home and map scenes (Home.catalog.json): the daily reward calendar, the coin
counter, the room cards' frame, padlock and tick, the carousel's step arrows and the frame-rate
counter's plate, the scenes' backdrops and title ribbons."""
import backdrops
from draw import OUTLINE, Pen, alpha, shade

INK = "#3a2e2a"
GOLD = "#ffcf3f"
# Sizes of the title ribbons (the scenes show them at these sizes).
TITLE_RIBBON = (1360, 250)
MAP_RIBBON = (840, 150)


def drawing(size, pen, ppu=100):
    return {"size": list(size), "ppu": ppu, "pivot": [0.5, 0.5], "shapes": pen.shapes}


def coin_shapes(p, cx, cy, r):
    p.circle(cx, cy + r * 0.12, r, fill=shade(GOLD, -0.35), stroke=None)
    p.circle(cx, cy, r, fill=GOLD, stroke=OUTLINE, width=max(2, r / 10))
    p.circle(cx, cy, r * 0.72, fill=None, stroke=shade(GOLD, -0.25), width=max(2, r / 12))
    p.text("$", cx, cy + r * 0.04, r * 1.1, shade(GOLD, -0.45))


def coin():
    p = Pen()
    coin_shapes(p, 50, 46, 40)
    return drawing((100, 100), p)


def reward_panel():
    p = Pen()
    p.rect(8, 18, 1484, 724, fill="#00000033", stroke=None, radius=60)
    p.rect(0, 0, 1484, 724, fill="#fff8ec", stroke="#8b6fb8", width=10, radius=60)
    p.rect(30, 28, 1424, 130, fill="#f1e4ff", stroke=None, radius=40)
    # Calendar rings along the top
    for x in range(170, 1400, 190):
        p.rect(x - 12, -22, 24, 70, fill="#c9ccd4", stroke=OUTLINE, width=4, radius=12)
    return drawing((1500, 750), p)


def day_card(sixth=False):
    p = Pen()
    top = "#f29bb5" if not sixth else "#f0a64a"
    p.rect(6, 12, 200, 268, fill="#00000026", stroke=None, radius=28)
    p.rect(0, 0, 200, 268, fill="#ffffff", stroke=OUTLINE, width=5, radius=28)
    p.rect(0, 0, 200, 64, fill=top, stroke=OUTLINE, width=5, radius=28)
    p.rect(3, 40, 194, 26, fill=top, stroke=None)
    p.line(0, 64, 200, 64, OUTLINE, 5)
    if sixth:
        # A gift for the week's last day
        p.rect(48, 128, 104, 84, fill="#9fd39a", stroke=OUTLINE, width=5, radius=8)
        p.rect(40, 108, 120, 30, fill="#7cc47a", stroke=OUTLINE, width=5, radius=8)
        p.rect(90, 108, 20, 104, fill="#e45c8c", stroke=OUTLINE, width=3)
        p.ellipse(80, 98, 20, 12, fill="#e45c8c", stroke=OUTLINE, width=3)
        p.ellipse(120, 98, 20, 12, fill="#e45c8c", stroke=OUTLINE, width=3)
    else:
        coin_shapes(p, 100, 150, 46)
    return drawing((210, 285), p)


def coins_pill():
    p = Pen()
    p.rect(4, 4, 412, 96, fill="#6b4f8a", stroke="#ffffff", width=6, radius=48)
    p.rect(20, 14, 380, 26, fill=alpha("#ffffff", 0.18), stroke=None, radius=13)
    return drawing((420, 104), p)


def room_frame():
    p = Pen()
    p.rect(8, 14, 440, 352, fill="#00000033", stroke=None, radius=34)
    p.rect(0, 0, 440, 352, fill="#fff8ec", stroke="#8b6fb8", width=8, radius=34)
    p.rect(0, 274, 440, 78, fill="#8b6fb8", stroke=None, radius=34)
    p.rect(4, 274, 432, 30, fill="#8b6fb8", stroke=None)
    return drawing((450, 370), p)


def padlock():
    p = Pen()
    p.arc(60, 58, 30, 34, 180, 360, "#8e8e99", 14, 14)
    p.arc(60, 58, 30, 34, 180, 360, OUTLINE, 3, 14)
    p.rect(18, 54, 84, 66, fill="#ffcf3f", stroke=OUTLINE, width=5, radius=12)
    p.circle(60, 80, 10, fill=INK, stroke=None)
    p.rect(56, 82, 8, 22, fill=INK, stroke=None, radius=3)
    return drawing((120, 130), p)


def tick():
    p = Pen()
    p.circle(50, 50, 44, fill="#7cc47a", stroke="#ffffff", width=7)
    p.polyline([(28, 52), (44, 68), (74, 34)], "#ffffff", 12)
    return drawing((100, 100), p)


def step_arrow(forward):
    p = Pen()
    p.circle(55, 55, 50, fill="#8b5cd6", stroke="#ffffff", width=6)
    if forward:
        p.poly([(42, 30), (80, 55), (42, 80)], fill="#ffffff", stroke=None)
    else:
        p.poly([(68, 30), (30, 55), (68, 80)], fill="#ffffff", stroke=None)
    return drawing((110, 110), p)


def fps_plate():
    p = Pen()
    p.rect(0, 0, 240, 60, fill=alpha("#1b1424", 0.7), stroke=None, radius=14)
    return drawing((240, 60), p)


def pictures():
    return {"Coin": coin(), "RewardPanel": reward_panel(), "DayCard": day_card(), "DayCardSixth": day_card(True),
            "CoinsPill": coins_pill(), "RoomFrame": room_frame(), "Padlock": padlock(), "Tick": tick(),
            "StepBack": step_arrow(False), "StepForward": step_arrow(True), "FpsPlate": fps_plate(),
            "HomeBackdrop": backdrops.home_backdrop(), "MapBackdrop": backdrops.map_backdrop(),
            "TitleRibbon": backdrops.ribbon(*TITLE_RIBBON, "#e45c8c"),
            "MapRibbon": backdrops.ribbon(*MAP_RIBBON, "#8b5cd6")}
