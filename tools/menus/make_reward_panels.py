#!/usr/bin/env python3
"""Writes the menu's small panels as prefabs (content/prefabs/): SettingsPanel (quality, music,
sound), DailyRewardPanel (the seven-day calendar), TimedRewardPanel (claim, countdown, reward)
and ZombieLevelList's locks (unlock), and a scene for each (MenuSettingsPanel, ...) for checks and
pictures. The main menu scene takes the prefabs in; run again after editing."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
GOLD, PALE, PANEL = [0.98, 0.78, 0.3, 1], [0.93, 0.93, 0.88, 1], [0.06, 0.09, 0.08, 0.95]
GREEN, GREY = [0.24, 0.5, 0.22, 1], [0.2, 0.24, 0.22, 1]
# The seven prizes of the week; the seventh is the streak's big one.
DAILY = [100, 150, 200, 250, 300, 400, 1000]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(name, t, size, color=PALE, r=None, bold=False, align="MiddleCenter"):
    c = {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return {"name": name, "components": [r or rect((0, 0), (1, 1)), c]}


def button(name, label, target, component, method, pos, size=(240, 72), color=GREEN, args=None, active=None):
    call = {"target": target, "component": component, "method": method}
    o = {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), pos, size), {"type": "Image", "color": color},
                                      {"type": "Button", "onClick": [call]}],
         "children": [text("Label", label, 28, bold=True)]}
    if active is not None:
        o["active"] = active
    return o


def frame(name, title, size, children, components=(), active=True):
    return {"name": name, "active": active,
            "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), size), {"type": "Image", "color": PANEL}] + list(components),
            "children": [text("Title", title, 40, GOLD, rect((0, 1), (1, 1), (0, -20), (-40, 56), (0.5, 1)), True)] + children}


def toggle(name, label, target, component, method, y, on, parent):
    return {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, y), (480, 64))],
            "children": [
                text("Label", label, 30, r=rect((0, 0), (0.7, 1)), align="MiddleLeft"),
                {"name": "Box", "components": [rect((1, 0.5), (1, 0.5), (-32, 0), (56, 56)), {"type": "Image", "color": GREY},
                                               {"type": "Toggle", "isOn": on, "graphic": f"{parent}/{name}/Box/Check",
                                                "onValueChanged": [{"target": target, "component": component, "method": method}]}],
                 "children": [{"name": "Check", "components": [rect((0, 0), (1, 1), (0, 0), (-16, -16)),
                                                               {"type": "Image", "color": GOLD}]}]}]}


def slider(name, label, me, method, y, lo, hi, value):
    return [text(f"{name}Label", label, 26, r=rect((0.5, 0.5), (0.5, 0.5), (0, y + 36), (480, 36)), align="MiddleLeft"),
            {"name": name, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, y), (480, 30)), {"type": "Image", "color": GREY},
                                          {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": True, "value": value,
                                           "fillColor": GOLD,
                                           "onValueChanged": [{"target": me, "component": "SettingPanel", "method": method}]}]}]


def settings():
    me = "SettingsPanel"
    return frame(me, "SETTINGS", (1100, 560), [
        # Left column: quality, music and sound; right column: the player's look.
        {"name": "Left", "components": [rect((0.5, 0.5), (0.5, 0.5), (-280, -20), (500, 460))], "children": [
            *slider("Quality", "Graphics quality", me, "QualityFun", 130, 0, 2, 2),
            *[text(f"Quality{n}", n, 22, [0.75, 0.77, 0.72, 1], rect((0.5, 0.5), (0.5, 0.5), (x, 96), (160, 30)))
              for n, x in (("Low", -200), ("Medium", 0), ("High", 200))],
            toggle("Music", "Music", me, "SettingPanel", "Musicfun", 10, True, f"{me}/Left"),
            toggle("Sound", "Sound off", me, "SettingPanel", "Soundfun", -70, False, f"{me}/Left")]},
        {"name": "Right", "components": [rect((0.5, 0.5), (0.5, 0.5), (280, -20), (500, 460))], "children": [
            *slider("Look", "Look sensitivity", me, "LookFun", 130, 20, 300, 100),
            *slider("Scoped", "Scoped sensitivity", me, "ScopedFun", 30, 20, 300, 100),
            toggle("Invert", "Invert look", me, "SettingPanel", "InvertFun", -60, False, f"{me}/Right"),
            toggle("LeftHanded", "Left-handed controls", me, "SettingPanel", "LeftHandedFun", -140, False, f"{me}/Right")]}],
        [{"type": "SettingPanel", "MySLider": f"{me}/Left/Quality", "LookSlider": f"{me}/Right/Look",
          "ScopedSlider": f"{me}/Right/Scoped", "InvertToggle": f"{me}/Right/Invert/Box",
          "LeftHandedToggle": f"{me}/Right/LeftHanded/Box", "MusicToggle": f"{me}/Left/Music/Box",
          "SoundToggle": f"{me}/Left/Sound/Box"}])


def daily():
    me = "DailyRewardPanel"
    cards = []
    for i, amount in enumerate(DAILY):
        x = (i - 3) * 150
        cards.append({"name": f"Day{i + 1}", "components": [rect((0.5, 0.5), (0.5, 0.5), (x, 30), (136, 190)),
                                                          {"type": "Image", "color": [0.12, 0.16, 0.13, 1]}],
                      "children": [text("Day", f"DAY {i + 1}", 24, GOLD, rect((0, 1), (1, 1), (0, -10), (0, 34), (0.5, 1)), True),
                                   text("Amount", f"{amount} Coins", 24, PALE, rect((0, 0.5), (1, 0.5), (0, 5), (0, 60))),
                                   text("State", "", 20, [0.7, 0.9, 0.6, 1], rect((0, 0), (1, 0), (0, 12), (0, 30), (0.5, 0)))]})
    return frame(me, "DAILY REWARD", (1120, 460), cards + [
        text("Status", "", 26, PALE, rect((0.5, 0.5), (0.5, 0.5), (0, -110), (900, 40))),
        button("Claim", "CLAIM", me, "DailyRewardCalendar", "ClaimToday", (0, -170), (260, 64))],
        [{"type": "DailyRewardCalendar", "prizes": [{"unit": "Coins", "amount": a} for a in DAILY],
          "dayCards": [f"{me}/Day{i + 1}" for i in range(7)], "claimButton": f"{me}/Claim", "status": f"{me}/Status"},
         {"type": "IntegrationDailyRewards"}])


def timed():
    me = "TimedRewardPanel"
    return frame(me, "FREE REWARD", (520, 320), [
        button("ClaimButton", "CLAIM", me, "rewardtimecalculator", "ClaimTime", (0, -10), (260, 72)),
        text("Countdown", "", 44, PALE, rect((0.5, 0.5), (0.5, 0.5), (0, -10), (440, 72)), True),
        {"name": "RewardPanel", "active": False, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -110), (440, 70)),
                                                               {"type": "Image", "color": [0.16, 0.3, 0.14, 1]}],
         "children": [text("Text", "Your free reward is ready!", 28, GOLD, bold=True)]}],
        [{"type": "rewardtimecalculator", "claimbtn": f"{me}/ClaimButton", "RewardPanel": f"{me}/RewardPanel",
          "timecalculator": f"{me}/Countdown"}])


def zombie_list():
    me = "ZombieLevelList"
    cards = []
    for i in range(10):
        x, y = (i % 5 - 2) * 150, 40 - (i // 5) * 150
        cards.append({"name": f"Level{i + 1}", "components": [rect((0.5, 0.5), (0.5, 0.5), (x, y), (130, 130)),
                                                            {"type": "Image", "color": [0.3, 0.1, 0.08, 1]}],
                      "children": [text("Number", str(i + 1), 48, PALE, bold=True),
                                   {"name": "Lock", "components": [rect((0, 0), (1, 1)), {"type": "Image", "color": [0, 0, 0, 0.75]}],
                                    "children": [text("Text", "LOCKED", 20, [0.8, 0.8, 0.8, 1], rect((0, 0), (1, 0), (0, 8), (0, 28), (0.5, 0)), True)]}]})
    return frame(me, "ZOMBIE HUNT", (820, 440), cards,
                 [{"type": "unlock", "Locks": [f"{me}/Level{i + 1}/Lock" for i in range(10)]}])


def write(path, doc):
    with open(os.path.join(ROOT, path), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def as_prefab(o):
    return {"name": o["name"], "//": "Written by tools/menus/make_reward_panels.py.", **{k: v for k, v in o.items() if k != "name"}}


if __name__ == "__main__":
    panels = [settings(), daily(), timed(), zombie_list()]
    for p in panels:
        write(f"prefabs/{p['name']}.json", as_prefab(p))
    # A scene per panel, for the checks and pictures of each; the main menu takes the prefabs in.
    for p in panels:
        objects = [{"name": "Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.1, 0.12, 0.1, 1]}]},
            {"name": "Canvas", "components": [
                {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                 "matchWidthOrHeight": 1}, {"type": "RectTransform"}],
             "children": [{"prefab": p["name"], "name": p["name"]}]}]
        write(f"scenes/Menu{p['name']}.json", {"//": "Written by tools/menus/make_reward_panels.py: the panel alone.",
                                                "objects": objects})
