// The one audio source of the game: one-shot plays of named clips, with a mute flag.
#pragma once
#include <cstddef>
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
  // The clips played (audibly), in order, between kPlayedKept / 2 and kPlayedKept of the
  // latest (the list is halved when full, so a play seldom moves it); the window backend also
  // mixes them. A level plays a few: a larger bound would let the list grow through the first
  // several hundred levels of a session.
  static constexpr size_t kPlayedKept = 1024;
  std::vector<std::string> played;

 protected:
  void Record(const std::string& clip) {
    if (played.size() >= kPlayedKept) played.erase(played.begin(), played.begin() + kPlayedKept / 2);
    played.push_back(clip);
  }
};
