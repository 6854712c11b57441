#!/usr/bin/env python3
"""Checks the room layouts (assets/resources/Layouts/RoomN.json) against the room tables for the
placement rules that make a room playable on a 1920x1080 screen:

- every anchor a table uses exists, and anchors lie in the play area (not under the HUD);
- no item reaches under the top bar or the tool column, at its start or its end;
- start anchors are 40+ px apart, and so are end anchors (but what goes into a holder, which lies
  over the holder's own anchor);
- items do not cover each other much where they start; bins are clear of them;
- labels stay on the screen and do not cover one another, nor much of another thing's picture,
  where things start and where they end, in every language of the strings tables (assets/strings).

Usage: tools/content/check_layouts.py [--tables EXE] [ROOM ...]
(EXE prints the room tables: build/release/tools/room_tables_json by default)
Prints one line per problem and exits with 1 when there is any.
"""
import json
import math
import os
import subprocess
import sys

from draw import bounds, text_width
from items import LABEL_FONT, TABLES, wrap

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
LAYOUTS = os.path.join(REPO, "assets", "resources", "Layouts")

SQUASH = 0.9             # the room squashes its layouts vertically
TOP_BAR = 440            # screen y above which the top bar lies
TOOL_COLUMN = 770        # screen x right of which the tool column lies
ANCHOR_X = (-930, 750)   # where anchors may lie (screen)
ANCHOR_Y = (-520, 420)
MIN_GAP = 40             # between two start anchors, or two end anchors (layout px)
MAX_COVER = 0.3          # the share of the smaller item another item may cover at the start
BIN_SIZE = (130, 150)
MAX_LABEL_COVER = 0.08   # the share of the smaller of two labels the other may cover (a plate's edge, no letter)
MIN_IN_SIGHT = 0.6       # the share of a thing's drawn picture that labels must leave in sight
MIN_BLAME = 0.05         # ... of which another thing's label hides at least this share
LEVEL = SQUASH ** 0.5    # a label's overall scale beside an item's


def tables(exe=os.path.join(REPO, "build", "release", "tools", "room_tables_json")):
    return json.loads(subprocess.run([exe], check=True, capture_output=True, text=True).stdout)


def read_layout(room):
    with open(os.path.join(LAYOUTS, "Room%d.json" % room)) as f:
        layout = json.load(f)
    anchors, bins = {}, []
    for child in layout.get("children", []):
        pos = [0, 0]
        for c in child.get("components", []):
            if c.get("type") == "RectTransform":
                pos = c.get("anchoredPosition", [0, 0])
        if child.get("template") == "Prefabs/Bin":
            bins.append(pos)
        else:
            anchors[child["name"]] = pos
    return anchors, bins


def box(at, scale, rot):
    """Screen box (x0, y0, x1, y1) of an item of 2x2 units scaled by `scale`, turned by `rot`."""
    a = math.radians(rot)
    hx, hy = scale
    ex = abs(hx * math.cos(a)) + abs(hy * math.sin(a))
    ey = abs(hx * math.sin(a)) + abs(hy * math.cos(a))
    x, y = at[0], at[1]
    return (x - ex, (y - ey) * SQUASH, x + ex, (y + ey) * SQUASH)


def template_of(key):
    return key.split("*")[0]


def catalogue_art(room):
    art = {}
    for name in ("Common", "Room%d" % room):
        path = os.path.join(REPO, "assets", "resources", "Items", name + ".catalog.json")
        if os.path.exists(path):
            with open(path) as f:
                art.update({("Items/%s/%s" % (name, k)): v for k, v in json.load(f).get("art", {}).items()})
    return art


def picture_box(art, room, name, at, scale, rot):
    """Screen box of what an item's picture draws (its shapes' bounds, not its whole canvas), turned
    by `rot`; the item's 2x2 box where the picture is unknown."""
    a = next((art[k] for k in ("Items/Room%d/%s" % (room, name), "Items/Common/%s" % name) if k in art), None)
    if not a or not a.get("shapes"):
        return box(at, scale, rot)
    x0, y0, x1, y1 = bounds(a["shapes"])
    (w, h), ppu, (px, py) = a["size"], a.get("ppu", 100), a.get("pivot", [0.5, 0.5])
    turn = math.radians(rot)
    xs, ys = [], []
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        dx, dy = (x - w * px) * scale[0] / ppu, (h * py - y) * scale[1] / ppu
        xs.append(at[0] + dx * math.cos(turn) - dy * math.sin(turn))
        ys.append((at[1] + dx * math.sin(turn) + dy * math.cos(turn)) * SQUASH)
    return (min(xs), min(ys), max(xs), max(ys))


def catalogue_has(art, room, name):
    return "Items/Room%d/%s" % (room, name) in art or "Items/Common/%s" % name in art


def hidden(picture, boxes, steps=16):
    """The share of a picture's box that any of `boxes` covers (sampled on a grid)."""
    x0, y0, x1, y1 = picture
    covered = 0
    for i in range(steps):
        x = x0 + (i + 0.5) * (x1 - x0) / steps
        for j in range(steps):
            y = y0 + (j + 0.5) * (y1 - y0) / steps
            covered += any(b[0] <= x <= b[2] and b[1] <= y <= b[3] for b in boxes)
    return covered / steps ** 2


def label_box(art, room, name, at, scale, lang):
    """Screen box of an item's label in a language: its tag hangs level from the item's middle
    (the pivot is the top of its picture), its plate as wide as that language's name."""
    for where in ("Room%d" % room, "Common"):
        a = art.get("Items/%s/%s.label" % (where, name))
        if a:
            k = scale * LEVEL / a.get("ppu", 100)
            w = a["size"][0] * k
            tag = next(s for s in a["shapes"] if "tag" in s)
            text = wrap(TABLES.get(lang, {}).get(tag["tag"]) or tag["text"])
            pw, ph = text_width(text, LABEL_FONT) + 16, LABEL_FONT * 1.17 * (text.count("\n") + 1) + 7
            rect = [tag["at"][0] - pw / 2, tag["at"][1], pw, ph]
            x, y = at[0], at[1] * SQUASH
            return (x - w / 2 + rect[0] * k, y - (rect[1] + rect[3]) * k, x - w / 2 + (rect[0] + rect[2]) * k,
                    y - rect[1] * k)
    return None


def area(b):
    return max(0, b[2] - b[0]) * max(0, b[3] - b[1])


def cover(a, b):
    inter = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return area(inter) / max(1e-6, min(area(a), area(b)))


def check_room(room, table, lang="en"):
    problems = []
    say = lambda text: problems.append("Room%d: %s" % (room, text))
    say_label = lambda text: problems.append("Room%d: %s (%s)" % (room, text, lang))
    anchors, bins = read_layout(room)

    art = catalogue_art(room)
    labels = []            # (key, anchor, box) of labels where things start
    end_labels = []        # (key, anchor, box) of labels of things put away
    starts, ends = {}, {}  # anchor -> entry keys
    placed = []            # (key, anchor, box) of items at their start
    finished = []          # (entry, anchor, box) of items where they belong
    for e in table:
        end_rot = e["START_ROT"] if e["END_ROT"] == -999 else e["END_ROT"]
        for a in e["START_POS_ANCHORS"].split(";"):
            starts.setdefault(a, []).append(e["key"])
            if a not in anchors:
                say("no anchor %s (start of %s)" % (a, e["key"]))
                continue
            placed.append((e["key"], a, box(anchors[a], e["SCALE"], e["START_ROT"])))
            lb = label_box(art, room, template_of(e["key"]), anchors[a], e["SCALE"][0], lang)
            if lb:
                labels.append((e["key"], a, lb))
                if e["ITEMS_LIST"]:  # a holder stands open while things are put into it
                    end_labels.append((e["key"], a, lb))
        for a in [e["END_POS_ANCHOR"]] + [x for x in e["END_POS_ANCHOR2"].split(";") if x]:
            if not a:
                continue
            ends.setdefault(a, []).append(e["key"])
            if a not in anchors:
                say("no anchor %s (end of %s)" % (a, e["key"]))
                continue
            f = e["END_SCALE_FACTOR"]
            b = box(anchors[a], (e["SCALE"][0] * f, e["SCALE"][1] * f), end_rot)
            if b[2] > TOOL_COLUMN or b[3] > TOP_BAR:
                say("%s ends under the HUD at %s" % (e["key"], a))
            if f > 0.01 and a == e["END_POS_ANCHOR"]:
                finished.append((e, a, b))
            if f > 0.01 and a == e["END_POS_ANCHOR"] and not e["ITEMS_LIST"]:
                # (a holder's own label hangs under the holder, clear of what is in it)
                look = template_of(e["key"])
                if e["ACTION"] == "moveAndChangeSprite":
                    look = look.replace("_A", "_B")
                    lb = label_box(art, room, look, anchors[a], e["SCALE"][0] * f, lang)
                else:
                    lb = label_box(art, room, look, anchors[a], e["SCALE"][0], lang)
                    if lb:  # a thing put away keeps its label, smaller with it
                        cx, top = (lb[0] + lb[2]) / 2, lb[3]
                        y = anchors[a][1] * SQUASH
                        lb = (cx + (lb[0] - cx) * f, y + (lb[1] - y) * f, cx + (lb[2] - cx) * f, y + (lb[3] - y) * f)
                if lb:
                    end_labels.append((e["key"], a, lb))

    for name, (x, y) in anchors.items():
        if not (ANCHOR_X[0] <= x <= ANCHOR_X[1] and ANCHOR_Y[0] <= y * SQUASH <= ANCHOR_Y[1]):
            say("anchor %s at (%g, %g) is outside the play area" % (name, x, y))
    for key, a, b in placed:
        if b[2] > TOOL_COLUMN or b[3] > TOP_BAR or b[0] < -960 or b[1] < -540:
            say("%s at %s reaches under the HUD or off the screen" % (key, a))

    # A holder's contents lie over the holder's own end anchor.
    holders = {template_of(e["key"]): e for e in table if e["ITEMS_LIST"]}
    inside = {}
    for e in table:
        h = holders.get(e["ITEM_HOLDER"])
        if h and e["END_POS_ANCHOR"]:
            inside.setdefault(e["END_POS_ANCHOR"], set()).update({h["END_POS_ANCHOR"], h["START_POS_ANCHORS"]})
    for group, label in ((starts, "start"), (ends, "end")):
        names = sorted(n for n in group if n in anchors)
        for i, p in enumerate(names):
            for q in names[i + 1:]:
                d = math.dist(anchors[p], anchors[q])
                if d < MIN_GAP and q not in inside.get(p, ()) and p not in inside.get(q, ()):
                    say("%s anchors %s and %s are only %.0f px apart" % (label, p, q, d))

    for i, (k1, a1, b1) in enumerate(placed):
        for k2, a2, b2 in placed[i + 1:]:
            if k1 == k2:
                continue  # two choices of one item never show together
            c = cover(b1, b2)
            if c > MAX_COVER:
                say("%s at %s and %s at %s overlap (%.0f%%)" % (k1, a1, k2, a2, c * 100))
    # Nothing should lie where another thing belongs, but for what is tapped in place and the
    # contents of a holder, which belong on it.
    by_key = {e["key"]: e for e in table}
    for key, a, b in placed:
        e = by_key[key]
        for f, fa, fb in finished:
            if f is e or template_of(f.get("ITEM_HOLDER", "")) == template_of(key) or f["ACTION"] == "changeSprite":
                continue
            if cover(b, fb) > MAX_COVER:
                say("%s at %s lies where %s belongs (%s)" % (key, a, f["key"], fa))
    for group, when in ((labels, "start"), (end_labels, "end")):
        for key, a, b in group:
            if b[0] < -960 or b[1] < -540 or b[2] > TOOL_COLUMN + 150 or b[3] > TOP_BAR:
                say_label("the label of %s at %s (%s) is off the screen or under the HUD" % (key, a, when))
        for i, (k1, a1, b1) in enumerate(group):
            for k2, a2, b2 in group[i + 1:]:
                if k1 != k2 and cover(b1, b2) > MAX_LABEL_COVER:
                    say_label("the labels of %s at %s and %s at %s overlap (%s)" % (k1, a1, k2, a2, when))
    # A label must leave the other things in sight: where they start, and where they end.
    pictures = [(k, a, picture_box(art, room, template_of(k), anchors[a], by_key[k]["SCALE"], by_key[k]["START_ROT"]))
                for k, a, _ in placed]
    ends_shown = []
    for e, a, _ in finished:
        look = template_of(e["key"])
        if e["ACTION"] in ("moveAndChangeSprite", "changeSprite") and catalogue_has(art, room, look.replace("_A", "_B")):
            look = look.replace("_A", "_B")
        f = e["END_SCALE_FACTOR"]
        end_rot = e["START_ROT"] if e["END_ROT"] == -999 else e["END_ROT"]
        ends_shown.append((e["key"], a, picture_box(art, room, look, anchors[a], (e["SCALE"][0] * f, e["SCALE"][1] * f),
                                                    end_rot)))
    # What a label hides of another thing, with what that thing's own label hides of it (at the end,
    # but for the holders' labels, which go with their open look).
    holder_keys = {e["key"] for e in holders.values()}
    for group, shown, when in ((labels, pictures, "start"),
                               ([l for l in end_labels if l[0] not in holder_keys], ends_shown, "end")):
        for k2, a2, pb in shown:
            others = [(k1, a1, lb) for k1, a1, lb in group if k1 != k2 and cover(pb, lb) > 0]
            if not others:
                continue
            own = [lb for k1, a1, lb in group if k1 == k2 and a1 == a2]
            left = 1 - hidden(pb, own + [lb for _, _, lb in others])
            k1, a1, lb = max(others, key=lambda o: hidden(pb, [o[2]]))
            if left < MIN_IN_SIGHT and hidden(pb, [lb]) > MIN_BLAME:
                say_label("the label of %s at %s hides %s at %s (%.0f%% left in sight, %s)" % (k1, a1, k2, a2, left * 100,
                                                                                              when))
    for bx, by in bins:
        bb = (bx - BIN_SIZE[0] / 2, (by - BIN_SIZE[1] / 2) * SQUASH, bx + BIN_SIZE[0] / 2, (by + BIN_SIZE[1] / 2) * SQUASH)
        if bb[2] > TOOL_COLUMN or bb[3] > TOP_BAR:
            say("the bin reaches under the HUD")
        for key, a, b in placed:
            if cover(bb, b) > MAX_COVER:
                say("the bin covers %s at %s" % (key, a))
    has_dispose = any(e["ACTION"] == "dispose" for e in table)
    if has_dispose and not bins:
        say("rubbish but no bin")
    return problems


def main():
    args = sys.argv[1:]
    if args[:1] == ["--tables"] and len(args) > 1:
        all_tables, args = tables(args[1]), args[2:]
    else:
        all_tables = tables()
    rooms = [int(a) for a in args] or range(1, 9)
    problems = []
    for room in rooms:
        if not os.path.exists(os.path.join(LAYOUTS, "Room%d.json" % room)):
            problems.append("Room%d: no layout" % room)
            continue
        # Every language's names: the other problems are the same in each.
        for lang in TABLES:
            problems += [p for p in check_room(room, all_tables["Room%d" % room], lang) if p not in problems]
    for p in problems:
        print(p)
    print("%d layout problem%s" % (len(problems), "" if len(problems) == 1 else "s"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
