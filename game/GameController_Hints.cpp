// The move hint, the glow of a solved board, and the paid skip with its coins-for-a-video offer.
#include <string>

#include "board/behaviours/InitializeLevel.h"
#include "game/BoardTiles.h"
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "services/AdmobAds.h"

namespace {
SceneObject* Face(const ObjRef& tile) { return tile ? tile->Child(0) : nullptr; }

float RefY(const std::vector<SceneObject*>& refs, size_t i) {
  return i < refs.size() && refs[i] ? refs[i]->localPosition.y : 0.0f;
}

SceneObject* LastChild(SceneObject* o) { return o && o->ChildCount() > 0 ? o->Child(o->ChildCount() - 1) : nullptr; }
}  // namespace

void GameController::HintPlacement() {
  auto& prefs = engine().Prefs();
  if (!hintObject) return;
  int shown = prefs.GetInt("showHint", 0);
  if (!(isReady && shown < 9)) {
    hintObject->SetActive(false);
    return;
  }
  prefs.SetInt("showHint", shown + 1);
  const Vec3 hf = InitializeLevel::hiddenField;
  hintObject->SetPosition({hf.x, hf.y, 0});
  for (const auto& child : hintObject->Children()) {
    Vec3 p = child->Position();
    // Every collider under the arrow is looked at: the background cell beneath a tile must not
    // hide the tile from the query.
    bool tile = false;
    for (SceneObject* hit : engine().OverlapCircleAll({p.x, p.y, 0}, 0.2f))
      if (hit->tag == "tile") tile = true;
    child->SetActive(tile);
    // The arrow's animation starts again from its first frame.
    Tweens::Kill(child.get());
    child->localScale = {1, 1, 1};
  }
  // Nothing else shows the marker after a level start clears it, so it is shown while due.
  hintObject->SetActive(true);
}

void GameController::GlowTile(float a) {
  for (const ObjRef& t : tiles)
    if (SceneObject* face = Face(t); face && face->sprite) face->sprite->color.a = a;
}

Routine GameController::GlowAllTile() {
  // A paid skip solves the board with its first arrival while the other tiles still travel;
  // each arrival puts its home face back, so the glow waits until every tile is home.
  auto anyMoving = [this] {
    for (const ObjRef& t : tiles)
      if (TileScript* s = t ? t->GetBehaviour<TileScript>() : nullptr; s && s->isMoving) return true;
    return false;
  };
  while (anyMoving()) co_await WaitFrame{};
  for (const ObjRef& t : tiles) {
    if (SceneObject* face = Face(t); face && face->sprite) {
      face->sprite->sprite = glowTileSprite;
      face->sprite->color.a = 0;
    }
  }
  glowInTile = true;
  alpha = 0;
  co_await WaitSeconds{2.0f};
  co_await WaitFrame{};
}

void GameController::BtnSkip() {
  if (!levelSkipDialog) return;
  levelSkipDialog->SetActive(true);
  if (SceneObject* backdrop = levelSkipDialog->Child(0)) backdrop->SetActive(true);
  // The advert's information text belongs to the opening it was earned in.
  if (SceneObject* info = levelSkipDialog->Child(2)) {
    info->SetActive(true);
    SetText(info->Child(0), "");
  }
  SceneObject* panel = levelSkipDialog->Child(1);
  if (!panel) return;
  Tweens::Scale(panel, {1, 1, 1}, 0.1f);
  StartRoutine(SkipPanelOpenTween());
  SceneObject* titleHolder = panel->Child(6);
  SetText(titleHolder ? titleHolder->Child(0) : nullptr, "Skip Level " + std::to_string(lastLevel));
  SetText(panel->Child(0), "Level Cost: " + std::to_string(levelCost));
  SetText(panel->Child(1), "Your Coins: " + std::to_string(Coins));
  SetText(panel->Child(2), "Unlock next level with " + std::to_string(levelCost) + " coins");
}

Routine GameController::SkipPanelOpenTween() {
  SceneObject* panel = levelSkipDialog ? levelSkipDialog->Child(1) : nullptr;
  if (!panel) co_return;
  ObjRef ref(panel);
  Tweens::LocalMoveY(panel, RefY(SkipPanelTweenRef, 0), 0.1f);
  co_await WaitSeconds{0.1f};
  if (!ref) co_return;
  Tweens::LocalMoveY(panel, RefY(SkipPanelTweenRef, 2), Settingtweenpeed);
  co_await WaitSeconds{Settingtweenpeed};
  if (!ref) co_return;
  Tweens::LocalMoveY(panel, RefY(SkipPanelTweenRef, 1), Settingtweenpeed);
}

void GameController::SkipPanelClose() {
  if (!levelSkipDialog) return;
  if (SceneObject* backdrop = levelSkipDialog->Child(0)) backdrop->SetActive(false);
  // The information text is no part of the panel: it would stay over the board.
  if (SceneObject* info = levelSkipDialog->Child(2)) info->SetActive(false);
  if (SceneObject* panel = levelSkipDialog->Child(1)) {
    Tweens::Scale(panel, {0, 0, 0}, 0.1f);
    Tweens::LocalMoveY(panel, RefY(SkipPanelTweenRef, 0), Settingtweenpeed);
  }
}

void GameController::BtnUnlockLevel() {
  // Paying for a board that is not in play (still shuffling, solved, or lost while the dialog
  // was open) would take the coins and solve nothing.
  if (!isReady) {
    DebugLog::Log("BtnUnlockLevel: the board is not in play; the skip is not charged");
    // The player is told why nothing happened instead of a button that only darkens.
    SkipPanelClose();
    if (MenuController::self)
      MenuController::self->ShowMessage(levelEnded_ ? "This level is already over."
                                                    : "Shuffle the board first,\nthen you can skip the level.");
    return;
  }
  if (Coins < levelCost) {
    SceneObject* holder = earnCoinsDialog ? earnCoinsDialog->Child(1) : nullptr;
    SceneObject* advert = holder ? holder->Child(2) : nullptr;
    if (advert && advert->button) advert->button->interactable = AdmobAds::self && AdmobAds::self->IsRewardAvailable();
    if (earnCoinsDialog) earnCoinsDialog->SetActive(true);
    return;
  }
  AddCoins(-levelCost);
  if (levelSkipDialog) levelSkipDialog->SetActive(false);
  SkipLevelAction();
}

void GameController::SkipLevelAction() {
  if (isReady) skipped_ = true;
  for (const ObjRef& t : tiles)
    if (t) BoardTiles::MoveOnRealPlace(t.Get());
}

void GameController::BtnWatchVideo() {
  if (AdmobAds::self && AdmobAds::self->IsRewardAvailable()) {
    AdmobAds::self->ShowRewardVideo();
    return;
  }
  // The button is greyed without a video, but one can go between the dialog opening and the press.
  if (MenuController::self) MenuController::self->ShowMessage(kNoVideoText);
}

void GameController::AfterWatchVideo() {
  int n = engine().Random().Range(20, 40);
  AddCoins(n);
  if (coinsAnimation) {
    coinsAnimation->SetActive(true);
    SetText(LastChild(coinsAnimation), "+ " + std::to_string(n) + " Coins");
  }
  SceneObject* info = levelSkipDialog ? levelSkipDialog->Child(2) : nullptr;
  SetText(info ? info->Child(0) : nullptr, "Level Cost:\t<color=orange>" + std::to_string(levelCost) +
                                               "</color>\nMy Coins:\t\t" + std::to_string(Coins) +
                                               "\n\n\nUnlock next level with " + std::to_string(levelCost) + " coins");
  if (earnCoinsDialog) earnCoinsDialog->SetActive(false);
}
