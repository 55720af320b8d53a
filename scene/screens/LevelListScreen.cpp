// The level list: a winding path of level buttons in a scroll view, the current-level halo and
// the unlock smoke.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "scene/LevelListLook.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
constexpr float kLevelRowHeight = 230;
constexpr int kLevelColumns = 4;
}  // namespace

SceneObject* BuildLevelList(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  MenuController* menu = parts.menu;
  SceneObject* levelSel = Node(e, "LevelSelection", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Background", levelSel, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Backdrop, "rect", false);
  Label(e, "Header", levelSel, {0, kTop - 100, 0}, "Levels", 80, Light, true);
  SceneObject* listBack = Ui::Button(e, "BtnBack", levelSel, {-440, kTop - 100, 0}, 120, 120, "MenuController.BtnBack",
                                     std::nullopt, "", Slate, 40, "circle");
  Icon(e, "BackIcon", listBack, {0, 0, 0}, 70, 70, "back", Light);
  gc->txtCoins_M2.push_back(Label(e, "Coins", levelSel, {380, kTop - 100, 0}, "0", 48, Gold, true, 0, 240));
  const float viewH = 1560;
  SceneObject* scroll = Node(e, "ScrollView", levelSel, {0, -100, 0}, 1000, viewH);
  scroll->scroll = ScrollView{};
  int rows = (kMaxLevel + kLevelColumns - 1) / kLevelColumns;
  float contentH = rows * kLevelRowHeight + 200;
  scroll->scroll->contentHeight = contentH;
  SceneObject* content = Node(e, "Content", scroll, {0, viewH / 2 - contentH / 2, 0}, 1000, contentH);
  SceneObject* path = Node(e, "Path", content, {0, 0, 0}, 1000, contentH);
  SceneObject* buttons = Node(e, "Buttons", content, {0, contentH / 2, 0}, 1000, 0);
  for (int n = 1; n <= kMaxLevel; ++n) {
    int row = (n - 1) / kLevelColumns, col = (n - 1) % kLevelColumns;
    // A winding path: every other row runs right to left.
    if (row % 2 == 1) col = kLevelColumns - 1 - col;
    float x = -345 + col * 230.0f;
    float y = -(150 + row * kLevelRowHeight);
    SceneObject* b = Ui::Button(e, "Level" + std::to_string(n), buttons, {x, y, 0}, 170, 170,
                                "GameController.OnClicklevelFromLevelScreen", n, "", Teal, 56, "circle");
    Label(e, "Number", b, {0, 0, 0}, std::to_string(n), 64, Light, true, 0, 170);
    // The lock sits below the number, which stays readable on a locked button.
    Icon(e, "Lock", b, {0, -50, 0}, 44, 44, "lock", Color::Rgb(210, 214, 222));
    // A ring around the button, clear of the number it frames.
    SceneObject* fx = Icon(e, "UnlockEffect", b, {0, 0, 0}, 230, 230, "ring", Color::Rgb(255, 226, 130, 0.9f));
    fx->SetActive(false);
    // Below the button, the best stars earned on the level; hidden until there are some.
    SceneObject* stars = Node(e, "Stars", b, {0, -108, 0}, 140, 40);
    for (int i = 0; i < 3; ++i) Icon(e, "Star" + std::to_string(i), stars, {-44.0f + 44.0f * i, 0, 0}, 38, 38, "star", Gold);
    stars->SetActive(false);
  }
  // The marker is a halo drawn behind the buttons.
  SceneObject* marker = Icon(e, "CurrentLevel", path, {0, 0, 0}, 215, 215, "circle", Gold);
  // Ticks only while the list shows (its object is the list's panel).
  levelSel->AddBehaviour<LevelListLook>()->buttons = buttons;
  SceneObject* smoke = Node(e, "Smoke", levelSel, {0, 0, 0}, 10, 10);
  smoke->particles = ParticleEmitter{};
  smoke->particles->kind = "smoke";
  smoke->particles->palette = {Light};
  smoke->particles->emitOnEnable = 24;
  smoke->particles->speed = 120;
  smoke->particles->size = 40;
  smoke->SetActive(false);
  menu->levelsContainer = content;
  menu->scrollRect = scroll;
  menu->currentLevel = marker;
  menu->allLevels = buttons;
  menu->SmokeParticle = smoke;
  gc->levels = buttons;
  AddLayer(e, DialogPlace::LevelSelection, "levelSelection", levelSel);
  return levelSel;
}

}  // namespace Scenes
