// The power-ups on the real scene: buying them, dragging the hammer onto a stone and the portal
// onto a tile with the pointer, the empty-stock gestures, what a port costs, and ports of tiles in
// flight.
#include <algorithm>
#include <set>

#include "FlowFixture.h"
#include "aids/Tutorials.h"
#include "persistence/StoredRanges.h"

namespace {

using flow::World;

std::map<std::string, int> Player(int coins) {
  auto p = flow::PastTutorial(30, coins);
  p["t_portal"] = 1;
  p["t_stone"] = 1;
  return p;
}

// Cells of a small board on the lattice: a row of four and the row of three above it.
constexpr Vec3 R0[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
constexpr Vec3 R1[3] = {{0.5f, 0.86f, 0}, {1.5f, 0.86f, 0}, {2.5f, 0.86f, 0}};
const Vec3 kOffBoard{6, 6, 0};

struct Board {
  World& w;
  std::vector<TileScript*> tiles;  // tile i + 1 at its home
  TileScript* stone = nullptr;

  // Tiles 1..5 on R0[0..3] and R1[0], a stone on R1[1], the empty cell on R1[2]; open for play
  // on the playing screen with both power-up widgets shown. Tile 5 belongs in the empty cell, so
  // the board is not solved.
  explicit Board(World& world) : w(world) {
    tiles = w.PlaceBoard({R0[0], R0[1], R0[2], R0[3], R1[0]}, R1[2]);
    tiles[4]->initPos = R1[2];
    InitializeLevel* init = w.gc->initializer;
    SceneObject* s = w.E().Instantiate(init->hexTileObj, R1[1], init->tilesContainer);
    s->tag = "stone";
    stone = s->GetBehaviour<TileScript>();
    stone->RecordHome();
    w.gc->fixedTiles.push_back(s);
    w.gc->bgTiles.push_back(w.E().Instantiate(init->bgTileObj, R1[1], init->bgTilesContainer));
    w.Step(1);
    w.Ready();
    Widget(w.powerUps->stoneBreakerTxt)->SetActive(true);
    Widget(w.powerUps->portalTxt)->SetActive(true);
    w.Step(1);
  }
  static SceneObject* Widget(SceneObject* countText) { return countText->Parent()->Parent(); }
  SceneObject* Hammer() const { return Widget(w.powerUps->stoneBreakerTxt); }
  SceneObject* Portal() const { return Widget(w.powerUps->portalTxt); }

  // A finger drag from a widget to a world point: press, ten moves a frame apart, release.
  void Drag(SceneObject* widget, Vec3 world) {
    Begin(widget);
    End(world);
  }
  void Begin(SceneObject* widget) {
    from = w.E().CanvasToScreen(widget->Position());
    w.E().QueuePointerDown(from);
    w.Step(1);
    w.E().QueuePointerMove(from + Vec3{0, -40, 0});
    w.Step(1);
  }
  // Ten moves a frame apart, or `moves` = 0: one move and the release in the same frame.
  void End(Vec3 world, int moves = 10) {
    const Vec3 to = w.E().WorldToScreen(world);
    if (moves == 0) w.E().QueuePointerMove(to);
    for (int i = 1; i <= moves; ++i) {
      w.E().QueuePointerMove(from + (to - from) * (static_cast<float>(i) / moves));
      w.Step(1);
    }
    w.E().QueuePointerUp(to);
    w.Step(1);
  }
  Vec3 from{};

  // Every target a distinct cell of the board, and the empty cell the one cell no target holds.
  void ExpectConsistent() const {
    std::set<std::tuple<float, float>> cells, held;
    for (const Vec3& c : R0) cells.insert({c.x, c.y});
    for (const Vec3& c : R1) cells.insert({c.x, c.y});
    std::vector<TileScript*> all = tiles;
    all.push_back(stone);
    for (TileScript* t : all) {
      EXPECT_TRUE(cells.count({t->targetPos.x, t->targetPos.y})) << "a target off the board";
      EXPECT_TRUE(held.insert({t->targetPos.x, t->targetPos.y}).second) << "two tiles on one cell";
    }
    const Vec3 e = InitializeLevel::hiddenField;
    EXPECT_TRUE(cells.count({e.x, e.y}));
    EXPECT_FALSE(held.count({e.x, e.y})) << "the empty cell is held";
  }
};

std::string Texts(World& w, std::initializer_list<SceneObject*> texts) {
  std::string s;
  for (SceneObject* t : texts) s += (s.empty() ? "" : "|") + w.Text(t);
  return s;
}
std::string Hammers(World& w) {
  return Texts(w, {w.powerUps->stoneBreakerTxt, w.powerUps->stoneBreakerTxt2, w.powerUps->stoneBreakerTxt3});
}
std::string Portals(World& w) { return Texts(w, {w.powerUps->portalTxt, w.powerUps->portalTxt2, w.powerUps->portalTxt3}); }

TEST(FlowPowerUps, APurchaseNeedsTheWholePriceAndShowsOnEveryCount) {
  struct Case {
    const char* name;
    int coins;
    bool portal;
    bool bought;
  };
  const Case cases[] = {
      {"hammer, 39 coins", 39, false, false}, {"hammer, 40 coins", 40, false, true},
      {"portal, 74 coins", 74, true, false},  {"portal, 75 coins", 75, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player(c.coins));
    PowerUps* pu = w.powerUps;
    SceneObject* anim = c.portal ? pu->PortalAnim : pu->HammerAnim;
    SceneObject* other = c.portal ? pu->HammerAnim : pu->PortalAnim;
    other->SetActive(true);  // an earlier purchase's animation is hidden by every attempt
    w.menu->ShopPanelOpen();
    w.Step(30);
    // The shop's buy button for it can be pressed only when the price is there.
    SceneObject* buy = w.At(pu->ShopPanel->Child(1), std::string(c.portal ? "Portal" : "Hammer") + "/BtnBuy");
    EXPECT_EQ(w.E().IsButtonUsable(buy), c.bought) << "greyed when it cannot be afforded";
    EXPECT_EQ(w.Text(buy->Child(0)), c.portal ? "75" : "40") << "the price shows either way";
    if (c.portal)
      pu->BuyPortal();
    else
      pu->BuyHammer();
    EXPECT_FALSE(other->ActiveSelf());
    const int cost = c.portal ? 75 : 40;
    EXPECT_EQ(w.gc->Coins, c.bought ? c.coins - cost : c.coins);
    EXPECT_EQ(w.Prefs().GetInt("myCoins"), w.gc->Coins);
    EXPECT_EQ(w.Text(w.gc->txtCoins), std::to_string(w.gc->Coins));
    EXPECT_EQ(w.Text(w.gc->txtCoins_M2[0]), std::to_string(w.gc->Coins));
    const std::string stock = c.bought ? "5|5|5" : "4|4|4";
    EXPECT_EQ(c.portal ? Portals(w) : Hammers(w), stock);
    EXPECT_EQ(c.portal ? Hammers(w) : Portals(w), "4|4|4");
    EXPECT_EQ(w.Prefs().GetInt(c.portal ? "portals" : "stoneBreakers", 4), c.bought ? 5 : 4);
    EXPECT_EQ(anim->ActiveSelf(), c.bought);
    SceneObject* shaken = c.portal ? pu->portalTxt2 : pu->stoneBreakerTxt2;
    EXPECT_EQ(Tweens::RunningCount(shaken), c.bought ? 1 : 0) << "the shop's count shakes";
    w.Step(70);
    EXPECT_FALSE(anim->ActiveSelf()) << "the purchase animation lasts a second";
    EXPECT_EQ(shaken->localScale, (Vec3{1, 1, 1})) << "the shake ends on the count's own size";
    EXPECT_EQ(w.E().IsButtonUsable(buy), w.gc->Coins >= cost);
  }
}

TEST(FlowPowerUps, StocksStayWithinWhatTheStoreKeeps) {
  LogCapture log;
  World w(Player(100));
  w.powerUps->AddStoneBreakers(StoredRanges::kMaxAmount);
  EXPECT_EQ(w.powerUps->stoneBreakers, StoredRanges::kMaxAmount);
  w.powerUps->AddPortals(-10);
  EXPECT_EQ(w.powerUps->portals, 0);
  EXPECT_EQ(w.Prefs().GetInt("stoneBreakers"), StoredRanges::kMaxAmount);
  EXPECT_EQ(w.Prefs().GetInt("portals"), 0);
  EXPECT_EQ(Portals(w), "0|0|0");
}

// Right after a drop: one that worked leaves no icon and says nothing; one that did nothing says
// `line` and carries its icon back to its button, where it goes.
void ExpectDropAnswered(World& w, SceneObject* icon, SceneObject* widget, const std::string& line) {
  SceneObject* said = w.powerUps->missLine;
  ASSERT_TRUE(said && widget);
  if (line.empty()) {
    EXPECT_FALSE(icon->ActiveSelf()) << "gone at the drop";
    EXPECT_FALSE(said->ActiveSelf()) << "a drop that worked needs no words";
    return;
  }
  EXPECT_TRUE(said->ActiveInHierarchy());
  EXPECT_EQ(w.Text(said->Child(0)), line);
  EXPECT_TRUE(icon->ActiveSelf()) << "the icon goes back, not away";
  w.Step(30);
  EXPECT_FALSE(icon->ActiveSelf()) << "back at its button, the icon goes";
  EXPECT_LT(Vec3::Distance(icon->Position(), widget->Position()), 1.0f);
  EXPECT_EQ(icon->localScale, (Vec3{1, 1, 1}));
  w.Step(120);
  EXPECT_FALSE(said->ActiveSelf()) << "the line is gone a moment later";
}

TEST(FlowPowerUps, TheHammerBreaksAStoneAndNothingElse) {
  struct Case {
    const char* name;
    int drop;  // a tile's index, -1 the stone, -2 the empty cell, -3 off the board
    bool breaks;
  };
  const Case cases[] = {
      {"on the stone", -1, true}, {"on a tile", 0, false}, {"on the empty cell", -2, false}, {"off the board", -3, false}};
  const std::string missed = "The hammer breaks stones only";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player(100));
    Board b(w);
    const Vec3 at = c.drop >= 0 ? R0[c.drop] : c.drop == -1 ? R1[1] : c.drop == -2 ? R1[2] : kOffBoard;
    const int allowed = w.gc->allowedMoves;
    auto& played = w.E().Audio().played;
    played.clear();
    b.Begin(b.Hammer());
    EXPECT_TRUE(w.powerUps->hammerIcon->ActiveInHierarchy()) << "the icon is carried";
    b.End(at);
    ExpectDropAnswered(w, w.powerUps->hammerIcon, w.powerUps->hammerWidget, c.breaks ? "" : missed);
    EXPECT_EQ(Hammers(w), c.breaks ? "3|3|3" : "4|4|4");
    EXPECT_EQ(w.Prefs().GetInt("stoneBreakers", 4), c.breaks ? 3 : 4);
    EXPECT_EQ(b.stone->gameObject()->tag, c.breaks ? "tile" : "stone");
    EXPECT_EQ(w.powerUps->hammerParticle->ActiveSelf(), c.breaks);
    EXPECT_EQ(std::count(played.begin(), played.end(), "breakStone"), c.breaks ? 1 : 0);
    EXPECT_EQ(w.gc->MoveCount, 0) << "a break is no move";
    EXPECT_EQ(w.gc->allowedMoves, allowed) << "and runs no completion check";
    EXPECT_TRUE(w.gc->isReady);
    if (!c.breaks) continue;
    EXPECT_EQ(w.powerUps->hammerParticle->Position(), R1[1]) << "the effect plays at the stone";
    EXPECT_EQ(b.stone->tileSprite->sprite->sprite, b.stone->braketilepirte);
    w.Step(62);
    EXPECT_EQ(b.stone->tileSprite->sprite->sprite, b.stone->orignalSprite) << "the tile's face a second later";
    EXPECT_FALSE(w.powerUps->hammerParticle->ActiveSelf()) << "the effect lasts a second";
    // From now on it slides like a tile, and is never home.
    w.Tap(b.stone);
    EXPECT_EQ(b.stone->targetPos, R1[2]);
    EXPECT_EQ(w.gc->MoveCount, 1);
    EXPECT_FALSE(b.stone->IsInPlace());
  }
}

TEST(FlowPowerUps, ThePortalCarriesATileIntoTheEmptyCell) {
  struct Case {
    const char* name;
    int drop;  // a tile's index, -1 the stone, -2 the empty cell, -3 off the board, -4 the broken stone
    bool ports;
    const char* line;  // what a drop that did nothing says
  };
  const Case cases[] = {
      {"a tile far from the empty cell", 0, true, ""},
      {"a tile next to the empty cell", 3, true, ""},
      {"a broken stone", -4, true, ""},
      {"a stone", -1, false, "A stone cannot go through the portal"},
      {"the empty cell", -2, false, "Drop the portal on a tile"},
      {"off the board", -3, false, "Drop the portal on a tile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    World w(Player(100));
    Board b(w);
    if (c.drop == -4) b.stone->BreakStone();
    TileScript* t = c.drop >= 0 ? b.tiles[static_cast<size_t>(c.drop)] : (c.drop == -1 || c.drop == -4) ? b.stone : nullptr;
    const Vec3 at = t ? t->targetPos : c.drop == -2 ? R1[2] : kOffBoard;
    ASSERT_TRUE(!t || t->IsInPlace() || t == b.stone) << "every tile starts home";
    b.Drag(b.Portal(), at);
    ExpectDropAnswered(w, w.powerUps->portalIcon, w.powerUps->portalWidget, c.line);
    EXPECT_EQ(Portals(w), c.ports ? "3|3|3" : "4|4|4");
    EXPECT_EQ(w.Prefs().GetInt("portals", 4), c.ports ? 3 : 4);
    if (t) {
      EXPECT_EQ(t->IsPorting(), c.ports);
    }
    w.Step(60);
    w.Settle();
    b.ExpectConsistent();
    EXPECT_EQ(w.gc->MoveCount, c.ports ? 1 : 0);
    if (!c.ports) {
      EXPECT_EQ(InitializeLevel::hiddenField, R1[2]);
      continue;
    }
    EXPECT_EQ(t->targetPos, R1[2]) << "into the empty cell";
    EXPECT_EQ(InitializeLevel::hiddenField, at) << "which it left empty";
    EXPECT_EQ(t->gameObject()->Position(), R1[2]);
    EXPECT_EQ(t->gameObject()->localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(t->IsPorting());
  }
}

// Neighbours drawn towards the departure point and pushed from the arrival cell settle without a
// move of their own: on a move-limited level a port costs exactly one move.
TEST(FlowPowerUps, APortCostsOneMove) {
  LogCapture log;
  World w(Player(100));
  Board b(w);
  w.gc->levelType = LevelType::MOVES;
  w.gc->allowedMoves = 20;
  TileScript* t = b.tiles[1];  // R0[1]: tiles on both sides and above, stone above right
  b.Drag(b.Portal(), t->targetPos);
  int nudged = 0;
  for (TileScript* o : b.tiles)
    if (o != t && o->isMoving) ++nudged;
  EXPECT_GE(nudged, 2) << "the neighbours swing towards the departure point";
  EXPECT_TRUE(w.powerUps->PortalPArticle->ActiveSelf());
  EXPECT_EQ(w.powerUps->PortalPArticle->Position(), R0[1]);
  w.Step(90);
  w.Settle();
  EXPECT_EQ(w.gc->MoveCount, 1);
  EXPECT_EQ(w.gc->allowedMoves, 19);
  EXPECT_FALSE(w.gc->LevelEnded());
}

TEST(FlowPowerUps, WithAnEmptyStockAGestureOpensTheShopSheet) {
  struct Case {
    const char* name;
    bool portal;
    size_t sheetSounds;  // menu button sounds during the gesture
  };
  // The portal gesture reopens the sheet on every drag event; the hammer only at its start.
  const Case cases[] = {{"hammer", false, 1}, {"portal", true, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto prefs = Player(100);
    prefs[c.portal ? "portals" : "stoneBreakers"] = 0;
    World w(prefs);
    Board b(w);
    auto& played = w.E().Audio().played;
    played.clear();
    b.Drag(c.portal ? b.Portal() : b.Hammer(), c.portal ? R0[0] : R1[1]);
    EXPECT_TRUE(w.menu->ShopPanelFinalBg->ActiveSelf()) << "the shop sheet drops in";
    EXPECT_EQ(static_cast<size_t>(std::count(played.begin(), played.end(), "MenubtnsSound")), c.sheetSounds);
    EXPECT_FALSE((c.portal ? w.powerUps->portalIcon : w.powerUps->hammerIcon)->ActiveSelf()) << "nothing to carry";
    EXPECT_EQ(b.stone->gameObject()->tag, "stone");
    EXPECT_EQ(b.tiles[0]->targetPos, R0[0]);
    EXPECT_EQ(Hammers(w), c.portal ? "4|4|4" : "0|0|0");
    EXPECT_EQ(Portals(w), c.portal ? "0|0|0" : "4|4|4");
  }
}

// A portal dropped on a sliding tile carries it from where it is; a second portal before the
// first tile has arrived, and one on a tile already porting, keep the board whole.
TEST(FlowPowerUps, PortsOfTilesInFlightKeepTheBoardConsistent) {
  LogCapture log;
  World w(Player(100));
  Board b(w);
  TileScript* slider = b.tiles[3];  // R0[3], next to the empty cell
  b.Begin(b.Portal());
  w.Tap(slider);  // into the empty cell, and settled; the second tap is caught mid-slide
  w.E().QueueTapWorld(slider->gameObject()->Position());
  w.Step(2);
  ASSERT_TRUE(slider->isMoving);
  const Vec3 cellLeft = InitializeLevel::hiddenField;
  b.End(slider->gameObject()->Position(), 0);
  ASSERT_TRUE(slider->IsPorting()) << "caught in flight";
  EXPECT_EQ(Portals(w), "3|3|3");
  // A second portal onto another tile before the first has jumped, and a third onto the first,
  // quick flicks that end while the first tile is still shrinking.
  TileScript* second = b.tiles[0];
  b.Begin(b.Portal());
  b.End(second->targetPos, 0);
  ASSERT_TRUE(second->IsPorting());
  b.Begin(b.Portal());
  ASSERT_EQ(slider->gameObject()->localScale.x > 0, true);
  ASSERT_EQ(slider->targetPos, R0[3]) << "not jumped yet";
  b.End(slider->gameObject()->Position(), 0);
  EXPECT_EQ(Portals(w), "2|2|2") << "a tile already porting takes no second portal";
  for (int i = 0; i < 120; ++i) {
    w.Step(1);
    b.ExpectConsistent();
    if (::testing::Test::HasFailure()) break;
  }
  w.Settle();
  EXPECT_EQ(slider->targetPos, cellLeft) << "into the cell its slide had left empty";
  for (TileScript* t : b.tiles) {
    EXPECT_FALSE(t->isMoving);
    EXPECT_EQ(t->gameObject()->Position(), t->targetPos);
  }
  EXPECT_EQ(w.gc->MoveCount, 4) << "two taps and two ports";
}

}  // namespace

namespace {

// The feature tutorials after a shuffle: which panel shows, and closing it.
TEST(FeatureTutorials, ThePortalPanelFromLevelFourThenTheStonePanelEachOnce) {
  struct Case {
    const char* name;
    int level;
    bool stones;
    int seenPortal, seenStone;  // stored before
    const char* shown;          // "portal", "stone" or ""
    const char* afterClose;     // what shows once the shown panel is closed
  };
  const Case cases[] = {
      {"level 3 with stones", 3, true, 0, 0, "", ""},
      {"level 4 without stones", 4, false, 0, 0, "portal", ""},
      {"level 4 with stones", 4, true, 0, 0, "portal", "stone"},
      {"portal seen, a board with stones", 2, true, 1, 0, "stone", ""},
      {"portal seen, no stones", 9, false, 1, 0, "", ""},
      {"both seen", 30, true, 1, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto prefs = Player(100);
    prefs["t_portal"] = c.seenPortal;
    prefs["t_stone"] = c.seenStone;
    World w(prefs);
    Tutorials* t = w.gc->tutorials;
    w.gc->lastLevel = c.level;
    std::vector<TileScript*> tiles = w.ShuffledTriangle();
    if (c.stones) {
      InitializeLevel* init = w.gc->initializer;
      SceneObject* s = w.E().Instantiate(init->hexTileObj, {-1, 0, 0}, init->tilesContainer);
      s->tag = "stone";
      w.gc->fixedTiles.push_back(s);
    }
    auto showing = [&] {
      return std::string(t->tutorialPortalPanel->ActiveInHierarchy()  ? "portal"
                         : t->tutorialStoneScene->ActiveInHierarchy() ? "stone"
                                                                      : "");
    };
    t->ShowTutorial();
    w.Step(1);
    EXPECT_EQ(showing(), c.shown);
    EXPECT_EQ(t->IsTutorialVisible(), std::string(c.shown) != "");
    if (std::string(c.shown).empty()) continue;
    // Taps on tiles do nothing while it shows.
    w.Tap(tiles[0]);
    EXPECT_EQ(w.gc->MoveCount, 0);
    w.Press(w.At(std::string(c.shown) == "portal" ? t->tutorialPortalPanel : t->tutorialStoneScene, "Card/BtnClose"));
    EXPECT_EQ(w.Prefs().GetInt(std::string(c.shown) == "portal" ? "t_portal" : "t_stone"), 1);
    EXPECT_EQ(showing(), c.afterClose);
    if (std::string(c.afterClose).empty()) {
      w.Tap(tiles[0]);
      EXPECT_EQ(w.gc->MoveCount, 1) << "taps count again";
    }
    if (std::string(c.afterClose) == "stone") {
      w.Press(w.At(t->tutorialStoneScene, "Card/BtnClose"));
      EXPECT_EQ(w.Prefs().GetInt("t_stone"), 1);
      EXPECT_FALSE(t->tutorialPanel->ActiveSelf()) << "both seen: the container goes too";
    }
    // Seen once: the next shuffle shows nothing new.
    t->ShowTutorial();
    EXPECT_EQ(showing(), "");
  }
}

// The back key closes an explanation panel as its button does.
TEST(FeatureTutorials, TheBackKeyClosesThePanel) {
  LogCapture log;
  auto prefs = Player(100);
  prefs["t_portal"] = 0;
  World w(prefs);
  w.gc->lastLevel = 5;
  w.ShuffledTriangle();
  w.gc->tutorials->ShowTutorial();
  ASSERT_TRUE(w.gc->tutorials->IsTutorialVisible());
  w.E().QueueBack();
  w.Step(2);
  EXPECT_FALSE(w.gc->tutorials->IsTutorialVisible());
  EXPECT_EQ(w.Prefs().GetInt("t_portal"), 1);
  EXPECT_EQ(w.menu->selectedMenu, MenuState::IN_GAME) << "the level stays";
}

}  // namespace
