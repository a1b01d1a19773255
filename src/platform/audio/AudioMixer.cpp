#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
int MakeId(int slot, std::uint32_t generation) {
  return static_cast<int>((generation & 0xFFFFFFu) * AudioMixer::kMaxVoices + static_cast<std::uint32_t>(slot));
}
}  // namespace

AudioMixer::AudioMixer(int rate) : sampleRate(rate > 0 ? rate : 48000) {}

void AudioMixer::SetSampleRate(int rate) {
  if (rate > 0) sampleRate = rate;
}

AudioMixer::Voice* AudioMixer::Find(int id) {
  if (id < 0) return nullptr;
  Voice& v = voices[static_cast<std::size_t>(id % kMaxVoices)];
  if (!v.active || MakeId(id % kMaxVoices, v.generation) != id) return nullptr;
  return &v;
}

const AudioMixer::Voice* AudioMixer::Find(int id) const { return const_cast<AudioMixer*>(this)->Find(id); }

int AudioMixer::Start(const Ref<AudioClip>& clip, const VoiceParams& params, Handle owner) {
  const AudioClip* c = clip.Get();
  if (!c || c->Samples() == 0 || c->frequency <= 0 || (c->channels != 1 && c->channels != 2)) return -1;
  int slot = -1;
  for (int i = 0; i < kMaxVoices; ++i)
    if (!voices[static_cast<std::size_t>(i)].active) {
      slot = i;
      break;
    }
  if (slot < 0) {
    // Full: replace the non-looping voice nearest its end (loops only when nothing else).
    double best = -1.0;
    for (int i = 0; i < kMaxVoices; ++i) {
      const Voice& v = voices[static_cast<std::size_t>(i)];
      const AudioClip* vc = v.clip.Get();
      double left = vc ? (vc->Samples() - v.cursor) / vc->frequency : 0.0;
      double score = v.params.loop ? 1e9 - left : 1e12 - left;
      if (score > best) {
        best = score;
        slot = i;
      }
    }
  }
  Voice& v = voices[static_cast<std::size_t>(slot)];
  v.clip = clip;
  v.params = params;
  v.owner = owner;
  v.cursor = 0.0;
  v.active = true;
  v.gainsSet = false;
  ++v.generation;
  return MakeId(slot, v.generation);
}

void AudioMixer::Stop(int id) {
  if (Voice* v = Find(id)) {
    v->active = false;
    v->clip.Reset();
  }
}

void AudioMixer::StopOwnedBy(Handle owner) {
  if (owner == Handle{}) return;
  for (Voice& v : voices)
    if (v.active && v.owner == owner) {
      v.active = false;
      v.clip.Reset();
    }
}

void AudioMixer::StopAll() {
  for (Voice& v : voices) {
    v.active = false;
    v.clip.Reset();
  }
}

bool AudioMixer::IsPlaying(int id) const { return Find(id) != nullptr; }

float AudioMixer::TimeOf(int id) const {
  const Voice* v = Find(id);
  const AudioClip* c = v ? v->clip.Get() : nullptr;
  return c ? static_cast<float>(v->cursor / c->frequency) : 0.f;
}

void AudioMixer::SetParams(int id, const VoiceParams& params) {
  if (Voice* v = Find(id)) v->params = params;
}

const AudioMixer::VoiceParams* AudioMixer::Params(int id) const {
  const Voice* v = Find(id);
  return v ? &v->params : nullptr;
}

Handle AudioMixer::OwnerOf(int slot) const {
  if (slot < 0 || slot >= kMaxVoices) return {};
  const Voice& v = voices[static_cast<std::size_t>(slot)];
  return v.active ? v.owner : Handle{};
}

int AudioMixer::IdOfSlot(int slot) const {
  if (slot < 0 || slot >= kMaxVoices) return -1;
  const Voice& v = voices[static_cast<std::size_t>(slot)];
  return v.active ? MakeId(slot, v.generation) : -1;
}

int AudioMixer::ActiveVoices() const {
  int n = 0;
  for (const Voice& v : voices) n += v.active ? 1 : 0;
  return n;
}

void AudioMixer::SetListener(Vec3 position, Quat rotation) {
  listenerPosition = position;
  listenerRotation = rotation;
}

void AudioMixer::Gains(const VoiceParams& p, float& left, float& right) const {
  float volume = std::isfinite(p.volume) ? std::clamp(p.volume, 0.f, 1.f) : 0.f;
  if (std::isfinite(p.volumeScale) && p.volumeScale > 0.f)
    volume *= p.volumeScale;
  else
    volume = 0.f;
  float blend = std::isfinite(p.spatialBlend) ? std::clamp(p.spatialBlend, 0.f, 1.f) : 0.f;
  float attenuation = 1.f;
  float pan = 0.f;
  if (blend > 0.f) {
    Vec3 d = p.position - listenerPosition;
    float distance = glm::length(d);
    float minD = std::max(p.minDistance, 1e-3f);
    float maxD = std::max(p.maxDistance, minD);
    if (std::isfinite(distance) && distance > minD) attenuation = minD / std::min(distance, maxD);
    if (!std::isfinite(distance)) attenuation = 0.f;
    if (distance > 1e-4f && std::isfinite(distance)) {
      Vec3 local = glm::inverse(listenerRotation) * (d / distance);
      pan = std::clamp(local.x, -1.f, 1.f) * blend;
    }
  }
  float gain = volume * ((1.f - blend) + blend * attenuation);
  // Equal-power pan, normalised so a centred voice keeps gain 1 on both sides.
  float angle = (pan + 1.f) * 0.25f * 3.14159265f;
  left = gain * std::cos(angle) * 1.41421356f;
  right = gain * std::sin(angle) * 1.41421356f;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
  if (paused) return;
  Mix(out, frames);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0 || paused) return;
  Mix(nullptr, frames);
}

void AudioMixer::Mix(float* out, int frames) {
  for (Voice& v : voices) {
    if (!v.active) continue;
    const AudioClip* c = v.clip.Get();
    if (!c || c->Samples() == 0) {
      v.active = false;
      continue;
    }
    float gl, gr;
    Gains(v.params, gl, gr);
    // Ramp from the last block's gains so a moving or re-levelled voice does not click.
    float startL = v.gainsSet ? v.gainL : gl;
    float startR = v.gainsSet ? v.gainR : gr;
    v.gainL = gl;
    v.gainR = gr;
    v.gainsSet = true;
    const double step = static_cast<double>(c->frequency) / sampleRate *
                        (std::isfinite(v.params.pitch) ? std::clamp(v.params.pitch, 0.01f, 8.f) : 1.f);
    const int length = c->Samples();
    const int ch = c->channels;
    const float* s = c->samples.data();
    if (!out) {
      v.cursor += step * frames;
      if (v.cursor >= length) {
        if (v.params.loop)
          v.cursor = std::fmod(v.cursor, static_cast<double>(length));
        else
          v.active = false;
      }
      if (!v.active) v.clip.Reset();
      continue;
    }
    const float inv = 1.f / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
      if (v.cursor >= length) {
        if (!v.params.loop) {
          v.active = false;
          break;
        }
        v.cursor = std::fmod(v.cursor, static_cast<double>(length));
      }
      int i0 = static_cast<int>(v.cursor);
      int i1 = i0 + 1 < length ? i0 + 1 : (v.params.loop ? 0 : i0);
      float t = static_cast<float>(v.cursor - i0);
      float l, r;
      if (ch == 1) {
        l = r = s[i0] + (s[i1] - s[i0]) * t;
      } else {
        l = s[i0 * 2] + (s[i1 * 2] - s[i0 * 2]) * t;
        r = s[i0 * 2 + 1] + (s[i1 * 2 + 1] - s[i0 * 2 + 1]) * t;
      }
      float k = (f + 1) * inv;
      out[f * 2] += l * (startL + (gl - startL) * k);
      out[f * 2 + 1] += r * (startR + (gr - startR) * k);
      v.cursor += step;
    }
    if (v.active && !v.params.loop && v.cursor >= length) v.active = false;
    if (!v.active) v.clip.Reset();
  }
}

}  // namespace sky
