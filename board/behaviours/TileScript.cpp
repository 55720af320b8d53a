// Tile behaviour: slides towards its target, answers taps next to the empty cell, shows whether
// it is home, and carries out the hammer's break and the portal's jump.
#include "board/behaviours/TileScript.h"

#include <algorithm>

#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/GameController.h"
#include "game/GameEffects.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

namespace {
// A stone's home lies off the board, so a stone (even a broken one) is never home.
constexpr Vec3 kStoneHomeShift{1000, 1000, 0};
constexpr float kArrivalDistance = 0.1f;
constexpr float kTapReach = 1.5f;
constexpr float kPushRadius = 1.0f;
}  // namespace

void TileScript::Awake() { RecordHome(); }

void TileScript::RecordHome() {
  SceneObject* obj = gameObject();
  initPos = obj->Position();
  targetPos = initPos;
  if (obj->tag == "stone") initPos += kStoneHomeShift;
  tileSprite = obj->Child(0);
}

void TileScript::Update() {
  if (!isMoving) return;
  SceneObject* obj = gameObject();
  const float dt = engine().DeltaTime();
  const float maxStep = dt * GameController::tileSpeed;
  const Vec3 goal = targetPos + targetOffset;
  Vec3 pos = obj->Position();
  const Vec3 toGoal = goal - pos;
  const float dist = toGoal.Length();
  pos = (dist <= maxStep || dist == 0) ? goal : pos + toGoal * (maxStep / dist);
  obj->SetPosition(pos);
  // Arrival is judged against the target alone, so a pushed tile swings out and comes back.
  if (Vec3::Distance(pos, targetPos) < kArrivalDistance) {
    isMoving = false;
    obj->SetPosition(targetPos);
    InPositionAction();
    GameController* gc = GameController::self;
    // Only the arrival of a move is judged as one (and lowers a move limit). A tile that only
    // swung back from a portal's nudge made no move: it may still finish a solved board.
    if (gc && gc->isReady && (arrivalPending || gc->AllTilesHome())) {
      arrivalPending = false;
      gc->CompleteCheck();
    }
  }
  const float t = std::clamp(maxStep, 0.0f, 1.0f);
  targetOffset = targetOffset * (1 - t);
}

void TileScript::OnPointerDown() {
  GameController* gc = GameController::self;
  if (!gc || !gc->isReady) return;
  if (gc->BulbInfoTutorial) {
    if (gc->initializer) gc->initializer->PulseBulb();
    return;
  }
  if (gc->tutorials && gc->tutorials->IsTutorialVisible()) return;
  if (Tutorial_M::instance) {
    Tutorial_M::instance->distance.clear();
    Tutorial_M::instance->CheckTheBlankTile();
  }
  // Judged by the target, not the current position: a tile still sliding counts where it goes.
  if (gameObject()->tag == "tile" && Vec3::Distance(targetPos, InitializeLevel::hiddenField) < kTapReach) {
    playerSlide_ = true;
    Swap();
    playerSlide_ = false;
    if (SoundsManager::self) SoundsManager::self->PlayDragSound();
  }
}

void TileScript::Swap() {
  std::swap(targetPos, InitializeLevel::hiddenField);
  GameController* gc = GameController::self;
  const bool counted = gc && gc->isReady;
  if (counted) {
    gc->MoveCount += 1;
    arrivalPending = true;
  }
  InPositionAction();
  isMoving = true;
  if (gc) {
    BoardEvents::Event moved{BoardEvents::Kind::Moved};
    moved.tile = gameObject();
    moved.from = InitializeLevel::hiddenField;
    moved.counted = counted;
    moved.byPlayer = playerSlide_;
    gc->boardEvents.Raise(moved);
  }
}

void TileScript::RestAt(const Vec3& cell) {
  targetPos = cell;
  targetOffset = {};
  isMoving = false;
  arrivalPending = false;
  gameObject()->SetPosition(cell);
}

void TileScript::SetBroken() {
  gameObject()->tag = "tile";
  ChangetoOrignaleTile();
}

void TileScript::InPositionAction() {
  GameController* gc = GameController::self;
  SceneObject* label = gameObject()->Child(1);
  // Exact equality: homes, targets and the empty cell are copied cell positions, never computed.
  if (targetPos == initPos) {
    if (gc && gc->gameEffects) gc->gameEffects->SplashesAt(targetPos.x, targetPos.y);
    SetFace(greenSprite);
    if (label && label->text) label->text->color = Color{1, 1, 1, 1};
  } else {
    SetFace(defaultSprite);
    if (label && label->text) label->text->color = tileColor;
  }
}

bool TileScript::IsInPlace() const { return targetPos == initPos; }

void TileScript::MoveOnRealPlace() {
  if (GameController* gc = GameController::self; gc && gc->isReady) arrivalPending = true;
  isMoving = true;
  targetPos = initPos;
  if (GameController* gc = GameController::self) gc->boardEvents.Raise(BoardEvents::Kind::SentHome);
}

void TileScript::BreakStone() {
  gameObject()->tag = "tile";
  SetFace(braketilepirte);
  if (SoundsManager::self) SoundsManager::self->PlayStoneBreakSound();
  Invoke("ChangetoOrignaleTile", [this] { ChangetoOrignaleTile(); }, 1.0f);
  // A broken stone opens a cell: the par was of another board, and the stored board changes.
  if (GameController* gc = GameController::self) gc->boardEvents.Raise(BoardEvents::Kind::Changed);
}

void TileScript::ChangetoOrignaleTile() { SetFace(orignalSprite); }

void TileScript::StartPorting() {
  // Rebind: a portal animation already running starts again from its beginning.
  if (animator.routine) StopRoutine(animator.routine);
  animator.routine = 0;
  animator.enabled = true;
  gameObject()->localScale = {1, 1, 1};
  uint64_t id = StartRoutine(PortalAnimation());
  if (animator.enabled) animator.routine = id;
  if (SoundsManager::self) SoundsManager::self->PlayDragSound();
}

Routine TileScript::PortalAnimation() {
  SceneObject* obj = gameObject();
  Tweens::Scale(obj, {0, 0, 1}, animator.shrinkSeconds).SetEase(Ease::InQuad);
  co_await WaitSeconds{animator.shrinkSeconds};
  obj->localScale = {0, 0, 1};
  // A board that ended while the tile shrank (solved, or out of time or moves) keeps its tiles.
  if (GameController* gc = GameController::self; !gc || !gc->LevelEnded()) PortToEmpty();
  Tweens::Scale(obj, {1, 1, 1}, animator.growSeconds).SetEase(Ease::OutBack);
  co_await WaitSeconds{animator.growSeconds};
  obj->localScale = {1, 1, 1};
  animator.routine = 0;
  EndPorting();
}

void TileScript::PortToEmpty() {
  SceneObject* obj = gameObject();
  Swap();
  // A jump, not a slide: the next tick finds the tile arrived and runs the arrival.
  obj->SetPosition(targetPos);
  if (SoundsManager::self) SoundsManager::self->PlayDragSound();
  const Vec3 here = obj->Position();
  for (SceneObject* other : engine().OverlapCircleAll({here.x, here.y, 0}, kPushRadius)) {
    if (other == obj || other->tag != "tile") continue;
    TileScript* ts = other->GetBehaviour<TileScript>();
    if (!ts) continue;
    ts->targetOffset = (other->Position() - here) * 0.5f;
    ts->isMoving = true;
  }
}

void TileScript::EndPorting() {
  animator.enabled = false;
  if (animator.routine) StopRoutine(animator.routine);
  animator.routine = 0;
}

void TileScript::SetFace(const std::string& sprite) {
  if (tileSprite && tileSprite->sprite) tileSprite->sprite->sprite = sprite;
}
