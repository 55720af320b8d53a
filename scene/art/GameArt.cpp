// One call that registers every picture of the game.
#include "scene/art/GameArt.h"

namespace GameArt {

void Register() {
  RegisterTiles();
  RegisterControls();
  RegisterIcons();
  RegisterGifts();
  RegisterParticles();
}

}  // namespace GameArt
