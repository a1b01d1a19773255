#include "scene/HiddenControlKeys.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "scene/ButtonShortcut.h"

namespace sky {

void HiddenControlKeys::Fields(FieldVisitor& v) {
  v("controls", controls);
  v("hiddenView", hiddenView);
  v("blockers", blockers);
  v("keys", keys);
  v("buttons", buttons);
  v("shortcuts", shortcuts);
}

void HiddenControlKeys::Start() {
  shortcuts.clear();
  Object* root = controls.Get();
  if (!root) return;
  for (ButtonShortcut* s : root->GetComponentsInChildren<ButtonShortcut>(true)) {
    const bool listed = std::any_of(buttons.begin(), buttons.end(),
                                    [s](const Ref<Object>& b) { return b.Get() == s->GetObject(); });
    if (listed || std::find(keys.begin(), keys.end(), s->key) != keys.end()) shortcuts.emplace_back(s);
  }
}

bool HiddenControlKeys::Active() const {
  const Object* root = controls.Get();
  const Object* view = hiddenView.Get();
  if (!root || root->ActiveSelf() || !view || !view->ActiveInHierarchy()) return false;
  if (!(Time::TimeScale() > 0.f)) return false;
  for (const Ref<Object>& b : blockers)
    if (b && b->ActiveInHierarchy()) return false;
  return true;
}

void HiddenControlKeys::EarlyUpdate() {
  const bool active = Active();
  const Object* root = controls.Get();
  for (const Ref<ButtonShortcut>& ref : shortcuts) {
    ButtonShortcut* s = ref.Get();
    // A shown one reads its keys itself. A hidden one is read every frame here, so a controller
    // button held while hidden is not taken for a new press once shown.
    if (!s || s->GetObject()->ActiveInHierarchy()) continue;
    if (!s->WentDown() || !active) continue;
    // Only a button hidden with the controls, not one hidden on its own (Keep System).
    bool shownWithControls = true;
    for (const Object* o = s->GetObject(); o && o != root; o = o->Parent()) shownWithControls &= o->ActiveSelf();
    auto* button = s->GetObject()->GetComponent<Button>();
    if (!shownWithControls || !button || !button->interactable) continue;
    s->ConsumePresses();
    button->onClick.Invoke();
  }
}

}  // namespace sky
