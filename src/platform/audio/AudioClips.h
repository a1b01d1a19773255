#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/audio/AudioClip.h"

namespace sky {

// The clip library: the game's synthesized clips, made on first use, and WAV files loaded on
// request. Clips live until Clear() (program end or tests).
class AudioClips {
 public:
  // Names of the synthesized clips.
  static constexpr std::string_view Shutter = "Shutter";
  static constexpr std::string_view FocusBeep = "Focus Beep";
  static constexpr std::string_view DeployChirp = "Deploy Chirp";
  static constexpr std::string_view RetireWhoosh = "Retire Whoosh";
  static constexpr std::string_view HitScratch = "Hit Scratch";
  static constexpr std::string_view HitDamage = "Hit Damage";
  static constexpr std::string_view Explosion = "Explosion";
  static constexpr std::string_view ExplosionLarge = "Explosion Large";
  static constexpr std::string_view HealthResume = "Health Resume";
  static constexpr std::string_view HealthFull = "Health Full";
  static constexpr std::string_view OrbitHum = "Orbit Hum";

  // Makes every synthesized clip (done by Get on first use too).
  static void SynthesizeAll();
  static std::vector<std::string> SynthesizedNames();
  // A synthesized or loaded clip by name; empty (and one log line) when unknown.
  static Ref<AudioClip> Get(std::string_view name);
  // Loads a WAV file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo) as a clip named
  // `name` (the file name when empty). Empty and one log line when the file is missing or bad.
  static Ref<AudioClip> LoadWav(const std::string& path, std::string name = {});
  // Parses WAV bytes; false when they are not a WAV the loader reads.
  static bool DecodeWav(const std::vector<unsigned char>& bytes, AudioClip& out, std::string& error);
  // Adds a clip made elsewhere (tests, tools).
  static Ref<AudioClip> Add(AudioClip clip);
  static void Clear();

 private:
  AudioClips() = delete;
};

}  // namespace sky
