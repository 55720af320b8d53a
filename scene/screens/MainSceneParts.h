// What the builders of the main scene share: the behaviours they wire, the world objects that
// interface elements point at, and the layout values more than one screen uses.
#pragma once

#include "platform/Engine.h"
#include "scene/screens/BoardWorld.h"

class BoardPar;
class DailyGifts;
class GameController;
class GiftsController;
class InitializeLevel;
class KeyboardPlay;
class ContinueLevel;
class MenuController;
class PowerUps;
class ResetProgress;
class SoundsManager;
class Tutorials;

namespace Scenes {

inline constexpr int kMaxLevel = 100;
// The top edge of the canvas (origin at its centre).
inline constexpr float kTop = Engine::kCanvasHeight / 2;

struct MainSceneParts {
  GameController* gc = nullptr;
  MenuController* menu = nullptr;
  InitializeLevel* init = nullptr;
  PowerUps* powerUps = nullptr;
  Tutorials* tutorials = nullptr;
  SoundsManager* sounds = nullptr;
  ResetProgress* reset = nullptr;
  GiftsController* gifts = nullptr;
  DailyGifts* daily = nullptr;
  BoardPar* par = nullptr;
  KeyboardPlay* keyboard = nullptr;
  ContinueLevel* continues = nullptr;
  BoardWorld world;
};

}  // namespace Scenes
