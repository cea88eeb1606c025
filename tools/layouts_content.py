import json, sys
ROOT = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', 'assets') + '/'

def rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), amin=None, amax=None):
    return {"type": "UiRect", "anchorMin": list(amin or anchor), "anchorMax": list(amax or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}

def stretch():
    return rect(amin=(0, 0), amax=(1, 1), size=(0, 0))

def text(t="", size=24, color="#3a1a12", align="MiddleCenter", wrap=False, outline=None):
    c = {"type": "UiText", "text": t, "fontSize": size, "color": color, "alignment": align, "wrap": wrap,
         "raycastTarget": False}
    if outline:
        c["outline"] = outline[0]
        c["outlineColor"] = outline[1]
    return c

def image(sprite=None, color="#ffffff", sliced=False, raycast=False, filled=False):
    c = {"type": "UiImage"}
    if sprite: c["sprite"] = sprite
    c["color"] = color
    c["raycastTarget"] = raycast
    if sliced: c["imageType"] = "Sliced"
    if filled:
        c["imageType"] = "Filled"
        c["fillMethod"] = "Radial360"
        c["fillOrigin"] = 2
        c["fillAmount"] = 0
    return c

def button():
    return {"type": "UiButton", "normalColor": "#ffffff", "pressedColor": "#c8c0b0"}

def node(name, comps, children=None, active=True, scale=None):
    n = {"name": name, "layer": "UI"}
    if scale is not None: n["scale"] = [scale, scale, 1]
    n["components"] = comps
    if children: n["children"] = children
    if not active: n["active"] = False
    return n

def table_label(key, zh=0, en=0):
    c = {"type": "TableLabel", "key": key}
    if zh: c["chineseSize"] = zh
    if en: c["englishSize"] = en
    return c

def backdrop_comps(extra):
    return [stretch(), {"type": "UiImage", "color": [0, 0, 0, 0.55], "raycastTarget": True}] + extra

def small_button(name, pos, label_comps):
    return node(name, [rect(pos=pos, size=(180, 52)), image("hud/small_button", sliced=True, raycast=True), button()],
                [node("Label", [rect(size=(170, 46)), text("", 22, "#f4ead2")] + label_comps)])

# ---------------------------------------------------------------- level-up
def card(i):
    x = -360 + 240 * i
    kids = [
        node("Icon", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(120, 120)), image()]),
        node("Name", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -176), size=(240, 44)), text("", 30, "#7a2a22")]),
        node("Desc", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -226), size=(224, 130)),
                      text("", 20, "#3a1a12", "UpperCenter", True)]),
        node("Bonus", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(248, 80)), text("", 26, "#7a2a22")]),
        node("BonusMark", [rect(anchor=(0, 1), pivot=(0, 1), pos=(18, -18), size=(64, 32)), image("layouts/mark_bonus")]),
        node("OuterMark", [rect(anchor=(1, 1), pivot=(1, 1), pos=(-18, -18), size=(40, 40)), image("layouts/mark_outer")]),
        node("InnerMark", [rect(anchor=(1, 1), pivot=(1, 1), pos=(-18, -18), size=(40, 40)), image("layouts/mark_inner")]),
        node("NewMark", [rect(anchor=(0, 1), pivot=(0, 1), pos=(18, -18), size=(40, 40)), text("新", 24, "#c0392b")], active=False),
    ]
    return node(f"Card{i}", [rect(pos=(x, 0), size=(260, 380)), image("layouts/card", sliced=True, raycast=True), button()],
                kids, scale=0.7)

levelup = node("LevelUpLayout", backdrop_comps([
    {"type": "LvUpLayout", "gameCtl": "/", "contentTr": "Cards",
     "images": [f"layouts/bonus_{i}" for i in range(13)]}]),
    [node("Title", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -70), size=(600, 56)),
                    text("", 40, "#f2d27a", outline=(2, "#3a1a12")), table_label("hud_panel_level")]),
     node("Cards", [rect(size=(960, 400))], [card(i) for i in range(4)])], active=False)

# ---------------------------------------------------------------- option list
def option_view(i):
    return node(f"Option{i}", [rect(pos=(-300 + 300 * i, -30), size=(240, 320)), image("layouts/option", sliced=True, raycast=True), button()],
                [node("Icon", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(104, 104)), image()]),
                 node("Label", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -156), size=(204, 140)),
                                text("", 20, "#3a1a12", "UpperCenter", True)])])

def title_image(name, words):
    return node(name, [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(320, 72)), image("layouts/title_banner")],
                [node("Text", [rect(size=(300, 60)), text(words, 32, "#f2d27a")])])

arts = node("ArtsLayout", backdrop_comps([
    {"type": "HKSLayout", "gameCtl": "/", "contentTr": "Options", "imgCN": "ImgCN", "imgEN": "ImgEN"}]),
    [title_image("ImgCN", "领悟武学"), title_image("ImgEN", "Choose an Art"),
     node("Options", [rect(size=(900, 340))], [option_view(i) for i in range(3)])], active=False)

# ---------------------------------------------------------------- description
arts_info = node("ArtsInfoLayout", backdrop_comps([
    {"type": "HKSDesLayout", "gameCtl": "/", "btnClose": "Dialog/BtnClose", "contentTr": "Dialog/Cards",
     "text": "Dialog/Title", "textTip": "Dialog/Tip", "hksPrab": "HksCard"}]),
    [node("Dialog", [rect(size=(900, 560)), image("hud/dialog", sliced=True, raycast=True)],
          [node("Title", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -28), size=(700, 48)), text("", 32, "#7a2a22")]),
           node("Cards", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(860, 360)),
                          {"type": "UiLayoutGroup", "kind": "Grid", "cellSize": [160, 80], "spacing": [12, 12], "columns": 5}]),
           node("Tip", [rect(size=(700, 80)), text("", 24, "#6b5a45", wrap=True)]),
           node("BtnClose", [rect(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 28), size=(140, 46)),
                             image("hud/small_button", sliced=True), button()],
                [node("Label", [rect(size=(132, 40)), text("", 18, "#f4ead2"), table_label("hud_close")])])])],
    active=False)

# ---------------------------------------------------------------- result
result = node("ResultLayout", backdrop_comps([
    {"type": "SlmtLayout", "textS": "Panel/TextS", "textF": "Panel/TextF", "imageF": "Panel/ImageF",
     "textLingshi": "Panel/Stones/TextLingshi", "btnMain": "Panel/Buttons/BtnMain", "btnCancel": "Panel/Buttons/BtnCancel",
     "rwItemPrb": "RewardEntry", "moreObj": "Panel/More", "contentTr": "Panel/Rewards",
     "texts": ["Panel/ItemsCaption", "Panel/Stones/Caption", "Panel/Buttons/BtnMain/Label", "Panel/Buttons/BtnCancel/Label"]}]),
    [node("Panel", [rect(size=(800, 480)), image("hud/dialog", sliced=True, raycast=True)],
          [node("TextS", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(600, 56)), text("", 36, "#7a2a22")]),
           node("TextF", [rect(anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -36), size=(600, 56)), text("", 36, "#5a5f66"),
                          table_label("slmt_failure")], active=False),
           node("ImageF", [rect(anchor=(0, 1), pivot=(0, 1), pos=(40, -24), size=(110, 110)), image("layouts/broken_sword")], active=False),
           node("ItemsCaption", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(60, 86), size=(300, 36)), text("", 24, "#3a1a12", "MiddleLeft")]),
           node("Rewards", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(60, 14), size=(600, 80)),
                            {"type": "UiLayoutGroup", "kind": "Horizontal", "spacing": 14, "childAlignment": [0, 0.5]}]),
           node("More", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(540, 14), size=(80, 80)), text("…", 48, "#7a2a22")], active=False),
           node("Stones", [rect(pos=(0, -72), size=(680, 44))],
                [node("StoneIcon", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(36, 36)), image("hud/stone")]),
                 node("Caption", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(48, 0), size=(260, 40)), text("", 24, "#3a1a12", "MiddleLeft")]),
                 node("TextLingshi", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(320, 0), size=(240, 40)), text("0", 28, "#b5651d", "MiddleLeft")])]),
           node("Buttons", [rect(pos=(0, -170), size=(600, 52)),
                            {"type": "UiLayoutGroup", "kind": "Horizontal", "spacing": 80, "childAlignment": [0.5, 0.5]}],
                [small_button("BtnMain", (0, 0), []), small_button("BtnCancel", (0, 0), [])])])],
    active=False)

# ---------------------------------------------------------------- skill strip
def slot(i):
    return node(f"Slot{i}", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(i * 80, 0), size=(72, 72)), image("layouts/slot")],
                [node("Shade", [rect(size=(56, 56)), image(color="#6a6a6a")]),
                 node("Icon", [rect(size=(56, 56)), image()]),
                 node("Fill", [rect(size=(64, 64)), image("layouts/slot_fill", color=[0, 0, 0, 0.55], filled=True)]),
                 node("Time", [rect(size=(70, 30)), text("", 20, "#ffffff", outline=(2, "#000000"))]),
                 node("Name", [rect(anchor=(0.5, 1), pivot=(0.5, 0), pos=(0, 2), size=(90, 22)), text("", 14, "#ffffff", outline=(2, "#3a1a12"))]),
                 node("Level", [rect(anchor=(1, 0), pivot=(1, 0), pos=(-4, 2), size=(50, 18)), text("", 12, "#f2d27a", "MiddleRight", outline=(1, "#000000"))]),
                 node("OuterMark", [rect(anchor=(0, 1), pivot=(0, 1), pos=(2, -2), size=(16, 16)), image("layouts/mark_outer")], active=False),
                 node("InnerMark", [rect(anchor=(0, 1), pivot=(0, 1), pos=(2, -2), size=(16, 16)), image("layouts/mark_inner")], active=False),
                 node("NewMark", [rect(anchor=(1, 1), pivot=(1, 1), pos=(-2, -2), size=(18, 18)), text("新", 14, "#c0392b")])])

strip = node("SkillStrip", [rect(anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(7 * 80 - 8, 72)),
                            {"type": "SkLayout", "skTr": "."}], [slot(i) for i in range(7)])

# ---------------------------------------------------------------- templates
hks_card = node("HksCard", [rect(size=(160, 80)), image("layouts/info_card", sliced=True)],
                [node("Icon", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(8, 0), size=(60, 60)), image()]),
                 node("Label", [rect(anchor=(0, 0.5), pivot=(0, 0.5), pos=(72, 0), size=(84, 72)), text("", 24, "#3a1a12", wrap=True)]),
                 node("SkillMark", [rect(anchor=(1, 1), pivot=(1, 1), pos=(-4, -4), size=(20, 20)), image("layouts/skill_mark")])])
reward_entry = node("RewardEntry", [rect(size=(80, 80)), image("layouts/entry_frame")],
                    [node("Icon", [rect(size=(60, 60)), image()])])

def dump(path, d):
    open(path, 'w').write(json.dumps(d, indent=1, ensure_ascii=False) + '\n')

dump(ROOT + 'templates/HksCard.json', hks_card)
dump(ROOT + 'templates/RewardEntry.json', reward_entry)

scene_path = ROOT + 'scenes/battle.json'
d = json.load(open(scene_path))
battle = next(o for o in d['objects'] if o['name'] == 'Battle')
canvas = next(c for c in battle['children'] if c['name'] == 'Canvas')
repl = {'LevelUpLayout': levelup, 'ArtsLayout': arts, 'ArtsInfoLayout': arts_info, 'ResultLayout': result}
for i, c in enumerate(canvas['children']):
    if c['name'] in repl: canvas['children'][i] = repl[c['name']]
hud = next(c for c in canvas['children'] if c['name'] == 'Hud')
hud['children'] = [c for c in hud['children'] if c['name'] != 'SkillStrip'] + [strip]
dump(scene_path, d)
print("ok")
