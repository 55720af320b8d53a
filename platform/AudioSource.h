// The one audio source of the game: one-shot plays of named clips, with a mute flag.
#pragma once
#include <string>
#include <vector>

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Plays a clip once; plays overlap. Muted sources play nothing.
  virtual void PlayOneShot(const std::string& clip) {
    if (!mute) played.push_back(clip);
  }
  bool mute = false;
  // Every clip that was played (audible), in order; the window backend also mixes them.
  std::vector<std::string> played;
};
