#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputSettings.h"
#include "platform/KeyCode.h"
#include "platform/Math.h"

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.f};       // pixels, origin bottom-left, y up
  Vec2 deltaPosition{0.f};  // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// One feeding call, as a listener of InputState sees it (session recordings).
struct InputFeed {
  enum class Kind { Key, MouseButton, MousePosition, Scroll, TouchDown, TouchMove, TouchUp, TouchCancel };
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  int button = 0;
  bool down = false;
  Vec2 at{0.f};             // pixels, or the notches of a scroll
  std::int64_t source = 0;  // the platform's touch id
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Everything the game can ask of its input, fed by the SDL event pump, a scenario script or a
// test. Feeding calls take effect at once; EndFrame() closes the frame, so "went down this frame"
// covers everything fed since the previous EndFrame(), including presses released again in the
// same frame.
class InputState {
 public:
  InputState();

  // Keys, mouse buttons (0 left, 1 right, 2 middle) and controller buttons.
  void SetKey(KeyCode key, bool down);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vec2 pixels);
  // Wheel notches turned (y away from the player positive, x to the right); they add up until
  // the frame ends.
  void AddMouseScroll(Vec2 notches);
  void SetGamepadButton(GamepadButton button, bool down);
  // A widget holding a virtual button down (a level, not an edge).
  void SetVirtualButtonHeld(std::string_view name, bool held);
  // The current press of a key or controller button has done its work (it pressed a widget):
  // it reads as up, with no release to come, for itself and every virtual button it feeds, until
  // it is pressed again.
  // Enter pressed while Alt is held is taken this way at once: it toggles full screen only.
  void Consume(KeyCode key);
  void Consume(GamepadButton button);

  // Touches. Ids are the platform's; the state hands out small finger ids of its own. At most
  // kMaxTouches are live, as many as a touch screen reports; a finger beyond them is ignored
  // until it lifts, so a stuck or hostile source cannot grow the list.
  static constexpr int kMaxTouches = 10;
  void TouchDown(std::int64_t sourceId, Vec2 pixels);
  void TouchMove(std::int64_t sourceId, Vec2 pixels);
  void TouchUp(std::int64_t sourceId, Vec2 pixels);
  void TouchCancel(std::int64_t sourceId);
  void CancelAllTouches();  // focus lost
  // Every key, mouse and controller button up (focus lost: their releases will not arrive).
  void ReleaseAll();

  // Empty: the screen's aspect decides (taller than wide is portrait).
  void SetDeviceOrientation(std::optional<DeviceOrientation> orientation) { orientationOverride = orientation; }

  // Ends the frame: edges clear, ended touches leave, the rest turn stationary.
  void EndFrame();
  // The same, at most once per frame number (several systems may close the same frame).
  void EndFrameOnce();
  // Everything released, settings kept.
  void Reset();

  void SetSettings(InputSettings s) { settings = std::move(s); }
  // Told of every key, mouse, wheel and touch feeding call, in order; empty: nobody listens.
  void SetFeedListener(std::function<void(const InputFeed&)> listener) { feedListener = std::move(listener); }
  const InputSettings& Settings() const { return settings; }

  // Queries.
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 MousePosition() const { return mousePosition; }
  Vec2 MouseScrollDelta() const { return mouseScroll; }  // notches turned this frame
  bool GetGamepadButton(GamepadButton button) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // Whether the latest press of the button's keys and controller buttons was consumed, so a
  // press remembered for a later poll can be dropped.
  bool ButtonPressConsumed(std::string_view name) const;
  int TouchCount() const { return static_cast<int>(touches.size()); }
  Touch GetTouch(int index) const;
  DeviceOrientation Orientation() const;

 private:
  struct Edge {
    bool held = false;
    bool pressed = false;         // went down since the last EndFrame
    bool released = false;        // went up since the last EndFrame
    bool consumed = false;        // the latest press has done its work; cleared by the next press
    std::uint64_t pressSerial = 0;  // orders the latest presses of different sources
    void Set(bool down);
    void EndFrame() { pressed = released = false; }
    bool Held() const { return held && !consumed; }
    bool Pressed() const { return pressed && !consumed; }
  };
  struct TouchSlot {
    Touch touch;
    std::int64_t sourceId = 0;
    bool endPending = false;  // ended in the frame it began: shown as began first
    bool cancelPending = false;
  };
  struct VirtualHold {
    std::string name;
    Edge edge;
  };

  bool SourceHeld(const InputSettings::Binding* b, std::string_view name) const;
  bool SourcePressed(const InputSettings::Binding* b, std::string_view name) const;
  bool SourceReleased(const InputSettings::Binding* b, std::string_view name) const;
  bool HeldAtLastEnd(std::string_view name) const;
  const VirtualHold* FindHold(std::string_view name) const;
  TouchSlot* FindTouch(std::int64_t sourceId);
  int FreeFingerId() const;

  void Tell(const InputFeed& feed) const {
    if (feedListener) feedListener(feed);
  }

  InputSettings settings;
  std::function<void(const InputFeed&)> feedListener;
  std::array<Edge, static_cast<std::size_t>(KeyCode::Count)> keys{};
  std::array<Edge, 5> mouse{};
  std::array<Edge, static_cast<std::size_t>(GamepadButton::Count)> pad{};
  std::vector<VirtualHold> holds;
  std::vector<std::pair<std::string, bool>> heldAtLastEnd;  // virtual button -> aggregate
  std::vector<TouchSlot> touches;
  Vec2 mousePosition{0.f};
  Vec2 mouseScroll{0.f};
  std::optional<DeviceOrientation> orientationOverride;
  std::uint64_t lastEndFrame = ~std::uint64_t{0};
};

}  // namespace sky
