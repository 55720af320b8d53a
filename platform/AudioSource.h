// The one audio source of the game: one-shot plays of named clips, with a mute flag.
#pragma once
#include <string>
#include <vector>

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Plays a clip once; plays overlap. Muted sources play nothing.
  virtual void PlayOneShot(const std::string& clip) {
    if (!mute) Record(clip);
  }
  bool mute = false;
  // The clips played (audibly), in order, the latest few thousand; the window backend also
  // mixes them.
  std::vector<std::string> played;

 protected:
  void Record(const std::string& clip) {
    if (played.size() >= 4096) played.erase(played.begin(), played.begin() + 2048);
    played.push_back(clip);
  }
};
