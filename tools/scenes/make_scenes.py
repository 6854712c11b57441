#!/usr/bin/env python3
"""Writes the scenes around the rooms (Intro, Splash, Home, Map) and the room scene's pop-ups
into assets/scenes. The JSON files are what the game reads; edit this script and re-run it
(python3 tools/scenes/make_scenes.py) to change their layout."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import backgrounds  # noqa: E402  (how far the rooms' edges reach)
import home_art  # noqa: E402  (the title ribbons' sizes)
import ui_art  # noqa: E402  (where the hand's fingertip lies in its picture)

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "scenes")
LAYOUTS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources", "Layouts")
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def rt(size=None, pos=None, **extra):
    c = {"type": "RectTransform"}
    if size is not None:
        c["sizeDelta"] = size
    if pos is not None:
        c["anchoredPosition"] = pos
    c.update(extra)
    return c


def text(name, s, size, pos, font=40, color="#3b2f4a", bold=True, align="MiddleCenter"):
    return {"name": name, "components": [rt(size, pos), {"type": "Text", "text": s, "fontSize": font, "color": color,
                                                          "bold": bold, "alignment": align}]}


def title_ribbon(picture, size, title_pos):
    """The ribbon behind a scene's title: its front band centred on the title."""
    band_centre = size[1] * 0.11  # above the picture's middle
    return {"name": "TitleRibbon", "components": [rt(list(size), [title_pos[0], title_pos[1] - band_centre]),
                                                  {"type": "Image", "sprite": picture, "raycastTarget": False}]}


def title_shadow(s, size, pos, font, color):
    """A darker copy a little below a title, so that it stands off its ribbon."""
    return text("TitleShadow", s, size, [pos[0], pos[1] - font / 20], font=font, color=color)


def button(name, label, size, pos, target, method, arg=None, sprite="Menus/Button", font=40, color="#ffffff"):
    binding = {"target": target, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return {"name": name, "components": [rt(size, pos), {"type": "Image", "sprite": sprite},
                                         {"type": "Button", "onClick": [binding]}],
            "children": [text("Text", label, size, [0, 0], font=font, color=color)]}


def canvas(children, manager=True, extra=None, layer="UI", disabled=None):
    comps = [rt([1920, 1080]), {"type": "Canvas", "sortingLayer": layer, "sortingOrder": 0}]
    if manager:
        comps.append({"type": "MenuManager", "disabledObjects": disabled or []})
    comps += extra or []
    return {"name": "Canvas", "scale": [0.01, 0.01, 1], "components": comps, "children": children}


def backdrop(picture):
    """A scene's picture behind everything, covering a screen of any shape: on a wider or taller
    screen than 16:9 it is shown larger, its middle where it always is."""
    return {"name": "Background", "components": [rt(**STRETCH), {"type": "Image", "sprite": picture, "raycastTarget": False,
                                                               "coverRect": True}]}


def corner(o, anchor, pos):
    """A button kept to a corner of the screen (and clear of a phone's notch) whatever its shape."""
    r = next(c for c in o["components"] if c["type"] == "RectTransform")
    r["anchorMin"] = r["anchorMax"] = list(anchor)
    r["anchoredPosition"] = list(pos)
    o["components"].append({"type": "ScreenFit"})
    return o


def block_all():
    return {"name": "BlockAll", "components": [rt(**STRETCH), {"type": "Image", "color": [0, 0, 0, 0]},
                                               {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}]}


def popup(name, title, message, buttons, size=(980, 620), extra_children=None, components=None, panel="Menus/Panel"):
    body = [{"name": "HeaderHolder", "components": [rt([size[0] - 80, 110], [0, size[1] / 2 - 90])],
             "children": [text("TextHeader", title, [size[0] - 80, 110], [0, 0], font=56)]},
            {"name": "ContentHolder", "components": [rt([size[0] - 120, size[1] - 330], [0, 20])],
             "children": [{"name": "TextBG", "components": [rt(**STRETCH)],
                           "children": [text("TextMessage", message, [size[0] - 120, size[1] - 330], [0, 0],
                                             font=38, bold=False)]}] + (extra_children or [])}]
    body += buttons
    return {"name": name, "active": False,
            "components": [rt(**STRETCH), {"type": "Image", "color": [0.08, 0.05, 0.12, 0.55]},
                           {"type": "CanvasGroup"}, {"type": "Animator", "controller": "Anim/PopUp"},
                           {"type": "Menu"}] + (components or []),
            "children": [{"name": "AnimationHolder", "components": [rt(**STRETCH)],
                          "children": [{"name": "Body", "components": [rt(list(size), [0, 0]),
                                                                       {"type": "Image", "sprite": panel}],
                                        "children": body}]}]}


# The message pop-up's heading is often empty, so its panel has no heading band.
def message_popup(close_method, target):
    return popup("PopUpMessage", "", "", [button("BtnClose", "button.ok", [260, 110], [0, -200], target, close_method)],
                 panel="Menus/PanelPlain")


def camera(components=None):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
            "components": [{"type": "Camera", "background": "#2b2233"}] + (components or [])}


def sound_manager():
    sources = [("buttonClick", "ButtonClick", False, 1.0), ("menuMusic", "MenuMusic", True, 0.6),
               ("gameplayMusic", "GameplayMusic", True, 0.5), ("toolClick", "ToolClick", False, 1.0),
               ("taskCompleted", "TaskCompleted", False, 1.0), ("error", "Error", False, 1.0),
               ("timeCountdown", "TimeCountdown", False, 1.0), ("levelCleared", "LevelCleared", False, 1.0),
               ("levelFailed", "LevelFailed", False, 1.0), ("popup", "PopUp", False, 1.0)]
    manager = {"type": "SoundManager"}
    children = []
    for field, clip, loop, volume in sources:
        manager[field] = "SoundManager/" + field
        children.append({"name": field, "components": [{"type": "AudioSource", "clip": "Sounds/" + clip,
                                                         "loop": loop, "volume": volume}]})
    return {"name": "SoundManager", "components": [manager], "children": children}


# The music switch: its icon, with a marker over it while the music is off (SoundSettings).
def music_switch(path, size, pos, icon):
    return {"name": "BtnMusic", "components": [rt(size, pos), {"type": "Image", "sprite": "Menus/Button"},
                                               {"type": "Button", "onClick": [{"target": path, "method": "MusicOnOff"}]},
                                               {"type": "SoundSettings"}],
            "children": [{"name": "Icon", "components": [rt([icon, icon], [0, 0]), {"type": "Image", "sprite": "UI/MusicOn", "raycastTarget": False}]},
                         {"name": "MusicOnOff", "components": [rt([icon, icon], [0, 0]), {"type": "Image", "sprite": "UI/SwitchOff",
                                                                                         "enabled": False, "raycastTarget": False}]}]}


# Buttons that the game itself switches off keep their flag: a press must not switch them on.
KEEPS_INTERACTABLE = {"BtnHint", "BtnStepBack", "BtnStepForward", "BtnCollect"}


def press_feedback(objects):
    """Every button reacts to a press (ButtonControll and its animation)."""
    for o in objects:
        types = [c["type"] for c in o.get("components", [])]
        if "Button" in types and "ButtonControll" not in types:
            control = {"type": "ButtonControll"}
            if o["name"] in KEEPS_INTERACTABLE:
                control["changeInteractable"] = False
            o["components"].append(control)
            if "Animator" not in types:
                o["components"].append({"type": "Animator", "controller": "Anim/Button"})
        press_feedback(o.get("children", []))


def write(name, objects):
    press_feedback(objects)
    with open(os.path.join(ROOT, name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")


def intro():
    logo = {"name": "Logo", "components": [rt([1200, 300], [0, 0]), {"type": "CanvasGroup", "alpha": 0},
                                           {"type": "Animator", "controller": "Anim/Intro"}, {"type": "IntroLoading"}],
            "children": [text("Title", "game.title", [1200, 200], [0, 30], font=120, color="#fff3d6"),
                         text("Subtitle", "game.subtitle", [1200, 80], [0, -90], font=44, color="#d8c9ff", bold=False)]}
    write("Intro", [camera(), canvas([logo], manager=False), sound_manager(),
                    {"name": "AdsManager", "components": [{"type": "AdsManager"}]},
                    {"name": "EscapeButtonManager", "components": [{"type": "EscapeButtonManager"}]}])


def splash():
    title = text("Title", "game.title", [1400, 220], [0, 40], font=140, color="#fff3d6")
    loading = {"name": "LoadingPlate", "components": [rt([300, 80], [0, -160]), {"type": "Image", "sprite": "Home/FpsPlate", "raycastTarget": False}],
               "children": [text("Loading", "game.loading", [300, 80], [0, 0], font=40, color="#fff3d6", bold=False)]}
    write("Splash", [camera(), canvas([backdrop("Home/HomeBackdrop"),
                                       title_ribbon("Home/TitleRibbon", [1300, 240], [0, 40]),
                                       title_shadow("game.title", [1400, 220], [0, 40], 140, "#8e2f57"), title, loading,
                                       block_all()],
                                      extra=[{"type": "Animator", "controller": "Anim/Splash"}])])


ANIM = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources", "Anim")


def write_anim(name, controller):
    os.makedirs(ANIM, exist_ok=True)
    with open(os.path.join(ANIM, name + ".anim.json"), "w") as f:
        json.dump(controller, f, indent=1)
        f.write("\n")


def reward_anims():
    hold = "AnimationHolder"
    write_anim("DailyReward", {
        "parameters": {"tSixthCollected": "trigger"}, "default": "Hidden",
        "states": [{"name": "Hidden", "length": 1, "loop": True, "tracks": [{"property": "alpha", "keys": [[0, 0]]}]},
                   {"name": "DailyRewardArrival", "length": 0.6,
                    "tracks": [{"property": "alpha", "keys": [[0, 0], [0.25, 1]]},
                               {"target": hold, "property": "position", "keys": [[0, [0, 900]], [0.45, [0, -30]], [0.6, [0, 0]]]}]},
                   {"name": "Shown", "length": 1, "loop": True,
                    "tracks": [{"property": "alpha", "keys": [[0, 1]]}, {"target": hold, "property": "position", "keys": [[0, [0, 0]]]}]},
                   {"name": "SixthCollected", "length": 0.9,
                    "tracks": [{"target": hold + "/Body/Days/Day6/Image", "property": "scale",
                                "keys": [[0, [1, 1]], [0.25, [1.3, 1.3]], [0.5, [1.1, 1.1]], [0.9, [1.25, 1.25]]]}],
                    "events": [{"time": 0.9, "method": "HideAfterSixtDay"}]},
                   {"name": "DailyRewardDeparting", "length": 0.5,
                    "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]},
                               {"target": hold, "property": "position", "keys": [[0, [0, 0]], [0.15, [0, 40]], [0.5, [0, -1000]]]}],
                    "events": [{"time": 0.5, "method": "PanelDeparted"}]},
                   {"name": "Gone", "length": 1, "loop": True, "tracks": [{"property": "alpha", "keys": [[0, 0]]}]}],
        "transitions": [{"from": "*", "to": "SixthCollected", "trigger": "tSixthCollected"},
                        {"from": "DailyRewardArrival", "to": "Shown", "atEnd": True},
                        {"from": "DailyRewardDeparting", "to": "Gone", "atEnd": True}]})
    write_anim("DailyRewardDay", {
        "default": "Idle",
        "states": [{"name": "Idle", "length": 0},
                   {"name": "DailyRewardDay", "length": 1.2, "loop": True,
                    "tracks": [{"property": "scale", "keys": [[0, [1.1, 1.1]], [0.6, [1.2, 1.2]], [1.2, [1.1, 1.1]]]},
                               {"property": "rotation", "keys": [[0, -3], [0.6, 3], [1.2, -3]]}]}]})


def press_states(target=None):
    def track(keys, shade=None):
        tracks = [{"property": "scale", "keys": keys}]
        if shade:  # a pressed button darkens a little
            tracks.append({"property": "color", "keys": shade})
        for t in tracks:
            if target:
                t["target"] = target
        return tracks
    dark = "#d2cfe0"
    return [{"name": "Normal", "length": 0},
            {"name": "Pressed", "length": 0.08, "tracks": track([[0, [1, 1]], [0.08, [0.92, 0.92]]], [[0, "#ffffff"], [0.08, dark]])},
            {"name": "Released", "length": 0.16, "tracks": track([[0, [0.92, 0.92]], [0.08, [1.04, 1.04]], [0.16, [1, 1]]],
                                                                  [[0, dark], [0.16, "#ffffff"]])},
            {"name": "Highlighted", "length": 0.12, "tracks": track([[0, [0.96, 0.96]], [0.12, [1, 1]]])}]


PRESS_TRANSITIONS = [{"from": "*", "to": "Pressed", "bool": "bPointerIn", "value": True},
                     {"from": "Pressed", "to": "Released", "bool": "bPointerIn", "value": False},
                     {"from": "*", "to": "Highlighted", "trigger": "Highlighted"},
                     {"from": "Released", "to": "Normal", "atEnd": True},
                     {"from": "Highlighted", "to": "Normal", "atEnd": True}]


def button_anims():
    write_anim("Button", {"parameters": {"bPointerIn": False, "Highlighted": "trigger"}, "default": "Normal",
                          "states": press_states(), "transitions": PRESS_TRANSITIONS})
    # A room card scales its face, since the carousel scales the card itself; a locked one shakes.
    shake = {"name": "Shake", "length": 0.4,
             "tracks": [{"target": "Card", "property": "position",
                         "keys": [[0, [0, 0]], [0.05, [-22, 0]], [0.15, [22, 0]], [0.25, [-14, 0]], [0.33, [8, 0]], [0.4, [0, 0]]]}]}
    write_anim("RoomCard", {"parameters": {"bPointerIn": False, "Highlighted": "trigger", "tLocked": "trigger"},
                            "default": "Normal", "states": press_states("Card") + [shake],
                            "transitions": [{"from": "*", "to": "Shake", "trigger": "tLocked"},
                                            {"from": "Shake", "to": "Normal", "atEnd": True}] + PRESS_TRANSITIONS})


DIM = [0.42, 0.42, 0.46, 0.75]


def reward_panel():
    days = []
    for n in range(1, 7):
        amount = [0, 100, 200, 300, 400, 500, 1000][n]
        # Day 6 pays nothing of its own: its card praises the run of days rather than promise a bonus.
        label = "reward.streak" if n == 6 else "%d" % amount
        days.append({"name": "Day%d" % n, "components": [rt([210, 285], [-575 + 230 * (n - 1), 40]),
                                                         {"type": "Animator", "controller": "Anim/DailyRewardDay"}],
                     "children": [{"name": "Image", "components": [rt(**STRETCH), {"type": "Image", "color": DIM,
                                                                                   "sprite": "Home/DayCardSixth" if n == 6 else "Home/DayCard",
                                                                                   "raycastTarget": False}],
                                   "children": [text("Day", "reward.day%d" % n, [200, 60], [0, 108], font=36, color="#ffffff"),
                                                text("Amount", label, [200, 60], [0, -96], font=40),
                                                # Days already collected in this run of days
                                                {"name": "Taken", "active": False, "components": [rt([90, 90], [62, 22]),
                                                                                                   {"type": "Image", "sprite": "Home/Tick", "raycastTarget": False}]}]}]})
    coins = {"name": "CoinsHolder", "components": [rt([420, 104], [-190, -250])],
             "children": [{"name": "AnimationHolder", "components": [rt(**STRETCH), {"type": "Image", "sprite": "Home/CoinsPill", "raycastTarget": False}],
                           "children": [{"name": "Coin", "components": [rt([90, 90], [-150, 0]), {"type": "Image", "sprite": "Home/Coin", "raycastTarget": False}]},
                                        text("Text", "0", [280, 90], [40, 0], font=60, color="#fff3d6")]}]}
    body = {"name": "Body", "components": [rt([1500, 750], [0, 0]), {"type": "Image", "sprite": "Home/RewardPanel"}],
            "children": [text("Title", "reward.title", [1200, 110], [0, 284], font=70),
                         {"name": "Days", "components": [rt([1400, 300], [0, 0])], "children": days},
                         coins,
                         button("BtnCollect", "reward.collect", [360, 130], [250, -250], "Canvas/DailyReward", "Collect",
                                sprite="Menus/ButtonGreen", font=60)]}
    return {"name": "DailyReward",
            "components": [rt(**STRETCH), {"type": "Image", "color": [0.08, 0.05, 0.12, 0.6]}, {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                           {"type": "Animator", "controller": "Anim/DailyReward"}, {"type": "DailyRewards"}],
            "children": [{"name": "AnimationHolder", "components": [rt(**STRETCH)], "children": [body]}]}


def home():
    popups = {"name": "PopUps", "components": [rt(**STRETCH)], "children": [
        popup("PopUpHelp", "help.title",
              "help.body",
              [button("BtnClose", "help.close", [300, 110], [0, -220], "Main Camera", "btnCloseHelpClick")]),
        popup("PopUpCrossPromotion", "promo.title", "",
              [button("BtnClose", "button.close", [300, 110], [0, -220], "Canvas", "ClosePopUpMenuEsc", "PopUpCrossPromotion")],
              extra_children=[games_list()]),
        rate_popup(),
        message_popup("ClosePopUpMenuEsc", "Canvas")]}
    popups["children"][-1]["children"][0]["children"][0]["children"][-1]["components"][2]["onClick"][0]["arg"] = "PopUpMessage"
    ui = [backdrop("Home/HomeBackdrop"),
          title_ribbon("Home/TitleRibbon", home_art.TITLE_RIBBON, [0, 260]),
          title_shadow("game.title", [1400, 220], [0, 260], 150, "#8e2f57"),
          text("Title", "game.title", [1400, 220], [0, 260], font=150, color="#fff3d6"),
          button("BtnPlay", "home.play", [420, 160], [0, 0], "Main Camera", "btnPlayClick", font=72, sprite="Menus/ButtonGreen"),
          corner(button("BtnHelp", "?", [120, 120], [-820, -440], "Main Camera", "btnHelpClick", font=64), [0, 0], [140, 100]),
          corner(more_games_button(), [1, 0], [-180, 100]),
          # Shows the language's own name ("Deutsch"); each press takes the next one.
          corner(button("BtnLanguage", "", [300, 120], [440, -440], "Main Camera", "btnLanguageClick", font=40),
                 [1, 0], [-520, 100]),
          corner({"name": "BtnSound", "components": [rt([120, 120], [-660, -440]), {"type": "Image", "sprite": "Menus/Button"},
                                                     {"type": "Button", "onClick": [{"target": "Main Camera", "method": "btnSoundClick"}]}],
                  "children": [{"name": "Icon", "components": [rt([90, 90], [0, 0]), {"type": "Image", "sprite": "UI/SoundOn", "raycastTarget": False}]}]},
                 [0, 0], [300, 100]),
          corner(music_switch("Canvas/BtnMusic", [120, 120], [-520, -440], 90), [0, 0], [440, 100]),
          reward_panel(), block_all(), popups]
    write("Home", [camera([{"type": "HomeScene", "SoundOn": "UI/SoundOn", "SoundOff": "UI/SoundOff",
                            "BtnSoundIcon": "Canvas/BtnSound/Icon", "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion",
                            "PopUpHelp": "Canvas/PopUps/PopUpHelp", "menuManager": "Canvas",
                            "TxtLanguage": "Canvas/BtnLanguage/Text"}]),
                   canvas(ui, disabled=["Canvas/PopUps/PopUpRate"])])


# (object name, the game's name, its note): the texts are keys of the tables in assets/strings.
GAMES = [("TidyGarden", "promo.garden", "promo.soon"), ("TidyGarage", "promo.garage", "promo.soon"),
         ("TidyAttic", "promo.attic", "promo.soon")]
GAMES_LIST = "Canvas/PopUps/PopUpCrossPromotion/AnimationHolder/Body/ContentHolder/GamesList"


def games_list():
    rows = []
    for obj, name, note in GAMES:
        rows.append({"name": obj, "components": [rt([860, 80], [0, 0]), {"type": "Image", "color": "#f1e4ff", "raycastTarget": False}],
                     "children": [text("Name", name, [520, 70], [-150, 0], font=40, align="MiddleLeft"),
                                  text("Note", note, [300, 70], [260, 0], font=32, color="#8b6fb8", bold=False, align="MiddleRight")]})
    # Laid out by DynamicContentSize when the pop-up opens.
    return {"name": "GamesList", "components": [rt([860, 290], [0, 0]),
                                                {"type": "DynamicContentSize", "isVertical": True, "itemSpacing": 12}],
            "children": rows}


def more_games_button():
    b = button("BtnMoreGames", "home.more_games", [340, 120], [780, -440], "Main Camera", "btnMoreGamesClick", font=40)
    b["components"][2]["onClick"].append({"target": GAMES_LIST, "method": "SetSizeAndChildern"})
    return b


def rate_popup():
    stars = []
    for k in range(1, 6):
        stars.append({"name": "StarBG%d" % k, "components": [rt([120, 120], [-260 + 130 * (k - 1), 0]),
                                                              {"type": "Image", "sprite": "Menus/StarEmpty"},
                                                              {"type": "Button", "onClick": [{"target": "Canvas/PopUps/PopUpRate", "method": "RateClicked", "arg": k}]}],
                      "children": [{"name": "Star%d" % k, "components": [rt([110, 110], [0, 0]),
                                                                         {"type": "Image", "sprite": "Menus/Star", "enabled": False, "raycastTarget": False}]}]})
    p = popup("PopUpRate", "rate.title", "", [
        button("BtnNoThanks", "button.no_thanks", [300, 100], [0, -230], "Canvas/PopUps/PopUpRate", "NoThanks", font=36)],
        components=[{"type": "Rate", "rateUrlAndroid": "https://play.google.com/store/apps/details?id=com.tidyrooms.game"}])
    content = p["children"][0]["children"][0]["children"][1]
    content["children"].append({"name": "StarsHolder", "components": [rt([700, 140], [0, -10])], "children": stars})
    # Active at load so that the menu manager finds it by path; it switches it off at once.
    p["active"] = True
    return p


CARD = [450, 370]


def room_card(k):
    face = [{"name": "Picture", "components": [rt([410, 240], [0, 45]), {"type": "Image", "sprite": "BGCompressed/Room%d" % k,
                                                                         "raycastTarget": False}]},
            text("Name", "room.%d" % k, [420, 70], [0, -142], font=42, color="#ffffff"),
            {"name": "Lock", "components": [rt([120, 130], [0, 45]), {"type": "Image", "sprite": "Home/Padlock", "raycastTarget": False}]},
            {"name": "Tick", "active": False, "components": [rt([100, 100], [180, 150]), {"type": "Image", "sprite": "Home/Tick", "raycastTarget": False}]}]
    # The room's best stars, at the foot of its picture; hidden until it is tidied.
    stars = stars_row("Canvas/RoomList/Content/ButtonPlayRoom%d/Card" % k, 62, 8, [0, -72], best=True)
    stars["active"] = False
    face.append(stars)
    return {"name": "ButtonPlayRoom%d" % k,
            "components": [rt(CARD), {"type": "Button", "onClick": [{"target": "Main Camera", "method": "btnPlayClick", "arg": k}],
                                      "onRefusedClick": [{"target": "Main Camera", "method": "LockedRoomClick", "arg": k}],
                                      "disabledTint": [0.55, 0.55, 0.6, 0.85]},
                           {"type": "ButtonControll", "changeInteractable": False},
                           {"type": "Animator", "controller": "Anim/RoomCard"}],
            "children": [{"name": "Card", "components": [rt(**STRETCH), {"type": "Image", "sprite": "Home/RoomFrame"}],
                          "children": face}]}


def room_list():
    content = {"name": "Content",
               "components": [rt(CARD, [0, 0]), {"type": "GridLayoutGroup", "cellSize": CARD, "spacing": [60, 0]},
                              {"type": "ScrollRectSnapController", "cellSizeX": CARD[0], "cellSizeY": CARD[1], "spacing": 60,
                               "lerpingSpeed": 0.2, "focusedElementScale": 1.2, "unfocusedElementsScale": 0.85,
                               "horizontalList": True, "backwardButton": "Canvas/BtnStepBack",
                               "forwardButton": "Canvas/BtnStepForward"}],
               "children": [room_card(k) for k in range(1, 9)]}
    # Drags that start between the cards move the list too.
    drag_area = {"name": "DragArea", "components": [rt([1920, 500], [0, 0]), {"type": "Image", "color": [0, 0, 0, 0]}]}
    return {"name": "RoomList", "components": [rt(CARD, [0, -10]), {"type": "ScrollRect", "content": "Canvas/RoomList/Content"}],
            "children": [drag_area, content]}


def map_scene():
    popups = {"name": "PopUps", "components": [rt(**STRETCH)], "children": [
        popup("PopUpAreYouSure", "map.start_over_title", "map.start_over_body",
              [button("BtnYes", "button.yes", [260, 110], [-170, -200], "Main Camera", "btnBackYes"),
               button("BtnNo", "button.no", [260, 110], [170, -200], "Main Camera", "btnBackNo", sprite="Menus/ButtonGreen")]),
        message_popup("ClosePopUpMenuEsc", "Canvas")]}
    popups["children"][-1]["children"][0]["children"][0]["children"][-1]["components"][2]["onClick"][0]["arg"] = "PopUpMessage"
    step = "Canvas/RoomList/Content"
    ui = [backdrop("Home/MapBackdrop"),
          title_ribbon("Home/MapRibbon", home_art.MAP_RIBBON, [0, 430]),
          # As wide as the ribbon's front band: a longer title (another language) is reported.
          title_shadow("map.title", [780, 140], [0, 430], 80, "#4b2e7a"),
          text("Title", "map.title", [780, 140], [0, 430], font=80, color="#fff3d6"),
          room_list(),
          {"name": "BtnStepBack", "components": [rt([110, 110], [-340, -330]), {"type": "Image", "sprite": "Home/StepBack"},
                                                 {"type": "Button", "onClick": [{"target": step, "method": "BackwardButtonPressed"}]}]},
          {"name": "BtnStepForward", "components": [rt([110, 110], [340, -330]), {"type": "Image", "sprite": "Home/StepForward"},
                                                    {"type": "Button", "onClick": [{"target": step, "method": "ForwardButtonPressed"}]}]},
          corner(button("BtnBack", "button.back", [240, 110], [-800, -460], "Main Camera", "btnBackClick"), [0, 0], [160, 80]),
          corner(button("BtnStartOver", "map.start_over", [320, 110], [560, -455], "Main Camera", "btnStartOverClick", font=38),
                 [1, 0], [-400, 85]),
          corner({"name": "BtnSound", "components": [rt([120, 120], [820, -450]), {"type": "Image", "sprite": "Menus/Button"},
                                                     {"type": "Button", "onClick": [{"target": "Main Camera", "method": "btnSoundClick"}]}],
                  "children": [{"name": "Icon", "components": [rt([90, 90], [0, 0]), {"type": "Image", "sprite": "UI/SoundOn", "raycastTarget": False}]}]},
                 [1, 0], [-140, 90]),
          block_all(), popups]
    write("Map", [camera([{"type": "MapScene", "SoundOn": "UI/SoundOn", "SoundOff": "UI/SoundOff",
                           "BtnSoundIcon": "Canvas/BtnSound/Icon", "PopUpAreYouSure": "Canvas/PopUps/PopUpAreYouSure",
                           "menuManager": "Canvas"}]),
                  canvas(ui)])


def stars_row(path, star, gap, pos, best=False):
    """A row of three stars (StarsRow): as many filled as the room earned, the rest empty."""
    stars = [{"name": "Star%d" % k, "components": [rt([star, star], [(k - 2) * (star + gap), 0]),
                                                    {"type": "Image", "sprite": "Menus/StarEmpty", "raycastTarget": False}]}
             for k in (1, 2, 3)]
    row = {"type": "StarsRow", "filled": "Menus/Star", "empty": "Menus/StarEmpty",
           "stars": [path + "/Stars/Star%d" % k for k in (1, 2, 3)]}
    if best:
        row["best"] = True
    return {"name": "Stars", "components": [rt([3 * star + 2 * gap, star], pos), row], "children": stars}


def level_end_stars(popup_path):
    """The stars of this play over the message and, under it, the room's best."""
    content = popup_path + "/AnimationHolder/Body/ContentHolder"
    best = {"name": "Best", "components": [rt([420, 64], [0, -100])],
            "children": [text("Label", "done.best", [150, 64], [-150, 0], font=36, color="#6b4f8a"),
                         stars_row(content + "/Best", 56, 10, [60, 0], best=True)]}
    return [stars_row(content, 116, 18, [0, 92]), best]


def room_popups():
    cam = "Main Camera"
    pops = "Canvas/PopUps/"
    return [
        popup("PopUpLevelCompleted", "done.title", "done.body",
              [button("BtnReplay", "done.replay", [260, 110], [-300, -210], cam, "btnReplayClick"),
               button("BtnNext", "done.next", [300, 110], [0, -210], cam, "btnNextLevelClick", sprite="Menus/ButtonGreen"),
               button("BtnMap", "button.map", [260, 110], [300, -210], cam, "btnHomeClick")],
              extra_children=level_end_stars(pops + "PopUpLevelCompleted")),
        popup("PopUpWIN", "win.title", "win.body",
              [button("BtnReplay", "done.replay", [280, 110], [-170, -210], cam, "btnReplayClick"),
               button("BtnMap", "button.map", [280, 110], [170, -210], cam, "btnHomeClick")],
              extra_children=level_end_stars(pops + "PopUpWIN")),
        popup("PopUpLevelFailed", "failed.title", "failed.body",
              [button("BtnReplay", "failed.retry", [300, 110], [-170, -210], cam, "btnReplayClick", sprite="Menus/ButtonGreen"),
               button("BtnMap", "button.map", [280, 110], [170, -210], cam, "btnHomeClick")]),
        popup("PopUpWatchVideoForTime", "more_time.title", "more_time.body",
              [button("BtnWatch", "more_time.watch", [300, 110], [-170, -210], cam, "btnWatchVideoTime", sprite="Menus/ButtonGreen"),
               button("BtnNoThanks", "button.no_thanks", [300, 110], [170, -210], cam, "btnTimeNoThanksClick")]),
        popup("PopUpPause", "pause.title", "pause.body",
              [button("BtnResume", "pause.resume", [300, 110], [0, -210], cam, "btnResumeGameClick", sprite="Menus/ButtonGreen")]),
        popup("PopUpCrossPromotion", "promo.title", "promo.body",
              [button("BtnClose", "button.close", [280, 110], [0, -210], cam, "btnCloseMoreAppsClick")]),
        message_popup("btnClosePopUpVideoNotAvailable", cam),
    ]


# The tutorial shows its moves on room 1's things. The anchors are each the only start anchor of
# their item in room 1's table, so the same item lies under them on every seed: Cobweb*2 on A2
# (cleaned with the first tool), Blanket_A on A23 (tapped) and Candle on A24 (dragged to E8).
TUTORIAL_ROOM = 1
TUTORIAL_ANCHORS = {"F1End": "A2", "F2Start": "A23", "F3Start": "A24", "F3End": "E8"}


def layout_anchors(room_no):
    with open(os.path.join(LAYOUTS, "Room%d.json" % room_no)) as f:
        return {child["name"] for child in json.load(f).get("children", [])}


def tutorial_component():
    anchors = layout_anchors(TUTORIAL_ROOM)
    missing = [a for a in TUTORIAL_ANCHORS.values() if a not in anchors]
    if missing:
        sys.exit("room %d's layout has no anchor %s for the tutorial" % (TUTORIAL_ROOM, ", ".join(missing)))
    bg = "BackgroundCanvas/ImageBG/Room%d/" % TUTORIAL_ROOM
    c = {"type": "Tutorial", "enabled": False, "animPointer": "Canvas/Tutorial/Pointer",
         "btnHints": "Canvas/HUD/BtnHint", "F1Start": "Canvas/ToolSlot1", "F4Start": "Canvas/HUD/BtnHint"}
    c.update({field: bg + anchor for field, anchor in TUTORIAL_ANCHORS.items()})
    return c


def tutorial_overlay():
    """The hand: its picture placed so that the fingertip is on the pointer object's origin, so that
    the animation moves and scales the hand about its fingertip."""
    w, h = ui_art.HAND_SIZE
    tx, ty = ui_art.hand_tip()
    hidden = [1, 1, 1, 0]
    picture = {"name": "Picture", "components": [rt([w, h], [w / 2 - tx, ty - h / 2]),
                                                 {"type": "Image", "sprite": "UI/Hand", "color": hidden, "raycastTarget": False}]}
    hand = {"name": "Hand", "components": [rt([0, 0], [0, 0])], "children": [picture]}
    ring = {"name": "Ring", "components": [rt([140, 140], [0, 0]),
                                           {"type": "Image", "sprite": "UI/TapRing", "color": hidden, "raycastTarget": False}]}
    pointer = {"name": "Pointer", "active": False,
               "components": [rt([10, 10], [0, 0]), {"type": "Animator", "controller": "Anim/Pointer"}],
               "children": [ring, hand]}
    return {"name": "Tutorial", "components": [rt(**STRETCH)], "children": [tutorial_caption(), pointer]}


def tutorial_caption():
    """What the step asks, in words, at the foot of the room: every move the tutorial shows lies
    above it (the cobweb under the bar, the hint button in the corner beside it)."""
    plate = {"name": "Caption", "active": False,
             "components": [rt([1400, 96]), {"type": "Image", "sprite": "UI/CaptionPlate", "raycastTarget": False}],
             "children": [text("Words", "", [1360, 96], [0, 0], font=40, color="#fff3d6")]}
    pin(plate, [0.5, 0], [0, 90])
    # Above a phone's home bar, and readable there: its words at least 18 points tall.
    screen_fit(plate)
    next(c for c in plate["components"] if c["type"] == "ScreenFit").update({"minPoints": 18, "length": 40, "maxScale": HUD_MAX_SCALE})
    return plate


# The burst over a tidied room: confetti of five colours shot up from under the floor (below the
# screen of any shape up to 4:3), mixing as they fly.
CONFETTI = ["#ff5d7a", "#ffd84a", "#5ec8ff", "#7ddc6a", "#c58bff"]


def confetti():
    def system(colour):
        return {"type": "ParticleSystem", "sprite": "UI/Confetti", "startColor": colour, "endColor": colour[:7] + "00",
                "startSize": 0.3, "endSize": 0.26, "startLifetime": 2.6, "startSpeed": 13, "emissionRate": 0,
                "burst": 44, "spreadDeg": 70, "gravity": 8, "drag": 0.6, "spinDeg": 720, "sortingLayer": "TOOL"}
    xs = [0, -6.5, -3.2, 3.2, 6.5]
    return {"name": "Confetti", "position": [0, -8, 0], "components": [system(CONFETTI[0])],
            "children": [{"name": "Confetti%d" % k, "position": [xs[k], 0, 0], "components": [system(CONFETTI[k])]}
                         for k in range(1, 5)]}


# A finger's size: buttons show at least this many points (CSS pixels on a phone's page) however
# small the screen; the top bar's buttons are this tall on the reference screen.
FINGER_POINTS = 44
# The HUD's growth on the smallest phone held sideways (568 x 320 points). A smaller desktop
# window shrinks the HUD with it: grown further it would cover the room's things.
HUD_MAX_SCALE = 1.65
TOP_BUTTON = 90


def rect_of(o):
    return next(c for c in o["components"] if c["type"] == "RectTransform")


def pin(o, anchor, pos, pivot=None):
    """Anchors a rectangle to a point of its parent (a corner, an edge's middle) at an offset."""
    r = rect_of(o)
    r["anchorMin"] = r["anchorMax"] = list(anchor)
    r["anchoredPosition"] = list(pos)
    if pivot:
        r["pivot"] = list(pivot)


def screen_fit(o, safe=True, finger=False):
    """Laid out for the screen's shape (engine ScreenFit): clear of a phone's unsafe edges, and
    with finger=True scaled up on a small screen until the top bar's buttons take a finger."""
    fit = {"type": "ScreenFit"}
    if not safe:
        fit["safeArea"] = False
    if finger:
        fit.update({"minPoints": FINGER_POINTS, "length": TOP_BUTTON, "maxScale": HUD_MAX_SCALE})
    o["components"] = [c for c in o["components"] if c["type"] != "ScreenFit"] + [fit]


def child(o, name):
    return next(ch for ch in o.get("children", []) if ch["name"] == name)


def room_edges(bg_image):
    """The room's walls and floor going on beyond its background on a screen of another shape:
    pictures around it that RoomScene gives the room's own (BGCompressed/RoomNLeft ...)."""
    w, h, ew, eh = backgrounds.W, backgrounds.H, backgrounds.EDGE_W, backgrounds.EDGE_H
    places = {"Left": ([0, 0.5], [1, 0.5], [ew, h]), "Right": ([1, 0.5], [0, 0.5], [ew, h]),
              "Top": ([0.5, 1], [0.5, 0], [w + 2 * ew, eh]), "Bottom": ([0.5, 0], [0.5, 1], [w + 2 * ew, eh])}
    bg_image["children"] = [{"name": edge, "components": [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot, "sizeDelta": size,
         "anchoredPosition": [0, 0]},
        {"type": "Image", "raycastTarget": False, "overhang": backgrounds.EDGE_OVERHANG}]}
        for edge, (anchor, pivot, size) in places.items()]


def room_edge_to_edge(scene, canvas_obj):
    """The HUD keeps to the screen's edges and the room's walls fill the screen, whatever its shape;
    at 16:9 everything is where the reference layout puts it."""
    bg_canvas = next(o for o in scene["objects"] if o["name"] == "BackgroundCanvas")
    room_edges(child(child(bg_canvas, "ImageBG"), "BG"))
    hud = child(canvas_obj, "HUD")
    # The bar's strip reaches the screen's edges (a notch's side too), its buttons keep clear of the notch.
    strips = [ch for ch in hud["children"] if ch["name"] == "TopBar"]
    hud["children"] = [ch for ch in hud["children"] if ch["name"] != "TopBar"]
    if strips:
        canvas_obj["children"].insert(canvas_obj["children"].index(hud), strips[0])
    bar = child(canvas_obj, "TopBar")
    rect_of(bar).update({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100],
                         "anchoredPosition": [0, 0]})
    screen_fit(bar, safe=False, finger=True)
    screen_fit(hud, finger=True)
    top, right, corner = [0.5, 1], [1, 0.5], [1, 1]
    for name, anchor, pos in (("Timer", [0, 1], [140, -50]), ("TaskCounter", top, [0, -50]),
                              ("BtnMenu", corner, [-210, -50]), ("BtnPause", corner, [-90, -50]),
                              ("MoreOptionsMenu", corner, [-380, -240]), ("BtnHint", [1, 0], [-100, 100])):
        pin(child(hud, name), anchor, pos)
    for name, y in (("ToolsPanel", 30), ("ToolSlot1", 230), ("ToolSlot2", 30), ("ToolSlot3", -170)):
        pin(child(canvas_obj, name), right, [-90, y])
        screen_fit(child(canvas_obj, name))


def sort_above(obj, order):
    """Draws the object and what it holds over the rest of the UI canvas (and catches the pointer there)."""
    obj["components"] = [c for c in obj["components"] if c["type"] != "Canvas"]
    obj["components"].insert(1, {"type": "Canvas", "sortingLayer": "UI", "sortingOrder": order})


def room():
    path = os.path.join(ROOT, "Room.json")
    scene = json.load(open(path))
    by_name = {o["name"]: o for o in scene["objects"]}
    cam = by_name["Main Camera"]
    for c in cam["components"]:
        if c["type"] == "RoomScene":
            c.update({"PopUpLevelCompleted": "Canvas/PopUps/PopUpLevelCompleted", "PopUpWIN": "Canvas/PopUps/PopUpWIN",
                      "PopUpLevelFailed": "Canvas/PopUps/PopUpLevelFailed",
                      "PopUpWatchVideoForTime": "Canvas/PopUps/PopUpWatchVideoForTime",
                      "PopUpVideoNotAvailable": "Canvas/PopUps/PopUpMessage", "PopUpPause": "Canvas/PopUps/PopUpPause",
                      "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion", "menuManager": "Canvas"})
    cam["components"] = [c for c in cam["components"] if c["type"] not in ("GameTimer", "Tutorial")]
    cam["components"].append({"type": "GameTimer", "txtTimeLeft": "Canvas/HUD/Timer/TxtTimeLeft"})
    # Switched off until the room has decided that a tutorial is due.
    cam["components"].append(tutorial_component())
    cam_name = "Main Camera"
    canvas_obj = by_name["Canvas"]
    if not any(c["type"] == "MenuManager" for c in canvas_obj["components"]):
        canvas_obj["components"].append({"type": "MenuManager"})
    hud = next(ch for ch in canvas_obj["children"] if ch["name"] == "HUD")
    hud["children"] = [ch for ch in hud["children"] if ch["name"] != "Timer"]
    hud["children"].append({"name": "Timer", "components": [rt([240, 90], [-820, 490]), {"type": "Image", "sprite": "UI/Counter", "raycastTarget": False}],
                            "children": [{"name": "TxtTimeLeft", "components": [rt([240, 90], [0, 0]),
                                                                                {"type": "Text", "text": "4:45", "fontSize": 52, "bold": True, "color": "#ffffff"},
                                                                                {"type": "Animator", "controller": "Anim/TimeLeft"}]}]})
    hud["children"] = [ch for ch in hud["children"] if ch["name"] not in ("BtnPause", "BtnMenu", "MoreOptionsMenu")]
    hud["children"].append(button("BtnPause", "hud.pause", [100, 90], [870, 490], cam_name, "btnPauseClick", font=48))
    hud["children"].append({"name": "BtnMenu", "components": [rt([100, 90], [750, 490]),
                                                             {"type": "Button", "onClick": [{"target": cam_name, "method": "btnMenuClick"}]}],
                            "children": [{"name": "BG", "components": [rt(**STRETCH), {"type": "Image", "sprite": "Menus/MenuButton"}]}]})
    hud["children"].append({"name": "MoreOptionsMenu", "components": [rt([300, 260], [580, 300]), {"type": "CanvasGroup", "alpha": 0},
                                                                     {"type": "Animator", "controller": "Anim/OptionsMenu"}],
                            "children": [{"name": "Panel", "components": [rt(**STRETCH), {"type": "Image", "sprite": "Menus/Panel"}],
                                          "children": [music_switch("Canvas/HUD/MoreOptionsMenu/Panel/BtnMusic", [120, 100], [70, 55], 80),
                                                       {"name": "BtnSound", "components": [rt([120, 100], [-70, 55]), {"type": "Image", "sprite": "Menus/Button"},
                                                                                          {"type": "Button", "onClick": [{"target": cam_name, "method": "btnSoundClick"}]}],
                                                        "children": [{"name": "Icon", "components": [rt([80, 80], [0, 0]), {"type": "Image", "sprite": "UI/SoundOn", "raycastTarget": False}]}]},
                                                       button("BtnMoreApps", "hud.games", [190, 90], [0, -60], cam_name, "btnMoreAppsClick", font=34)]},
                                         # Under the menu, where the front end keeps the run's recording (the browser).
                                         {"name": "ReplayPanel", "components": [rt([380, 110], [0, -190]), {"type": "Image", "sprite": "Menus/Panel"}],
                                          "children": [button("BtnSaveReplay", "hud.save_replay", [340, 80], [0, 0], cam_name, "btnSaveReplayClick", font=30)]}]})
    for c in cam["components"]:
        if c["type"] == "RoomScene":
            c.update({"BtnMenuBG": "Canvas/HUD/BtnMenu/BG", "animMoreOptionsMenu": "Canvas/HUD/MoreOptionsMenu",
                      "ReplayButton": "Canvas/HUD/MoreOptionsMenu/ReplayPanel",
                      "BtnSoundIcon": "Canvas/HUD/MoreOptionsMenu/Panel/BtnSound/Icon"})
            # Once the free hints are spent the button shows that the next one comes with a video.
            c["hintsLeft"] = ["UI/HintVideo"] + c["hintsLeft"][1:]
    # Over the tools and items, under the input blocker and the pop-ups.
    canvas_obj["children"] = [ch for ch in canvas_obj["children"] if ch["name"] != "Tutorial"]
    at = next(i for i, ch in enumerate(canvas_obj["children"]) if ch["name"] == "BlockAll")
    canvas_obj["children"].insert(at, tutorial_overlay())
    for c in cam["components"]:
        if c["type"] == "Tutorial":
            c.update({"captionPlate": "Canvas/Tutorial/Caption", "captionText": "Canvas/Tutorial/Caption/Words"})
        if c["type"] == "RoomScene":
            c["confetti"] = "Confetti"
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Confetti"] + [confetti()]
    popups = next(ch for ch in canvas_obj["children"] if ch["name"] == "PopUps")
    popups["children"] = room_popups()
    room_edge_to_edge(scene, canvas_obj)
    for c in cam["components"]:
        if c["type"] == "RoomScene":
            c["LevelBgEdges"] = ["BackgroundCanvas/ImageBG/BG/" + edge for edge in backgrounds.EDGES]
    # The bulb sits over the input blocker, so that a tap on it while a hint shows is heard; the
    # tutorial's hand, which points at it, over the bulb; the pop-ups over both.
    sort_above(next(ch for ch in hud["children"] if ch["name"] == "BtnHint"), 1)
    sort_above(next(ch for ch in canvas_obj["children"] if ch["name"] == "Tutorial"), 1)
    sort_above(popups, 2)
    press_feedback(scene["objects"])
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    reward_anims()
    button_anims()
    intro()
    splash()
    home()
    map_scene()
    room()
