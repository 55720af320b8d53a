// The "pause when away" option on the real main scene: off by default, and when on, a running
// level goes to the pause screen as the game loses focus; an app sent away pauses a running
// level whatever the option; nothing else is touched.
#include <gtest/gtest.h>

#include "game/GameController.h"
#include "menus/FocusPause.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

struct MainScene {
  TempDir dir;
  std::unique_ptr<Engine> engine;
  explicit MainScene(int option) {
    DebugLog::SetQuiet(true);
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir.Path());
    s.random = std::make_unique<RandomSource>(3);
    engine = std::make_unique<Engine>(std::move(s));
    if (option >= 0) engine->Prefs().SetInt(FocusPause::Key, option);
    engine->Prefs().SetInt("M_Tutorial_Key", 1);
    NetworkClients::Register(*engine);
    Scenes::Register(*engine);
    engine->LoadScene(1);
  }
  ~MainScene() { DebugLog::SetQuiet(false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->StepHeadless();
  }
  MenuState Menu() const { return MenuController::self->selectedMenu; }
  FocusPause* Option() const { return engine->FindByName("FocusPause")->GetBehaviour<FocusPause>(); }
};

// Focus lost pauses only when chosen; the app sent away (a hidden page) pauses whatever the option.
TEST(FocusPause, PausesARunningLevelOnFocusLossWhenChosenAndWhenSentAway) {
  enum Signal { FocusLost, SentAway };
  struct Case {
    int option;  // -1: never set
    Signal signal;
    MenuState expected;
  } cases[] = {{-1, FocusLost, MenuState::IN_GAME}, {0, FocusLost, MenuState::IN_GAME},
               {1, FocusLost, MenuState::PAUSE},    {-1, SentAway, MenuState::PAUSE},
               {0, SentAway, MenuState::PAUSE},     {1, SentAway, MenuState::PAUSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << (c.signal == SentAway ? ", sent away" : ", focus lost"));
    MainScene scene(c.option);
    GameController::self->BtnStartLevel(3, false);
    scene.Frames(60);
    ASSERT_EQ(scene.Menu(), MenuState::IN_GAME);
    if (c.signal == FocusLost) scene.engine->SendApplicationFocus(false);
    else scene.engine->SendApplicationPause(true);
    EXPECT_EQ(scene.Menu(), c.expected);
    // Coming back does not resume by itself, and the board is still there.
    if (c.signal == FocusLost) scene.engine->SendApplicationFocus(true);
    else scene.engine->SendApplicationPause(false);
    scene.Frames(2);
    EXPECT_EQ(scene.Menu(), c.expected);
    EXPECT_FALSE(GameController::self->tiles.empty());
  }
}

TEST(FocusPause, LeavesTheMenusAlone) {
  MainScene scene(1);
  scene.Frames(5);
  ASSERT_EQ(scene.Menu(), MenuState::MAIN);
  scene.engine->SendApplicationFocus(false);
  EXPECT_EQ(scene.Menu(), MenuState::MAIN);
  scene.engine->SendApplicationPause(true);
  EXPECT_EQ(scene.Menu(), MenuState::MAIN);
}

TEST(FocusPause, TheSettingsButtonTogglesTheStoredChoice) {
  MainScene scene(-1);
  EXPECT_FALSE(scene.Option()->Enabled());
  ASSERT_TRUE(scene.engine->Ops().Call("FocusPause.BtnTogglePauseOnFocusLoss", {}));
  EXPECT_EQ(scene.engine->Prefs().GetInt(FocusPause::Key, 0), 1);
  EXPECT_TRUE(scene.Option()->labelOn->ActiveSelf());
  EXPECT_FALSE(scene.Option()->labelOff->ActiveSelf());
  ASSERT_TRUE(scene.engine->Ops().Call("FocusPause.BtnTogglePauseOnFocusLoss", {}));
  EXPECT_EQ(scene.engine->Prefs().GetInt(FocusPause::Key, 0), 0);
  EXPECT_TRUE(scene.Option()->labelOff->ActiveSelf());
}

}  // namespace
