#!/usr/bin/env python3
"""Writes the drawn stand-in art of the game from the descriptions in this folder:

  assets/resources/BGCompressed/RoomN.art.json      backgrounds (backgrounds.py), and their edges
                                                    (RoomNLeft, ...Right, ...Top, ...Bottom)
  assets/resources/Items/RoomN.catalog.json         item templates and pictures (items.py)
  assets/resources/Items/Common.catalog.json        pictures several rooms share
  assets/resources/UI|Tools|Props.catalog.json      HUD, tool and bin pictures (ui_art.py)
  assets/resources/Home.catalog.json                home and map pictures (home_art.py, backdrops.py)

Usage: tools/content/make_art.py   (reads the layouts and, through build/release/tools/room_tables_json,
the room tables; run it again after moving anchors so that the outlines inside holders follow).
It also gives every end anchor of the layouts the sprite of its outline.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backgrounds  # noqa: E402
import items  # noqa: E402
import ui_art  # noqa: E402
from check_layouts import read_layout, tables  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
RES = os.path.join(REPO, "assets", "resources")


def write_json(path, data, compact_lists=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def dumps(data, indent=0):
    """JSON with one shape (or template) a line: readable diffs, files of a sensible size."""
    pad = "  " * indent
    if isinstance(data, dict) and any(isinstance(v, (dict, list)) and len(json.dumps(v)) > 100 for v in data.values()):
        items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 1).lstrip() for k, v in data.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(data, list) and data and all(isinstance(v, dict) for v in data) and len(json.dumps(data)) > 100:
        return pad + "[\n" + ",\n".join(pad + "  " + json.dumps(v, separators=(", ", ": ")) for v in data) + "\n" + pad + "]"
    return pad + json.dumps(data, separators=(", ", ": "))


def make_backgrounds(rooms):
    for room in rooms:
        draw_room = getattr(backgrounds, "room%d" % room, None)
        if not draw_room:
            continue
        bg = backgrounds.Bg(room)
        draw_room(bg)
        write_json(os.path.join(RES, "BGCompressed", "Room%d.art.json" % room), bg.drawing())
        for edge in backgrounds.EDGES:
            write_json(os.path.join(RES, "BGCompressed", "Room%d%s.art.json" % (room, edge)),
                       backgrounds.room_edge(room, edge, draw_room).drawing())


def make_items(all_tables):
    layouts = {room: read_layout(room)[0] for room in range(1, 9)}
    per_room, common, missing, spots = items.build(all_tables, range(1, 9), layouts)
    for line in missing:
        print(line)
    for room, catalogue in per_room.items():
        if catalogue["templates"]:
            write_json(os.path.join(RES, "Items", "Room%d.catalog.json" % room), catalogue)
        set_outlines(room, spots[room])
    write_json(os.path.join(RES, "Items", "Common.catalog.json"), {"art": common})


def set_outlines(room, spots):
    """Each end anchor of the layout draws its outline (a sprite under what is put there)."""
    path = os.path.join(RES, "Layouts", "Room%d.json" % room)
    with open(path) as f:
        layout = json.load(f)
    for child in layout["children"]:
        comps = [c for c in child["components"] if c.get("type") != "SpriteRenderer"]
        if child["name"] in spots:
            comps.append({"type": "SpriteRenderer", "sprite": spots[child["name"]], "sortingOrder": 0})
        child["components"] = comps
    with open(path, "w") as f:
        f.write("{\n")
        f.write('  "name": %s,\n' % json.dumps(layout["name"]))
        f.write('  "components": %s,\n' % json.dumps(layout["components"]))
        f.write('  "children": [\n')
        f.write(",\n".join("    " + json.dumps(c) for c in layout["children"]))
        f.write("\n  ]\n}\n")


def make_ui():
    for name, catalogue in ui_art.catalogues().items():
        write_json(os.path.join(RES, name + ".catalog.json"), catalogue)


def main():
    rooms = [int(a) for a in sys.argv[1:]] or range(1, 9)
    all_tables = tables()
    make_ui()
    make_items(all_tables)
    make_backgrounds(rooms)


if __name__ == "__main__":
    main()
