// The game's sound effects, made in code: registered with SoundRecipes before the audio starts.
#pragma once

namespace GameSounds {
// Registers every effect the game plays; calling it again changes nothing.
void Register();
}  // namespace GameSounds
