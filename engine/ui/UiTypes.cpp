/*
 * Fills three registries with what the UI offers: type descriptions in the TypeRegistry,
 * animatable colours in AnimatedProperties and the font loader in the AssetDatabase.
 * RegisterUiTypes does it in one pass, with enumerations and records ahead of the components, and
 * Graphic and Selectable ahead of the classes that name them as Base. The registered strings are
 * separate from the C++ names: renaming a member leaves its string as it is, while changing a
 * string breaks whatever looks the type or member up by it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// "color" (or one channel, "color.a") of a UI graphic, so clips can fade it.
template <class T>
AnimatedProperty GraphicColor() {
  AnimatedProperty p;
  p.channels = 4;
  // The lookup is by T, and get and set cast the Object back to T without a check, so they must be
  // given only what resolve returned.
  p.resolve = [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
  p.get = [](Object& o, float* v) {
    const Color& c = static_cast<T&>(o).color();
    // The order r, g, b, a is shared with set, and the four values match p.channels; v must have
    // room for all of them.
    v[0] = c.r;
    v[1] = c.g;
    v[2] = c.b;
    v[3] = c.a;
  };
  // Writes the whole colour through the graphic's setter. To change one channel, a caller has to
  // pass the current values of the other three, as get delivers them: fading white to half means
  // 1, 1, 1, 0.5.
  p.set = [](Object& o, const float* v) {
    static_cast<T&>(o).color(Color(v[0], v[1], v[2], v[3]));
  };
  return p;
}

}  // namespace

void RegisterUiTypes() {
  auto& reg = TypeRegistry::Instance();

  reg.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
  reg.Enum<CanvasScaler::ScaleMode>(
      "CanvasScaler.ScaleMode",
      {{"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
       {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}});
  reg.Enum<CanvasScaler::ScreenMatchMode>(
      "CanvasScaler.ScreenMatchMode",
      {{"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
       {"Expand", CanvasScaler::ScreenMatchMode::Expand},
       {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}});
  reg.Enum<Image::Type>("Image.Type",
                        {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}});
  // The three enumerations nested in Text go by plain names, unlike those of CanvasScaler, Image,
  // Selectable and Slider, which carry their owner's name. Both wrap modes have an Overflow entry;
  // the enumeration's own name tells them apart.
  reg.Enum<Text::FontStyle>("FontStyle",
                            {{"Normal", Text::FontStyle::Normal}, {"Bold", Text::FontStyle::Bold}});
  reg.Enum<Text::HorizontalWrapMode>(
      "HorizontalWrapMode",
      {{"Wrap", Text::HorizontalWrapMode::Wrap}, {"Overflow", Text::HorizontalWrapMode::Overflow}});
  reg.Enum<Text::VerticalWrapMode>("VerticalWrapMode",
                                   {{"Truncate", Text::VerticalWrapMode::Truncate},
                                    {"Overflow", Text::VerticalWrapMode::Overflow}});
  reg.Enum<Selectable::Transition>(
      "Selectable.Transition",
      {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
  reg.Enum<Slider::Direction>("Slider.Direction",
                              {{"LeftToRight", Slider::Direction::LeftToRight},
                               {"RightToLeft", Slider::Direction::RightToLeft},
                               {"BottomToTop", Slider::Direction::BottomToTop},
                               {"TopToBottom", Slider::Direction::TopToBottom}});

  // Records are described by member pointers, with no setter in between.
  reg.Record<RectOffset>("RectOffset")
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
  reg.Record<ColorBlock>("ColorBlock")
      .Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);

  // Anchors and pivot before the position, so it is placed in the final frame.
  reg.Component<RectTransform>("RectTransform")
      .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::anchorMin)
      .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::anchorMax)
      .Property("pivot", &RectTransform::pivot, &RectTransform::pivot)
      .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::sizeDelta)
      .Property("anchoredPosition", &RectTransform::anchoredPosition,
                &RectTransform::anchoredPosition);
  // Property takes a getter and a setter, which here are overloads of one name, while Field points
  // at the data member itself. A member whose setter does more than store the value must stay a
  // Property, or writes by name would skip that work.
  reg.Component<Canvas>("Canvas")
      .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::sortingOrder)
      .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::overrideSorting)
      .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
  reg.Component<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);

  reg.Component<Graphic>("Graphic")
      .Property("color", &Graphic::color, &Graphic::color)
      .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::raycastTarget);
  reg.Component<Image>("Image")
      .Base<Graphic>()
      .Property("sprite", &Image::sprite, &Image::sprite)
      .Property("type", &Image::type, &Image::type)
      .Property("preserveAspect", &Image::preserveAspect, &Image::preserveAspect)
      .Property("fillCenter", &Image::fillCenter, &Image::fillCenter)
      .Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier,
                &Image::pixelsPerUnitMultiplier);
  // Adds nothing of its own, so only what Graphic registers can be set by name.
  reg.Component<RawImage>("RawImage").Base<Graphic>();
  // Each name needs the instantiation for its own class, because resolve searches for T.
  // Registering "Text" with the Image version would compile, yet look for an Image on the object.
  AnimatedProperties::Register("Graphic", "color", GraphicColor<Graphic>());
  AnimatedProperties::Register("Image", "color", GraphicColor<Image>());
  AnimatedProperties::Register("RawImage", "color", GraphicColor<RawImage>());
  AnimatedProperties::Register("Text", "color", GraphicColor<Text>());
  reg.Component<Text>("Text")
      .Base<Graphic>()
      .Property("text", &Text::text, &Text::text)
      .Property("font", &Text::font, &Text::font)
      .Property("fontSize", &Text::fontSize, &Text::fontSize)
      .Property("fontStyle", &Text::fontStyle, &Text::fontStyle)
      .Property("alignment", &Text::alignment, &Text::alignment)
      .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::horizontalOverflow)
      .Property("verticalOverflow", &Text::verticalOverflow, &Text::verticalOverflow)
      .Property("lineSpacing", &Text::lineSpacing, &Text::lineSpacing)
      .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);

  reg.Component<Selectable>("Selectable")
      .Property("interactable", &Selectable::interactable, &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("targetGraphic", &Selectable::targetGraphic);
  reg.Component<Button>("Button").Base<Selectable>().Field("onClick", &Button::onClick);
  // The limits and wholeNumbers come before value for the same reason as the anchors above: with a
  // range of 0 to 100 written first, a stored 50 meets that range and not the one the slider had
  // before. Writing goes through SetValueWithoutNotify in place of the value setter, so reading
  // and writing use differently named methods.
  reg.Component<Slider>("Slider")
      .Base<Selectable>()
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Property("minValue", &Slider::minValue, &Slider::minValue)
      .Property("maxValue", &Slider::maxValue, &Slider::maxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::wholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  reg.Component<SafeArea>("SafeArea")
      .Field("shrinkToFit", &SafeArea::shrinkToFit)
      .Field("padding", &SafeArea::padding);
  // A member that nothing writes keeps its default from the header: childControl is false and
  // childForceExpand true in both directions, so children keep their own sizes.
  reg.Component<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Field("padding", &VerticalLayoutGroup::padding)
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
      .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
  // Registered by name alone, with no members to set; the same holds for RectMask2D below.
  reg.Component<EventSystem>("EventSystem");
  reg.Component<PhysicsRaycaster>("PhysicsRaycaster")
      .Field("eventMask", &PhysicsRaycaster::eventMask)
      .Field("maxDistance", &PhysicsRaycaster::maxDistance);
  reg.Component<RectMask2D>("RectMask2D");

  // Both extensions lead to the same Font::Load. The lambda captures nothing, so it stays valid
  // after this function returns, and it passes on whatever Font::Load returns, failure included.
  AssetDatabase::RegisterLoader<Font>(
      {".ttf", ".otf"}, [](const AssetSource& s) { return Font::Load(s.fullPath.string()); });
}

}  // namespace engine
