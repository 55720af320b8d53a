// The guided tutorial's pointing hand: finds the empty cell and the tile to tap, and slides
// the hand from that tile to the empty cell over and over.
#include "aids/Tutorial_M.h"

#include <cmath>

#include "game/GameController.h"
#include "game/StaticStrings.h"
#include "platform/Engine.h"

namespace {
constexpr float kRadToDeg = 57.29578f;

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Signed angle in degrees from `from` to `to` about the z axis, both as vectors from the origin.
float SignedAngleZ(const Vec3& from, const Vec3& to) {
  float denom = from.Length() * to.Length();
  if (denom < 1e-15f) return 0;
  float c = std::fmax(-1.0f, std::fmin(1.0f, Dot(from, to) / denom));
  float unsignedDeg = std::acos(c) * kRadToDeg;
  float crossZ = from.x * to.y - from.y * to.x;
  return crossZ < 0 ? -unsignedDeg : unsignedDeg;
}

// Equality within the platform's vector tolerance (a squared distance below 1e-10).
bool Near(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return Dot(d, d) < 1e-10f;
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}
}  // namespace

Tutorial_M::~Tutorial_M() {
  if (instance == this) instance = nullptr;
}

void Tutorial_M::Awake() { instance = this; }

void Tutorial_M::Start() {
  instance = this;
  isTutorial = true;
  int done = engine().Prefs().GetInt(StaticStrings::M_Tutorial_Key, 0);
  if (done == 0)
    TutorialIsActive();
  else if (done == 1)
    TutorialFinshed();
}

void Tutorial_M::Update() {
  if (!isTutorial || engine().Prefs().GetInt(StaticStrings::M_Tutorial_Key, 0) == 1) return;
  GameController* gc = GameController::self;
  // A real level started by its number while the tutorial is pending has no pointer.
  if (!gc || !gc->isReady || gc->levelByNumber) {
    TutorialFinshed();
    return;
  }
  // The second hand only turns with the pointer; the angle is already in degrees.
  if (T2Hand) T2Hand->localRotation = angle;
  if (!isMoving || !T1Hand) return;
  T1Hand->SetPosition(MoveTowards(T1Hand->Position(), TargetPos, 2 * engine().DeltaTime()));
  SceneObject* tile = GetHexTileForPosition.empty() ? nullptr : GetHexTileForPosition[0].Get();
  SceneObject* blank = BlankTilesList.empty() ? nullptr : BlankTilesList[0].Get();
  if (!tile || !blank) return;
  const Vec3 p = tile->Position();
  const Vec3 e = blank->Position();
  angle = SignedAngleZ(p, e);
  T1Hand->localRotation = angle + 45;
  if (MidImg) {
    MidImg->SetPosition(p);
    Vec3 d = p - e;
    MidImg->localRotation = std::atan2(d.y, d.x) * kRadToDeg;
  }
  if (Near(T1Hand->Position(), e)) {
    T1Hand->SetPosition(p);
    return;
  }
  if (Near(T1Hand->Position(), p)) TargetPos = e;
}

void Tutorial_M::TutorialIsActive() {
  if (T1Hand) T1Hand->SetActive(true);
  if (MidImg) MidImg->SetActive(true);
}

void Tutorial_M::TutorialFinshed() {
  if (T1Hand) T1Hand->SetActive(false);
  if (MidImg) MidImg->SetActive(false);
}

void Tutorial_M::ItrationNull() { itr = 0; }

void Tutorial_M::CheckTheBlankTile() {
  // A second tap within the second leaves two searches pending; each runs in turn.
  Invoke("Testing", [this] { Testing(); }, 1.0f);
}

void Tutorial_M::Testing() {
  for (const ObjRef& b : BgTiles) {
    if (!b) continue;
    const Vec3 cell = b->Position();
    bool covered = false;
    // Only x is compared: every cell of the tutorial board has an x of its own.
    for (const ObjRef& t : hexTiles)
      if (t && t->Position().x == cell.x) covered = true;
    if (covered) continue;
    BlankTilePos = {cell.x, cell.y - t1Hand_YPos, 0};
    BlankTilesList = {b};
    GetHexTilePosition();
    return;
  }
}

void Tutorial_M::GetHexTilePosition() {
  for (size_t i = 0; i < hexTiles.size() && i < BgTiles.size(); ++i) {
    SceneObject* tile = hexTiles[i].Get();
    SceneObject* home = BgTiles[i].Get();
    if (!tile || !home) continue;
    if (tile->Position().x == home->Position().x) continue;
    SceneObject* t = nullptr;
    if (itr == 0) {
      t = tile;
      itr = 1;
    } else {
      // The other tile of the two-tile board; any later index has no alternate.
      if (i == 0 && hexTiles.size() > 1)
        t = hexTiles[1].Get();
      else if (i == 1)
        t = hexTiles[0].Get();
      if (!t) continue;
      itr = 0;
    }
    GetHexTileForPosition = {t};
    const Vec3 p = t->Position();
    HexTilePos = {p.x, p.y - t1Hand_YPos, p.z};
    if (T1Hand) T1Hand->SetPosition(p);
    TargetPos = p;
    isMoving = true;
    return;
  }
}

void Tutorial_M::ClearLists() {
  hexTiles.clear();
  BgTiles.clear();
  GetHexTileForPosition.clear();
  distance.clear();
  BlankTilesList.clear();
}
