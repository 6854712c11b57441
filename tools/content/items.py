"""Item templates and their pictures, one catalogue a room (Items/RoomN.catalog.json).

Every name a room's table implies gets a template: the item (key up to "*"), its finished look
("_A" -> "_B"), its help image and the alternative looks of TEMPLATE2. A picture is drawn upright
by a kind (kinds.py) and stored turned so that it looks upright where the room shows it turned:
finished looks and things put away at the rotation they end at, things tapped in place at the
one they start at. Pictures that come out the same in several rooms go to Items/Common.
"""
import json
import math

import kinds
from draw import Pen, bounds, fit_label, shifted, text_width

LABEL_Y = 170

# Drawing order within the "Default" sorting layer: flat and holding things under what goes on them.
FLAT, DIRT, SMALL, ON_TOP, CLOSED = 1, 2, 3, 4, 6

# name: (kind, colour, label, options). Options: done (finished look), tilt (degrees, a messy
# look), order (sorting order), and whatever the kind reads. A "_B" name that is not listed is
# its "_A" entry drawn done.
COMMON = {
    "Cobweb": ("cobweb", None, None, {"order": DIRT}),
    "Stain": ("stain", "#8a5a34", None, {"order": DIRT}),
    "Dirt": ("dirt", "#5a4a3c", None, {"order": DIRT}),
    "AppleBad": ("apple", "#b5654a", "Bad apple", {"bad": True}),
    "BananaBad": ("banana", "#c9b04a", "Old banana", {"bad": True}),
    "CrumpledPaper": ("crumpled_paper", "#f5f0e0", "Paper", {}),
    "CrumpledPaper1": ("crumpled_paper", "#eef4fb", "Paper", {}),
    "BrokenPlate": ("broken_plate", "#ffffff", "Broken plate", {}),
    "Paper": ("paper", "#ffffff", "Paper", {}),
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
    "Drawer": ("drawer", "#f2cb93", "Drawer", {"order": FLAT}),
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
        "Rocket": ("rocket", "#f2f2f2", "Rocket", {}),
        "BabyMonitor": ("baby_monitor", "#bfa7e0", "Baby monitor", {}),
        "PictureFrame": ("photo_frame", "#d9a066", "Photo", {}),
    },
    2: {
        "Door": ("cabinet_door", "#cfe3ef", "Cabinet", {"order": FLAT}),
        "HairGel": ("jar", "#7fc3e8", "Hair gel", {"order": ON_TOP}),
        "DoorWashingMachine_A": ("machine_door", "#d6dbe4", "Door", {"order": FLAT}),
        "Apple1": ("apple_soap", "#e05a4f", "Soap", {}),
        "Apple2": ("apple_soap", "#9fd39a", "Soap", {}),
        "ShampooPurple": ("bottle", "#a98be0", "Shampoo", {"cap": "#f29bb5"}),
        "Sponge": ("sponge", "#f7d36b", "Sponge", {}),
        "SoapBotle": ("pump_bottle", "#9fd39a", "Soap", {}),
        "Towel_A": ("towel", "#7fc3e8", "Towel", {}),
        "HeartBottle_A": ("heart_bottle", "#f29bb5", "Lotion", {"tilt": 90}),
        "ToothBrush_A": ("toothbrush", "#7fc3e8", "Toothbrush", {}),
        "ToothPaste_A": ("toothpaste", "#e57a7a", "Toothpaste", {}),
    },
    3: {
        "Cup": ("cup", "#e57a7a", "Cup", {"order": ON_TOP}),
        "Vinegar": ("bottle", "#f2e6b3", "Vinegar", {"cap": "#8a5a34"}),
        "Bread": ("bread", "#e0a86a", "Bread", {"order": ON_TOP}),
        "Door_A": ("cupboard", "#f2cb93", "Cupboard", {"order": FLAT}),
        "BreadBoxLid_A": ("bread_box", "#e57a7a", "Bread box", {"order": FLAT}),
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
        "ToyChestLid_A": ("chest_lid", "#f0a64a", "Toy chest", {"order": FLAT}),
        "Book_A": ("book", "#7cc47a", "Book", {"lying": True}),
        "Book2_A": ("book", "#e57a7a", "Book", {"lying": True}),
    },
    7: {
        "Drawer": ("drawer", "#e0b48a", "Drawer", {"order": FLAT}),
        "Picture1": ("wall_picture", "#e9c46a", "Picture", {"art": "flower"}),
        "Picture2": ("wall_picture", "#7fa7d9", "Picture", {"art": "boat"}),
        "Picture3": ("wall_picture", "#e57a7a", "Picture", {"art": "hills"}),
        "Shoes1": ("shoe_pair", "#7fa7d9", "Shoes", {}),
        "Shoe2": ("boot", "#b98b62", "Boot", {}),
        "Shoe3": ("shoe", "#e57a7a", "Shoe", {}),
        "Shoe4": ("shoe", "#9fd39a", "Shoe", {}),
        "Shoe5": ("high_heel", "#e45c8c", "Shoe", {}),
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
        "Drawer": ("drawer", "#f2b8c8", "Drawer", {"order": FLAT}),
        "Door_A": ("wardrobe_door", "#e9d3f2", "Cabinet", {"order": FLAT}),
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
              "lamp_spring", "plate", "book", "knob", "toothbrush"}


def template_name(key):
    return key.split("*")[0]


def finished(name):
    return name.replace("_A", "_B")


def end_rotation(e):
    return e["START_ROT"] if e["END_ROT"] == -999 else e["END_ROT"]


def names_and_turns(table):
    """Every template a room needs, with the rotation the room shows its picture at when it is
    where it belongs (the picture is stored turned back by that much)."""
    shown = {}

    def see(name, rot):
        shown.setdefault(name, rot)

    for e in table:
        name = template_name(e["key"])
        act = e["ACTION"]
        end = end_rotation(e)
        if act in ("moveAndChangeSprite", "changeSprite"):
            see(finished(name), end)
            see(name, e["START_ROT"] if act == "changeSprite" else 0)
        elif act in ("move", "rotate"):
            see(name, end)
        elif act == "eraseSprite":
            see(name, e["START_ROT"])
        else:
            see(name, 0)
        for t in [x for x in e["TEMPLATE2"].split(";") if x]:
            see(t, end)
    return {n: (0 if abs(r) < 3 else r) for n, r in shown.items()}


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
                if opts.get("order") == FLAT and kind in ("cupboard", "machine_door", "wardrobe_door", "chest_lid",
                                                            "bread_box"):
                    opts["order"] = CLOSED
                return kind, colour, label, opts
    return None


def picture(kind, colour, label, opts, turn):
    pen = Pen(turn=-turn + opts.get("tilt", 0))
    if opts.get("hung"):  # clothes put away on a hanger
        kinds.hanger(pen, None, {})
        getattr(kinds, kind)(pen, colour, dict(opts, done=False))
    else:
        getattr(kinds, kind)(pen, colour, opts)
    if opts.get("done") and kind not in ("cobweb", "stain", "dirt"):
        tick(pen)
    if label:
        # The tag is not tilted with a messy thing: it stays level where the room shows the picture.
        level = Pen(turn=-turn)
        tag(level, label)
        pen.extend(level.shapes)
    return grown({"size": [200, 200], "ppu": 100, "pivot": [0.5, 0.5], "shapes": pen.shapes})


def grown(drawing):
    """The drawing on a canvas grown evenly about its centre until nothing is cut off (a tilted
    thing, a tag turned at an odd angle); what is drawn keeps its size and place."""
    w, h = drawing["size"]
    x0, y0, x1, y1 = bounds(drawing["shapes"])
    pad = math.ceil(max(0, -x0, -y0, x1 - w, y1 - h))
    if pad == 0:
        return drawing
    pad += 2
    return dict(drawing, size=[w + 2 * pad, h + 2 * pad], shapes=shifted(drawing["shapes"], pad, pad))


def crystals_picture(turn):
    pen = Pen(turn=-turn)
    kinds.chandelier_crystals(pen, None, {})
    return grown({"size": [200, 200], "ppu": 100, "pivot": [0.5, 0.5], "shapes": pen.shapes})


def tick(pen):
    pen.circle(172, 26, 22, fill="#3fae5a", stroke="#ffffff", width=4)
    pen.polyline([(161, 27), (169, 35), (184, 17)], "#ffffff", 6)


def tag(pen, label):
    text, size = fit_label(label, 170, 30, 22)
    lines = text.count("\n") + 1
    h = size * 1.2 * lines + 8
    w = min(192, max(60, text_width(text, size) + 24))
    y = LABEL_Y - (h - 40) / 2 if lines > 1 else LABEL_Y
    pen.rect(100 - w / 2, y - h / 2, w, h, fill="#fffaf0e0", stroke="#4a3b35", width=3, radius=12)
    pen.text(text, 100, y, size, "#3a2e2a")


def build(all_tables, rooms):
    """The catalogues: {room: {"templates": ..., "art": ...}} and the common art."""
    per_room = {}
    common_art = {}
    drawings = {}  # name -> {room: drawing json}
    missing = []
    for room in rooms:
        table = all_tables["Room%d" % room]
        turns = names_and_turns(table)
        templates, art = {}, {}
        for name, turn in turns.items():
            look = look_of(room, name)
            if not look:
                missing.append("Room%d: nothing describes %s" % (room, name))
                continue
            kind, colour, label, opts = look
            drawing = picture(kind, colour, label, opts, turn)
            art[name] = drawing
            drawings.setdefault(name, {})[room] = json.dumps(drawing, sort_keys=True)
            renderer = {"type": "SpriteRenderer", "sprite": "Items/Room%d/%s" % (room, name),
                        "sortingOrder": opts.get("order", SMALL)}
            t = {"template": "Prefabs/Item", "name": name, "components": [renderer]}
            if opts.get("crystals"):
                # The room moves this child to the hint layer with its parent's picture.
                art[name + "Crystals"] = crystals_picture(turn)
                drawings.setdefault(name + "Crystals", {})[room] = json.dumps(art[name + "Crystals"], sort_keys=True)
                t["children"] = [{"name": "Chandelier", "components": [
                    {"type": "SpriteRenderer", "sprite": "Items/Room%d/%sCrystals" % (room, name),
                     "sortingLayer": "Default", "sortingOrder": opts.get("order", SMALL) + 1}]}]
            templates[name] = t
        per_room[room] = {"templates": templates, "art": art}
    # Pictures drawn alike in two or more rooms are kept once.
    for name, by_room in drawings.items():
        if len(by_room) > 1 and len(set(by_room.values())) == 1:
            first = next(iter(by_room))
            common_art[name] = per_room[first]["art"][name]
            for room in by_room:
                del per_room[room]["art"][name]
                point_to_common(per_room[room]["templates"], room, name)
    return per_room, common_art, missing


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
