"""The building blocks of the menu scene's interface: layout rectangles, images, texts, buttons,
panels and messages as scene JSON, and the menu's colours. Used by make_menu_scene.py."""

# ---------------------------------------------------------------- look

INK = [0.96, 0.95, 0.9, 1]
MUTED = [0.78, 0.8, 0.74, 1]
GOLD = [0.98, 0.78, 0.3, 1]
DARK = [0.05, 0.08, 0.06, 0.86]
PANEL = [0.07, 0.11, 0.08, 0.92]
GREEN = [0.24, 0.5, 0.22, 1]
GREEN_DEEP = [0.14, 0.3, 0.14, 1]
RUST = [0.62, 0.28, 0.14, 1]
SLATE = [0.2, 0.24, 0.22, 1]
SHADE = "textures/menu/shade.png"

def rt(amin, amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    amax = amax if amax is not None else amin
    if pivot is None:
        pivot = [amin[0] if amin[0] == amax[0] else 0.5, amin[1] if amin[1] == amax[1] else 0.5]
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return rt((0, 0), (1, 1), (0, 0), (-2 * margin, -2 * margin))


def image(color, sprite=None, raycast=True, **extra):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(s, size=28, align="MiddleCenter", color=INK, bold=True, **extra):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(extra)
    return c


def shadow():
    return {"type": "Shadow", "effectColor": [0, 0, 0, 0.6], "effectDistance": [2, -2]}


def call(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


def set_active(target, on):
    return {"target": target, "component": "GameObject", "method": "SetActive", "argument": on}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(name, layout, label, on_click, color=GREEN, size=30, children=None, active=True,
           interactable=True, label_color=INK):
    comps = [layout, image(color, SHADE), {"type": "Button", "onClick": on_click}]
    if not interactable:
        comps[-1]["interactable"] = False
    kids = [obj("Label", [stretch(), text(label, size, color=label_color), shadow()])]
    return obj(name, comps, kids + (children or []), active)


def label(name, layout, s, size=28, align="MiddleCenter", color=INK, active=True, **extra):
    return obj(name, [layout, text(s, size, align, color, **extra), shadow()], active=active)


def panel(name, layout, color=PANEL, children=None, active=True, comps=()):
    return obj(name, [layout, image(color)] + list(comps), children, active)


def coin_box(name, layout, amount_text="$ 0"):
    return panel(name, layout, DARK, [
        obj("Coin", [rt((0, 0.5), pos=(12, 0), size=(44, 44)), image([1, 1, 1, 1], "textures/menu/coin.png", False)]),
        label("Amount", rt((0, 0), (1, 1), (30, 0), (-60, 0)), amount_text, 32, "MiddleCenter", GOLD),
    ])


def toast(name, s, y=-28, color=RUST, width=700):
    # Messages drop over the top of their screen, where they cover only its title.
    return panel(name, rt((0.5, 1), pos=(0, y), size=(width, 72), pivot=(0.5, 1)), color, [
        label("Text", stretch(10), s, 26)], active=False)
