#pragma once
#include <string>

#include "platform/Hook.h"
#include "platform/ui/Selectable.h"

namespace sky {

// A press target: a release over the button after a press on it invokes onClick. While
// pressed it can also hold a virtual button down (an on-screen "Fire1").
class Button : public Selectable {
  SKY_COMPONENT(Button)
 public:
  Hook<> onClick;                 // listeners: onClick.Add(fn), onClick.RemoveAll()
  std::string heldVirtualButton;  // empty: none

  void Fields(FieldVisitor& v) override;
  void OnDestroy() override;

  // Acts as a press and release now (scripts, tests, keyboard activation).
  void Press();

  void OnPointerDown(Vec2 screenPoint) override;
  void OnPointerUp(Vec2 screenPoint, bool inside) override;
  void OnPointerCancel() override;

 private:
  void Hold(bool held);
  // Whether this button holds its virtual button now; a copy holds nothing.
  struct HoldFlag {
    bool on = false;
    HoldFlag() = default;
    HoldFlag(const HoldFlag&) {}
    HoldFlag& operator=(const HoldFlag&) { return *this; }
  } holding;
};

}  // namespace sky
