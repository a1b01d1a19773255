#include "platform/InputState.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/DevLog.h"
#include "platform/Screen.h"
#include "platform/Time.h"

namespace sky {

void InputState::Edge::Set(bool down) {
  static std::uint64_t serial = 0;
  if (down && !held) {
    pressed = true;
    consumed = false;
    pressSerial = ++serial;
  }
  if (!down && held) released = true;
  held = down;
}

InputState::InputState() : settings(InputSettings::Defaults()) {}

void InputState::SetKey(KeyCode key, bool down) {
  auto i = static_cast<std::size_t>(key);
  if (key == KeyCode::None || i >= keys.size()) return;
  Tell({InputFeed::Kind::Key, key, 0, down, {}, 0});
  keys[i].Set(down);
  if (down && key == KeyCode::Return && (GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt))) Consume(key);
}

void InputState::Consume(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  if (key != KeyCode::None && i < keys.size() && keys[i].pressSerial != 0) keys[i].consumed = true;
}

void InputState::Consume(GamepadButton button) {
  auto i = static_cast<std::size_t>(button);
  if (i < pad.size() && pad[i].pressSerial != 0) pad[i].consumed = true;
}

void InputState::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= static_cast<int>(mouse.size())) return;
  Tell({InputFeed::Kind::MouseButton, KeyCode::None, button, down, mousePosition, 0});
  mouse[static_cast<std::size_t>(button)].Set(down);
}

void InputState::SetMousePosition(Vec2 pixels) {
  Tell({InputFeed::Kind::MousePosition, KeyCode::None, 0, false, pixels, 0});
  mousePosition = pixels;
}

void InputState::AddMouseScroll(Vec2 notches) {
  // A driver's bogus value must not stick as an endless zoom.
  if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
  Tell({InputFeed::Kind::Scroll, KeyCode::None, 0, false, notches, 0});
  mouseScroll += notches;
}

void InputState::SetGamepadButton(GamepadButton button, bool down) {
  auto i = static_cast<std::size_t>(button);
  if (i >= pad.size()) return;
  pad[i].Set(down);
}

void InputState::SetVirtualButtonHeld(std::string_view name, bool held) {
  for (VirtualHold& h : holds) {
    if (h.name == name) {
      h.edge.Set(held);
      return;
    }
  }
  if (!held) return;
  holds.push_back({std::string(name), {}});
  holds.back().edge.Set(true);
}

InputState::TouchSlot* InputState::FindTouch(std::int64_t sourceId) {
  for (TouchSlot& t : touches)
    if (t.sourceId == sourceId) return &t;
  return nullptr;
}

int InputState::FreeFingerId() const {
  // Ids stay below kMaxTouches, so one bit each tells the lowest free one.
  std::uint32_t used = 0;
  for (const TouchSlot& t : touches) used |= std::uint32_t{1} << t.touch.fingerId;
  return std::countr_one(used);
}

void InputState::TouchDown(std::int64_t sourceId, Vec2 pixels) {
  Tell({InputFeed::Kind::TouchDown, KeyCode::None, 0, true, pixels, sourceId});
  if (TouchSlot* t = FindTouch(sourceId)) {
    // A down for a finger already down: the platform lost an up; treat it as a move.
    TouchMove(sourceId, pixels);
    (void)t;
    return;
  }
  if (static_cast<int>(touches.size()) >= kMaxTouches) return;
  TouchSlot slot;
  slot.sourceId = sourceId;
  slot.touch.fingerId = FreeFingerId();
  slot.touch.position = pixels;
  slot.touch.phase = TouchPhase::Began;
  touches.push_back(slot);
}

void InputState::TouchMove(std::int64_t sourceId, Vec2 pixels) {
  Tell({InputFeed::Kind::TouchMove, KeyCode::None, 0, true, pixels, sourceId});
  TouchSlot* t = FindTouch(sourceId);
  if (!t || t->endPending || t->cancelPending) return;
  Touch& touch = t->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
  // The frame a touch begins reports no motion; later frames add up every move of the frame.
  if (touch.phase != TouchPhase::Began) {
    touch.deltaPosition += pixels - touch.position;
    if (pixels != touch.position) touch.phase = TouchPhase::Moved;
  }
  touch.position = pixels;
}

void InputState::TouchUp(std::int64_t sourceId, Vec2 pixels) {
  Tell({InputFeed::Kind::TouchUp, KeyCode::None, 0, false, pixels, sourceId});
  TouchSlot* t = FindTouch(sourceId);
  if (!t || t->endPending || t->cancelPending) return;
  Touch& touch = t->touch;
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
  if (touch.phase == TouchPhase::Began) {
    touch.position = pixels;
    t->endPending = true;  // seen as began this frame, as ended the next
    return;
  }
  touch.deltaPosition += pixels - touch.position;
  touch.position = pixels;
  touch.phase = TouchPhase::Ended;
}

void InputState::TouchCancel(std::int64_t sourceId) {
  Tell({InputFeed::Kind::TouchCancel, KeyCode::None, 0, false, {}, sourceId});
  TouchSlot* t = FindTouch(sourceId);
  if (!t || t->endPending || t->cancelPending) return;
  if (t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return;
  if (t->touch.phase == TouchPhase::Began) {
    t->cancelPending = true;
    return;
  }
  t->touch.phase = TouchPhase::Canceled;
}

void InputState::CancelAllTouches() {
  for (TouchSlot& t : touches) TouchCancel(t.sourceId);
}

void InputState::ReleaseAll() {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i].held) Tell({InputFeed::Kind::Key, static_cast<KeyCode>(i), 0, false, {}, 0});
  for (std::size_t i = 0; i < mouse.size(); ++i)
    if (mouse[i].held) Tell({InputFeed::Kind::MouseButton, KeyCode::None, static_cast<int>(i), false, mousePosition, 0});
  for (Edge& e : keys) e.Set(false);
  for (Edge& e : mouse) e.Set(false);
  for (Edge& e : pad) e.Set(false);
}

void InputState::EndFrame() {
  // Remember each virtual button's level, so the next frame can tell its edges.
  heldAtLastEnd.clear();
  for (const InputSettings::Binding& b : settings.Bindings())
    heldAtLastEnd.emplace_back(b.name, SourceHeld(&b, b.name));
  for (const VirtualHold& h : holds)
    if (!settings.Find(h.name)) heldAtLastEnd.emplace_back(h.name, h.edge.held);

  for (Edge& e : keys) e.EndFrame();
  for (Edge& e : mouse) e.EndFrame();
  mouseScroll = Vec2(0.f);
  for (Edge& e : pad) e.EndFrame();
  for (VirtualHold& h : holds) h.edge.EndFrame();
  std::erase_if(holds, [](const VirtualHold& h) { return !h.edge.held; });

  std::erase_if(touches, [](const TouchSlot& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& t : touches) {
    t.touch.deltaPosition = Vec2(0.f);
    if (t.endPending) {
      t.touch.phase = TouchPhase::Ended;
      t.endPending = false;
    } else if (t.cancelPending) {
      t.touch.phase = TouchPhase::Canceled;
      t.cancelPending = false;
    } else {
      t.touch.phase = TouchPhase::Stationary;
    }
  }
}

void InputState::EndFrameOnce() {
  std::uint64_t frame = Time::FrameCount();
  if (frame == lastEndFrame) return;
  lastEndFrame = frame;
  EndFrame();
}

void InputState::Reset() {
  keys = {};
  mouse = {};
  pad = {};
  holds.clear();
  heldAtLastEnd.clear();
  touches.clear();
  mousePosition = Vec2(0.f);
  mouseScroll = Vec2(0.f);
  orientationOverride.reset();
  lastEndFrame = ~std::uint64_t{0};
}

bool InputState::GetKey(KeyCode key) const {
  auto i = static_cast<std::size_t>(key);
  return i < keys.size() && keys[i].Held();
}
bool InputState::GetKeyDown(KeyCode key) const {
  auto i = static_cast<std::size_t>(key);
  return i < keys.size() && keys[i].Pressed();
}
bool InputState::GetKeyUp(KeyCode key) const {
  auto i = static_cast<std::size_t>(key);
  return i < keys.size() && keys[i].released && !keys[i].consumed;
}
bool InputState::GetMouseButton(int b) const { return b >= 0 && b < static_cast<int>(mouse.size()) && mouse[b].held; }
bool InputState::GetMouseButtonDown(int b) const {
  return b >= 0 && b < static_cast<int>(mouse.size()) && mouse[b].pressed;
}
bool InputState::GetMouseButtonUp(int b) const {
  return b >= 0 && b < static_cast<int>(mouse.size()) && mouse[b].released;
}
bool InputState::GetGamepadButton(GamepadButton button) const {
  auto i = static_cast<std::size_t>(button);
  return i < pad.size() && pad[i].Held();
}

const InputState::VirtualHold* InputState::FindHold(std::string_view name) const {
  for (const VirtualHold& h : holds)
    if (h.name == name) return &h;
  return nullptr;
}

bool InputState::SourceHeld(const InputSettings::Binding* b, std::string_view name) const {
  if (b) {
    for (KeyCode k : b->keys)
      if (GetKey(k)) return true;
    for (GamepadButton p : b->gamepadButtons)
      if (GetGamepadButton(p)) return true;
  }
  const VirtualHold* h = FindHold(name);
  return h && h->edge.held;
}

bool InputState::SourcePressed(const InputSettings::Binding* b, std::string_view name) const {
  if (b) {
    for (KeyCode k : b->keys)
      if (GetKeyDown(k)) return true;
    for (GamepadButton p : b->gamepadButtons)
      if (pad[static_cast<std::size_t>(p)].Pressed()) return true;
  }
  const VirtualHold* h = FindHold(name);
  return h && h->edge.pressed;
}

bool InputState::SourceReleased(const InputSettings::Binding* b, std::string_view name) const {
  if (b) {
    for (KeyCode k : b->keys)
      if (GetKeyUp(k)) return true;
    for (GamepadButton p : b->gamepadButtons)
      if (pad[static_cast<std::size_t>(p)].released && !pad[static_cast<std::size_t>(p)].consumed) return true;
  }
  const VirtualHold* h = FindHold(name);
  return h && h->edge.released;
}

bool InputState::HeldAtLastEnd(std::string_view name) const {
  for (const auto& [n, held] : heldAtLastEnd)
    if (n == name) return held;
  return false;
}

namespace {
// Asking for a button nobody defined is a setup mistake: say so once per name.
void ReportUnknownButton(std::string_view name) {
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) != reported.end()) return;
  reported.emplace_back(name);
  DevLog::Write("Input: no virtual button named '" + std::string(name) + "'");
}
}  // namespace

bool InputState::GetButton(std::string_view name) const {
  const InputSettings::Binding* b = settings.Find(name);
  if (!b && !FindHold(name)) {
    ReportUnknownButton(name);
    return false;
  }
  return SourceHeld(b, name);
}

bool InputState::GetButtonDown(std::string_view name) const {
  const InputSettings::Binding* b = settings.Find(name);
  if (!b && !FindHold(name)) {
    ReportUnknownButton(name);
    return false;
  }
  return !HeldAtLastEnd(name) && (SourceHeld(b, name) || SourcePressed(b, name));
}

bool InputState::GetButtonUp(std::string_view name) const {
  const InputSettings::Binding* b = settings.Find(name);
  if (!b && !FindHold(name)) {
    if (HeldAtLastEnd(name)) return true;  // a widget let go of a button it alone defined
    ReportUnknownButton(name);
    return false;
  }
  return !SourceHeld(b, name) && (HeldAtLastEnd(name) || SourceReleased(b, name));
}

bool InputState::ButtonPressConsumed(std::string_view name) const {
  const InputSettings::Binding* b = settings.Find(name);
  if (!b) return false;
  const Edge* latest = nullptr;
  auto consider = [&latest](const Edge& e) {
    if (e.pressSerial != 0 && (!latest || e.pressSerial > latest->pressSerial)) latest = &e;
  };
  for (KeyCode k : b->keys)
    if (k != KeyCode::None && static_cast<std::size_t>(k) < keys.size()) consider(keys[static_cast<std::size_t>(k)]);
  for (GamepadButton p : b->gamepadButtons)
    if (static_cast<std::size_t>(p) < pad.size()) consider(pad[static_cast<std::size_t>(p)]);
  return latest && latest->consumed;
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
  return touches[static_cast<std::size_t>(index)].touch;
}

DeviceOrientation InputState::Orientation() const {
  if (orientationOverride) return *orientationOverride;
  return Screen::Height() > Screen::Width() ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}

}  // namespace sky
