/*
 * Switches the audio through the UniverseManager, then rewrites the caption from the state it
 * reports afterwards. Without a manager nothing happens; without a caption the sound still
 * switches.
 */
#include "scene/SoundButton.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "platform/SceneOperations.h"
#include "platform/ui/Text.h"

namespace sky {

SKY_OPERATIONS(SoundButton) { ops.Add("Toggle", &SoundButton::Toggle); }

void SoundButton::Fields(FieldVisitor& v) {
  v("universe", universe);
  v("caption", caption);
}

void SoundButton::Toggle() {
  UniverseManager* um = universe.Get();
  if (!um) return;
  um->ToggleAudio();
  Text* text = caption.Get();
  if (!text) return;
  // The last "Sound" marks the cut: "[M]  Sound: on" keeps "[M]  ". With no match the whole
  // caption is replaced.
  const std::size_t at = text->text.rfind("Sound");
  const std::string before = at == std::string::npos ? std::string() : text->text.substr(0, at);
  text->text = before + (um->IsAudioOn() ? "Sound: on" : "Sound: off");
}

}  // namespace sky
