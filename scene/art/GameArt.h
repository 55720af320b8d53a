// The game's pictures (tile faces, stones, buttons, icons) and particle looks, registered by name.
#pragma once

namespace GameArt {
// Registers everything below; calling it again changes nothing.
void Register();

void RegisterTiles();      // board faces: cells, tiles, home and solved tiles, stones
void RegisterControls();   // panels, buttons, flat backdrops, invisible tap targets
void RegisterIcons();      // coin, hand, circle and the small symbols on buttons
void RegisterGifts();      // gift boxes shut and open, the collected tick, the calendar
void RegisterParticles();  // smoke, confetti, stars (other kinds fall back to round drops)
}  // namespace GameArt
