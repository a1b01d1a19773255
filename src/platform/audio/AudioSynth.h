#pragma once
#include "platform/audio/AudioClip.h"

namespace sky {

// The game's sound effects, made from oscillators, noise and envelopes (mono, 44.1 kHz).
class AudioSynth {
 public:
  static constexpr int kRate = 44100;

  static AudioClip Shutter();         // two mechanical clicks
  static AudioClip FocusBeep();       // two short high beeps
  static AudioClip DeployChirp();     // rising sweep
  static AudioClip RetireWhoosh();    // falling filtered noise
  static AudioClip HitScratch();      // short bright scrape
  static AudioClip HitDamage();       // thump with grit
  static AudioClip Explosion();       // burst and rumble, 1.5 s
  static AudioClip ExplosionLarge();  // longer, deeper, 3 s
  static AudioClip HealthResume();    // two rising tones
  static AudioClip HealthFull();      // rising arpeggio
  static AudioClip OrbitHum();        // 2 s drone that loops without a seam

 private:
  AudioSynth() = delete;
};

}  // namespace sky
