// Keyboard slides and the undo history of the player's slides.
#include "board/behaviours/KeyboardPlay.h"

#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "board/behaviours/TileScript.h"
#include "game/GameController.h"
#include "menus/SoundsManager.h"
#include "platform/Engine.h"

namespace {
// Cells are 1.0 apart along a row and rows 0.86 apart, neighbouring rows shifted by half; world y
// grows upwards, so the row above is +0.86.
constexpr float kHalf = 0.5f;
constexpr float kRow = 0.86f;
// Positions are copied cell positions; the tolerance only absorbs the offsets' rounding.
constexpr float kSameCell = 0.05f;
// A history longer than this drops its oldest slides: a level is never played that long.
constexpr size_t kMaxUndo = 10000;
}  // namespace

const std::vector<KeyboardPlay::DirectionKey>& KeyboardPlay::DirectionKeys() {
  static const std::vector<DirectionKey> keys = {
      {"kp7", {-kHalf, kRow, 0}}, {"kp9", {kHalf, kRow, 0}},   {"kp4", {-1, 0, 0}},
      {"kp6", {1, 0, 0}},         {"kp1", {-kHalf, -kRow, 0}}, {"kp3", {kHalf, -kRow, 0}},
      {"q", {-kHalf, kRow, 0}},   {"e", {kHalf, kRow, 0}},     {"a", {-1, 0, 0}},
      {"d", {1, 0, 0}},           {"z", {-kHalf, -kRow, 0}},   {"c", {kHalf, -kRow, 0}},
  };
  return keys;
}

void KeyboardPlay::Start() {
  GameController* gc = GameController::self;
  if (!gc) return;
  boardEvents_ = gc->boardEvents.Subscribe([this](const BoardEvents::Event& e) {
    if (e.kind == BoardEvents::Kind::Moved && e.byPlayer) Record(e.tile, e.from);
  });
}

void KeyboardPlay::OnDestroy() { boardEvents_.Reset(); }

void KeyboardPlay::Update() {
  GameController* gc = GameController::self;
  RefreshUndoButton();
  if (!gc) return;
  Engine& e = engine();
  if (e.KeyPressed("ctrl+z")) Undo();
  for (const DirectionKey& k : DirectionKeys()) {
    if (!e.KeyPressed(k.key)) continue;
    // The same way in as a finger's tap, so the same rules hold (board open, no tutorial panel).
    if (SceneObject* tile = TileAt(k.offset))
      if (TileScript* ts = tile->GetBehaviour<TileScript>()) ts->OnPointerDown();
  }
}

SceneObject* KeyboardPlay::TileAt(Vec3 offset) const {
  GameController* gc = GameController::self;
  if (!gc) return nullptr;
  const Vec3 cell = InitializeLevel::hiddenField + offset;
  for (const ObjRef& ref : gc->tiles) {
    SceneObject* o = ref.Get();
    if (!o || o->tag != "tile") continue;
    TileScript* ts = o->GetBehaviour<TileScript>();
    if (ts && Vec3::Distance(ts->targetPos, cell) < kSameCell) return o;
  }
  return nullptr;
}

void KeyboardPlay::Record(SceneObject* tile, Vec3 from) {
  TileScript* ts = tile ? tile->GetBehaviour<TileScript>() : nullptr;
  if (!ts) return;
  if (slides_.size() >= kMaxUndo) slides_.erase(slides_.begin());
  slides_.push_back({ObjRef(tile), from, ts->targetPos});
}

bool KeyboardPlay::LevelAllowsUndo() {
  GameController* gc = GameController::self;
  return gc && (gc->levelType == LevelType::NONE || gc->levelType == LevelType::TIME);
}

bool KeyboardPlay::CanUndo() const {
  GameController* gc = GameController::self;
  if (!gc || !gc->isReady || gc->BulbInfoTutorial || !LevelAllowsUndo()) return false;
  if (gc->tutorials && gc->tutorials->IsTutorialVisible()) return false;
  return !slides_.empty();
}

void KeyboardPlay::RefreshUndoButton() {
  if (!undoButton) return;
  // Hidden, not just dimmed, where the level's rules forbid taking slides back.
  const bool allowed = LevelAllowsUndo();
  if (undoButton->ActiveSelf() != allowed) undoButton->SetActive(allowed);
  if (undoButton->button) undoButton->button->interactable = CanUndo();
}

bool KeyboardPlay::Undo() {
  if (!CanUndo()) return false;
  const Slide last = slides_.back();
  slides_.pop_back();
  SceneObject* tile = last.tile.Get();
  TileScript* ts = tile ? tile->GetBehaviour<TileScript>() : nullptr;
  // A rebuilt board, a hammer or a portal since then: the history no longer describes the
  // board, so none of it is taken back.
  if (!ts || tile->tag != "tile" || ts->targetPos != last.to || InitializeLevel::hiddenField != last.from) {
    slides_.clear();
    return false;
  }
  ts->Swap();
  if (SoundsManager::self) SoundsManager::self->PlayDragSound();
  RefreshUndoButton();
  return true;
}
