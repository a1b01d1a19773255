#include "platform/audio/AudioSystem.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"

namespace sky {

void AudioSystem::OnPresent(Scene&) {
  AudioMixer& mixer = Audio::Mixer();
  if (Camera* cam = Camera::Main(); cam && cam->GetObject())
    mixer.SetListener(cam->GetObject()->Position(), cam->GetObject()->Rotation());
  for (int slot = 0; slot < AudioMixer::kMaxVoices; ++slot) {
    Handle owner = mixer.OwnerOf(slot);
    if (owner == Handle{}) continue;
    int id = mixer.IdOfSlot(slot);
    auto* source = dynamic_cast<AudioSource*>(Tracked::Resolve(owner));
    if (!source)
      mixer.Stop(id);
    else if (!source->IsActiveAndEnabled())
      source->Stop();
    else
      source->RefreshVoice(id);
  }
  Audio::Backend().Update(mixer, Time::UnscaledDeltaTime());
}

void AudioSystem::OnSceneChange(Scene&) {}

}  // namespace sky
