// The game's audio source in a browser: clips synthesised on first use and played through
// Web Audio, which the page unlocks at the first touch, click or key.
#pragma once
#include <set>
#include <string>

#include "platform/AudioSource.h"

class WebAudio final : public AudioSource {
 public:
  void PlayOneShot(const std::string& clip) override;

 private:
  std::set<std::string> handed_;  // clips whose samples the page already holds
};
