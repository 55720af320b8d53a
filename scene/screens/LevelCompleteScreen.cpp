// The level-complete screen: one title panel per kind of completion, the card with the moves,
// the coin total and next/replay, the coin shower and the confetti.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "aids/CoinsScript.h"
#include "game/BoardPar.h"
#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "menus/MenuController.h"
#include "scene/CompleteCard.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

SceneObject* BuildLevelCompleteScreen(Engine& e, const MainSceneParts& parts) {
  GameController* gc = parts.gc;
  MenuController* menu = parts.menu;
  SceneObject* complete = Node(e, "LevelComplete", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  const char* titles[3] = {"Level Complete!", "Well done!", "Tutorial Complete!"};
  for (int i = 0; i < 3; ++i) {
    SceneObject* p = Node(e, "LvlComplete" + std::to_string(i), complete, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
    Panel(e, "Background", p, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Color::Rgb(20, 28, 38, 0.0f), "rect");
    Label(e, "Title", p, {0, 600, 0}, titles[i], 96, Gold, true);
    menu->LvlComplete.push_back(p);
  }
  // The card holds everything it shows, the Replay button with a margin above its bottom edge.
  SceneObject* completeCard = Panel(e, "Card", complete, {0, 0, 0}, 820, 900, Card);
  auto* cardLook = complete->AddBehaviour<CompleteCard>();
  cardLook->regularPanel = menu->LvlComplete[0];
  cardLook->gameController = gc;
  cardLook->title = menu->LvlComplete[0]->Child(1);
  cardLook->caption = Label(e, "LevelCaption", completeCard, {0, 370, 0}, "LEVEL", 34, InkSoft, true);
  cardLook->tutorialLine = Label(e, "TutorialLine", completeCard, {0, 240, 0}, "Every tile is home. Nicely done!", 42,
                                 InkSoft, false, 0, 760);
  gc->textLvltxt = Label(e, "textLvltxt", completeCard, {0, 290, 0}, "", 72, Ink, true);
  gc->MovesCountText = Label(e, "MovesCountText", completeCard, {0, 160, 0}, "", 48, InkSoft, false, 0, 760);
  // Two lines of a replay's best fit at their own size.
  gc->MovesCountText->rect->height = 130;
  cardLook->levelNumber = gc->textLvltxt;
  cardLook->moves = gc->MovesCountText;
  // The stars earned against the par, and the par beside them; hidden while no par is proven.
  for (int i = 0; i < 3; ++i) {
    SceneObject* star = Icon(e, "Star" + std::to_string(i), completeCard, {-180.0f + 56.0f * i, 68, 0}, 48, 48, "star", Gold);
    star->SetActive(false);
    parts.par->cardStars.push_back(star);
  }
  parts.par->cardPar = Label(e, "cardPar", completeCard, {110, 68, 0}, "", 38, InkSoft, true, 0, 260);
  Icon(e, "Coin", completeCard, {-110, -5, 0}, 64, 64, "coin", Gold);
  gc->txtCoins_M2.push_back(Label(e, "Coins", completeCard, {30, -5, 0}, "0", 56, Color::Rgb(196, 140, 30), true, 0, 300));
  Ui::Button(e, "BtnNext", completeCard, {0, -160, 0}, 480, 140, "GameController.BtnNextLevel", std::nullopt, "Next", Teal, 60);
  Ui::Button(e, "BtnReplay", completeCard, {0, -320, 0}, 480, 120, "GameController.BtnReaload", std::nullopt, "Replay",
             Slate, 52);
  // The card's top corner, clear of the caption and of the buttons that go on.
  Ui::Button(e, "BtnShare", completeCard, {290, 375, 0}, 190, 90, "GameController.ShareBtn", std::nullopt, "Share", Teal,
             40);
  SceneObject* coinsAnim = Node(e, "CoinsAnimation", complete, {0, 0, 0}, 10, 10);
  auto* shower = coinsAnim->AddBehaviour<CoinsScript>();
  for (int i = 0; i < 14; ++i) shower->coins.push_back(Icon(e, "Coin" + std::to_string(i), coinsAnim, {0, 0, 0}, 70, 70, "coin", Gold));
  // Between the title and the card's top edge.
  Label(e, "Caption", coinsAnim, {0, 480, 0}, "", 56, Gold, true);
  coinsAnim->SetActive(false);
  gc->coinsAnimation = coinsAnim;
  SceneObject* confetti = Node(e, "Confetti", complete, {0, 700, 0}, 10, 10);
  confetti->particles = ParticleEmitter{};
  confetti->particles->kind = "confetti";
  confetti->particles->palette = {Teal, Coral, Gold, Light};
  confetti->particles->emitOnEnable = 90;
  confetti->particles->speed = 700;
  confetti->particles->size = 22;
  confetti->particles->gravity = -900;
  confetti->particles->lifetime = 2.5f;
  confetti->SetActive(false);
  gc->ParticleEffect = confetti;
  AddLayer(e, DialogPlace::LevelComplete, "levelComplete", complete);
  const DialogPlace cards[3] = {DialogPlace::LvlComplete0, DialogPlace::LvlComplete1, DialogPlace::LvlComplete2};
  for (size_t i = 0; i < 3; ++i) AddLayer(e, cards[i], "LvlComplete" + std::to_string(i), menu->LvlComplete[i]);
  AddLayer(e, DialogPlace::CoinsAnimation, "coinsAnimation", coinsAnim);
  AddLayer(e, DialogPlace::Confetti, "confetti", confetti);
  e.NameText("completeTitle", cardLook->title);
  return complete;
}

}  // namespace Scenes
