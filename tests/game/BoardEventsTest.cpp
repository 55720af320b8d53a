// The board events: the hub's listeners, what a player's play tells them on the real scene, and
// the one place the logical board is read from the scene and put back onto it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "FlowFixture.h"
#include "board/behaviours/BoardStateScene.h"
#include "board/behaviours/KeyboardPlay.h"
#include "game/BoardEvents.h"

namespace {

using flow::World;
using Kind = BoardEvents::Kind;

TEST(BoardEvents, ListenersHearInTheirOrderUntilTheirSubscriptionEnds) {
  BoardEvents hub;
  std::vector<int> heard;
  auto first = hub.Subscribe([&](const BoardEvents::Event&) { heard.push_back(1); });
  BoardEvents::Subscription second;
  // The second listener leaves while hearing its first event; the third, subscribed during it,
  // hears only what comes after.
  BoardEvents::Subscription third;
  second = hub.Subscribe([&](const BoardEvents::Event&) {
    heard.push_back(2);
    second.Reset();
    third = hub.Subscribe([&](const BoardEvents::Event&) { heard.push_back(3); });
  });
  hub.Raise(Kind::Ready);
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  hub.Raise(Kind::Moved);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 3}));
  first.Reset();
  { BoardEvents::Subscription moved = std::move(third); }
  hub.Raise(Kind::Cleared);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 1, 3})) << "nobody listens any more";
}

TEST(BoardEvents, ASubscriptionMayOutliveItsHub) {
  int heard = 0;
  BoardEvents::Subscription s;
  {
    BoardEvents hub;
    s = hub.Subscribe([&](const BoardEvents::Event&) { ++heard; });
    hub.Raise(Kind::Solved);
  }
  s.Reset();  // the hub is gone: nothing to leave, and nothing breaks
  EXPECT_EQ(heard, 1);
}

struct Heard {
  std::vector<BoardEvents::Event> events;
  BoardEvents::Subscription sub;
  explicit Heard(BoardEvents& hub) : sub(hub.Subscribe([this](const BoardEvents::Event& e) { events.push_back(e); })) {}
  std::vector<Kind> Kinds(bool withShuffle = true) const {
    std::vector<Kind> k;
    for (const auto& e : events)
      if (withShuffle || e.kind != Kind::Moved || e.counted) k.push_back(e.kind);
    return k;
  }
};

bool Until(World& w, const std::function<bool()>& done, int frames = 1800) {
  for (int i = 0; i < frames && !done(); ++i) w.Step(1);
  return done();
}

// Starts `level` from its number and shuffles it with a tap on the overlay, as a player does.
void Play(World& w, int level) {
  w.gc->BtnStartLevel(level, false);
  ASSERT_TRUE(Until(w, [&] { return !w.gc->initializer->Busy() && w.gc->touchOverlay->ActiveSelf(); }));
  w.Press(w.gc->touchOverlay);
  ASSERT_TRUE(Until(w, [&] { return w.gc->isReady; }));
}

SceneObject* TileBesideTheEmptyCell(World& w) {
  for (const auto& k : KeyboardPlay::DirectionKeys())
    if (SceneObject* t = w.Behaviour<KeyboardPlay>("KeyboardPlay")->TileAt(k.offset)) return t;
  ADD_FAILURE() << "no tile beside the empty cell";
  return nullptr;
}

TEST(BoardEvents, APlayersSlidesAndTheirUndoAreToldWithTheirTileAndCell) {
  auto player = flow::PastTutorial(5, 100);
  player["bulbtutorial_Key"] = 1;
  World w(player);
  Heard heard(w.gc->boardEvents);
  Play(w, 3);
  // The old board goes, the shuffle's jumps are told as moves that do not count, the new one opens.
  const std::vector<Kind> opening = heard.Kinds(false);
  ASSERT_FALSE(opening.empty());
  EXPECT_EQ(opening.front(), Kind::Cleared);
  EXPECT_EQ(opening.back(), Kind::Ready);
  EXPECT_EQ(std::count(opening.begin(), opening.end(), Kind::Ready), 1);
  EXPECT_GT(heard.Kinds(true).size(), opening.size()) << "the shuffle's jumps are heard too";
  heard.events.clear();

  SceneObject* tile = TileBesideTheEmptyCell(w);
  ASSERT_NE(tile, nullptr);
  const Vec3 from = tile->GetBehaviour<TileScript>()->targetPos;
  w.Tap(tile->GetBehaviour<TileScript>());
  ASSERT_FALSE(heard.events.empty());
  const BoardEvents::Event slide = heard.events.front();
  EXPECT_EQ(slide.kind, Kind::Moved);
  EXPECT_EQ(slide.tile, tile);
  EXPECT_EQ(slide.from, from) << "the cell it left, the empty cell now";
  EXPECT_TRUE(slide.counted);
  EXPECT_TRUE(slide.byPlayer);
  ASSERT_FALSE(w.gc->LevelEnded()) << "the shuffle leaves more than one slide to go";
  EXPECT_EQ(heard.Kinds(false), (std::vector<Kind>{Kind::Moved, Kind::Landed}));
  heard.events.clear();
  w.Press(w.Behaviour<KeyboardPlay>("KeyboardPlay")->undoButton);
  w.Settle();
  ASSERT_FALSE(heard.events.empty());
  EXPECT_EQ(heard.events.front().tile, tile);
  EXPECT_TRUE(heard.events.front().counted) << "a slide taken back is a move";
  EXPECT_FALSE(heard.events.front().byPlayer) << "and not one that undo takes back again";
}

TEST(BoardEvents, ASolveIsToldWithItsLevelAndSlides) {
  World w(flow::PastTutorial(5, 100));
  Heard heard(w.gc->boardEvents);
  auto t = w.ShuffledTriangle(2);
  w.gc->lastLevel = 3;
  w.Tap(t[1]);
  w.Tap(t[0]);
  ASSERT_TRUE(w.gc->LevelEnded());
  ASSERT_EQ(heard.Kinds(false), (std::vector<Kind>{Kind::Moved, Kind::Landed, Kind::Moved, Kind::Solved}));
  EXPECT_EQ(heard.events.back().level, 3);
  EXPECT_EQ(heard.events.back().moves, 2);
}

TEST(BoardStateScene, TheBoardIsReadFromItsTilesAndPutBackOntoThem) {
  constexpr int kStoneLevel = 48;  // nine cells, seven tiles and one stone
  auto player = flow::PastTutorial(kStoneLevel + 1, 240);
  for (const char* k : {"bulbtutorial_Key", "t_stone", "t_portal"}) player[k] = 1;
  World w(player);
  Play(w, kStoneLevel);
  auto read = BoardStateScene::FromScene(*w.gc);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->cells.size(), w.gc->bgTiles.size());
  for (size_t i = 0; i < read->cells.size(); ++i) EXPECT_EQ(read->cells[i], w.gc->bgTiles[i]->Position());
  ASSERT_EQ(read->tiles.size(), w.gc->tiles.size());
  ASSERT_EQ(read->stones.size(), 1u);
  for (size_t i = 0; i < read->tiles.size(); ++i) {
    const TileScript* ts = w.gc->tiles[i]->GetBehaviour<TileScript>();
    EXPECT_EQ(read->tiles[i].home, ts->initPos);
    EXPECT_EQ(read->tiles[i].at, ts->targetPos);
    EXPECT_FALSE(read->tiles[i].broken);
  }
  EXPECT_FALSE(read->stones[0].broken);
  EXPECT_EQ(read->empty, InitializeLevel::hiddenField);

  // Tile 1 and the empty cell change places, and the stone is put back broken.
  boardlogic::BoardState next = *read;
  std::swap(next.tiles[0].at, next.empty);
  next.stones[0].broken = true;
  TileScript* one = w.gc->tiles[0]->GetBehaviour<TileScript>();
  one->targetOffset = {0.3f, 0.3f, 0};
  one->isMoving = true;
  ASSERT_TRUE(BoardStateScene::ApplyTo(next, *w.gc));
  EXPECT_EQ(one->targetPos, read->empty);
  EXPECT_EQ(one->gameObject()->Position(), read->empty) << "at rest on its cell at once";
  EXPECT_FALSE(one->isMoving);
  EXPECT_EQ(one->targetOffset, Vec3());
  EXPECT_EQ(InitializeLevel::hiddenField, read->tiles[0].at);
  EXPECT_EQ(w.gc->fixedTiles[0]->tag, "tile") << "the broken stone can be slid";
  EXPECT_EQ(BoardStateScene::FromScene(*w.gc), next) << "read back as it was put";

  // A board of another shape is not put onto this one at all.
  boardlogic::BoardState other = *read;
  other.tiles.pop_back();
  EXPECT_FALSE(BoardStateScene::ApplyTo(other, *w.gc));
  EXPECT_EQ(BoardStateScene::FromScene(*w.gc), next);
}

TEST(BoardStateScene, NoBoardIsReadWhereThereIsNone) {
  World w(flow::PastTutorial(5, 100));
  EXPECT_FALSE(BoardStateScene::FromScene(*w.gc)) << "before any level";
  w.ShuffledTriangle(1);
  EXPECT_TRUE(BoardStateScene::FromScene(*w.gc));
  w.gc->CleanScene();
  EXPECT_FALSE(BoardStateScene::FromScene(*w.gc)) << "after the board is cleared";
}

}  // namespace
