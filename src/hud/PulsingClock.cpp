/*
 * Formats the local time every frame while shown and writes it to the widget only when it differs,
 * so a new string restarts the flash and an unchanged one fades. ShowClock keeps the widget's
 * object and the flag Update tests in step.
 */
#include "hud/PulsingClock.h"

#include <cstdio>

#include "platform/Clock.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(PulsingClock) { ops.Add("ToggleClock", &PulsingClock::ToggleClock); }

void PulsingClock::Fields(FieldVisitor& v) {
  v("txtClock", txtClock);
  v("initialAlpha", initialAlpha);
  v("fadeOutFactor", fadeOutFactor);
  v("shownClock", shownClock);
  v("curTimeText", curTimeText);
}

void PulsingClock::Start() {
  if (!Restoring()) ShowClock(false);
}

void PulsingClock::ShowClock(bool tgt) {
  // Stays false without a widget, so the next ToggleClock asks to show again.
  shownClock = false;
  if (Text* t = txtClock.Get()) {
    t->GetObject()->SetActive(tgt);
    shownClock = tgt;
  }
}

void PulsingClock::Update() {
  Text* t = txtClock.Get();
  if (!shownClock || !t) return;
  const DateTime now = Clock::LocalNow();
  // Eight characters fit the string's own buffer: no allocation per frame.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  curTimeText = buf;
  float alpha;
  if (t->text != curTimeText) {
    t->text = curTimeText;
    alpha = initialAlpha;
  } else {
    // The fade compounds on the widget's current alpha: with the defaults 0.75, 0.675, 0.6075 on
    // successive frames.
    alpha = t->Alpha() * fadeOutFactor;
  }
  SetTextAlpha(alpha);
}

void PulsingClock::SetTextAlpha(float a) {
  if (Text* t = txtClock.Get()) t->SetAlpha(a);
}

float PulsingClock::GetTextAlpha() const {
  const Text* t = txtClock.Get();
  return t ? t->Alpha() : -1.f;
}

}  // namespace sky
