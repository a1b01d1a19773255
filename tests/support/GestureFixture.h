#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/InputState.h"
#include "platform/InputSystem.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace sky::test {

// A phone-sized screen (1080 x 1920 pixels) with the real input frame and pointer handling, and
// one widget, a panel at x 0..200, y 0..200. Input is fed between frames, as the event pump does.
class GestureFixture : public SceneFixture {
 protected:
  GestureFixture() {
    Screen::SetSize(1080, 1920);
    Input::SetState(&input);
    EventSystem::Reset();
    scene->AddSystem(&inputSystem);
    scene->AddSystem(&ui);
    Object* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    auto* rt = scene->CreateObject("Panel", canvas)->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.f);
    rt->sizeDelta = {200.f, 200.f};
    rt->GetObject()->AddComponent<Image>();
  }
  ~GestureFixture() override {
    scene.reset();
    Input::SetState(nullptr);
    EventSystem::Reset();
    Screen::Reset();
  }

  static constexpr Vec2 kOnPanel{100.f, 100.f};

  InputState input;
  InputSystem inputSystem;
  UiSystem ui;
};

// What the hooks were told, in order: "<hook> <value...>".
struct HookLog {
  std::vector<std::string> lines;
  void Add(const std::string& hook, float v) { lines.push_back(hook + " " + Num(v)); }
  void Add(const std::string& hook, Vec2 v) { lines.push_back(hook + " " + Num(v.x) + " " + Num(v.y)); }
  static std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(v));
    return buf;
  }
};

}  // namespace sky::test
