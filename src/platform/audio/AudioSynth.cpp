#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sky {

namespace {

constexpr float kPi = 3.14159265f;

// A private generator so the clips sound the same every run and the game's global generator is
// left alone.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.f - 1.f;
  }
};

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
  float y = 0.f;
  float Step(float x, float cutoff) {
    float a = 1.f - std::exp(-2.f * kPi * std::max(cutoff, 1.f) / AudioSynth::kRate);
    y += a * (x - y);
    return y;
  }
};

std::vector<float> Buffer(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * AudioSynth::kRate), 0.f);
}

float Time(std::size_t i) { return static_cast<float>(i) / AudioSynth::kRate; }

// Attack then exponential decay, both in seconds.
float Env(float t, float attack, float decay) {
  if (t < 0.f) return 0.f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Scales the peak to `peak` and fades the last few milliseconds so a clip never ends in a click.
AudioClip Finish(const char* name, std::vector<float> s, float peak = 0.8f, bool fadeTail = true) {
  float m = 0.f;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0.f)
    for (float& v : s) v *= peak / m;
  if (fadeTail) {
    std::size_t fade = std::min<std::size_t>(s.size(), AudioSynth::kRate / 200);
    for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  return AudioClip(name, 1, AudioSynth::kRate, std::move(s));
}

void AddClick(std::vector<float>& s, float at, float decay, float tone, Noise& n) {
  LowPass lp;
  std::size_t start = static_cast<std::size_t>(at * AudioSynth::kRate);
  for (std::size_t i = start; i < s.size(); ++i) {
    float t = Time(i - start);
    if (t > decay * 8.f) break;
    float x = n.Next() * 0.7f + std::sin(2.f * kPi * tone * t) * 0.5f;
    s[i] += lp.Step(x, 6000.f) * Env(t, 0.0005f, decay);
  }
}

void AddTone(std::vector<float>& s, float at, float length, float freq, float amp) {
  std::size_t start = static_cast<std::size_t>(at * AudioSynth::kRate);
  std::size_t end = std::min(s.size(), start + static_cast<std::size_t>(length * AudioSynth::kRate));
  for (std::size_t i = start; i < end; ++i) {
    float t = Time(i - start);
    // Short raised-cosine edges keep each tone free of clicks.
    float edge = std::min({1.f, t / 0.005f, (length - t) / 0.005f});
    s[i] += std::sin(2.f * kPi * freq * t) * amp * std::max(edge, 0.f);
  }
}

}  // namespace

AudioClip AudioSynth::Shutter() {
  auto s = Buffer(0.16f);
  Noise n(11);
  AddClick(s, 0.f, 0.006f, 1800.f, n);
  AddClick(s, 0.07f, 0.009f, 1200.f, n);
  return Finish("Shutter", std::move(s));
}

AudioClip AudioSynth::FocusBeep() {
  auto s = Buffer(0.16f);
  AddTone(s, 0.f, 0.05f, 2400.f, 0.6f);
  AddTone(s, 0.09f, 0.05f, 2400.f, 0.6f);
  return Finish("Focus Beep", std::move(s), 0.6f);
}

AudioClip AudioSynth::DeployChirp() {
  auto s = Buffer(0.28f);
  float phase = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float f = 400.f * std::pow(4.f, t / 0.28f);  // 400 Hz to 1600 Hz, exponential
    phase += 2.f * kPi * f / kRate;
    s[i] = (std::sin(phase) + 0.25f * std::sin(2.f * phase)) * Env(t, 0.005f, 0.12f);
  }
  return Finish("Deploy Chirp", std::move(s), 0.7f);
}

AudioClip AudioSynth::RetireWhoosh() {
  auto s = Buffer(0.8f);
  Noise n(23);
  LowPass a, b;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i) / 0.8f;
    float cutoff = 4000.f * std::pow(0.05f, t);  // sweeps from bright to dull
    float shape = std::sin(kPi * std::min(1.f, t * 1.2f));
    s[i] = b.Step(a.Step(n.Next(), cutoff), cutoff) * shape;
  }
  return Finish("Retire Whoosh", std::move(s), 0.7f);
}

AudioClip AudioSynth::HitScratch() {
  auto s = Buffer(0.12f);
  Noise n(37);
  LowPass lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float x = n.Next();
    s[i] = (x - lp.Step(x, 2500.f)) * Env(t, 0.002f, 0.03f);  // high-passed grit
  }
  return Finish("Hit Scratch", std::move(s), 0.6f);
}

AudioClip AudioSynth::HitDamage() {
  auto s = Buffer(0.3f);
  Noise n(41);
  LowPass lp;
  float phase = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float f = 60.f + 80.f * std::exp(-t / 0.05f);
    phase += 2.f * kPi * f / kRate;
    s[i] = std::sin(phase) * Env(t, 0.002f, 0.09f) + lp.Step(n.Next(), 1500.f) * Env(t, 0.001f, 0.04f) * 1.5f;
  }
  return Finish("Hit Damage", std::move(s), 0.85f);
}

namespace {
AudioClip Boom(const char* name, float seconds, float decay, float rumbleHz, std::uint32_t seed) {
  auto s = Buffer(seconds);
  Noise n(seed);
  LowPass a, b, c;
  float phase = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float cutoff = 200.f + 3000.f * std::exp(-t / (decay * 0.3f));
    float burst = b.Step(a.Step(n.Next(), cutoff), cutoff) * 3.f;
    phase += 2.f * kPi * (rumbleHz * (1.f + std::exp(-t / 0.1f))) / AudioSynth::kRate;
    float rumble = std::sin(phase) * 0.5f + c.Step(n.Next(), 120.f) * 4.f;
    s[i] = (burst + rumble) * Env(t, 0.004f, decay);
  }
  return Finish(name, std::move(s), 0.9f);
}
}  // namespace

AudioClip AudioSynth::Explosion() { return Boom("Explosion", 1.5f, 0.35f, 45.f, 53); }
AudioClip AudioSynth::ExplosionLarge() { return Boom("Explosion Large", 3.f, 0.8f, 32.f, 59); }

AudioClip AudioSynth::HealthResume() {
  auto s = Buffer(0.3f);
  AddTone(s, 0.f, 0.12f, 660.f, 0.5f);
  AddTone(s, 0.14f, 0.14f, 880.f, 0.5f);
  return Finish("Health Resume", std::move(s), 0.6f);
}

AudioClip AudioSynth::HealthFull() {
  auto s = Buffer(0.55f);
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int k = 0; k < 4; ++k) AddTone(s, 0.11f * k, k == 3 ? 0.2f : 0.1f, notes[k], 0.5f);
  return Finish("Health Full", std::move(s), 0.6f);
}

AudioClip AudioSynth::OrbitHum() {
  // Every partial and the slow swell complete whole cycles in the clip, so the end meets the
  // start exactly when it loops.
  const float seconds = 2.f;
  auto s = Buffer(seconds);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = Time(i);
    float swell = 0.75f + 0.25f * std::sin(2.f * kPi * t / seconds);
    s[i] = (std::sin(2.f * kPi * 55.f * t) + 0.5f * std::sin(2.f * kPi * 110.f * t) +
            0.25f * std::sin(2.f * kPi * 165.5f * t) * std::sin(2.f * kPi * 0.5f * t)) *
           swell;
  }
  return Finish("Orbit Hum", std::move(s), 0.5f, false);
}

}  // namespace sky
