"""Item templates and their pictures, one catalogue a room (Items/RoomN.catalog.json).

Every name a room's table implies gets a template: the item (key up to "*"), its finished look
("_A" -> "_B"), its help image and the alternative looks of TEMPLATE2. A picture is drawn upright
by a kind (kinds.py) and stored turned so that it looks upright where the room shows it turned:
finished looks and things put away at the rotation they end at, things tapped in place at the
one they start at. Pictures that come out the same in several rooms go to Items/Common.

A thing's name is a tag of its own ("<name>.label"), a child that the room draws level whatever
the thing's turn, under it, at LABEL_FONT pixels on the reference screen. Where a thing belongs
the room shows its faint outline ("<looks>.outline", on the end anchor; inside the holder's own
picture for what goes away with a holder).
"""
import json
import math
import os
import re

import kinds
from draw import Pen, alpha, bounds, mix, r1, shade, shifted, text_width

SQUASH = 0.9              # the room squashes its layouts vertically
LEVEL = math.sqrt(SQUASH)  # the overall scale that squash leaves a level label
LABEL_FONT = 20.5         # px on the reference screen: a cap height of 15 (DejaVu Sans Bold, 0.73 em)
LABEL_WRAP = 118          # a wider label goes on two lines, at a space
LABEL_OVERLAP = 10        # how far a tag reaches up over the bottom of its thing (px)
LABEL_COVER = 0.3         # but over no more of a thin or small thing's seen height than this
LABEL_ORDER, CLOSED_LABEL_ORDER = 5, 7
NEUTRAL = "#9b93a6"       # the outline of a spot that several looks may take

# Drawing order within the "Default" sorting layer: flat and holding things under what goes on them.
FLAT, DIRT, SMALL, ON_TOP, CLOSED = 1, 2, 3, 4, 6

# name: (kind, colour, label, options). Options: done (finished look), tilt (degrees, a messy
# look), order (sorting order), and whatever the kind reads. A "_B" name that is not listed is
# its "_A" entry drawn done.
COMMON = {
    "Cobweb": ("cobweb", None, None, {"order": DIRT}),
    "Stain": ("stain", None, None, {"order": DIRT}),
    "Dirt": ("dirt", None, None, {"order": DIRT}),
    "AppleBad": ("apple", "#b5654a", "Bad apple", {"bad": True}),
    "BananaBad": ("banana", "#c9b04a", "Old banana", {"bad": True}),
    "CrumpledPaper": ("crumpled_paper", "#f5f0e0", "Scrap paper", {}),
    "CrumpledPaper1": ("crumpled_paper", "#eef4fb", "Scrap paper", {}),
    "BrokenPlate": ("broken_plate", "#ffffff", "Broken plate", {}),
    "Paper": ("paper", "#ffffff", "Old note", {}),
    "Apple": ("apple", "#e05a4f", "Apple core", {"bad": True}),
    "Banana": ("banana", "#f2d65a", "Banana peel", {"bad": True}),
    "Cactus": ("cactus", "#6dbb6a", "Cactus", {}),
    "CoffeeCup": ("coffee_cup", "#ffffff", "Coffee", {}),
    "Kitty": ("cat", "#f0a64a", "Kitty", {}),
    "TeddyBear": ("teddy", "#c99a70", "Teddy", {}),
    "PalmTree": ("palm", "#6dbb6a", "Palm", {}),
    "Shorts": ("shorts", "#6f9fd8", "Shorts", {"order": ON_TOP}),
    "Sweater": ("sweater", "#e57a7a", "Sweater", {"order": ON_TOP}),
    "Benkica": ("onesie", "#f7d36b", "Onesie", {"order": ON_TOP}),
    "Sock1": ("sock", "#9fd39a", "Sock", {"order": ON_TOP}),
    "Sock2": ("sock", "#7fa7d9", "Sock", {"order": ON_TOP}),
    "CandleWhite": ("candle", "#fffaf0", "Candle", {}),
    "Knob_A": ("knob", "#e8c66a", "Knob", {"order": ON_TOP}),
    "HairCurlers": ("hair_curlers", "#f29bb5", "Curlers", {"order": ON_TOP}),
    "HairBrushRound": ("round_brush", "#9f7fd9", "Round brush", {"order": ON_TOP}),
    "HairBrushFlat": ("flat_brush", "#7cc47a", "Hairbrush", {"order": ON_TOP}),
    "HairDryer": ("hair_dryer", "#e45c8c", "Hair dryer", {"order": ON_TOP}),
    "GreenBook_A": ("book", "#7cc47a", "Book", {"lying": True}),
    "PinkBook_A": ("book", "#f29bb5", "Book", {"lying": True}),
    "Vase_A": ("hall_vase", "#7fa7d9", "Vase", {"tilt": 80}),
    "Chandelier": ("chandelier_frame", "#e8c66a", "Chandelier", {"crystals": True}),
}

ROOMS = {
    1: {
        "Pillow_A": ("pillow", "#f7b7c8", "Pillow", {}),
        "Blanket_A": ("blanket", "#8fc1e3", "Blanket", {"order": FLAT}),
        "LampShade_A": ("lampshade", "#f7d36b", "Lampshade", {"tilt": 28}),
        "Candle": ("candle", "#fffaf0", "Candle", {}),
        "Picture1": ("wall_picture", "#e9c46a", "Picture", {"art": "hills"}),
        "Picture2": ("wall_picture", "#9fc9e8", "Picture", {"art": "flower"}),
        "Picture3": ("wall_picture", "#e57a7a", "Picture", {"art": "boat"}),
        # the dresser's wide bottom drawer, pulled out: 320 x 175 in the room (turned a quarter)
        "Drawer": ("drawer", "#f2cb93", "Drawer", {"order": FLAT, "canvas": (914, 473), "front": 0.3}),
        "Rocket": ("rocket", "#f2f2f2", "Rocket", {}),
        "BabyMonitor": ("baby_monitor", "#bfa7e0", "Baby monitor", {}),
        "PictureFrame": ("photo_frame", "#d9a066", "Photo", {}),
    },
    2: {
        # the mirror cabinet standing open: 210 x 140 in the room
        "Door": ("cabinet_door", "#cfe3ef", "Cabinet", {"order": FLAT, "canvas": (583, 400), "box": 0.76}),
        "HairGel": ("jar", "#7fc3e8", "Hair gel", {"order": ON_TOP}),
        # as big as the drum: 200 x 200 in the room
        "DoorWashingMachine_A": ("machine_door", "#d6dbe4", "Door", {"order": FLAT, "canvas": (500, 500)}),
        "Apple1": ("soap_bar", "#e05a4f", "Red soap", {}),
        "Apple2": ("soap_bar", "#9fd39a", "Green soap", {}),
        "ShampooPurple": ("bottle", "#a98be0", "Shampoo", {"cap": "#f29bb5"}),
        "Sponge": ("bath_sponge", "#f2a65a", "Bath sponge", {}),
        "SoapBotle": ("pump_bottle", "#7fc3e8", "Hand soap", {}),
        "Towel_A": ("towel", "#7fc3e8", "Towel", {}),
        "HeartBottle_A": ("heart_bottle", "#f29bb5", "Lotion", {"tilt": 90}),
        "ToothBrush_A": ("toothbrush", "#7fc3e8", "Toothbrush", {}),
        "ToothPaste_A": ("toothpaste", "#e57a7a", "Toothpaste", {}),
    },
    3: {
        "Cup": ("cup", "#e57a7a", "Cup", {"order": ON_TOP}),
        "Vinegar": ("bottle", "#f2e6b3", "Vinegar", {"cap": "#8a5a34"}),
        "Bread": ("bread", "#e0a86a", "Bread", {"order": ON_TOP}),
        # the wall cupboard, 280 x 170 in the room, and the bread box on the counter, 150 x 110
        "Door_A": ("cupboard", "#f2cb93", "Cupboard", {"order": FLAT, "canvas": (800, 486), "box": 0.78}),
        "BreadBoxLid_A": ("bread_box", "#e57a7a", "Bread box", {"order": FLAT, "canvas": (429, 314)}),
        "Cup2_A": ("cup", "#7fa7d9", "Cup", {"order": ON_TOP}),
        "Plate_A": ("plate", "#bfe6ff", "Plate", {"order": ON_TOP}),
        "Salt_A": ("shaker", "#ffffff", "Salt", {"tilt": 90}),
        "Heart_A": ("heart", "#e45c8c", "Magnet", {"tilt": 30}),
        "CuttingBoard_A": ("cutting_board", "#d9a066", "Board", {"tilt": 60}),
        "Fork_A": ("fork", "#c9ccd4", "Fork", {}),
        "Spoon_A": ("spoon", "#c9ccd4", "Spoon", {}),
        "Knife_A": ("knife", "#dfe3ea", "Knife", {}),
        "Glowe_A": ("glove", "#e57a7a", "Oven glove", {"tilt": 40}),
        "TeaTowel_A": ("tea_towel", "#7fa7d9", "Tea towel", {}),
    },
    4: {
        "Picture1": ("wall_picture", "#b48ad9", "Picture", {"art": "portrait"}),
        "Picture2": ("wall_picture", "#7fa7d9", "Picture", {"art": "hills"}),
        "Lamp1": ("floor_lamp", "#f7d36b", "Lamp", {}),
        "Lamp3": ("table_lamp", "#9fc9e8", "Lamp", {}),
        "Crown": ("crown", "#e8c66a", "Crown", {}),
        "VaseAndFlowers": ("vase_flowers", "#7fa7d9", "Vase", {"flower": "#f7d36b"}),
        "Blanket_A": ("blanket", "#b48ad9", "Blanket", {"order": FLAT}),
        "BookBlue_A": ("book", "#7fa7d9", "Book", {"lying": True}),
        "BookPink_A": ("book", "#f29bb5", "Book", {"lying": True}),
        "Doily_A": ("doily", "#fffaf0", "Doily", {"order": FLAT}),
        "Flowers_A": ("bouquet", "#f29bb5", "Flowers", {}),
        "Flowers_B": ("vase_flowers", "#9fc9e8", "Flowers", {"flower": "#f29bb5", "done": True}),
        "WheelScrew_A": ("ship_wheel", "#b98b62", "Ship wheel", {"tilt": 35}),
        "Cushion_A": ("cushion", "#f7d36b", "Cushion", {}),
        "Curtain_A": ("curtain", "#9fd39a", "Curtain", {"order": FLAT}),
        "CandleBlue": ("candle", "#9fc9e8", "Candle", {}),
    },
    5: {
        "Scissors_A": ("scissors", "#e57a7a", "Scissors", {}),
        "Pen_A": ("pen", "#7fa7d9", "Pen", {"tilt": 70}),
        "Pencil_A": ("pencil", "#f7d36b", "Pencil", {"tilt": 60}),
        "BlueBook_A": ("book", "#7fa7d9", "Book", {"lying": True}),
        "BrownBook_A": ("book", "#b98b62", "Book", {"lying": True}),
        "LampSpring_A": ("lamp_spring", "#7cc47a", "Desk lamp", {}),
        "Box": ("box", "#d9a066", "Box", {}),
        "Quill": ("quill", "#ffffff", "Quill", {}),
        "PinkCandle": ("candle", "#f29bb5", "Candle", {}),
        "BlueCandle": ("candle", "#7fa7d9", "Candle", {}),
        "Painting3": ("wall_picture", "#e9c46a", "Painting", {"art": "abstract"}),
        "Painting2": ("wall_picture", "#9fd39a", "Painting", {"art": "sun"}),
        "Clock": ("clock", "#d9a066", "Clock", {}),
        "Curtain": ("curtain", "#b48ad9", "Curtain", {"order": FLAT}),
    },
    6: {
        "Poster": ("poster", "#9fc9e8", "Poster", {}),
        "MushrumShade": ("mushroom_shade", "#e57a7a", "Lamp", {}),
        "O": ("letter_o", "#f7d36b", "Letter O", {}),
        "Note": ("music_note", "#9f7fd9", "Note", {}),
        "Painting": ("wall_picture", "#7cc47a", "Painting", {"art": "boat"}),
        "TeaPot": ("teapot", "#9fc9e8", "Teapot", {}),
        "LavaLamp": ("lava_lamp", "#e45c8c", "Lava lamp", {}),
        "FlowerPot1": ("flower_pot", "#d98a5b", "Flowers", {"flower": "#f29bb5"}),
        "FlowerPot2": ("flower_pot", "#7fa7d9", "Flowers", {"flower": "#f7d36b"}),
        "Lego1": ("bricks", "#e57a7a", "Bricks", {}),
        "Lego2": ("bricks", "#7fa7d9", "Bricks", {}),
        "Puppy": ("dog", "#d9a066", "Puppy", {}),
        "TeaCup1": ("teacup", "#f29bb5", "Tea cup", {}),
        "TeaCup2": ("teacup", "#9fd39a", "Tea cup", {}),
        "LetterBricks": ("letter_bricks", None, "Blocks", {"order": ON_TOP}),
        "Ball": ("ball", "#e57a7a", "Ball", {"order": ON_TOP}),
        "RubberDucky": ("duck", "#f7d36b", "Duck", {"order": ON_TOP}),
        "Airplane": ("airplane", "#7fa7d9", "Plane", {"order": ON_TOP}),
        "Car": ("car", "#e57a7a", "Car", {"order": ON_TOP}),
        "Elephant": ("elephant", "#a9b4c8", "Elephant", {"order": ON_TOP}),
        "Octopuss": ("octopus", "#b48ad9", "Octopus", {"order": ON_TOP}),
        # the toy chest on the floor, 260 x 190 in the room with its lid up
        "ToyChestLid_A": ("chest_lid", "#f0a64a", "Toy chest", {"order": FLAT, "canvas": (743, 543), "body": 0.72}),
        "Book_A": ("book", "#7cc47a", "Book", {"lying": True}),
        "Book2_A": ("book", "#e57a7a", "Book", {"lying": True}),
    },
    7: {
        # the hall dresser's top drawer pulled out, 250 x 120 in the room
        "Drawer": ("drawer", "#e0b48a", "Drawer", {"order": FLAT, "canvas": (714, 343), "front": 0.33}),
        "Picture1": ("wall_picture", "#e9c46a", "Picture", {"art": "flower"}),
        "Picture2": ("wall_picture", "#7fa7d9", "Picture", {"art": "boat"}),
        "Picture3": ("wall_picture", "#e57a7a", "Picture", {"art": "hills"}),
        "Shoes1": ("shoe_pair", "#7fa7d9", "Shoes", {}),
        "Shoe2": ("boot", "#b98b62", "Boot", {}),
        "Shoe3": ("shoe", "#e57a7a", "Sneaker", {}),
        "Shoe4": ("slipper", "#9fd39a", "Slipper", {}),
        "Shoe5": ("high_heel", "#e45c8c", "High heel", {}),
        "Stool_A": ("stool", "#d9a066", "Stool", {"tilt": 90}),
        "Vest_A": ("vest", "#7cc47a", "Vest", {"tilt": 30}),
        "Vest_B": ("vest", "#7cc47a", "Vest", {"hung": True, "done": True}),
        "Sweater_A": ("sweater", "#e57a7a", "Sweater", {"tilt": 25}),
        "Sweater_B": ("sweater", "#e57a7a", "Sweater", {"hung": True, "done": True}),
        "Benka_A": ("onesie", "#f7d36b", "Onesie", {"tilt": -30}),
        "Benka_B": ("onesie", "#f7d36b", "Onesie", {"hung": True, "done": True}),
        "Jacket_A": ("jacket", "#7fa7d9", "Jacket", {"tilt": 20}),
        "Jacket_B": ("jacket", "#7fa7d9", "Jacket", {"hung": True, "done": True}),
        "Shirt_A": ("shirt", "#9fc9e8", "Shirt", {"tilt": -25}),
        "Shirt_B": ("shirt", "#9fc9e8", "Shirt", {"hung": True, "done": True}),
        "Sock3": ("sock", "#f29bb5", "Sock", {"order": ON_TOP}),
        "Sock4": ("sock", "#f7d36b", "Sock", {"order": ON_TOP}),
    },
    8: {
        # the dressing table's drawer pulled out, 200 x 110 in the room; the wall cabinet for the
        # hair things, 530 x 290 with its doors open
        "Drawer": ("drawer", "#f2b8c8", "Drawer", {"order": FLAT, "canvas": (556, 306), "front": 0.3}),
        "Door_A": ("wardrobe_door", "#e9d3f2", "Cabinet", {"order": FLAT, "canvas": (1559, 829), "box": 0.85,
                                                            "shelves": (0.45, 0.8)}),
        "Perfume_A": ("perfume", "#b48ad9", "Perfume", {"tipped": True}),
        "Poster_A": ("poster", "#f29bb5", "Poster", {"torn": True}),
        "Shoe_A": ("high_heel", "#e45c8c", "Shoe", {"tilt": 100}),
        "Brush_A": ("makeup_brush", "#e57a7a", "Brush", {"tilt": 80}),
        "Flower_A": ("flower", "#f29bb5", "Flower", {"tilt": 70}),
        "EyeShadow_A": ("eye_shadow", "#b48ad9", "Eye shadow", {}),
        "Brush2_A": ("makeup_brush", "#7fa7d9", "Brush", {"tilt": -70}),
        "Lamp": ("table_lamp", "#f29bb5", "Lamp", {}),
        "Picture1": ("wall_picture", "#b48ad9", "Picture", {"art": "flower"}),
        "Picture2": ("wall_picture", "#e9c46a", "Picture", {"art": "portrait"}),
        "CandlePink": ("candle", "#f29bb5", "Candle", {}),
        "Powder": ("powder", "#f2b8c8", "Powder", {"order": ON_TOP}),
        "Perfume2": ("perfume", "#9fd3f2", "Perfume", {}),
        "HairStraightener": ("straightener", "#e45c8c", "Straightener", {"order": ON_TOP}),
        "Wig1": ("wig", "#f7d36b", "Wig", {"order": ON_TOP}),
        "Wig2": ("wig", "#8a5a34", "Wig", {"order": ON_TOP}),
        "Comb": ("comb", "#9f7fd9", "Comb", {"order": ON_TOP}),
        "Bracelete": ("bracelet", "#e8c66a", "Bracelet", {"order": ON_TOP}),
        "Necklace": ("necklace", "#e8c66a", "Necklace", {"order": ON_TOP}),
        "Tiara": ("tiara", "#e8c66a", "Tiara", {"order": ON_TOP}),
    },
}

# Kinds whose finished look is drawn by the kind itself (done=True); the others show the same
# thing straightened (no tilt) with the tick.
DONE_KINDS = {"sweater", "onesie", "pillow", "cushion", "blanket", "towel", "curtain", "doily", "tea_towel",
              "bread_box", "cupboard", "machine_door", "wardrobe_door", "chest_lid", "eye_shadow", "toothpaste",
              "lamp_spring", "plate", "book", "knob", "toothbrush", "drawer", "cabinet_door", "jewel_drawer"}
HOLDER_KINDS = {"cupboard", "machine_door", "wardrobe_door", "chest_lid", "bread_box"}
DIRT_KINDS = {"cobweb", "stain", "dirt"}


def template_name(key):
    return key.split("*")[0]


def finished(name):
    return name.replace("_A", "_B")


def end_rotation(e):
    return e["START_ROT"] if e["END_ROT"] == -999 else e["END_ROT"]


def snapped(r):
    return 0 if abs(r) < 3 else r


class Need:
    """How the room shows a template: its picture is stored turned by -turn, it is met at the
    rotation `shown`, at the scale `scale` (reference px per 100 picture px)."""

    def __init__(self, turn, shown, scale):
        self.turn, self.shown, self.scale = snapped(turn), shown, scale


def needs_of(table):
    """Every template a room needs, the first use of each deciding how it is shown."""
    needs = {}

    def see(name, turn, shown, scale):
        needs.setdefault(name, Need(turn, shown, scale))

    for e in table:
        name = template_name(e["key"])
        act = e["ACTION"]
        end = end_rotation(e)
        start = e["START_ROT"]
        s, f = e["SCALE"][0], e["END_SCALE_FACTOR"]
        if act in ("moveAndChangeSprite", "changeSprite"):
            see(finished(name), end, end, s * f)
            see(name, start if act == "changeSprite" else 0, start, s)
        elif act in ("move", "rotate"):
            see(name, end, start, s)
        elif act == "eraseSprite":
            see(name, start, start, s)
        else:
            see(name, 0, start, s)
        for t in [x for x in e["TEMPLATE2"].split(";") if x]:
            see(t, end, end, s * f)
    return needs


def look_of(room, name):
    own = ROOMS.get(room, {})
    for table in (own, COMMON):
        if name in table:
            return table[name]
    if "_B" in name:
        base = name.replace("_B", "_A")
        for table in (own, COMMON):
            if base in table:
                kind, colour, label, opts = table[base]
                opts = dict(opts)
                opts.pop("tilt", None)
                opts["done"] = True
                if opts.get("order") == FLAT and kind in HOLDER_KINDS:
                    opts["order"] = CLOSED
                return kind, colour, label, opts
    return None


def canvas_of(opts):
    """The upright picture's size: 200 x 200 but for the holders, which say theirs."""
    return tuple(opts.get("canvas", (200, 200)))


def shapes_of(kind, colour, opts, turn):
    """The kind's shapes as stored (turned back by `turn`), on its canvas, with the finished tick."""
    w, h = canvas_of(opts)
    pen = Pen(turn=-turn + opts.get("tilt", 0), centre=(w / 2, h / 2))
    if opts.get("hung"):  # clothes put away on a hanger
        kinds.hanger(pen, None, {})
        getattr(kinds, kind)(pen, colour, dict(opts, done=False))
    else:
        getattr(kinds, kind)(pen, colour, opts)
    if opts.get("done") and kind not in DIRT_KINDS and not opts.get("canvas"):
        tick(pen)
    return pen.shapes


def drawing_of(shapes, size, ppu=100):
    return grown({"size": list(size), "ppu": r1(ppu), "pivot": [0.5, 0.5], "shapes": shapes})


def grown(drawing):
    """The drawing on a canvas grown evenly about its centre until nothing is cut off (a tilted
    thing, a picture stored turned); what is drawn keeps its size and place."""
    w, h = drawing["size"]
    x0, y0, x1, y1 = bounds(drawing["shapes"])
    pad = math.ceil(max(0, -x0, -y0, x1 - w, y1 - h))
    if pad == 0:
        return drawing
    pad += 2
    return dict(drawing, size=[w + 2 * pad, h + 2 * pad], shapes=shifted(drawing["shapes"], pad, pad))


def seen_span(shapes, size, shown):
    """How far above and below its middle a thing reaches as the room shows it, turned by `shown`
    (picture px)."""
    x0, y0, x1, y1 = bounds(shapes)
    cx, cy = size[0] / 2, size[1] / 2
    a = math.radians(shown)
    ys = [-(x - cx) * math.sin(a) + (y - cy) * math.cos(a) for x, y in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
    return max(0, -min(ys)), max(0, max(ys))


def crystals_picture(turn):
    pen = Pen(turn=-turn)
    kinds.chandelier_crystals(pen, None, {})
    return drawing_of(pen.shapes, (200, 200))


def tick(pen):
    pen.circle(172, 26, 22, fill="#3fae5a", stroke="#ffffff", width=4)
    pen.polyline([(161, 27), (169, 35), (184, 17)], "#ffffff", 6)


def wrap(label):
    """A label on one line, or on two at the space nearest its middle when it is wide (as the game
    lays out a tag)."""
    if text_width(label, LABEL_FONT) <= LABEL_WRAP or " " not in label:
        return label
    cut = min((i for i, ch in enumerate(label) if ch == " "), key=lambda i: abs(i - len(label) / 2))
    return label[:cut] + "\n" + label[cut + 1:]


STRINGS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "assets", "strings")


def label_key(label):
    """The key of a thing's name in the strings tables: "item.bad_apple" for "Bad apple"."""
    return "item." + re.sub(r"[^a-z0-9]+", "_", label.lower()).strip("_")


def _tables():
    tables = {}
    for f in sorted(os.listdir(STRINGS)):
        if f.endswith(".json"):
            with open(os.path.join(STRINGS, f), encoding="utf-8") as fh:
                tables[f[:-5]] = json.load(fh)["texts"]
    return tables


TABLES = _tables()


def names(label):
    """A thing's name in every language of the tables; the English one must be the label itself."""
    key = label_key(label)
    english = TABLES.get("en", {}).get(key)
    if english != label:
        raise SystemExit("assets/strings/en.json: %s should be %r (the name in items.py), is %r" % (key, label, english))
    return [t.get(key) or label for t in TABLES.values()]


def label_art(label, scale, bottom, height):
    """A tag that hangs level under a thing shown at `scale`: its top edge LABEL_OVERLAP above the
    thing's lowest point, `bottom` screen px below the thing's middle, but over no more than
    LABEL_COVER of the `height` the thing is seen (a lying toothbrush must show above its name).
    Drawn at the size it is shown at on the reference screen; the picture's top edge is on the
    thing's middle (its pivot), so it needs no pivot outside the picture. The game writes the name
    in the player's language (the tag's key) and fits the plate around it: the picture is as big as
    the longest name's."""
    plates = []
    for name in names(label):
        text = wrap(name)
        # (room for the font's own line height, a little over the 1.17 em the plate is near)
        plates.append((text_width(text, LABEL_FONT) + 16, LABEL_FONT * 1.25 * (text.count("\n") + 1) + 7))
    # (and a little room across for letters the width table does not know, measured by the game)
    w = max(p[0] for p in plates) + 4
    h = max(p[1] for p in plates)
    top = max(0, bottom - min(LABEL_OVERLAP, height * LABEL_COVER))
    shapes = [{"tag": label_key(label), "text": label, "at": [r1(w / 2 + 2), r1(top)], "size": LABEL_FONT,
               "wrap": LABEL_WRAP, "pad": [16, 7], "fill": "#fffaf0ec", "stroke": "#4a3b35", "width": 2.5, "radius": 9,
               "ink": "#3a2e2a"}]
    return {"size": [r1(w + 4), r1(top + h + 2)], "ppu": r1(scale * LEVEL), "pivot": [0.5, 1], "shapes": shapes}


def ghost(shapes, colour):
    """The faint outline of a thing, where it stood: a clean patch of its shape, edged in its colour."""
    patch = alpha(mix(colour, "#ffffff", 0.55), 0.5)
    edge = alpha(shade(colour, -0.35), 0.75)
    detail = alpha(shade(colour, -0.2), 0.3)
    out = []
    for s in shapes:
        if "text" in s:
            continue
        s = dict(s)
        if "line" in s:
            s["stroke"] = detail
        else:
            if "fill" in s:
                s["fill"] = patch
            if "stroke" in s:
                s["stroke"] = edge
                s["width"] = max(2.5, s.get("width", 2) * 0.7)
        out.append(s)
    return out


def outline_shapes(room, names, pen_for):
    """The outline of the looks `names` (one look, or looks that share a spot), drawn by `pen_for(opts)`."""
    looks = [look_of(room, n) for n in names]
    kind, colour, _, opts = looks[0]
    shared = len({(lk[0], lk[1]) for lk in looks}) > 1
    plain = dict(opts, done=opts.get("done", False))
    pen = pen_for(plain)
    if plain.get("hung"):
        kinds.hanger(pen, None, {})
        getattr(kinds, kind)(pen, colour, dict(plain, done=False))
    else:
        getattr(kinds, kind)(pen, colour, plain)
    return ghost(pen.shapes, NEUTRAL if shared or not colour else colour)


def outline_art(room, names, scale):
    """An end anchor's outline: the look as it stands there, at the scale it is placed at."""
    _, _, _, opts = look_of(room, names[0])
    w, h = canvas_of(opts)
    shapes = outline_shapes(room, names, lambda o: Pen(turn=o.get("tilt", 0), centre=(w / 2, h / 2)))
    return drawing_of(shapes, (w, h), ppu=100 / scale)


def holder_outlines(room, holder, contents, anchors):
    """The outlines of what goes away with a holder, in the holder's own upright picture: each
    where its anchor lies over the holder's picture as the room shows it at its start anchor."""
    e, need, (w, h) = holder
    ax, ay = anchors[e["START_POS_ANCHORS"].split(";")[0]]
    sx, sy = e["SCALE"]
    if abs(e["START_ROT"]) % 180 == 90:
        sx, sy = sy, sx
    shapes = []
    for c in contents:
        ex, ey = anchors[c["END_POS_ANCHOR"]]
        px, py = w / 2 + (ex - ax) * 100 / sx, h / 2 - (ey - ay) * 100 / sy
        k = c["SCALE"][0] * c["END_SCALE_FACTOR"] / ((sx + sy) / 2)
        look = template_name(c["key"])
        look = finished(look) if c["ACTION"] == "moveAndChangeSprite" else look
        shapes += outline_shapes(room, [look], lambda o, px=px, py=py, k=k: Pen(
            turn=o.get("tilt", 0), scale=k, shift=(px - 100 * k, py - 100 * k)))
    return shapes


def label_child(room, name, order):
    return {"name": "Label", "components": [
        {"type": "SpriteRenderer", "sprite": "Items/Room%d/%s.label" % (room, name), "sortingOrder": order,
         "upright": True, "withParentSprite": True}]}


def ends_of(table):
    """Per end anchor of a thing that is placed (and stays where it is put): the looks that may end there."""
    ends = {}
    for e in table:
        if e["ACTION"] not in ("move", "moveAndChangeSprite") or e["DESTROY_WITH_I_H"]:
            continue
        if e["END_SCALE_FACTOR"] < 0.01:
            continue  # goes into its holder and vanishes
        name = template_name(e["key"])
        own = finished(name) if e["ACTION"] == "moveAndChangeSprite" else name
        alts = [x for x in e["END_POS_ANCHOR2"].split(";") if x]
        temps = [x for x in e["TEMPLATE2"].split(";") if x]
        spots = [(e["END_POS_ANCHOR"], own)]
        for i, a in enumerate(alts):
            look = temps[i] if e["ACTION"] == "moveAndChangeSprite" and i < len(temps) else name
            spots.append((a, look))
        for a, look in spots:
            d = ends.setdefault(a, {"looks": set(), "scale": e["SCALE"][0] * e["END_SCALE_FACTOR"]})
            d["looks"].add(look)
    return ends


def outline_name(looks):
    return "+".join(sorted(looks)) + ".outline"


def build(all_tables, rooms, layouts):
    """The catalogues: {room: {"templates": ..., "art": ...}}, the common art, what is missing, and
    per room the outline sprite of each end anchor."""
    per_room = {}
    drawings = {}  # name -> {room: drawing json}
    missing = []
    spots = {}
    for room in rooms:
        table = all_tables["Room%d" % room]
        anchors = layouts[room]
        templates, art = {}, {}
        holders = {}
        for name, need in needs_of(table).items():
            look = look_of(room, name)
            if not look:
                missing.append("Room%d: nothing describes %s" % (room, name))
                continue
            kind, colour, label, opts = look
            size = canvas_of(opts)
            holder = next((e for e in table if template_name(e["key"]) == name and e["ITEMS_LIST"]), None)
            if holder is not None and not opts.get("done"):
                inside = [c for c in table if c["ITEM_HOLDER"] == name and c["DESTROY_WITH_I_H"]
                          and c["END_SCALE_FACTOR"] >= 0.01]
                turned = Pen(turn=-need.turn, centre=(size[0] / 2, size[1] / 2))
                opts = dict(opts, inside=turn_shapes(holder_outlines(room, (holder, need, size), inside, anchors), turned))
            shapes = shapes_of(kind, colour, opts, need.turn)
            drawing = drawing_of(shapes, size)
            art[name] = drawing
            order = opts.get("order", SMALL)
            renderer = {"type": "SpriteRenderer", "sprite": "Items/Room%d/%s" % (room, name), "sortingOrder": order}
            t = {"template": "Prefabs/Item", "name": name, "components": [renderer]}
            if opts.get("canvas"):
                x0, y0, x1, y1 = bounds(drawing["shapes"])
                dw, dh = drawing["size"]
                t["components"].append({"type": "BoxCollider2D", "size": [r1((x1 - x0) / 100), r1((y1 - y0) / 100)],
                                        "offset": [r1((x0 + x1 - dw) / 200), r1((dh - y0 - y1) / 200)]})
            children = []
            if opts.get("crystals"):
                # The room moves this child to the hint layer with its parent's picture.
                art[name + "Crystals"] = crystals_picture(need.turn)
                children.append({"name": "Chandelier", "components": [
                    {"type": "SpriteRenderer", "sprite": "Items/Room%d/%sCrystals" % (room, name),
                     "sortingLayer": "Default", "sortingOrder": order + 1}]})
            if label:
                above, below = (d * need.scale / 100 * SQUASH for d in seen_span(shapes, size, need.shown))
                art[name + ".label"] = label_art(label, need.scale, below, above + below)
                children.append(label_child(room, name, CLOSED_LABEL_ORDER if order >= CLOSED else LABEL_ORDER))
            if children:
                t["children"] = children
            templates[name] = t
        room_spots = {}
        for a, d in sorted(ends_of(table).items()):
            name = outline_name(d["looks"])
            if name not in art:
                art[name] = outline_art(room, sorted(d["looks"]), d["scale"])
            room_spots[a] = "Items/Room%d/%s" % (room, name)
        spots[room] = room_spots
        for name, drawing in art.items():
            drawings.setdefault(name, {})[room] = json.dumps(drawing, sort_keys=True)
        per_room[room] = {"templates": templates, "art": art}
    common_art = share_common(per_room, drawings, spots)
    return per_room, common_art, missing, spots


def turn_shapes(shapes, pen):
    """Shapes drawn upright, turned as `pen` turns (about its centre)."""
    out = []
    for s in shapes:
        s = dict(s)
        if "rect" in s:
            x, y, w, h = s.pop("rect")
            s["poly"] = [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]
            s.pop("radius", None)
        if "ellipse" in s and pen.turn % 180 != 0:
            cx, cy, rx, ry = s["ellipse"]
            if pen.turn % 90 == 0:
                px, py = pen._pt(cx, cy)
                s["ellipse"] = [px, py, ry, rx]
                out.append(s)
                continue
            s.pop("ellipse")
            s["poly"] = [[cx + rx * math.cos(t), cy + ry * math.sin(t)] for t in (2 * math.pi * i / 28 for i in range(28))]
        elif "ellipse" in s:
            cx, cy, rx, ry = s["ellipse"]
            px, py = pen._pt(cx, cy)
            s["ellipse"] = [px, py, rx, ry]
            out.append(s)
            continue
        if "poly" in s:
            s["poly"] = [list(pen._pt(x, y)) for x, y in s["poly"]]
        elif "line" in s:
            x1, y1, x2, y2 = s["line"]
            a, b = pen._pt(x1, y1), pen._pt(x2, y2)
            s["line"] = [a[0], a[1], b[0], b[1]]
        out.append(s)
    return out


def share_common(per_room, drawings, spots):
    """Pictures drawn alike in two or more rooms are kept once, in Items/Common."""
    common_art = {}
    for name, by_room in drawings.items():
        if len(by_room) > 1 and len(set(by_room.values())) == 1:
            first = next(iter(by_room))
            common_art[name] = per_room[first]["art"][name]
            for room in by_room:
                del per_room[room]["art"][name]
                point_to_common(per_room[room]["templates"], room, name)
                for a, path in spots[room].items():
                    if path == "Items/Room%d/%s" % (room, name):
                        spots[room][a] = "Items/Common/" + name
    return common_art


def point_to_common(templates, room, art_name):
    old = "Items/Room%d/%s" % (room, art_name)
    for t in templates.values():
        for c in t["components"]:
            if c.get("sprite") == old:
                c["sprite"] = "Items/Common/" + art_name
        for child in t.get("children", []):
            for c in child["components"]:
                if c.get("sprite") == old:
                    c["sprite"] = "Items/Common/" + art_name
