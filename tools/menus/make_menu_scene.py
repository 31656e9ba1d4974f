"""Writes the main menu scene, content/scenes/MainMenu_Kvo.json, and its twin MainMenu.json (the
name the zombie selection screen goes back to): the camp backdrop, the menu music and click, the
main panel with the settings, daily-reward and timed-reward panels it opens, the selection
screens, the three level boards, the zombie level list, the weapon shop with its rifle stand and
the loading screen.

The canvas is laid out against 1280 x 720 and expands to the screen's shape: always at least
1280 units wide and 720 high (1280 x 768 at 5:3, 1600 x 720 at 20:9, 1280 x 960 at 4:3); every
element is anchored to the edge or the centre it belongs to. The smallest text is 24 units, 15
pixels on an 800 x 480 phone.

Run from the repository root: python3 tools/menus/make_menu_scene.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

OUT = os.path.join("content", "scenes")

from menu_widgets import (DARK, GOLD, GREEN, GREEN_DEEP, INK, MUTED, PANEL, RUST, SHADE, SLATE,  # noqa: E402
                          button, call, coin_box, image, label, obj, panel, rt, set_active, stretch,
                          toast)

CANVAS = "Canvas"
CTRL = "MenuController"
SEL = CANVAS + "/LevelSelection"
SHOP = SEL + "/GunSelectionPanel"
RIFLES = 6
RIFLE_NAMES = ["Walnut Stalker", "Birch Sporter", "Olive Thumbhole", "Black Marksman",
               "Tan Longshot", "Heavy Thunder"]


def click():
    return call(CTRL, "MainMenuScript_Kvo", "ButtonClick")


# ---------------------------------------------------------------- main panel

def main_panel():
    M = CANVAS + "/MainMenuPanel"
    return obj("MainMenuPanel", [stretch()], [
        label("Title", rt((0, 1), pos=(64, -44), size=(760, 110)), "LONGSHOT", 92, "MiddleLeft", INK),
        label("Subtitle", rt((0, 1), pos=(70, -150), size=(760, 44)), "SNIPER HUNTING", 30, "MiddleLeft", GOLD),
        panel("Welcome", rt((0, 1), pos=(64, -214), size=(520, 96)), DARK, [
            label("Text", rt((0, 0), (1, 1), (-24, 0), (-72, -16)),
                  "New here? Tap PLAY, pick the Forest and the easy hunt.", 24, "MiddleLeft", MUTED, bold=False),
            button("Close", rt((1, 0.5), pos=(-12, 0), size=(48, 48)), "X",
                   [call(M + "/Welcome", "loadingcustom", "LoadIT"), click()], SLATE, 24),
        ], comps=[{"type": "loadingcustom"}]),
        coin_box("CoinBox", rt((1, 1), pos=(-40, -40), size=(300, 68))),
        icon_button("SettingsButton", -40, "textures/menu/gear.png", "Settings"),
        icon_button("DailyRewardButton", -148, "textures/menu/calendar.png", "DailyReward"),
        icon_button("TimedRewardButton", -256, "textures/menu/gift.png", "TimedReward"),
        button("Play", rt((0, 0), pos=(64, 236), size=(400, 110)), "PLAY",
               [call(CTRL, "MainMenuScript_Kvo", "OnPlayButtonClicked")], GREEN, 52),
        button("Rate", rt((0, 0), pos=(64, 140), size=(190, 72)), "RATE",
               [call(CTRL, "MainMenuScript_Kvo", "OnRateButtonClicked")], SLATE, 28),
        button("More", rt((0, 0), pos=(274, 140), size=(190, 72)), "MORE",
               [call(CTRL, "MainMenuScript_Kvo", "OnMoreButtonClicked")], SLATE, 28),
        button("Privacy", rt((0, 0), pos=(64, 48), size=(190, 72)), "PRIVACY",
               [call(CTRL, "MainMenuScript_Kvo", "OnClickPrivacy")], SLATE, 28),
        button("Exit", rt((0, 0), pos=(274, 48), size=(190, 72)), "EXIT",
               [call(CTRL, "MainMenuScript_Kvo", "OnExit")], RUST, 28),
        panel("PrivacySubPanel", rt((0, 0), pos=(64, 48), size=(560, 300)), PANEL, [
            label("Title", rt((0, 1), (1, 1), (0, -20), (-48, 50), (0.5, 1)), "PRIVACY", 36, "MiddleLeft"),
            label("Body", rt((0, 1), (1, 1), (0, -80), (-48, 110), (0.5, 1)),
                  "Your progress stays on this device. Adverts and analytics follow the choice you made at the first start.",
                  24, "UpperLeft", MUTED, bold=False),
            button("Policy", rt((0, 0), pos=(24, 24), size=(300, 70)), "READ THE POLICY",
                   [call(CTRL, "MainMenuScript_Kvo", "Privacy"), click()], GREEN, 26),
            button("Cross", rt((1, 1), pos=(-16, -16), size=(56, 56)), "X",
                   [call(CTRL, "MainMenuScript_Kvo", "OnClickCross")], SLATE, 28),
        ], active=False),
    ])


def icon_button(name, x, picture, opens):
    # A square under the coin box with its picture; it opens one of the panels.
    return obj(name, [rt((1, 1), pos=(x, -128), size=(92, 92)), image(SLATE, SHADE),
                      {"type": "Button", "onClick": [set_active(CANVAS + "/" + opens, True), click()]}], [
        obj("Icon", [rt((0.5, 0.5), size=(60, 60)), image(INK, picture, False)])])


def overlay(name, prefab, close_at=(-14, -14)):
    # A panel of its own prefab over a dimmed menu: the dim takes the taps the panel leaves, and
    # the cross in the panel's corner closes it.
    me = CANVAS + "/" + name
    return obj(name, [stretch(), image([0, 0, 0, 0.62])], [
        {"prefab": prefab, "name": prefab, "children": [
            button("Close", rt((1, 1), pos=close_at, size=(60, 60)), "X", [set_active(me, False), click()], RUST, 28)]}],
        active=False)


def panels():
    return [overlay("Settings", "SettingsPanel"), overlay("DailyReward", "DailyRewardPanel"),
            overlay("TimedReward", "TimedRewardPanel")]


def exit_panel():
    return panel("ExitPanel", stretch(), [0, 0, 0, 0.6], [
        panel("Box", rt((0.5, 0.5), pos=(0, 0), size=(600, 300)), PANEL, [
            label("Question", rt((0, 1), (1, 1), (0, -40), (-40, 90), (0.5, 1)), "Leave the hunting grounds?", 36),
            button("Yes", rt((0.5, 0), pos=(-140, 40), size=(240, 80), pivot=(0.5, 0)), "YES",
                   [call(CTRL, "MainMenuScript_Kvo", "OnClickYes")], RUST, 32),
            button("No", rt((0.5, 0), pos=(140, 40), size=(240, 80), pivot=(0.5, 0)), "NO",
                   [call(CTRL, "MainMenuScript_Kvo", "OnClickNo")], GREEN, 32),
        ]),
    ], active=False)


# ---------------------------------------------------------------- selection screen

def card(name, x, y, title, caption, color, on_click, locked, highlight="Border", lock_text=""):
    # Children: 0 lock veil, 1 title, 2 lock caption, 3 highlight (frame or glow).
    veil = obj("LockVeil", [stretch(), image([0.02, 0.03, 0.03, 0.62], raycast=False)], [
        obj("Lock", [rt((0.5, 1), pos=(0, -6), size=(44, 44), pivot=(0.5, 1)), image([1, 1, 1, 0.92], "textures/menu/lock.png", False)])],
        active=locked)
    if highlight == "Glow":
        mark = obj("Glow", [rt((0, 0), (1, 1), (0, 0), (60, 60)), image([0.55, 1, 0.35, 0.55], "textures/menu/glow.png", False)], active=False)
    else:
        mark = obj("Border", [rt((0, 0), (1, 1), (0, 0), (12, 12)), image(GOLD, "textures/menu/frame.png", False)], active=False)
    return obj(name, [rt((0.5, 1), pos=(x, y), size=(250, 140), pivot=(0.5, 1)), image(color, SHADE),
                      {"type": "Button", "onClick": on_click}], [
        veil,
        label("Title", rt((0, 0), (1, 0), (0, 34), (-20, 50), (0.5, 0.5)), title, 30),
        label("LockCaption", rt((0, 1), (1, 1), (0, -66), (-20, 30), (0.5, 0.5)), lock_text, 24, color=GOLD, active=locked),
        mark,
    ])


def zombie_list():
    # The locks are siblings drawn over the buttons, not children: a tap on a lock stops there.
    # Night 1 is always open; the locks of the others come off as the zombie hunt is won.
    buttons, locks = [], []
    for n in range(1, 11):
        col, row = (n - 1) % 5, (n - 1) // 5
        place = rt((0, 1), pos=(20 + col * 82, -56 - row * 78), size=(72, 68), pivot=(0, 1))
        buttons.append(button(f"Level {n}", place, str(n), [call(SEL, "LevelSelection1_KT1", "LevelZombiemode", n)],
                              [0.36, 0.42, 0.2, 1], 32))
        locks.append(obj(f"Lock {n}", [place, image([0.05, 0.06, 0.05, 0.92])], [
            obj("Icon", [rt((0.5, 0.5), size=(40, 40)), image([1, 1, 1, 0.9], "textures/menu/lock.png", False)])]))
    me = SEL + "/Modescrollview/zombieLevelSelection"
    # Every lock starts shown; `unlock` takes off those up to the saved zombie progress.
    return panel("zombieLevelSelection", rt((0.5, 1), pos=(-395, -474), size=(450, 216), pivot=(0, 1)), PANEL, [
        label("Title", rt((0, 1), (1, 1), (0, -10), (-30, 40), (0.5, 1)), "ZOMBIE HUNT: CHOOSE A NIGHT", 24, "MiddleLeft", [0.7, 1, 0.5, 1]),
    ] + buttons + locks, active=False, comps=[{"type": "unlock", "Locks": [f"{me}/Lock {n}" for n in range(1, 11)]}])


def mode_screen():
    L = lambda m: [call(SEL, "LevelSelection1_KT1", m)]  # noqa: E731
    return obj("Modescrollview", [stretch()], [
        label("Title", rt((0.5, 1), pos=(0, -28), size=(800, 60), pivot=(0.5, 1)), "CHOOSE YOUR HUNT", 44),
        label("EnvLabel", rt((0.5, 1), pos=(-395, -96), size=(300, 36), pivot=(0, 1)), "ENVIRONMENT", 26, "MiddleLeft", GOLD),
        card("Forest", -270, -130, "FOREST", "", [0.2, 0.42, 0.2, 1], L("Environmen_SelForest"), False),
        card("Snow", 0, -130, "SNOW", "", [0.42, 0.56, 0.66, 1], L("Environmen_SelSnow"), True, lock_text="FOREST LEVEL 7"),
        card("Desert", 270, -130, "DESERT", "", [0.7, 0.52, 0.26, 1], L("Desert_Selection"), True, lock_text="FOREST LEVEL 7"),
        label("ModeLabel", rt((0.5, 1), pos=(-395, -282), size=(300, 36), pivot=(0, 1)), "MODE", 26, "MiddleLeft", GOLD),
        card("Easy", -270, -318, "ANIMAL HUNT", "", GREEN_DEEP, L("onEasyButton"), False),
        card("Boss", 0, -318, "BOSS HUNT", "", [0.42, 0.16, 0.12, 1], L("onBossButton"), True, lock_text="FOREST LEVEL 11"),
        card("Zombie", 270, -318, "ZOMBIE HUNT", "", [0.2, 0.26, 0.16, 1], L("onZombieButton"), False, highlight="Glow"),
        button("Start_button1", rt((0.5, 1), pos=(395, -92), size=(200, 32), pivot=(1, 1)), "TERRAIN SET", [], GREEN_DEEP, 24,
               active=False, interactable=False, label_color=GOLD),
        button("Start_button2", rt((1, 0), pos=(-40, 40), size=(300, 96), pivot=(1, 0)), "SELECT",
               [call(SEL, "LevelSelection1_KT1", "SelectBtnOnModeSelection"), click()], GREEN, 42, active=False),
        zombie_list(),
        toast("Alert1", "Snow opens when the Forest reaches level 7."),
        toast("Alert2", "The Desert opens when the Forest reaches level 7."),
        toast("Alert3", "The boss hunt opens when the Forest reaches level 7."),
    ])


# ---------------------------------------------------------------- level boards

PULSE = {"controller": {"defaultState": "Pulse", "states": [{"name": "Pulse", "clip": "LevelPulse"}]},
         "clips": ["animations/menu/LevelPulse.json"]}


def level_button(board_path, component, i, x, y, w, h, color):
    # Children: 0 number, 1 locked look, 2 open look, 3 selection frame.
    return obj(f"Level {i + 1}", [rt((0.5, 1), pos=(x, y), size=(w, h), pivot=(0, 1)), image(color, SHADE),
                                  {"type": "Button", "onClick": [call(board_path, component, "SelectLevel", i)]},
                                  dict({"type": "Animator", "enabled": False}, **PULSE)], [
        label("Number", stretch(), str(i + 1), 30),
        obj("Locked", [stretch(), image([0.07, 0.08, 0.07, 0.94], raycast=False)], [
            obj("Icon", [rt((0.5, 0.5), size=(min(w, h) * 0.5, min(w, h) * 0.5)),
                         image([1, 1, 1, 0.85], "textures/menu/lock.png", False)])]),
        obj("Open", [rt((0, 0), (1, 0), (0, 0), (0, 6), (0.5, 0)), image(GOLD, raycast=False)], active=False),
        obj("Selected", [rt((0, 0), (1, 1), (0, 0), (14, 14)), image([1, 1, 1, 1], "textures/menu/frame.png", False)], active=False),
    ])


def board(name, component, title, count, cols, w, h, gap, color, fields, top=-120):
    path = SEL + "/levelselection/" + name
    width = cols * w + (cols - 1) * gap
    levels = []
    for i in range(count):
        col, row = i % cols, i // cols
        levels.append(level_button(path, component, i, -width / 2 + col * (w + gap), top - row * (h + gap), w, h, color))
    comp = {"type": component,
            "Levels": [f"{path}/Level {i + 1}" for i in range(count)],
            "LevelSelectors": [f"{path}/Level {i + 1}/Selected" for i in range(count)],
            "Start_button": path + "/Start_button",
            "Obj_text": path + "/Objective/Text",
            "BackMain": SEL + "/Modescrollview/BackMain",
            "GunSelectionPanel": SHOP,
            "GunsModels": "GunsPrefebs"}
    comp.update(fields)
    return obj(name, [stretch(), image([0.05, 0.09, 0.06, 1]), comp], [
        button("Back", rt((0, 1), pos=(32, -28), size=(180, 64)), "< MODES",
               [call(SEL, "LevelSelection1_KT1", "OnBackButton")], SLATE, 26),
        label("Title", rt((0.5, 1), pos=(0, -30), size=(760, 60), pivot=(0.5, 1)), title, 40),
    ] + levels + [
        panel("Objective", rt((0, 0), pos=(32, 36), size=(560, 92)), DARK, [
            label("Caption", rt((0, 1), (1, 1), (0, -8), (-32, 28), (0.5, 1)), "OBJECTIVE", 24, "MiddleLeft", GOLD),
            label("Text", rt((0, 0), (1, 1), (0, -12), (-32, -36)), "Tap a level", 28, "MiddleLeft"),
        ]),
        button("Rifle", rt((1, 0), pos=(-356, 36), size=(240, 92), pivot=(1, 0)), "RIFLE",
               [call(path, component, "Select_Env"), call(SHOP, "Guns_Selection_KT1", "Guns_Selected"),
                # The rifle stand is drawn under the interface: the screens behind the shop step aside.
                set_active(SEL + "/Modescrollview", False), set_active(SEL + "/levelselection", False)], SLATE, 34),
        button("Start_button", rt((1, 0), pos=(-32, 36), size=(300, 92), pivot=(1, 0)), "START",
               [call(path, component, "Start_Game")], GREEN, 42, active=False),
    ], active=False)


def boards():
    return obj("levelselection", [stretch()], [
        board("Mission1Levels", "LevelSelection_KT1", "FOREST", 60, 12, 78, 66, 10, [0.2, 0.4, 0.2, 1], {}),
        board("Mission2Levels", "LevelSelection1_KT1", "SNOW", 15, 5, 128, 92, 22, [0.36, 0.5, 0.6, 1], {}, -140),
        board("Mission3Levels", "LevelSelection2_KT1", "DESERT", 15, 5, 128, 92, 22, [0.62, 0.46, 0.22, 1], {}, -140),
        panel("loadinglevel", rt((0.5, 1), pos=(0, -508), size=(560, 50), pivot=(0.5, 1)), [0, 0, 0, 0.55], [
            label("Text", stretch(), "Tracking fresh game...", 24, color=GOLD)], active=False),
    ])


# ---------------------------------------------------------------- weapon shop

def spec_panel(i):
    rows = [("fireRate", "TIME BETWEEN SHOTS"), ("kick", "KICK"), ("magazine", "MAGAZINE"),
            ("zoom", "SCOPE"), ("action", "ACTION")]
    path = f"{SHOP}/Figures {i}"
    kids = [label("Name", rt((0, 1), (1, 1), (0, -18), (-40, 50), (0.5, 1)), RIFLE_NAMES[i].upper(), 34, "MiddleLeft"),
            label("Number", rt((0, 1), (1, 1), (0, -64), (-40, 30), (0.5, 1)), f"RIFLE {i + 1} OF {RIFLES}", 24, "MiddleLeft", GOLD)]
    figures = {"type": "RifleFigures", "rifle": f"Rifle{i}"}
    for r, (field, caption) in enumerate(rows):
        y = -112 - r * 58
        kids.append(label(f"{field} caption", rt((0, 1), (1, 1), (0, y), (-40, 24), (0.5, 1)), caption, 24, "MiddleLeft", MUTED))
        kids.append(label(f"{field}", rt((0, 1), (1, 1), (0, y - 24), (-40, 32), (0.5, 1)), "-", 28, "MiddleLeft"))
        figures[field] = f"{path}/{field}"
    return panel(f"Figures {i}", rt((0, 0.5), pos=(32, 10), size=(400, 420)), DARK, kids, active=False, comps=[figures])


def shop():
    G = lambda m, a=None: [call(SHOP, "Guns_Selection_KT1", m, a)]  # noqa: E731
    thumbs = []
    for i in range(RIFLES):
        thumbs.append(button(f"Tap {i}", rt((0, 0), pos=(32 + i * 112, 36), size=(100, 64)),
                             str(i + 1), G("Select_Gun", i), SLATE, 28))
    return obj("GunSelectionPanel", [stretch(), {
        "type": "Guns_Selection_KT1",
        "GunsPrefebs": "GunsPrefebs",
        "Gun_Model": [f"GunsPrefebs/Turntable/Rifle{i}" for i in range(RIFLES)],
        "Gun_Specification": [f"{SHOP}/Figures {i}" for i in range(RIFLES)],
        "GunsBuy": SHOP + "/Buy",
        "Selectbtn": SHOP + "/Selectbtn",
        "LockImage": SHOP + "/LockImage",
        "CashRequired": SHOP + "/Price",
        "PurchasedText": SHOP + "/PurchasedText",
        "LowCashText": SHOP + "/LowCashText",
        "cash": SHOP + "/CoinBox/Amount"}], [
        panel("Header", rt((0, 1), (1, 1), (0, 0), (0, 100), (0.5, 1)), DARK),
        button("Back", rt((0, 1), pos=(32, -18), size=(180, 64)), "< LEVELS",
               [set_active(SHOP, False), set_active("GunsPrefebs", False), set_active(SEL + "/Modescrollview", True),
                set_active(SEL + "/levelselection", True), click()], SLATE, 26),
        label("Title", rt((0.5, 1), pos=(0, -20), size=(600, 60), pivot=(0.5, 1)), "WEAPON SHOP", 40),
        coin_box("CoinBox", rt((1, 1), pos=(-32, -18), size=(260, 64))),
    ] + [spec_panel(i) for i in range(RIFLES)] + [
        obj("LockImage", [rt((0.5, 1), pos=(170, -130), size=(84, 84), pivot=(0.5, 1)),
                          image([1, 1, 1, 0.9], "textures/menu/lock.png", False)], active=False),
        button("Previous", rt((0, 0.5), pos=(448, 10), size=(72, 120)), "<", G("PreviousModleBtn"), SLATE, 48),
        button("Next", rt((1, 0.5), pos=(-40, 10), size=(72, 120), pivot=(1, 0.5)), ">", G("NextModleBtn"), SLATE, 48),
    ] + thumbs + [
        label("Price", rt((1, 0), pos=(-32, 140), size=(300, 50), pivot=(1, 0)), "", 38, "MiddleRight", GOLD),
        button("Buy", rt((1, 0), pos=(-32, 36), size=(300, 92), pivot=(1, 0)), "BUY", G("buy_Guns"), [0.7, 0.5, 0.14, 1], 42, active=False),
        button("Selectbtn", rt((1, 0), pos=(-32, 36), size=(300, 92), pivot=(1, 0)), "HUNT",
               [call(CTRL, "MainMenuScript_Kvo", "OnOK")], GREEN, 42),
        toast("PurchasedText", "Rifle bought! It is yours for good.", -110, GREEN_DEEP, 620),
        toast("LowCashText", "Not enough coins for this rifle.", -110, RUST, 620),
    ], active=False)


def rifle_stand():
    rifles = [{"prefab": f"Rifle{i}", "name": f"Rifle{i}", "active": False,
               "transform": {"position": [0, 0, -0.1], "rotation": [0, 0, 0]},
               "components": [{"type": "Gun", "remove": True}]} for i in range(RIFLES)]
    return {"name": "GunsPrefebs", "active": False, "transform": {"position": [0, 100, 0]}, "children": [
        {"name": "ShopCamera", "transform": {"position": [-0.78, 0.5, -3.4], "rotation": [8, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 30, "depth": 2, "nearClipPlane": 0.05, "farClipPlane": 20,
                         "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.13, 0.11, 1], "cullingMask": ["Rifle"]}]},
        {"name": "Stand", "layer": 9, "transform": {"position": [0, -0.2, 0], "scale": [1.15, 0.04, 1.15]},
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": [{"color": [0.26, 0.2, 0.14, 1]}]}]},
        {"name": "Rim", "layer": 9, "transform": {"position": [0, -0.23, 0], "scale": [1.22, 0.03, 1.22]},
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": [{"color": [0.85, 0.66, 0.26, 1]}]}]},
        {"name": "Turntable", "layer": 9, "transform": {"rotation": [0, 60, 0]},
         "components": [{"type": "Turntable", "degreesPerSecond": 24}], "children": rifles},
    ]}


# ---------------------------------------------------------------- loading screen

def loading_screen():
    return panel("Loading", stretch(), [0.04, 0.06, 0.05, 1], [
        label("Title", rt((0.5, 0.5), pos=(0, 150), size=(900, 110)), "LONGSHOT", 88),
        label("Tip", rt((0.5, 0.5), pos=(0, 40), size=(1000, 60)),
              "Tip: a lungs or heart shot drops an animal where it stands.", 28, color=MUTED, bold=False),
        panel("BarBack", rt((0.5, 0.5), pos=(0, -80), size=(760, 34)), [0.14, 0.16, 0.14, 1], [
            obj("Bar", [stretch(4), image(GOLD, SHADE, False, imageType="Filled", fillMethod="Horizontal",
                                          fillOrigin=0, fillAmount=0)])]),
        label("Percent", rt((0.5, 0.5), pos=(0, -150), size=(400, 70)), "<size=35>0%</size>", 30),
    ], active=False)


def zombie_loading():
    return panel("ZombieLoading", stretch(), [0.03, 0.05, 0.03, 0.96], [
        label("Text", rt((0.5, 0.5), size=(900, 80)), "The night hunt is starting...", 40, color=[0.7, 1, 0.5, 1])],
        active=False)


# ---------------------------------------------------------------- the scene

def selection_root():
    return obj("LevelSelection", [stretch(), image([0.02, 0.04, 0.03, 0.55]), {
        "type": "LevelSelection1_KT1",
        "borders": [f"{SEL}/Modescrollview/{c}/Border" for c in ("Forest", "Snow", "Desert")],
        "borders1": [f"{SEL}/Modescrollview/{c}/Border" for c in ("Easy", "Boss")],
        "glowimg": SEL + "/Modescrollview/Zombie/Glow",
        "Alert1": SEL + "/Modescrollview/Alert1",
        "Alert2": SEL + "/Modescrollview/Alert2",
        "Alert3": SEL + "/Modescrollview/Alert3",
        "Start_button1": SEL + "/Modescrollview/Start_button1",
        "Start_button2": SEL + "/Modescrollview/Start_button2",
        "Mission1Levels": SEL + "/levelselection/Mission1Levels",
        "Mission2Levels": SEL + "/levelselection/Mission2Levels",
        "Mission3Levels": SEL + "/levelselection/Mission3Levels",
        "Modescrollview": SEL + "/Modescrollview",
        "loadinglevel": SEL + "/levelselection/loadinglevel",
        "zombieLevelSelection": SEL + "/Modescrollview/zombieLevelSelection",
        "levelselection": SEL + "/levelselection",
        "BackMain": SEL + "/Modescrollview/BackMain",
        "loading": SEL + "/ZombieLoading",
        "Levels": [f"{SEL}/levelselection/Mission2Levels/Level {i + 1}" for i in range(15)],
        "LevelSelectors": [f"{SEL}/levelselection/Mission2Levels/Level {i + 1}/Selected" for i in range(15)],
        "Start_button": SEL + "/levelselection/Mission2Levels/Start_button",
        "Obj_text": SEL + "/levelselection/Mission2Levels/Objective/Text",
        "GunSelectionPanel": SHOP,
        "GunsModels": "GunsPrefebs"}, {
        "type": "ModeSelection_KT1",
        "levelsContent": [f"{SEL}/Modescrollview/{c}" for c in ("Forest", "Snow", "Boss", "Desert")]}], [
        mode_screen(),
        boards(),
        shop(),
        zombie_loading(),
    ], active=False)


def back_main_fix(root):
    # BackMain sits on the mode screen's top left (the selection screen's way home).
    ms = root["children"][0]
    ms["children"].insert(0, button("BackMain", rt((0, 1), pos=(32, -28), size=(180, 64)), "< MENU",
                                    [call(CTRL, "MainMenuScript_Kvo", "OnBackToMain")], SLATE, 26))
    return root


def scene(name):
    sel = back_main_fix(selection_root())
    canvas = obj(CANVAS, [{"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                           "screenMatchMode": "Expand"}, {"type": "RectTransform"}], [
        main_panel(), sel] + panels() + [exit_panel(), loading_screen()])
    M = CANVAS + "/MainMenuPanel"
    controller = obj(CTRL, [{
        "type": "MainMenuScript_Kvo",
        "loadingText": CANVAS + "/Loading/Percent",
        "loadingBar": CANVAS + "/Loading/BarBack/Bar",
        "loading": CANVAS + "/Loading",
        "ExitPanel": CANVAS + "/ExitPanel",
        "MainMenuPanel": M,
        "LevelSelection": SEL,
        "PrivacySubPanel": M + "/PrivacySubPanel",
        "Playbtn": M + "/Play", "RateBtn": M + "/Rate", "Morebtn": M + "/More", "ExitBtn": M + "/Exit",
        "PrivacyBtn": M + "/Privacy",
        "live": [M + "/Title", M + "/Subtitle", M + "/Welcome", M + "/CoinBox", M + "/Play", M + "/Rate",
                 M + "/More", M + "/Exit"],
        "cash": M + "/CoinBox/Amount"}])
    return {
        "//": f"The main menu ({name}): written by tools/menus/make_menu_scene.py; change the script, not this file.",
        "objects": [
            {"prefab": "MenuBackdrop", "name": "Backdrop"},
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2.6, -4], "rotation": [6, 0, 0]},
             "components": [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 600, "cullingMask": {"except": ["Rifle"]}},
                            {"type": "AudioListener"}]},
            {"prefab": "MenuCamp", "name": "Camp"},
            {"prefab": "Deer", "name": "Deer", "transform": {"position": [-5, 0, 16], "rotation": [0, 120, 0]}},
            {"prefab": "Stag", "name": "Stag", "transform": {"position": [6, 0, 24], "rotation": [0, -140, 0]}},
            {"name": "Game Music", "components": [{"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.6,
                                                   "spatialBlend": 0},
                                                  {"type": "BackgroundMusic", "clip": "sounds/music/menu.ogg"},
                                                  {"type": "MusicSwitch"}]},
            {"name": "ButtonClickSound", "components": [{"type": "AudioSource", "clip": "sounds/ui/click.ogg",
                                                         "playOnAwake": False, "spatialBlend": 0}]},
            controller,
            rifle_stand(),
            canvas,
        ]}


def main():
    for name in ("MainMenu_Kvo", "MainMenu"):
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(scene(name), f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
