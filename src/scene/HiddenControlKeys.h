#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/KeyCode.h"
#include "platform/Ref.h"

namespace sky {

class ButtonShortcut;
class Object;

// Hiding the controls is for the view: while `controls` is hidden and `hiddenView` is shown (the
// snapshot overlay), the keys of the buttons below `controls` that are in `buttons` or whose key
// is in `keys` still press them. Never while a dialog in `blockers` is shown or game time is held (a modal, a capture).
class HiddenControlKeys : public Component {
  SKY_COMPONENT(HiddenControlKeys)
 public:
  Ref<Object> controls;                // the control menu
  Ref<Object> hiddenView;              // shown exactly while the controls are hidden
  std::vector<Ref<Object>> blockers;   // modal dialogs
  std::vector<KeyCode> keys;           // the keys that keep working
  std::vector<Ref<Object>> buttons;    // and these buttons, by whatever keys the key table gives them
  std::vector<Ref<ButtonShortcut>> shortcuts;  // found below `controls` at the first frame

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Early, as the shortcuts it stands in for.
  void EarlyUpdate() override;

  // Whether the keys act now: the controls hidden for the view, no dialog, game time running.
  bool Active() const;
};

}  // namespace sky
