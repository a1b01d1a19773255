#pragma once
#include <functional>
#include <string>

#include "platform/KeyCode.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

class Scene;
class Object;

// Small helpers that lay widgets out the way a designer would in an editor: every widget is an
// object with a RectTransform placed by anchors, pivot, position and size (canvas units).
class UiBuilder {
 public:
  struct Place {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.f, 0.f};
    Vec2 size{100.f, 100.f};
  };
  // Placement helpers: a fixed-size box anchored at a point of the parent, or stretched over it.
  static Place At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {-1.f, -1.f});
  static Place Stretch(Vec2 insetMin = {0.f, 0.f}, Vec2 insetMax = {0.f, 0.f});

  static inline const Vec4 PanelColor{0.05f, 0.07f, 0.12f, 0.82f};
  // A modal dialog's panel: near opaque, so nothing behind it shows through its text.
  static inline const Vec4 ModalPanelColor{0.05f, 0.07f, 0.12f, 0.98f};
  static inline const Vec4 ButtonColor{0.16f, 0.30f, 0.52f, 0.95f};
  static inline const Vec4 TextColor{0.92f, 0.95f, 1.f, 1.f};
  static inline const Vec4 AccentColor{1.f, 0.78f, 0.35f, 1.f};

  static Object* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder);
  static Object* CreateRect(Scene& scene, const std::string& name, Object* parent, const Place& place);
  static Image* CreatePanel(Scene& scene, const std::string& name, Object* parent, const Place& place,
                            Vec4 color = PanelColor);
  static Text* CreateText(Scene& scene, const std::string& name, Object* parent, const Place& place,
                          const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
                          Vec4 color = TextColor);
  // A button and its centred caption (an object named name + " Text"). Converts to the button
  // for callers that need nothing else.
  struct ButtonParts {
    Button* button = nullptr;
    Text* caption = nullptr;
    Image* background = nullptr;  // the button's own picture (its target graphic)
    operator Button*() const { return button; }
    Button* operator->() const { return button; }
  };
  static ButtonParts CreateButton(Scene& scene, const std::string& name, Object* parent, const Place& place,
                                  const std::string& caption, int fontSize = 30, Vec4 color = ButtonColor);
  // A button that `onPress` answers (if set) and `key` presses too (unless None), under the same
  // rule as a click.
  static ButtonParts CreateKeyButton(Scene& scene, const std::string& name, Object* parent, const Place& place,
                                     const std::string& caption, KeyCode key, std::function<void()> onPress = {},
                                     int fontSize = 30, Vec4 color = ButtonColor);
  // A horizontal or vertical slider with background, fill and handle.
  static Slider* CreateSlider(Scene& scene, const std::string& name, Object* parent, const Place& place,
                              Slider::Direction direction = Slider::Direction::LeftToRight);

 private:
  UiBuilder() = delete;
};

}  // namespace sky
