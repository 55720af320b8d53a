// Continue where you left off on the real scene: what clears the stored board, and stored boards
// that no longer fit their level are dropped whole, with a log line, leaving a fresh board.
#include <chrono>
#include <climits>
#include <thread>

#include "FlowFixture.h"
#include "game/BoardPar.h"
#include "board/behaviours/KeyboardPlay.h"
#include "persistence/ContinueLevel.h"

namespace {

using flow::World;
using Board = ContinueLevel::Board;

constexpr int kLevel = 3;  // six cells, no limit

// Saved settings for a World where kLevel and the level after it can be started, with 240 coins
// and the bulb hint already used. The damage test below stores kLevel + 4 as a level not yet open,
// so raising the first argument could open that one too.
std::map<std::string, int> Player() {
  auto p = flow::PastTutorial(kLevel + 2, 240);
  p["bulbtutorial_Key"] = 1;
  return p;
}

// Asks `done` before each step, so a condition that already holds costs no frame, and once more
// after the loop, so one that comes true on the last of the `frames` still counts.
bool Until(World& w, const std::function<bool()>& done, int frames = 1800) {
  for (int i = 0; i < frames && !done(); ++i) w.Step(1);
  return done();
}

// Idle alone would also fit a board in play; the touch overlay, which the shuffle takes away,
// tells a freshly built board that still waits for its shuffle.
bool Built(World& w) {
  return !w.gc->initializer->Busy() && w.gc->touchOverlay->ActiveSelf();
}

// Starts `level`, shuffles it and waits for play.
void Play(World& w, int level) {
  w.gc->BtnStartLevel(level, false);
  // A failed ASSERT returns from this helper only, not from the test that called it, and gtest
  // allows it only in functions returning void.
  ASSERT_TRUE(Until(w, [&] { return Built(w); }));
  w.gc->initializer->Shuffle();
  ASSERT_TRUE(Until(w, [&] { return w.gc->isReady; }));
}

// Slides some tile next to the empty cell into it.
void Slide(World& w) {
  // Takes the first direction that has a tile beside the empty cell. Which tile that is depends on
  // the board and on the order of the keys, so the tests compare whole boards and move counts and
  // never name the tile that moved.
  for (const auto& k : KeyboardPlay::DirectionKeys())
    if (SceneObject* t = w.Behaviour<KeyboardPlay>("KeyboardPlay")->TileAt(k.offset)) {
      w.Tap(t->GetBehaviour<TileScript>());
      return;
    }
  ADD_FAILURE() << "no tile beside the empty cell";
}

// Steps frames until the board's par is known or `seconds` of real time have gone by.
bool ParWithin(World& w, double seconds) {
  // The limit is real time and not a number of frames, because the par is searched off the main
  // thread; the short sleep leaves that thread time to work between frames.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!w.Behaviour<BoardPar>("BoardPar")->Par() && std::chrono::steady_clock::now() < until) {
    w.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return w.Behaviour<BoardPar>("BoardPar")->Par().has_value();
}

// Reads the saved settings afresh and not the running component, so it sees what the next start of
// the game would find.
std::optional<Board> Stored(World& w) { return ContinueLevel::Read(w.Prefs()); }

// A five-cell board: tiles at home in cells 0, 1 and 2, a stone in cell 3, the empty cell 4.
// It was handed over with tiles 0 and 1 exchanged; one move on, tile 2 slid into the empty cell.
TEST(ContinueLevel, AStoredBoardIsWithinReachOnlyWhenARealPlayOfItsLevelCouldHaveLeftIt) {
  // Added to a stone's cell to mark it broken: a broken stone in cell 3 is held as 3 + B.
  constexpr int B = ContinueLevel::kBroken;
  ContinueLevel::Built built;
  built.cells = 5;
  // The index is the piece and the value its home cell, tiles first and stones after: with `tiles`
  // at 3, piece 3 is the stone. `start` and `pieces` of a Board use the same order.
  built.homes = {0, 1, 2, 3};
  built.tiles = 3;
  Board base;
  base.level = kLevel;
  base.cells = 5;
  base.start = {1, 0, 2, 3};
  base.pieces = {1, 0, 4, 3};
  base.empty = 2;
  base.moves = 1;
  auto handedOver = [](Board& b) {
    b.pieces = b.start;
    b.empty = 4;
    b.moves = 0;
  };
  // A play may have used no more moves than it made: with a limit of 10, 7 left means 3 used,
  // which fits three moves but not one. Fewer used than made is fine, since the limit drops only
  // when a slide ends. What is left must lie between 1 and the limit.
  auto moveLimit = [&](int limit) {
    return [=](ContinueLevel::Built& l) {
      l.movesLimited = true;
      l.moveLimit = limit;
    };
  };
  auto timeLimit = [&](int ms) {
    // Captures by value, since `ms` is gone by the time the case runs the returned function.
    return [=](ContinueLevel::Built& l) {
      l.timeLimited = true;
      l.timeLimitMs = ms;
    };
  };
  const auto none = [](ContinueLevel::Built&) {};
  // Each move exchanges one piece with the empty cell, so the count must be odd or even as the
  // arrangement is. The base board is one exchange from its start: 1 and 3 fit, 2 does not. The
  // refused counts -1, INT_MAX and kMaxMoves + 1 are odd as well, so only their range can refuse
  // them; this needs kMaxMoves to stay even. The solved case takes 3 moves for the same reason, as
  // exchanging tiles 0 and 1 back is odd.
  const struct {
    const char* name;
    std::function<void(Board&)> change;
    std::function<void(ContinueLevel::Built&)> level;
    bool reached;
  } cases[] = {
      {"one move on", [](Board&) {}, none, true},
      {"as handed over", handedOver, none, true},
      {"as handed over after a slide there and back", [&](Board& b) { handedOver(b); b.moves = 2; }, none, true},
      {"three moves for the one tile moved", [](Board& b) { b.moves = 3; }, none, true},
      {"the most moves a play makes", [](Board& b) { b.moves = ContinueLevel::kMaxMoves - 1; }, none, true},
      {"no moves for a moved tile", [](Board& b) { b.moves = 0; }, none, false},
      {"an odd count for an arrangement of even moves", [&](Board& b) { handedOver(b); b.moves = 1; }, none, false},
      {"an even count for an arrangement of odd moves", [](Board& b) { b.moves = 2; }, none, false},
      {"more moves than a play makes", [](Board& b) { b.moves = ContinueLevel::kMaxMoves + 1; }, none, false},
      {"moves at the counter's top", [](Board& b) { b.moves = INT_MAX; }, none, false},
      {"negative moves", [](Board& b) { b.moves = -1; }, none, false},
      {"the stone broken where it stands", [](Board& b) { b.pieces[3] += B; }, none, true},
      {"the broken stone slid into the empty cell",
       [&](Board& b) {
         // Rewinding first makes the stone's slide from cell 3 to cell 4 the only change, so one
         // move is the right count.
         handedOver(b);
         b.pieces[3] = 4 + B;
         b.empty = 3;
         b.moves = 1;
       },
       none, true},
      {"a whole stone slid into the empty cell",
       [&](Board& b) {
         // The same slide as in the case before but without the mark, so the refusal can only come
         // from a whole stone having left its cell.
         handedOver(b);
         b.pieces[3] = 4;
         b.empty = 3;
         b.moves = 1;
       },
       none, false},
      {"a tile marked broken", [](Board& b) { b.pieces[0] += B; }, none, false},
      {"two pieces in one cell", [](Board& b) { b.pieces[1] = b.pieces[0]; }, none, false},
      {"a piece on the empty cell", [](Board& b) { b.pieces[1] = b.empty; }, none, false},
      {"the empty cell past the board", [](Board& b) { b.empty = 5; }, none, false},
      {"a stone that started off its cell", [](Board& b) { b.start = {1, 0, 3, 4}; }, none, false},
      {"two pieces starting in one cell", [](Board& b) { b.start[1] = b.start[0]; }, none, false},
      {"a start past the board", [](Board& b) { b.start[0] = 5; }, none, false},
      {"a negative start", [](Board& b) { b.start[0] = -1; }, none, false},
      {"a start for fewer pieces", [](Board& b) { b.start.pop_back(); }, none, false},
      {"a piece more than the level has", [](Board& b) { b.pieces.push_back(4); b.start.push_back(4); }, none, false},
      {"solved", [](Board& b) { b.pieces = {0, 1, 2, 3}; b.empty = 4; b.moves = 3; }, none, false},
      {"moves left on a level without a move limit", [](Board& b) { b.movesLeft = 1; }, none, false},
      {"time left on a level without a time limit", [](Board& b) { b.timeLeftMs = 1; }, none, false},
      {"one of ten moves used", [](Board& b) { b.movesLeft = 9; }, moveLimit(10), true},
      {"a move made and not yet counted", [](Board& b) { b.movesLeft = 10; }, moveLimit(10), true},
      {"three used by three moves", [](Board& b) { b.movesLeft = 7; b.moves = 3; }, moveLimit(10), true},
      {"three used by one move", [](Board& b) { b.movesLeft = 7; }, moveLimit(10), false},
      {"no moves left", [](Board& b) { b.movesLeft = 0; }, moveLimit(10), false},
      {"more moves left than the level's", [](Board& b) { b.movesLeft = 11; }, moveLimit(10), false},
      {"all the level's time left", [](Board& b) { b.timeLeftMs = 30000; }, timeLimit(30000), true},
      {"a millisecond left", [](Board& b) { b.timeLeftMs = 1; }, timeLimit(30000), true},
      {"no time left", [](Board& b) { b.timeLeftMs = 0; }, timeLimit(30000), false},
      {"more time than the level's", [](Board& b) { b.timeLeftMs = 30001; }, timeLimit(30000), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the board and the level are copied for each case, so no change carries over to the
    // next.
    Board b = base;
    c.change(b);
    ContinueLevel::Built l = built;
    c.level(l);
    std::string why;
    EXPECT_EQ(ContinueLevel::WithinReach(b, l, why), c.reached) << why;
    // The reason must be filled exactly when the board is refused, and stay empty when it is
    // accepted.
    EXPECT_EQ(why.empty(), c.reached) << "a refusal says why";
  }
}

TEST(ContinueLevel, EachSlideIsStoredAndTheBoardGoesWhenTheLevelIsStartedAgainLeftOrEnded) {
  const struct {
    const char* name;
    std::function<void(World&)> leave;
    bool kept;
  } cases[] = {
      {"the pause screen keeps it", [](World& w) { w.menu->ChangeMenu(static_cast<int>(MenuState::PAUSE)); }, true},
      {"home", [](World& w) { w.menu->BtnHome(); }, false},
      {"the level list", [](World& w) { w.menu->BtnLevels(); }, false},
      {"another level", [](World& w) { w.gc->BtnStartLevel(kLevel + 1, false); }, false},
      {"the same level again", [](World& w) { w.gc->BtnReaload(); }, false},
      {"out of time", [](World& w) {
         // Turns the unlimited level into a timed one with less than a frame's time left, so the
         // clock runs out at once.
         w.gc->levelType = LevelType::TIME;
         w.gc->levelTime = 0.01f;
       }, false},
      {"solved by a paid skip", [](World& w) { w.gc->SkipLevelAction(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player());
    Play(w, kLevel);
    // One frame after play opens, for the new board to reach the store.
    w.Step(1);
    std::optional<Board> first = Stored(w);
    ASSERT_TRUE(first) << "the shuffled board is stored as soon as it opens";
    EXPECT_EQ(first->moves, 0);
    Slide(w);
    w.Step(1);
    std::optional<Board> second = Stored(w);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->moves, 1);
    EXPECT_NE(second->pieces, first->pieces);
    EXPECT_EQ(second, w.Behaviour<ContinueLevel>("ContinueLevel")->Capture());
    c.leave(w);
    // Two and a half seconds at sixty frames a second, enough for an ending that is not immediate.
    // The restarted levels are never shuffled here, so no new board takes the place of the old one
    // and is mistaken for it.
    w.Step(150);
    EXPECT_EQ(Stored(w).has_value(), c.kept);
  }
}

// A stone broken by the hammer changes the board without a move: it is stored all the same.
TEST(ContinueLevel, AStoneBrokenWithoutAMoveIsStored) {
  constexpr int kStoneLevel = 48;  // nine cells, seven tiles and one stone
  LogCapture log;
  auto player = flow::PastTutorial(kStoneLevel + 1, 240);
  player["bulbtutorial_Key"] = 1;
  player["t_stone"] = 1;
  player["t_portal"] = 1;
  World w(player);
  Play(w, kStoneLevel);
  w.Step(1);
  ASSERT_EQ(w.gc->fixedTiles.size(), 1u);
  std::optional<Board> before = Stored(w);
  ASSERT_TRUE(before);
  // Stones come after the tiles, so with a single stone the last piece is the stone. A value below
  // kBroken is a plain cell number.
  ASSERT_LT(before->pieces.back(), ContinueLevel::kBroken) << "the stone is whole";
  w.gc->fixedTiles[0]->GetBehaviour<TileScript>()->BreakStone();
  w.Step(1);
  // With the count still at 0, a store that only watched the moves would miss this change.
  EXPECT_EQ(w.gc->MoveCount, 0);
  std::optional<Board> after = Stored(w);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->pieces.back(), before->pieces.back() + ContinueLevel::kBroken) << "stored as broken";
  EXPECT_EQ(after, w.Behaviour<ContinueLevel>("ContinueLevel")->Capture());
}

// Every change of the board in play reaches the store, whatever makes it and however late it
// lands: the portal's jump comes a quarter of a second after the drop, from the tile's own
// animation, and a move-limited level's limit is lowered only when the slide has ended.
TEST(ContinueLevel, EveryChangeInPlayIsStored) {
  constexpr int kPortalLevel = 5;    // the portal widget shows from level 4 on
  constexpr int kMovesLevel = 8;     // five cells with a move limit
  const struct {
    const char* name;
    int level;
    std::function<void(World&)> change;
  } cases[] = {
      {"a slide on a move-limited level", kMovesLevel, [](World& w) { Slide(w); }},
      {"a portal's jump", kPortalLevel,
       [](World& w) {
         // The finger drags the portal from its widget onto the tile farthest from the empty cell.
         TileScript* far = nullptr;
         // Distances are taken between targets, where the tiles belong, and not from where they
         // are drawn. On a tie the earlier tile is kept.
         for (const ObjRef& t : w.gc->tiles) {
           TileScript* ts = t->GetBehaviour<TileScript>();
           if (!far || Vec3::Distance(ts->targetPos, InitializeLevel::hiddenField) >
                           Vec3::Distance(far->targetPos, InitializeLevel::hiddenField))
             far = ts;
         }
         SceneObject* widget = w.powerUps->portalTxt->Parent()->Parent();
         ASSERT_TRUE(widget->ActiveInHierarchy());
         // The widget lies on the canvas and the tile on the board, so each needs its own
         // conversion to the screen positions that pointer events use.
         const Vec3 from = w.E().CanvasToScreen(widget->Position());
         const Vec3 to = w.E().WorldToScreen(far->targetPos);
         w.E().QueuePointerDown(from);
         w.Step(1);
         // Ten even steps, one a frame: the first covers a tenth of the way and the tenth ends on
         // the tile.
         for (int i = 1; i <= 10; ++i) {
           w.E().QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 10));
           w.Step(1);
         }
         w.E().QueuePointerUp(to);
         w.Step(1);
         // At this point the portal has only taken hold of the tile; the jump itself falls in the
         // frames the loop below steps.
         ASSERT_TRUE(far->IsPorting());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto player = flow::PastTutorial(10, 240);
    for (const char* k : {"bulbtutorial_Key", "t_stone", "t_portal"}) player[k] = 1;
    World w(player);
    Play(w, c.level);
    w.Step(1);
    std::optional<Board> before = Stored(w);
    ASSERT_TRUE(before);
    c.change(w);
    // A second covers the portal's delayed jump, Settle lets the slides end, and the last frame
    // lets the final state reach the store.
    w.Step(60);
    w.Settle();
    w.Step(1);
    std::optional<Board> after = Stored(w);
    ASSERT_TRUE(after);
    // A portal's jump counts as one move, just like a slide.
    EXPECT_EQ(after->moves, before->moves + 1);
    EXPECT_NE(after->pieces, before->pieces);
    if (c.level == kMovesLevel) {
      // Without this a level that had lost its move limit would make the next comparison
      // meaningless.
      ASSERT_EQ(w.gc->levelType, LevelType::MOVES);
      EXPECT_EQ(after->movesLeft, before->movesLeft - 1) << "the limit lowered as the slide ended";
    }
    EXPECT_EQ(after, w.Behaviour<ContinueLevel>("ContinueLevel")->Capture()) << "the store is the board as it stands";
  }
}

TEST(ContinueLevel, AStoredBoardThatDoesNotFitItsLevelIsDroppedWhole) {
  // Without `rewrite` the settings are edited directly and no longer match their check. With it
  // the damaged board goes through Write and gets a valid check, so it must be caught by comparing
  // it with the level.
  const struct {
    const char* name;
    std::function<void(World&, Board&)> damage;
    bool rewrite;  // written again with its check, as if it were whole: only the level can tell
  } cases[] = {
      {"one value changed behind the check", [](World& w, Board&) { w.Prefs().SetInt("continuePiece0", 5); }, false},
      {"a piece count past any board", [](World& w, Board&) { w.Prefs().SetInt("continuePieces", 1 << 30); }, false},
      {"the level's cells changed", [](World&, Board& b) { b.shape ^= 1; }, true},
      {"one piece more", [](World&, Board& b) { b.pieces.push_back(0); }, true},
      {"two pieces in one cell", [](World&, Board& b) { b.pieces[1] = b.pieces[0]; }, true},
      {"a piece in no cell", [](World&, Board& b) { b.pieces[0] = b.cells + 3; }, true},
      {"a tile marked broken", [](World&, Board& b) { b.pieces[0] += ContinueLevel::kBroken; }, true},
      {"a level not yet open", [](World&, Board& b) { b.level = kLevel + 4; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> prefs;
    Board b;
    {
      // The first World ends with this block; only the copied settings pass to the second, as when
      // the game is closed and started again.
      LogCapture quiet;
      World w(Player());
      Play(w, kLevel);
      Slide(w);
      w.Step(1);
      ASSERT_TRUE(Stored(w));
      b = *Stored(w);
      c.damage(w, b);
      if (c.rewrite) ContinueLevel::Write(w.Prefs(), b);
      prefs = w.Prefs().All();
    }
    LogCapture log;
    World w(prefs);
    w.Step(2);
    // Damage the store can detect by itself may be gone already, and then there is nothing to
    // press. Otherwise the refusal has to come after the button, once the level has been built;
    // the wait is for the case where kLevel was really started.
    if (Stored(w)) {
      // Whole as far as the store can tell: the button offers it, and the level's own board refuses it.
      w.gc->BtnContinue();
      if (w.gc->lastLevel == kLevel) {
        EXPECT_TRUE(Until(w, [&] { return Built(w); }));
      }
      w.Step(2);
    }
    EXPECT_FALSE(Stored(w)) << "the stored board is gone";
    EXPECT_TRUE(log.Contains("ContinueLevel: ")) << "and the log says why";
    EXPECT_FALSE(w.gc->isReady) << "nothing of it was put on a board";
    if (w.gc->lastLevel == kLevel) {
      EXPECT_TRUE(w.gc->touchOverlay->ActiveSelf()) << "the fresh board waits for its shuffle";
      EXPECT_EQ(w.gc->MoveCount, 0);
    }
  }
}

TEST(ContinueLevel, TheMainMenuOffersTheStoredLevelAndPutsItsBoardBack) {
  std::map<std::string, int> prefs;
  std::optional<Board> played;
  {
    LogCapture quiet;
    World w(Player());
    SceneObject* button = w.E().FindByName("BtnContinue");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveSelf());
    Play(w, kLevel);
    // Shows that this level does get a par, so that its absence after continuing means something.
    ASSERT_TRUE(ParWithin(w, 60)) << "a fresh board of this level gets its par";
    Slide(w);
    Slide(w);
    w.Step(1);
    // Taken from the live board after two slides, to be compared with what the second World puts
    // back.
    played = w.Behaviour<ContinueLevel>("ContinueLevel")->Capture();
    ASSERT_TRUE(played);
    prefs = w.Prefs().All();
  }
  LogCapture log;
  World w(prefs);
  w.Step(2);
  SceneObject* button = w.E().FindByName("BtnContinue");
  ASSERT_TRUE(button->ActiveInHierarchy());
  EXPECT_EQ(w.Text(button->Child(0)), "Continue level " + std::to_string(kLevel));
  w.Press(button);
  ASSERT_TRUE(Until(w, [&] { return w.gc->isReady; }));
  EXPECT_EQ(w.Behaviour<ContinueLevel>("ContinueLevel")->Capture(), played);
  EXPECT_EQ(w.gc->MoveCount, 2);
  // The restored board opens for play directly, without waiting for a shuffle.
  EXPECT_FALSE(w.gc->touchOverlay->ActiveSelf());
  EXPECT_FALSE(ParWithin(w, 1)) << "a board taken up after slides has no par of its own start";
  // And it plays on: a slide is stored as the next board.
  Slide(w);
  w.Step(1);
  ASSERT_TRUE(Stored(w));
  // The two moves from before the restart plus this one: the count goes on and does not begin
  // again.
  EXPECT_EQ(Stored(w)->moves, 3);
}

}  // namespace
