// Panels, sound and the reset utility on the real main scene: the settings sheet's bounce, the
// shop sheet's drop, the stored mute and its toggle, the message log, and the wipe of the store.
#include <gtest/gtest.h>

#include "game/SpineSupport.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "menus/Menuitems_Utility.h"
#include "menus/SoundsManager.h"
#include "platform/DebugLog.h"

namespace {

// The panel's second child is the part that moves; the panel object around it stays active even
// while closed.
SceneObject* SettingsSheet() { return MenuController::self->SettingPanel->Child(1); }

TEST(Panels, TheSettingsSheetOvershootsThenRests) {
  MainSceneRun run;
  run.Frames(2);
  auto& refs = MenuController::self->settingpanelTweeningRef;
  // The markers are not stored in the order of the movement: the sheet goes from 0 (hidden) to 2
  // (overshoot) and then back to 1 (rest).
  const float hidden = refs[0]->localPosition.y, rest = refs[1]->localPosition.y, over = refs[2]->localPosition.y;
  ASSERT_EQ(SettingsSheet()->localPosition.y, hidden);
  // Only the growth of the list is compared, because sounds may have been played before the press.
  size_t before = run.engine().Audio().played.size();
  ASSERT_TRUE(run.Press("MenuController.SettingPanelOpen"));
  EXPECT_EQ(run.engine().Audio().played.size(), before + 1) << "opening plays the menu button sound";
  EXPECT_TRUE(run.Shown("settingsPanel"));
  // With the default durations the overshoot is reached 0.1 + 0.2 s (18 frames) after the
  // frame of the press, and the resting height 0.2 s later, each exactly.
  run.Frames(18);
  EXPECT_EQ(SettingsSheet()->localPosition.y, over);
  // 12 frames are the 0.2 s from the overshoot back to rest. The comparison is exact, so the
  // animation has to end on the marker's own value and not merely near it.
  run.Frames(12);
  EXPECT_EQ(SettingsSheet()->localPosition.y, rest);
  ASSERT_TRUE(run.Press("MenuController.SettingPanelClose"));
  // The panel counts as closed from the moment of the press, while its sheet still needs some
  // frames to reach the hidden height.
  EXPECT_FALSE(run.Shown("settingsPanel"));
  run.Frames(30);
  EXPECT_EQ(SettingsSheet()->localPosition.y, hidden);
  EXPECT_TRUE(MenuController::self->SettingPanel->ActiveSelf()) << "the panel object itself stays active";
}

TEST(Panels, OpeningTheShopSheetTwiceRestartsTheDropAndStillEndsOpen) {
  MainSceneRun run;
  run.Frames(2);
  MenuController& m = *MenuController::self;
  const float closed = m.shopPanelFinalPos[0]->Position().y, open = m.shopPanelFinalPos[1]->Position().y;
  m.OpenShopPanelFinal();
  // Five frames are about 0.083 s, so the second call arrives while the first drop is still under
  // way.
  run.Frames(5);
  m.OpenShopPanelFinal();  // within 0.15 s of the first
  // A full second lets anything left over from the first drop finish too; if it still moved the
  // sheet, the exact height below would fail.
  run.Frames(60);
  EXPECT_EQ(m.ShopPanelFinal->Position().y, open);
  EXPECT_TRUE(run.Shown("shopSheet"));
  m.CloseShopPanelFinal();
  run.Frames(30);
  EXPECT_EQ(m.ShopPanelFinal->Position().y, closed);
  EXPECT_FALSE(run.Shown("shopSheet"));
}

TEST(Sound, TheStoredMuteIsAppliedAtStartAndToggled) {
  struct Case {
    int stored;  // -1: never stored
    bool mutedAtStart;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {5, true}};
  // Any stored value other than 0 mutes, as the 5 shows, and a missing key counts as sound on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::map<std::string, int> prefs;
    if (c.stored >= 0) prefs["mute"] = c.stored;
    MainSceneRun run(prefs);
    SoundsManager& s = *SoundsManager::self;
    EXPECT_EQ(run.engine().Audio().mute, c.mutedAtStart);
    EXPECT_EQ(s.iconSound->ActiveSelf(), !c.mutedAtStart);
    EXPECT_EQ(s.iconNoSound->ActiveSelf(), c.mutedAtStart);
    // Toggling flips the source and stores the new state; only switching on is heard.
    size_t heard = run.engine().Audio().played.size();
    s.BtnToggleSound();
    EXPECT_EQ(run.engine().Audio().mute, !c.mutedAtStart);
    // The toggle writes only 0 or 1: a stored 5 becomes 0, and a key that was never stored becomes
    // 1.
    EXPECT_EQ(run.engine().Prefs().GetInt("mute", -1), c.mutedAtStart ? 0 : 1);
    EXPECT_EQ(s.iconSound->ActiveSelf(), c.mutedAtStart);
    // The click is heard only if the source is already unmuted when it plays, so switching on adds
    // one entry and switching off adds none.
    EXPECT_EQ(run.engine().Audio().played.size(), heard + (c.mutedAtStart ? 1 : 0));
  }
}

TEST(Sound, EffectsPlayTheirClips) {
  MainSceneRun run;
  SoundsManager& s = *SoundsManager::self;
  auto& played = run.engine().Audio().played;
  // played is a reference to the engine's own list, so this drops whatever the start of the scene
  // has played and leaves just the eight calls below.
  played.clear();
  s.PlayDragSound();
  s.PlayStoneBreakSound();
  s.PlayCoinsSound();
  s.GiftSoundOpen();
  s.levelunlocked();
  s.LevelCompleteSetParticleSound();
  s.MenuBtnsSounds();
  s.PlayButtonSound();
  EXPECT_EQ(played, (std::vector<std::string>{"dragSound", "breakStone", "coinsSound", "GiftSound", "levelUnlocked",
                                              "_levelCompleteSetParticleSound", "MenubtnsSound", "buttonSound"}));
}

TEST(MessageLog, AddLogAppendsALineAndResetEmptiesIt) {
  MainSceneRun run;
  MessageLOG& log = *MessageLOG::_instance;
  // Starting the scene may already have logged something, so the text is emptied first.
  log.ResetLog();
  log.AddLog("one");
  log.AddLog("two");
  // The line break goes before each entry, not after it, so the text starts with an empty line.
  EXPECT_EQ(log._txtMessageLog->text->text, "\none\ntwo");
  log.ResetLog();
  EXPECT_EQ(log._txtMessageLog->text->text, "");
}

TEST(Reset, ConfirmedResetWipesTheStoreAndTheTutorialRunsAgain) {
  // The values differ from those of a first run, for example 900 coins against 100, so anything
  // that survived the wipe would be noticed.
  MainSceneRun run({{"myCoins", 900}, {"unlockedLevel", 30}, {"M_Tutorial_Key", 1}, {"firstLoad", 1},
                    {"FileCheckKey", 1}, {"LevelCountKey", 3}});
  run.Frames(2);
  ASSERT_TRUE(run.Press("MenuController.SettingPanelOpen"));
  // The sheet needs 30 frames to come to rest; 40 make sure the reset button is in place before it
  // is pressed.
  run.Frames(40);
  ASSERT_TRUE(run.Press("ResetProgress.BtnResetProgress"));
  EXPECT_TRUE(run.Shown("resetConfirmDialog"));
  EXPECT_EQ(run.engine().Prefs().GetInt("myCoins"), 900) << "nothing is wiped before the confirmation";
  ASSERT_TRUE(run.Press("ResetProgress.BtnConfirmReset"));
  run.Frames(2);
  // The main scene started again on an empty store: a first run.
  auto prefs = run.Prefs();
  EXPECT_EQ(prefs["myCoins"], 100);
  EXPECT_EQ(prefs["playCount"], 1);
  // count tells a missing key from a stored 0, which GetInt with a default could not do.
  EXPECT_EQ(prefs.count("unlockedLevel"), 0u);
  EXPECT_EQ(prefs.count("LevelCountKey"), 0u);
  EXPECT_EQ(run.engine().Prefs().GetInt("M_Tutorial_Key", 0), 0);
  EXPECT_EQ(run.Menu(), MenuState::MAIN);
  ASSERT_TRUE(run.Press("GameController.BtnPlay"));
  EXPECT_EQ(run.engine().Prefs().GetInt("M_Tutorial_Lvl_Key", 0), 1) << "play starts the guided tutorial again";
}

TEST(Reset, TheUtilityEmptiesTheStoreAsItIsCreated) {
  // A bare engine without a scene is enough here, and no start-up code can write new keys after
  // the wipe.
  Engine e;
  DebugLog::SetQuiet(true);
  e.Prefs().SetInt("myCoins", 5);
  e.Prefs().SetInt("stoneBreakers", 2);
  // No frame is stepped after this, so the store has to be emptied while the object is being
  // created and not in a later update.
  e.Instantiate(
      [](Engine& en, Vec3) {
        SceneObject* o = en.Create("Utility");
        o->AddBehaviour<Menuitems_Utility>();
        return o;
      },
      {});
  // The quiet setting is shared by the whole process, so it is put back for the tests that follow.
  DebugLog::SetQuiet(false);
  EXPECT_TRUE(e.Prefs().All().empty());
}

}  // namespace

namespace {

// Both owners of the shop panel open it with the bounce and close it straight to hidden.
TEST(Panels, TheShopPanelOpensWithItsBounceAndClosesStraight) {
  // Both pairs of operations drive the same sheet, so one set of markers and timings serves for
  // either owner.
  struct Owner {
    const char* open;
    const char* close;
  } owners[] = {{"MenuController.ShopPanelOpen", "MenuController.ShopPanelClose"},
                {"PowerUps.ShopPanelOpen", "PowerUps.ShopPanelClose"}};
  for (const Owner& o : owners) {
    SCOPED_TRACE(o.open);
    MainSceneRun run;
    run.Frames(2);
    MenuController& m = *MenuController::self;
    SceneObject* sheet = m.ShopPanel->Child(1);
    const float hidden = m.ShopgpanelTweeningRef[0]->localPosition.y, rest = m.ShopgpanelTweeningRef[1]->localPosition.y,
                over = m.ShopgpanelTweeningRef[2]->localPosition.y;
    ASSERT_TRUE(run.engine().Ops().Call(o.open, {}));
    EXPECT_TRUE(run.Shown("shopPanel"));
    run.Frames(18);
    EXPECT_EQ(sheet->localPosition.y, over);
    run.Frames(12);
    EXPECT_EQ(sheet->localPosition.y, rest);
    ASSERT_TRUE(run.engine().Ops().Call(o.close, {}));
    EXPECT_FALSE(run.Shown("shopPanel"));
    // Closing has no overshoot and is done within 13 frames, about 0.22 s, against the 30 frames
    // of the opening.
    run.Frames(13);
    EXPECT_EQ(sheet->localPosition.y, hidden);
  }
}

}  // namespace
