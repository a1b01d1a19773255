#include "platform/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/DevLog.h"
#include "platform/audio/AudioMixer.h"

namespace sky {

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(int sampleRate) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DevLog::Write(std::string("Audio unavailable, playing silently: ") + SDL_GetError());
    return false;
  }
  initedSubsystem = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    DevLog::Write(std::string("Audio device did not open, playing silently: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem = false;
    return false;
  }
  rate = have.freq > 0 ? have.freq : sampleRate;
  // Enough room for the longest frame the game clock allows, so Update never allocates later.
  mix.assign(static_cast<std::size_t>(rate) * 2, 0.f);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlAudioBackend::Close() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    device = 0;
  }
  if (initedSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem = false;
  }
}

float SdlAudioBackend::QueuedSeconds() const {
  if (device == 0) return 0.f;
  return static_cast<float>(SDL_GetQueuedAudioSize(device)) / (sizeof(float) * 2) / static_cast<float>(rate);
}

void SdlAudioBackend::Update(AudioMixer& mixer, float realSeconds) {
  if (mixer.SampleRate() != rate) mixer.SetSampleRate(rate);
  if (device == 0) {
    if (!(realSeconds > 0.f)) return;
    pendingFrames += static_cast<double>(realSeconds) * rate;
    int frames = static_cast<int>(pendingFrames);
    pendingFrames -= frames;
    mixer.Advance(frames);
    return;
  }
  const int frameBytes = static_cast<int>(sizeof(float)) * 2;
  int queued = static_cast<int>(SDL_GetQueuedAudioSize(device)) / frameBytes;
  int target = static_cast<int>((std::max(realSeconds, 0.f) + latencySeconds) * rate);
  int frames = std::min(target - queued, static_cast<int>(mix.size() / 2));
  if (frames <= 0) return;
  mixer.Render(mix.data(), frames);
  for (int i = 0; i < frames * 2; ++i)
    mix[static_cast<std::size_t>(i)] = std::clamp(mix[static_cast<std::size_t>(i)], -1.f, 1.f);
  if (SDL_QueueAudio(device, mix.data(), static_cast<Uint32>(frames * frameBytes)) != 0 && !queueFailed) {
    queueFailed = true;
    DevLog::Write(std::string("Audio queue failed: ") + SDL_GetError());
  }
}

}  // namespace sky
