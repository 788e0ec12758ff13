#pragma once
// Registers the UI's component types with the type registry under their
// platform names ("RectTransform", "Canvas", "CanvasScaler", "Image",
// "RawImage", "Text", "Button", "Slider", "VerticalLayoutGroup",
// "EventSystem", "RectMask2D"; bases "Graphic" and "Selectable"), their enumerations and
// records ("ColorBlock", "RectOffset"), and the font loader (".ttf", ".otf")
// with the asset database. Safe to call more than once; the game's main and
// every test World call it, after the renderer's types (Sprite).
namespace engine {

void RegisterUiTypes();

}  // namespace engine
