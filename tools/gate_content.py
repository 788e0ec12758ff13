#!/usr/bin/env python3
"""Writes the parental gate's template (content/templates/ParentalGate.template.json)
and its answer sprites (content/sprites/ui/GateAnswer0..3.png):

    python3 tools/gate_content.py

A cream card over a dimmed screen: the title, a line asking for a grown-up,
the question, four round answer buttons in the game's glossy style and the
round close button of the menu. Every answer hides the panel, so one wrong
tap closes the gate. The card is the menu's sliced card sprite, so its
corners stay round at any size (tools/menu_content.py makes it).
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forest_sprites as fs  # noqa: E402
from levelkit import write  # noqa: E402
from menu_content import SPRITES, round_button  # noqa: E402

# Answer colours in slot order: red, blue, green, orange; base and rim.
ANSWERS = [((0.96, 0.45, 0.42), (0.76, 0.27, 0.26)), ((0.3, 0.62, 0.92), (0.18, 0.42, 0.72)),
           ((0.36, 0.72, 0.36), (0.22, 0.52, 0.24)), ((0.95, 0.6, 0.18), (0.76, 0.42, 0.1))]
ANSWER_SIZE = 176


def make_sprites():
    os.makedirs(SPRITES, exist_ok=True)
    for i, (base, rim) in enumerate(ANSWERS):
        # No symbol: the number is a text over the disc.
        fs.png(os.path.join(SPRITES, "GateAnswer%d.png" % i), 160, 160,
               round_button(lambda x, y: 1.0, base, rim))


def rect(size, pos, anchor=(0, 0), pivot=(0, 0)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def filling():
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0],
        "anchoredPosition": [0, 0]}}


def label(text, size, colour, least, bold=True):
    f = {"text": text, "fontSize": size, "color": colour, "alignment": "MiddleCenter",
         "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": least,
         "resizeTextMaxSize": size}
    if bold:
        f["fontStyle"] = "Bold"
    return {"type": "Text", "fields": f}


def ui(name, components, children=None):
    n = {"name": name, "layer": 5, "components": components}
    if children:
        n["children"] = children
    return n


CLOSE_PANEL = {"target": {"ref": "panel", "component": "Corvale.Tools.BackButtonRegister"},
               "method": "ManualResolve"}


def answer(slot, sample):
    """Answer button number slot: reports its slot to the gate, then closes the panel."""
    x = 40 + slot * 230 + (190 - ANSWER_SIZE) / 2
    return ui("Answer%d" % slot, [
        rect([ANSWER_SIZE, ANSWER_SIZE], [x, 47]),
        {"type": "Image", "fields": {"sprite": "sprites/ui/GateAnswer%d.png" % slot,
                                     "color": [1, 1, 1, 1]}},
        {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "gate", "component": "Corvale.Tools.ParentalCheckManager"},
             "method": "ButtonAnswer", "argument": slot}, CLOSE_PANEL]}}],
        [ui("Label", [filling(), label(sample, 84, [1, 1, 1, 1], 42)])])


def gate():
    card = ui("Card", [
        rect([960, 620], [0, 0], (0.5, 0.5), (0.5, 0.5)),
        # Tinted from the card's warm white to the gate's cream (1, 0.97, 0.88).
        {"type": "Image", "fields": {"sprite": "sprites/ui/Card.sprite.json", "type": "Sliced",
                                     "color": [1, 0.99, 0.936, 1]}}], [
        ui("Title", [rect([740, 80], [110, 520]),
                     label("For grown-ups", 52, [0.18, 0.24, 0.5, 1], 26),
                     {"type": "Corvale.Tools.GateText",
                      "fields": {"category": "ParentalGate", "entry": "Title"}}]),
        ui("AskGrownUp", [rect([840, 56], [60, 460]),
                          label("Please ask a grown-up for help!", 34, [0.55, 0.32, 0.18, 1], 17,
                                bold=False),
                          {"type": "Corvale.Tools.GateText",
                           "fields": {"category": "ParentalGate", "entry": "AskGrownUp"}}]),
        ui("Question", [rect([840, 170], [60, 270]),
                        label("7 - 3 ?", 120, [0.15, 0.2, 0.45, 1], 60)]),
        ui("Choices", [rect([960, 260], [0, 0])],
           [answer(i, str(10 + i)) for i in range(4)]),
        ui("Close", [rect([84, 84], [856, 516]),
                     {"type": "Image", "fields": {"sprite": "sprites/ui/Close.png",
                                                  "color": [1, 1, 1, 1]}},
                     {"type": "Button", "fields": {"onClick": [CLOSE_PANEL]}}])])
    panel = ui("Panel", [
        filling(),
        {"type": "Image", "fields": {"color": [0.08, 0.12, 0.28, 0.72]}},
        {"type": "Corvale.Tools.BackButtonRegister", "fields": {"toRegister": [{"ref": "panel"}]}}],
        [card])
    panel["id"] = "panel"
    return {"name": "ParentalGate", "id": "gate", "layer": 5, "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 32767}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                            "referenceResolution": [1280, 720],
                                            "screenMatchMode": "MatchWidthOrHeight",
                                            "matchWidthOrHeight": 0.5}},
        {"type": "Corvale.Tools.ParentalCheckManager"}], "children": [panel]}


def main():
    make_sprites()
    write("templates/ParentalGate.template.json", gate())


if __name__ == "__main__":
    main()
