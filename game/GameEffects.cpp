// Splash effect at a tile's home cell.
#include "game/GameEffects.h"

#include "platform/Engine.h"

void GameEffects::SplashesAt(float x, float y) {
  if (!particleSplashes) return;
  particleSplashes->SetPosition({x, y, 0});
  particleSplashes->SetActive(true);
  engine().Emit(particleSplashes, 5);
}
