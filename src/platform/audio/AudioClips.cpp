#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/AssetReader.h"
#include "platform/DevLog.h"
#include "platform/audio/AudioSynth.h"

namespace sky {

namespace {

struct Library {
  std::vector<std::unique_ptr<AudioClip>> clips;
  bool synthesized = false;
};
Library& Lib() {
  static Library lib;
  return lib;
}

AudioClip* FindByName(std::string_view name) {
  for (auto& c : Lib().clips)
    if (c->name == name) return c.get();
  return nullptr;
}

std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

void AudioClips::SynthesizeAll() {
  Library& lib = Lib();
  if (lib.synthesized) return;
  lib.synthesized = true;
  AudioClip (*makers[])() = {AudioSynth::Shutter,      AudioSynth::FocusBeep,      AudioSynth::DeployChirp,
                             AudioSynth::RetireWhoosh, AudioSynth::HitScratch,     AudioSynth::HitDamage,
                             AudioSynth::Explosion,    AudioSynth::ExplosionLarge, AudioSynth::HealthResume,
                             AudioSynth::HealthFull,   AudioSynth::OrbitHum};
  for (auto make : makers) {
    AudioClip clip = make();
    if (!FindByName(clip.name)) lib.clips.push_back(std::make_unique<AudioClip>(std::move(clip)));
  }
}

std::vector<std::string> AudioClips::SynthesizedNames() {
  return {std::string(Shutter),      std::string(FocusBeep),  std::string(DeployChirp), std::string(RetireWhoosh),
          std::string(HitScratch),   std::string(HitDamage),  std::string(Explosion),   std::string(ExplosionLarge),
          std::string(HealthResume), std::string(HealthFull), std::string(OrbitHum)};
}

Ref<AudioClip> AudioClips::Get(std::string_view name) {
  if (AudioClip* c = FindByName(name)) return c;
  SynthesizeAll();
  if (AudioClip* c = FindByName(name)) return c;
  DevLog::Write("No audio clip named " + std::string(name));
  return {};
}

Ref<AudioClip> AudioClips::Add(AudioClip clip) {
  Lib().clips.push_back(std::make_unique<AudioClip>(std::move(clip)));
  return Lib().clips.back().get();
}

void AudioClips::Clear() {
  Lib().clips.clear();
  Lib().synthesized = false;
}

bool AudioClips::DecodeWav(const std::vector<unsigned char>& b, AudioClip& out, std::string& error) {
  const std::size_t n = b.size();
  if (n < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  for (std::size_t pos = 12; pos + 8 <= n;) {
    std::uint32_t size = U32(b.data() + pos + 4);
    const unsigned char* body = b.data() + pos + 8;
    std::size_t avail = n - pos - 8;
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) {
        error = "bad format chunk";
        return false;
      }
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      if (format == 0xFFFE && size >= 40) format = U16(body + 24);  // extensible: sub-format tag
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      data = body;
      dataSize = std::min<std::size_t>(size, avail);  // a truncated file keeps what it has
    }
    std::size_t next = static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    if (next > avail) break;
    pos += 8 + next;
  }
  if (format == 0) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "only mono and stereo are supported";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    error = "unsupported sample rate";
    return false;
  }
  bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format";
    return false;
  }
  const std::size_t bytes = static_cast<std::size_t>(bits / 8);
  const std::size_t count = dataSize / bytes / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = data + i * bytes;
    float v = 0.f;
    if (flt) {
      std::uint32_t u = U32(p);
      std::memcpy(&v, &u, 4);
      if (!std::isfinite(v)) v = 0.f;
      v = std::clamp(v, -1.f, 1.f);
    } else if (bits == 8) {
      v = (static_cast<int>(p[0]) - 128) / 128.f;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(U16(p)) / 32768.f;
    } else if (bits == 24) {
      std::int32_t s = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) |
                                                 (static_cast<std::uint32_t>(p[2]) << 24)) >>
                       8;
      v = s / 8388608.f;
    } else {
      v = static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.f;
    }
    samples[i] = v;
  }
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  out.samples = std::move(samples);
  return true;
}

Ref<AudioClip> AudioClips::LoadWav(const std::string& path, std::string name) {
  if (name.empty()) {
    std::size_t slash = path.find_last_of("/\\");
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  }
  std::string text, error;
  if (!AssetReader::ReadNow(path, AssetReader::kSoundMaxBytes, text, error)) {
    DevLog::Write(error == "not found" ? "Audio file not found: " + path
                                       : "Audio file not read (" + error + "): " + path);
    return {};
  }
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  AudioClip clip;
  if (!DecodeWav(bytes, clip, error)) {
    DevLog::Write("Audio file unreadable (" + error + "): " + path);
    return {};
  }
  clip.name = std::move(name);
  return Add(std::move(clip));
}

}  // namespace sky
