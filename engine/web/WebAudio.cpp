// The game's audio source in a browser; the page script (tessaro-page.js) owns the AudioContext.
#include "engine/web/WebAudio.h"

#include <emscripten.h>

#include "engine/audio/Synth.h"
#include "platform/DebugLog.h"
#include "platform/SoundRecipes.h"

namespace {
// Before the first gesture the browser keeps the context suspended: sounds would all start at
// once when it resumes, so until then they are dropped, as on a desktop without a device.
bool Unlocked() {
  return EM_ASM_INT({ return Module.tessaroAudioReady && Module.tessaroAudioReady() ? 1 : 0; }) != 0;
}
}  // namespace

void WebAudio::PlayOneShot(const std::string& clip) {
  AudioSource::PlayOneShot(clip);
  if (mute || !Unlocked()) return;
  if (!handed_.count(clip)) {
    const SoundRecipe* recipe = SoundRecipes::Find(clip);
    if (!recipe) {
      DebugLog::Log("Unknown sound clip \"" + clip + "\"");
      return;
    }
    // Synthesised here, once, on the page's only thread: a clip takes a few milliseconds.
    audio::SoundClip c = audio::Render(*recipe);
    EM_ASM({ Module.tessaroAddClip(UTF8ToString($0), $1, $2, HEAP16.subarray($3 >> 1, ($3 >> 1) + $4)); },
           clip.c_str(), c.sampleRate, c.channels, c.samples.data(), static_cast<int>(c.samples.size()));
    handed_.insert(clip);
  }
  EM_ASM({ Module.tessaroPlayClip(UTF8ToString($0)); }, clip.c_str());
}
