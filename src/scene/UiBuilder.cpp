#include "scene/UiBuilder.h"

#include "platform/Assert.h"
#include "platform/Scene.h"
#include "scene/ButtonShortcut.h"

namespace sky {

UiBuilder::Place UiBuilder::At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  Place p;
  p.anchorMin = p.anchorMax = anchor;
  p.pivot = pivot.x < 0.f ? anchor : pivot;
  p.position = position;
  p.size = size;
  return p;
}

UiBuilder::Place UiBuilder::Stretch(Vec2 insetMin, Vec2 insetMax) {
  Place p;
  p.anchorMin = {0.f, 0.f};
  p.anchorMax = {1.f, 1.f};
  // With stretched anchors the size is what lies beyond them: negative insets shrink it.
  p.position = (insetMin - insetMax) * 0.5f;
  p.size = -(insetMin + insetMax);
  return p;
}

Object* UiBuilder::CreateCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  Object* o = scene.CreateObject(name);
  o->AddComponent<RectTransform>();
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->referenceResolution = {1920.f, 1080.f};
  canvas->matchWidthOrHeight = 0.5f;
  return o;
}

Object* UiBuilder::CreateRect(Scene& scene, const std::string& name, Object* parent, const Place& place) {
  Object* o = scene.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = place.anchorMin;
  rt->anchorMax = place.anchorMax;
  rt->pivot = place.pivot;
  rt->anchoredPosition = place.position;
  rt->sizeDelta = place.size;
  return o;
}

Image* UiBuilder::CreatePanel(Scene& scene, const std::string& name, Object* parent, const Place& place, Vec4 color) {
  Object* o = CreateRect(scene, name, parent, place);
  auto* image = o->AddComponent<Image>();
  image->color = color;
  return image;
}

Text* UiBuilder::CreateText(Scene& scene, const std::string& name, Object* parent, const Place& place,
                            const std::string& text, int fontSize, TextAnchor alignment, Vec4 color) {
  Object* o = CreateRect(scene, name, parent, place);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  return t;
}

UiBuilder::ButtonParts UiBuilder::CreateButton(Scene& scene, const std::string& name, Object* parent,
                                               const Place& place, const std::string& caption, int fontSize,
                                               Vec4 color) {
  Image* background = CreatePanel(scene, name, parent, place, color);
  Object* o = background->GetObject();
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = background;
  button->highlightedColor = {1.15f, 1.15f, 1.2f, 1.f};
  button->pressedColor = {0.7f, 0.7f, 0.75f, 1.f};
  Text* text = CreateText(scene, name + " Text", o, Stretch({8.f, 4.f}, {8.f, 4.f}), caption, fontSize);
  return {button, text, background};
}

Slider* UiBuilder::CreateSlider(Scene& scene, const std::string& name, Object* parent, const Place& place,
                                Slider::Direction direction) {
  Object* o = CreateRect(scene, name, parent, place);
  bool vertical = direction == Slider::Direction::BottomToTop || direction == Slider::Direction::TopToBottom;
  Vec2 track = vertical ? Vec2{-place.size.x * 0.6f, 0.f} : Vec2{0.f, -place.size.y * 0.6f};
  Place backgroundPlace = Stretch();
  backgroundPlace.size = track;
  CreatePanel(scene, name + " Background", o, backgroundPlace, {0.2f, 0.24f, 0.32f, 0.9f});
  Object* fillArea = CreateRect(scene, name + " Fill Area", o, backgroundPlace);
  Image* fill = CreatePanel(scene, name + " Fill", fillArea, Stretch(), {0.35f, 0.62f, 0.95f, 1.f});
  fill->raycastTarget = false;
  Object* handleArea = CreateRect(scene, name + " Handle Area", o, Stretch());
  float knob = vertical ? place.size.x : place.size.y;
  Place handlePlace = Stretch();
  handlePlace.size = vertical ? Vec2{0.f, knob} : Vec2{knob, 0.f};
  Image* handle = CreatePanel(scene, name + " Handle", handleArea, handlePlace, {0.95f, 0.97f, 1.f, 1.f});
  auto* slider = o->AddComponent<Slider>();
  slider->fillRect = fill->GetObject()->GetComponent<RectTransform>();
  slider->handleRect = handle->GetObject()->GetComponent<RectTransform>();
  SKY_ASSERT(slider->fillRect && slider->handleRect, "CreatePanel gives every panel a RectTransform");
  slider->targetGraphic = handle;
  slider->SetDirection(direction, false);
  return slider;
}

UiBuilder::ButtonParts UiBuilder::CreateKeyButton(Scene& scene, const std::string& name, Object* parent,
                                                  const Place& place, const std::string& caption, KeyCode key,
                                                  std::function<void()> onPress, int fontSize, Vec4 color) {
  ButtonParts b = CreateButton(scene, name, parent, place, caption, fontSize, color);
  if (onPress) b->onClick.Add(std::move(onPress));
  if (key != KeyCode::None) b->GetObject()->AddComponent<ButtonShortcut>()->key = key;
  return b;
}

}  // namespace sky
