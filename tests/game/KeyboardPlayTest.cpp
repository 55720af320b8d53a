// Keyboard play on the real scene: each direction key slides the tile on its side of the empty cell, and Ctrl+Z takes slides back on levels without a move limit.
#include "FlowFixture.h"
#include "board/behaviours/KeyboardPlay.h"

namespace {

using flow::World;

std::map<std::string, int> Player() { return flow::PastTutorial(9, 240); }

constexpr Vec3 kCentre{0, 0, 0};
// The six neighbours of the centre, named by the keys that slide them into it.
const std::vector<std::pair<std::vector<std::string>, Vec3>> kSides = {
    {{"kp7", "q"}, {-0.5f, 0.86f, 0}}, {{"kp9", "e"}, {0.5f, 0.86f, 0}},   {{"kp4", "a"}, {-1, 0, 0}},
    {{"kp6", "d"}, {1, 0, 0}},         {{"kp1", "z"}, {-0.5f, -0.86f, 0}}, {{"kp3", "c"}, {0.5f, -0.86f, 0}},
};

void Key(World& w, const std::string& name) {
  w.E().QueueKey(name);
  w.Step(1);
  w.Settle();
}

TEST(KeyboardPlay, EachDirectionKeySlidesTheTileOnThatSideOfTheEmptyCell) {
  for (const auto& [keys, side] : kSides) {
    for (const std::string& key : keys) {
      SCOPED_TRACE(key);
      LogCapture log;
      World w(Player());
      std::vector<Vec3> homes;
      for (const auto& s : kSides) homes.push_back(s.second);
      auto tiles = w.PlaceBoard(homes, kCentre);
      w.Ready();
      Key(w, key);
      EXPECT_EQ(w.gc->MoveCount, 1);
      EXPECT_EQ(InitializeLevel::hiddenField, side) << "the empty cell moved to where the tile stood";
      for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->targetPos, homes[i] == side ? kCentre : homes[i]) << "tile " << i + 1;
    }
  }
}

TEST(KeyboardPlay, AKeyWithNoTileInItsDirectionOrABoardNotInPlayDoesNothing) {
  // The fixture's triangle, empty cell C on top: tiles lie down-left (A) and down-right (B) only.
  const struct {
    const char* name;
    const char* key;
    bool ready;
    int moved;  // 0 none, else the tile number that slid into C
  } cases[] = {
      {"down-left slides tile 1", "kp1", true, 1},
      {"down-right slides tile 2", "c", true, 2},
      {"left: nothing there", "kp4", true, 0},
      {"up-left: off the board", "q", true, 0},
      {"a key that is no direction", "kp5", true, 0},
      {"the board is not open for play", "kp1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player());
    auto t = w.Triangle();
    w.Ready();
    w.gc->isReady = c.ready;
    Key(w, c.key);
    EXPECT_EQ(w.gc->MoveCount, c.moved ? 1 : 0);
    EXPECT_EQ(InitializeLevel::hiddenField, c.moved == 0 ? World::C : c.moved == 1 ? World::A : World::B);
  }
}

TEST(KeyboardPlay, UndoTakesSlidesBackOnlyWithoutAMoveLimitAndCountsThemAsMoves) {
  const struct {
    LevelType type;
    bool undoes;
  } cases[] = {
      {LevelType::NONE, true},
      {LevelType::TIME, true},
      {LevelType::MOVES, false},
      {LevelType::TIME_MOVES, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    LogCapture log;
    World w(Player());
    // Tile 2 on A, tile 1 on C, the empty cell on B.
    auto t = w.ShuffledTriangle(2);
    w.gc->levelType = c.type;
    w.gc->levelTime = 300;
    w.gc->allowedMoves = 50;
    w.Tap(t[1]);  // tile 2 home to B
    w.Tap(t[1]);  // and back to A
    ASSERT_EQ(w.gc->MoveCount, 2);
    Key(w, "ctrl+z");
    if (!c.undoes) {
      EXPECT_EQ(w.gc->MoveCount, 2);
      EXPECT_EQ(t[1]->targetPos, World::A);
      continue;
    }
    EXPECT_EQ(w.gc->MoveCount, 3) << "an undone slide is a slide made";
    EXPECT_EQ(t[1]->targetPos, World::B);
    EXPECT_EQ(InitializeLevel::hiddenField, World::A);
    Key(w, "ctrl+z");
    EXPECT_EQ(w.gc->MoveCount, 4);
    EXPECT_EQ(t[1]->targetPos, World::A);
    EXPECT_EQ(InitializeLevel::hiddenField, World::B);
    Key(w, "ctrl+z");
    EXPECT_EQ(w.gc->MoveCount, 4) << "nothing left to take back";
    EXPECT_TRUE(w.gc->isReady);
    EXPECT_FALSE(w.gc->IsComplete());
  }
}

TEST(KeyboardPlay, TheUndoButtonShowsOnlyWithoutAMoveLimitAndTakesTheSameWayAsCtrlZ) {
  const struct {
    LevelType type;
    bool shown;
  } cases[] = {
      {LevelType::NONE, true},
      {LevelType::TIME, true},
      {LevelType::MOVES, false},
      {LevelType::TIME_MOVES, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    LogCapture log;
    World w(Player());
    SceneObject* undo = w.E().FindByName("BtnUndo");
    ASSERT_NE(undo, nullptr);
    auto t = w.ShuffledTriangle(2);
    w.gc->levelType = c.type;
    w.gc->levelTime = 300;
    w.gc->allowedMoves = 50;
    w.Step(1);
    EXPECT_EQ(undo->ActiveInHierarchy(), c.shown);
    EXPECT_FALSE(w.E().IsButtonUsable(undo)) << "nothing to take back yet";
    w.Tap(t[1]);  // tile 2 from A home to B
    if (!c.shown) {
      EXPECT_FALSE(undo->ActiveInHierarchy());
      continue;
    }
    w.Press(undo);
    w.Settle();
    EXPECT_EQ(t[1]->targetPos, World::A);
    EXPECT_EQ(InitializeLevel::hiddenField, World::B);
    EXPECT_EQ(w.gc->MoveCount, 2) << "an undone slide is a slide made";
    w.Step(1);
    EXPECT_FALSE(w.E().IsButtonUsable(undo)) << "the history is used up";
    // A pause closes the board: the button cannot take slides back behind the pause screen.
    w.Tap(t[1]);
    w.menu->ChangeMenu(static_cast<int>(MenuState::PAUSE));
    w.Step(2);
    w.E().QueuePress(undo);
    w.Step(1);
    EXPECT_EQ(t[1]->targetPos, World::B);
  }
}

TEST(KeyboardPlay, TheMenusCanBeUsedWithTheKeysAlone) {
  LogCapture log;
  World w(Player());
  w.Step(2);
  auto focusOn = [&](const std::string& name) {
    for (int i = 0; i < 20; ++i) {
      if (w.E().FocusedButton() && w.E().FocusedButton()->name == name) return true;
      w.E().QueueKey("tab");
      w.Step(1);
    }
    return false;
  };
  ASSERT_TRUE(focusOn("BtnLevels"));
  w.E().QueueKey("enter");
  w.Step(2);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::LEVEL_SELECTION);
  ASSERT_NE(w.E().FocusedButton(), nullptr) << "the new screen has the ring on one of its buttons";
  EXPECT_NE(w.E().FocusedButton()->name, "BtnLevels");
  // The level buttons are reached with the arrows; Enter starts the level in the ring.
  ASSERT_TRUE(focusOn("Level1"));
  w.E().QueueKey("right");
  w.Step(1);
  ASSERT_EQ(w.E().FocusedButton()->name, "Level2");
  w.E().QueueKey("space");
  w.Step(2);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME);
  EXPECT_EQ(w.gc->lastLevel, 2);
  w.E().QueueBack();
  w.Step(2);
  EXPECT_NE(w.menu->selectedMenu, MenuState::IN_GAME) << "Escape is the back key as before";
}

TEST(KeyboardPlay, UndoStopsWhereTheBoardNoLongerMatchesTheSlide) {
  LogCapture log;
  World w(Player());
  auto t = w.ShuffledTriangle(2);
  w.gc->levelType = LevelType::NONE;
  w.Tap(t[1]);  // tile 2 from A to B; the empty cell on A
  // A jump of the board (as an aid's) moves tile 1 into the empty cell behind the player's back.
  w.Jump(t[0]);
  const int moves = w.gc->MoveCount;
  Key(w, "ctrl+z");
  EXPECT_EQ(w.gc->MoveCount, moves);
  EXPECT_EQ(t[1]->targetPos, World::B);
  EXPECT_EQ(w.Behaviour<KeyboardPlay>("KeyboardPlay")->UndoDepth(), 0u) << "the stale history is dropped";
}

}  // namespace
