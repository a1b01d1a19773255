#include "platform/audio/AudioClip.h"

namespace sky {

AudioClip::AudioClip(std::string n, int ch, int rate, std::vector<float> s)
    : name(std::move(n)), channels(ch), frequency(rate), samples(std::move(s)) {}

}  // namespace sky
