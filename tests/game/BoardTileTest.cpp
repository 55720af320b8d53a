// Tiles: the tap rule, the slide, the home face, sending home, the hammer's break and the portal.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"

namespace {

// A ready 16-cell box board whose empty cell has been moved to (2, -0.86), a cell with all six
// neighbours on the board.
struct ReadyBox : BoardScene {
  Vec3 centre;
  ReadyBox() {
    BuildGenerated(16, 4, {}, 1);
    centre = gc->tiles[5]->Position();  // tile 6 stands at (2, -0.86)
    Tile(5)->Swap();
    Settle();
    overlay->SetActive(false);  // as the shuffle leaves it: taps reach the tiles
    gc->isReady = true;
  }
  void Settle() {
    for (int i = 0; i < 120 && AnyMoving(); ++i) Frames(1);
  }
};

TEST(TileTapTest, TheSixNeighboursOfTheEmptyCellMoveAndNoOtherTile) {
  ReadyBox b;
  ASSERT_EQ(InitializeLevel::hiddenField, b.centre);
  int neighbours = 0;
  for (size_t i = 0; i < b.gc->tiles.size(); ++i) {
    TileScript* t = b.Tile(i);
    const Vec3 cell = t->targetPos;
    const float d = Vec3::Distance(cell, b.centre);
    SCOPED_TRACE("tile " + std::to_string(i + 1) + " at distance " + std::to_string(d));
    const int movesBefore = b.gc->MoveCount;
    b.Tap(t);
    if (d < 1.5f) {
      ++neighbours;
      EXPECT_EQ(t->targetPos, b.centre);
      EXPECT_EQ(InitializeLevel::hiddenField, cell);
      EXPECT_EQ(b.gc->MoveCount, movesBefore + 1);
      // Still sliding, it is judged by its target: the next tap sends it back.
      ASSERT_TRUE(t->isMoving);
      b.Tap(t);
      EXPECT_EQ(t->targetPos, cell);
      EXPECT_EQ(InitializeLevel::hiddenField, b.centre);
      b.Settle();
    } else {
      EXPECT_GT(d, 1.7f);  // 1.72 apart, up to float rounding
      EXPECT_EQ(t->targetPos, cell);
      EXPECT_FALSE(t->isMoving);
      EXPECT_EQ(b.gc->MoveCount, movesBefore);
    }
  }
  EXPECT_EQ(neighbours, 6);
}

TEST(TileTapTest, TapsAreIgnoredWhileTheBoardIsClosed) {
  struct Case {
    const char* name;
    void (*close)(ReadyBox&);
  };
  const Case cases[] = {
      {"not ready", [](ReadyBox& b) { b.gc->isReady = false; }},
      {"bulb explanation up", [](ReadyBox& b) { b.gc->BulbInfoTutorial = true; }},
      {"feature tutorial showing",
       [](ReadyBox& b) {
         b.tutorialPanel->SetActive(true);
         b.tutorials->tutorialPortalPanel->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadyBox b;
    c.close(b);
    TileScript* neighbour = b.TileAt(b.centre + Vec3(1, 0, 0));
    ASSERT_NE(neighbour, nullptr);
    b.Tap(neighbour);
    EXPECT_EQ(InitializeLevel::hiddenField, b.centre);
    EXPECT_FALSE(neighbour->isMoving);
    EXPECT_EQ(b.gc->MoveCount, 0);
  }
}

TEST(TileTapTest, AStoneIsNotMovedByATap) {
  BoardScene s;
  s.BuildGenerated(5, 3, {3}, 0);  // rows 1, 2, 2: the stone stands next to the empty cell
  // Open for play unshuffled: ready, and the shuffle's tap cover gone.
  s.gc->isReady = true;
  s.overlay->SetActive(false);
  TileScript* stone = BoardScene::Script(s.gc->fixedTiles.at(0));
  ASSERT_LT(Vec3::Distance(stone->targetPos, InitializeLevel::hiddenField), 1.5f);
  const Vec3 empty = InitializeLevel::hiddenField;
  s.Tap(stone);
  EXPECT_EQ(InitializeLevel::hiddenField, empty);
  EXPECT_FALSE(stone->isMoving);
}

TEST(TileSlideTest, OneCellAtTenUnitsASecondTakesSixFramesAndReportsOnce) {
  ReadyBox b;
  b.gc->levelType = LevelType::MOVES;
  b.gc->allowedMoves = 10;
  TileScript* t = b.TileAt(b.centre + Vec3(1, 0, 0));
  ASSERT_NE(t, nullptr);
  b.Tap(t);  // frame 1: the tap and the first step
  for (int f = 2; f <= 5; ++f) {
    b.Frames(1);
    ASSERT_TRUE(t->isMoving) << "frame " << f;
  }
  b.Frames(1);
  EXPECT_FALSE(t->isMoving);
  EXPECT_EQ(t->gameObject()->Position(), b.centre);  // snapped exactly onto the target
  // The arrival ran the completion check once: one move off the limit.
  b.Frames(10);
  EXPECT_EQ(b.gc->allowedMoves, 9);
}

TEST(TileSlideTest, HomeFaceAndLabelFollowTheTarget) {
  ReadyBox b;
  TileScript* six = b.Tile(5);  // away from home at the start
  EXPECT_EQ(six->tileSprite->sprite->sprite, six->defaultSprite);
  EXPECT_EQ(six->gameObject()->Child(1)->text->color, six->tileColor);
  // Sent home: it turns green with a white label and splashes as it sets off.
  six->Swap();
  EXPECT_TRUE(six->IsInPlace());
  EXPECT_EQ(six->tileSprite->sprite->sprite, six->greenSprite);
  EXPECT_EQ(six->gameObject()->Child(1)->text->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(b.effects->particleSplashes->ActiveSelf());
  EXPECT_EQ(b.effects->particleSplashes->Position(), Vec3(b.centre.x, b.centre.y, 0));
}

TEST(TileSlideTest, InPlaceNeedsExactEquality) {
  BoardScene s;
  s.BuildGenerated(4, 2, {}, 0);
  TileScript* t = s.Tile(0);
  EXPECT_TRUE(t->IsInPlace());
  t->targetPos.x = std::nextafter(t->initPos.x, 10.0f);
  EXPECT_FALSE(t->IsInPlace());
  t->targetPos = t->initPos;
  t->targetPos.z = 1e-7f;
  EXPECT_FALSE(t->IsInPlace());
}

TEST(TileSlideTest, MoveOnRealPlaceSendsEveryTileHomeAndLeavesTheEmptyCell) {
  BoardScene s;
  s.BuildGenerated(9, 3, {4}, 0);
  s.ShuffleAndSettle();
  const Vec3 empty = InitializeLevel::hiddenField;
  for (const ObjRef& t : s.gc->tiles) BoardScene::Script(t)->MoveOnRealPlace();
  EXPECT_EQ(InitializeLevel::hiddenField, empty);
  s.Frames(120);
  for (const ObjRef& t : s.gc->tiles) EXPECT_EQ(t->Position(), BoardScene::Script(t)->initPos);
}

TEST(TileStoneTest, ABrokenStoneMovesLikeATileButIsNeverHome) {
  BoardScene s;
  s.BuildGenerated(5, 3, {3}, 0);
  s.overlay->SetActive(false);
  s.gc->isReady = true;
  TileScript* stone = BoardScene::Script(s.gc->fixedTiles.at(0));
  const Vec3 cell = stone->targetPos;
  stone->BreakStone();
  EXPECT_EQ(stone->gameObject()->tag, "tile");
  EXPECT_EQ(stone->tileSprite->sprite->sprite, stone->braketilepirte);
  s.Frames(59);
  EXPECT_EQ(stone->tileSprite->sprite->sprite, stone->braketilepirte);
  s.Frames(1);  // one second later
  EXPECT_EQ(stone->tileSprite->sprite->sprite, stone->orignalSprite);
  EXPECT_EQ(s.gc->fixedTiles.size(), 1u);
  const Vec3 empty = InitializeLevel::hiddenField;
  s.Tap(stone);
  EXPECT_EQ(stone->targetPos, empty);
  EXPECT_EQ(InitializeLevel::hiddenField, cell);
  s.Frames(30);
  EXPECT_FALSE(stone->IsInPlace());
  EXPECT_EQ(stone->tileSprite->sprite->sprite, stone->defaultSprite);
  EXPECT_EQ(BoardScene::Label(stone->gameObject()), "");
}

TEST(TilePortalTest, TheAnimationJumpsTheTileIntoTheEmptyCellPushesItsNeighboursAndEnds) {
  ReadyBox b;
  b.gc->isReady = false;  // the portal's own move count is not what this checks
  TileScript* far = b.Tile(0);  // (0.5, 0): not next to the centre
  const Vec3 from = far->targetPos;
  ASSERT_GE(Vec3::Distance(from, b.centre), 1.72f);
  far->StartPorting();
  EXPECT_TRUE(far->animator.enabled);
  EXPECT_EQ(far->targetPos, from);
  bool jumped = false;
  bool pushed = false;
  for (int f = 0; f < 60 && far->animator.enabled; ++f) {
    b.Frames(1);
    if (!jumped && far->targetPos == b.centre) {
      jumped = true;
      EXPECT_TRUE(far->animator.enabled);  // PortToEmpty comes before EndPorting
      EXPECT_EQ(far->gameObject()->Position(), b.centre);
      EXPECT_EQ(InitializeLevel::hiddenField, from);
      for (size_t i = 1; i < b.gc->tiles.size(); ++i) {
        TileScript* t = b.Tile(i);
        if (Vec3::Distance(t->targetPos, b.centre) < 1.5f) {
          EXPECT_TRUE(t->isMoving);
          pushed = pushed || t->targetOffset.Length() > 0.1f;
        }
      }
    }
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(pushed);
  EXPECT_FALSE(far->animator.enabled);
  EXPECT_EQ(far->gameObject()->localScale, Vec3(1, 1, 1));
  // The pushed neighbours swing back onto their own cells.
  b.Settle();
  for (const ObjRef& t : b.gc->tiles) EXPECT_EQ(t->Position(), BoardScene::Script(t)->targetPos);
}

}  // namespace
