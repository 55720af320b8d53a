// Every public operation that a scene button or the scripted runner may call, by
// "Class.Operation", run on the live instance of its class.
#include "aids/PowerUps.h"
#include "aids/Tutorial_M.h"
#include "aids/Tutorials.h"
#include "board/behaviours/InitializeLevel.h"
#include "game/BoardPar.h"
#include "board/behaviours/KeyboardPlay.h"
#include "game/GameController.h"
#include "menus/FocusPause.h"
#include "menus/MenuController.h"
#include "menus/MessageLOG.h"
#include "menus/ResetProgress.h"
#include "menus/SoundsManager.h"
#include "persistence/CountSteps.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "scene/HouseAdCards.h"
#include "scene/LiveBehaviour.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftsController.h"
#include "scene/Scenes.h"
#include "services/AdmobAds.h"
#include "services/Admob_Controller.h"
#include "services/Ads_Controller.h"
#include "game/DailyBoard.h"
#include "services/Applovin_Controller.h"
#include "services/CB_Controller.h"
#include "services/NotificationController.h"
#include "services/PlazaAds_Controller.h"

namespace Scenes {

namespace {
// Turns a string such as "GameController.BtnPlay" into a method call on whichever instance is
// alive at that moment. RegisterOperations fills the engine's table through Op and WordsOp, which
// wrap a small body in a closure; when called, the closure asks Live for the instance, logs and
// gives up if there is none, and otherwise runs the body. Live has no general definition, so a
// class needs its own specialisation here, placed ahead of the registrations, before its
// operations will build.
template <class T>
T* Live(const char* cls);

// A class with a static instance pointer answers from it and ignores the name it is passed. The
// pointer is read afresh on every call, so a controller replaced by a scene change is picked up
// without registering again.
template <>
GameController* Live<GameController>(const char*) { return GameController::self; }
template <>
MenuController* Live<MenuController>(const char*) { return MenuController::self; }
template <>
SoundsManager* Live<SoundsManager>(const char*) { return SoundsManager::self; }
template <>
MessageLOG* Live<MessageLOG>(const char*) { return MessageLOG::_instance; }
template <>
NotificationController* Live<NotificationController>(const char*) { return NotificationController::_instance; }
template <>
Tutorial_M* Live<Tutorial_M>(const char*) { return Tutorial_M::instance; }
// With no static instance to ask, the name does the work: cls is both the prefix of the operation
// and the name of the scene object searched for. The object must therefore be called exactly
// "FocusPause" and carry that behaviour, or the result is null.
template <>
FocusPause* Live<FocusPause>(const char* cls) { return LiveBehaviour<FocusPause>(Engine::Current(), cls); }
template <>
ResetProgress* Live<ResetProgress>(const char* cls) { return LiveBehaviour<ResetProgress>(Engine::Current(), cls); }
template <>
GiftsController* Live<GiftsController>(const char*) { return GiftsController::_instance; }
template <>
DailyGifts* Live<DailyGifts>(const char*) { return DailyGifts::_Instance; }
template <>
DailyBoard* Live<DailyBoard>(const char* cls) { return LiveBehaviour<DailyBoard>(Engine::Current(), cls); }
// Reached through the controller's field, which CreateBehaviours fills. The check on self covers
// calls made while there is no controller, as a plain dereference would crash there.
template <>
InitializeLevel* Live<InitializeLevel>(const char*) { return GameController::self ? GameController::self->initializer : nullptr; }
template <>
PowerUps* Live<PowerUps>(const char*) { return GameController::self ? GameController::self->powerUps : nullptr; }
template <>
Tutorials* Live<Tutorials>(const char*) { return GameController::self ? GameController::self->tutorials : nullptr; }
template <>
Ads_Controller* Live<Ads_Controller>(const char*) { return Ads_Controller::instance; }
template <>
AdmobAds* Live<AdmobAds>(const char*) { return AdmobAds::self; }
// The adapters hang off the mediator, so this one can be found only while Ads_Controller::instance
// is set and its Applovin field is filled. The three other adapters below follow the same path
// through their own fields.
template <>
Applovin_Controller* Live<Applovin_Controller>(const char*) {
  return Ads_Controller::instance ? Ads_Controller::instance->Applovin : nullptr;
}
template <>
CB_Controller* Live<CB_Controller>(const char*) { return Ads_Controller::instance ? Ads_Controller::instance->CB : nullptr; }
template <>
PlazaAds_Controller* Live<PlazaAds_Controller>(const char*) {
  return Ads_Controller::instance ? Ads_Controller::instance->PlazaAds : nullptr;
}
template <>
Admob_Controller* Live<Admob_Controller>(const char*) {
  return Ads_Controller::instance ? Ads_Controller::instance->Admob : nullptr;
}
template <>
HouseAdCards* Live<HouseAdCards>(const char* cls) { return LiveBehaviour<HouseAdCards>(Engine::Current(), cls); }
// The lookup by name works because CreateBehaviours puts this behaviour on an object called
// "BoardPar". Renaming that object would silence the operation at run time, with only a log line
// to show for it.
template <>
BoardPar* Live<BoardPar>(const char* cls) { return LiveBehaviour<BoardPar>(Engine::Current(), cls); }
template <>
CountSteps* Live<CountSteps>(const char*) { return GameController::self ? GameController::self->countSteps : nullptr; }

template <>
KeyboardPlay* Live<KeyboardPlay>(const char* cls) { return LiveBehaviour<KeyboardPlay>(Engine::Current(), cls); }

// Registers one operation taking whole numbers. The body receives the live instance and the
// arguments, so it never has to deal with a missing object. T cannot be deduced from the
// parameters and is named at each use.
template <class T, class F>
void Op(Operations& ops, const char* cls, const char* name, int arity, F body) {
  std::string full = std::string(cls) + "." + name;
  // The closure outlives this function, so it holds copies of the full name and the body. cls is
  // copied only as a pointer, which means callers must pass text that lasts as long as the table
  // does, such as a string literal or a macro's #T.
  ops.Register(full, arity, [full, cls, body](std::span<const int> a) {
    T* t = Live<T>(cls);
    // A missing instance is an expected case, for example a main scene operation called while the
    // start scene is up. The call is dropped with a log line that carries the full operation name.
    if (!t) {
      DebugLog::Log(full + ": no live instance");
      return;
    }
    // Bodies index the arguments without looking at the size, so the arity given at registration
    // must cover the highest index used: a body that reads a[1] is registered with 2.
    body(*t, a);
  });
}

// An operation called with words, checked against `kinds` ('i', 'n', 's') before `body` runs.
template <class T, class F>
void WordsOp(Operations& ops, const char* cls, const char* name, const char* kinds, F body) {
  std::string full = std::string(cls) + "." + name;
  // The length of kinds doubles as the argument count: "s" means one word and "si" two. The words
  // arrive still as text, so a body that wants a number parses it itself.
  ops.RegisterWords(full, kinds, [full, cls, body](std::span<const std::string> w) {
    T* t = Live<T>(cls);
    if (!t) {
      DebugLog::Log(full + ": no live instance");
      return;
    }
    body(*t, w);
  });
}

// Builds the name from the code itself: OP0(DailyBoard, BtnPlayDaily) registers
// "DailyBoard.BtnPlayDaily" with no arguments. It expects a local called ops. Renaming a method
// therefore also renames its operation, and a button that still holds the old string is not caught
// by the build.
#define OP0(T, NAME) Op<T>(ops, #T, #NAME, 0, [](T& t, std::span<const int>) { t.NAME(); })
// Passes the single whole number straight to the method, so it suits only parameters that an int
// converts to by itself. Enum parameters and methods with two arguments are written out in full
// below.
#define OP1(T, NAME) Op<T>(ops, #T, #NAME, 1, [](T& t, std::span<const int> a) { t.NAME(a[0]); })
}  // namespace

// Fills the table for the buttons and the runner, which know an operation only by its string. The
// grouping is for reading; the prefix in each name decides which class is called.
void RegisterOperations(Engine& e) {
  Operations& ops = e.Ops();
  // Game controller.
  OP0(GameController, BtnPlay);
  OP0(DailyBoard, BtnPlayDaily);
  OP0(DailyBoard, BtnShareDaily);
  OP0(DailyBoard, BtnDailyMenu);
  OP0(DailyBoard, BtnDailyCalendar);
  OP0(DailyBoard, CloseDailyCalendar);
  // The page's fullscreen button, on the main menu and in the settings.
  ops.Register("AppServices.ToggleFullscreen", 0, [&e](std::span<const int>) { e.App().ToggleFullscreen(); });
  // Two numbers, the second used as a flag: the arguments 7 and 1 call BtnStartLevel(7, true), and
  // any value other than zero counts as true.
  Op<GameController>(ops, "GameController", "BtnStartLevel", 2,
                     [](GameController& g, std::span<const int> a) { g.BtnStartLevel(a[0], a[1] != 0); });
  OP1(GameController, OnClicklevelFromLevelScreen);
  OP0(GameController, BtnContinue);
  OP0(GameController, CleanScene);
  OP0(GameController, AfterLoadingLevel);
  Op<GameController>(ops, "GameController", "BackBtnOn_OR_Off", 1,
                     [](GameController& g, std::span<const int> a) { g.BackBtnOn_OR_Off(a[0] != 0); });
  OP0(GameController, ExplodeEffect);
  OP0(GameController, ParticleEffect_OFF);
  OP0(GameController, LevelUnlocker);
  OP1(GameController, M_TutorialStart);
  OP0(GameController, TutorialStartAgain);
  Op<GameController>(ops, "GameController", "IsComplete", 0, [](GameController& g, std::span<const int>) { g.IsComplete(); });
  OP0(GameController, CompleteCheck);
  OP0(GameController, BtnNextLevel);
  OP0(GameController, BtnReaload);
  OP0(GameController, BtnExit);
  OP0(GameController, HintPlacement);
  OP0(GameController, BtnSkip);
  OP0(GameController, SkipPanelClose);
  OP0(GameController, BtnUnlockLevel);
  OP0(GameController, SkipLevelAction);
  OP0(GameController, BtnWatchVideo);
  OP0(GameController, AfterWatchVideo);
  OP0(GameController, NotificationBtn);
  OP0(GameController, RateAppBtn);
  OP0(GameController, MailBtn);
  OP0(GameController, FbLikeBtn);
  OP0(GameController, ShareBtn);
  OP0(GameController, BtnOtherGames);
  OP0(GameController, BtnRateNow);
  OP0(GameController, BtnRateNever);
  OP0(GameController, BtnRateLater);
  OP0(GameController, DailyRewardHandler);
  OP0(GameController, BtnWatchAnAd);
  OP0(GameController, WatchAdConfirm);
  OP0(GameController, CancelWatchAnAd);
  OP0(GameController, WatchAnAdscoins);
  // Timed gift and daily gift calendar.
  OP0(GiftsController, Ticker);
  OP0(GiftsController, ActivateGift);
  OP0(GiftsController, OpenGiftsPanel);
  OP1(GiftsController, getGift);
  OP0(GiftsController, PanelClose);
  OP0(GiftsController, OpenGiftsPanel2);
  OP0(GiftsController, getGiftCall);
  OP1(GiftsController, getGift2);
  OP0(GiftsController, StopIconsAnim);
  OP0(GiftsController, CollectGift);
  OP0(GiftsController, UpdateTimeReference);
  OP0(DailyGifts, ResetDailyGifts);
  OP0(DailyGifts, ActivateDailyGift);
  OP1(DailyGifts, GetYourGiftBtn);
  OP0(DailyGifts, CloseDailyGiftPanel);
  // Menus.
  OP1(MenuController, ChangeMenu);
  OP0(MenuController, ActivateCurrentMenu);
  Op<MenuController>(ops, "MenuController", "DialogHandler", 0, [](MenuController& m, std::span<const int>) { m.DialogHandler(); });
  OP0(MenuController, CloseMessage);
  OP0(MenuController, BtnResume);
  OP0(MenuController, BtnBack);
  OP0(MenuController, BtnHome);
  OP0(MenuController, BtnLevels);
  OP0(MenuController, BtnStay);
  OP1(MenuController, StartLevelEvent);
  OP0(MenuController, SettingPanelOpen);
  OP0(MenuController, SettingPanelClose);
  OP0(MenuController, ShopPanelOpen);
  OP0(MenuController, ShopPanelClose);
  OP0(MenuController, OpenShopPanelFinal);
  OP0(MenuController, CloseShopPanelFinal);
  // Board.
  OP0(InitializeLevel, Shuffle);
  OP0(InitializeLevel, HideTiles);
  OP0(InitializeLevel, ShowTiles);
  OP0(BoardPar, BtnBestMove);
  OP1(InitializeLevel, InitializeFileTiles);
  // Wallet.
  OP1(PowerUps, AddCoins);
  // Undo runs on KeyboardPlay, not on the wallet, so it depends on the scene object of that name
  // being found.
  OP0(KeyboardPlay, Undo);
  OP0(PowerUps, FirstLoad);
  // MenuController has operations with this same method name. The class prefix keeps the two
  // apart, so a button must name the one it means.
  OP0(PowerUps, ShopPanelOpen);
  OP0(PowerUps, ShopPanelClose);
  OP0(PowerUps, OfferFreeCoins);
  OP0(PowerUps, BuyHammer);
  OP0(PowerUps, BuyPortal);
  OP1(PowerUps, AddStoneBreakers);
  OP1(PowerUps, AddPortals);
  OP0(PowerUps, UseStoneBreaker);
  OP0(PowerUps, UsePortal);
  // The drag steps for both tools carry no arguments, so the caller cannot pass a pointer position
  // through the table.
  OP0(PowerUps, HammerBeginDrag);
  OP0(PowerUps, HammerDrag);
  OP0(PowerUps, HammerEndDrag);
  OP0(PowerUps, PortalBeginDrag);
  OP0(PowerUps, PortalDrag);
  OP0(PowerUps, PortalEndDrag);
  OP0(PowerUps, HammerAndPortalAnimFalse);
  OP0(PowerUps, OffAllParticles);
  // Feature tutorials.
  OP0(Tutorials, ShowTutorial);
  OP0(Tutorials, StoneTutorialEnd);
  OP0(Tutorials, EndPortalTutorial);
  // Records.
  OP0(CountSteps, LoadJson);
  // Both numbers are handed on in the order given, with no check of their range here.
  Op<CountSteps>(ops, "CountSteps", "SaveLevel", 2, [](CountSteps& c, std::span<const int> a) { c.SaveLevel(a[0], a[1]); });
  Op<CountSteps>(ops, "CountSteps", "EditeJsonMoves", 2,
                 [](CountSteps& c, std::span<const int> a) { c.EditeJsonMoves(a[0], a[1]); });
  OP0(CountSteps, Save);
  // Sound and log.
  OP0(SoundsManager, BtnToggleSound);
  OP0(MessageLOG, ResetLog);
  // Advert mediation and adapters; a readiness answer is discarded (the dump shows its effect).
#define OPR(T, NAME) Op<T>(ops, #T, #NAME, 0, [](T& t, std::span<const int>) { (void)t.NAME(); })
  OPR(Ads_Controller, Has_Interstitial);
  OP0(Ads_Controller, Show_Interstitial);
  OPR(Ads_Controller, Has_Rewarded);
  // Written out because an int does not turn into an enum without a cast. The number is the value
  // of the enumerator itself.
  Op<Ads_Controller>(ops, "Ads_Controller", "Show_Rewarded", 1, [](Ads_Controller& a, std::span<const int> v) {
    a.Show_Rewarded(static_cast<Ads_Controller::Rewarded>(v[0]));
  });
  OP0(Ads_Controller, RewardEvent);
  OP0(Ads_Controller, VIDEO_BEGAN);
  OP0(Ads_Controller, VIDEO_END);
  OP0(Ads_Controller, ShowApplovinInterstiatial);
  OP0(Ads_Controller, ShowChartBostInterstiatial);
  OP0(Ads_Controller, ShowPlazaInterstiatial);
  OP0(Ads_Controller, ShowAdmobInterstiatial);
  OP0(Ads_Controller, ShowApplovinRewarded);
  OP0(Ads_Controller, ShowChartBostRewardedl);
  OP0(Ads_Controller, ShowPlazaRewarded);
  // From here the calls go straight to one adapter instead of through the mediator's own show
  // operations. The mediator must still be alive, since Live finds the adapter through it.
  OPR(Applovin_Controller, HasInterstiatial);
  OP0(Applovin_Controller, CacheInterstitial);
  OPR(Applovin_Controller, HasRewarded);
  OP0(Applovin_Controller, CacheRewarded);
  OP0(Applovin_Controller, ShowInterstitial);
  OP0(Applovin_Controller, ShowRewarded);
  OPR(CB_Controller, HasInterstiatial);
  OP0(CB_Controller, CacheInterstitial);
  OPR(CB_Controller, HasRewarded);
  OP0(CB_Controller, CacheRewarded);
  OP0(CB_Controller, ShowInterstitial);
  OP0(CB_Controller, ShowRewarded);
  OPR(PlazaAds_Controller, HasInterstiatial);
  OPR(PlazaAds_Controller, HasRewarded);
  OP0(PlazaAds_Controller, ShowInterstitial);
  OP0(PlazaAds_Controller, ShowRewarded);
  OPR(Admob_Controller, HasInterstiatial);
  OP0(Admob_Controller, CacheInterstitial);
  OPR(Admob_Controller, HasRewarded);
  OP0(Admob_Controller, CacheRewarded);
  OP0(Admob_Controller, ShowInterstitial);
  OP0(Admob_Controller, ShowRewarded);
  OP0(Admob_Controller, RequestInterstitial);
  OP0(Admob_Controller, RequestRewardBasedVideo);
  OP0(Admob_Controller, ShowRewardBasedVideo);
  // A show result by number: 0 failed, 1 skipped, 2 finished.
  Op<PlazaAds_Controller>(ops, "PlazaAds_Controller", "HandleShowResult", 1, [](PlazaAds_Controller& p, std::span<const int> v) {
    // The range is checked before the cast so that only the three listed results reach the
    // handler. A 3 or a -1 does nothing and leaves no log line.
    if (v[0] >= 0 && v[0] <= 2) p.HandleShowResult(static_cast<ShowResult>(v[0]));
  });
  Op<AdmobAds>(ops, "AdmobAds", "HandleShowResult", 1, [](AdmobAds& a, std::span<const int> v) {
    // The same guard on a different class: AdmobAds is found through its own static pointer, so
    // this works without the mediator, unlike the Admob_Controller operations.
    if (v[0] >= 0 && v[0] <= 2) a.HandleShowResult(static_cast<ShowResult>(v[0]));
  });
  OPR(AdmobAds, IsRewardAvailable);
  OP0(AdmobAds, ShowRewardVideo);
  // The networks' callbacks, as each client would fire them.
#define TEXT1(T, NAME) WordsOp<T>(ops, #T, #NAME, "s", [](T& t, std::span<const std::string> w) { t.NAME(w[0]); })
  // TEXT1 registers a single word of kind "s" and passes it on unchanged, which suits callbacks
  // whose one argument is a name or a message.
  TEXT1(Applovin_Controller, onAppLovinEventReceived);
  WordsOp<CB_Controller>(ops, "CB_Controller", "didCompleteRewardedVideo", "si",
                         [](CB_Controller& c, std::span<const std::string> w) {
                           // The kind 'i' has already been checked when the body runs, so the
                           // parser's own result is not looked at; starting from 0 keeps the value
                           // defined regardless. The words "spot" and "5" end in
                           // didCompleteRewardedVideo("spot", 5).
                           int reward = 0;
                           Operations::ParseWholeNumber(w[1], reward);
                           c.didCompleteRewardedVideo(w[0], reward);
                         });
  TEXT1(CB_Controller, Chartboost_didCloseInterstitial);
  TEXT1(CB_Controller, Chartboost_didCloseRewardedVideo);
  TEXT1(CB_Controller, Chartboost_didDismissInterstitial);
  TEXT1(CB_Controller, Chartboost_willDisplayVideo);
  OP0(Admob_Controller, HandleInterstitialLoaded);
  TEXT1(Admob_Controller, HandleInterstitialFailedToLoad);
  OP0(Admob_Controller, HandleInterstitialOpened);
  OP0(Admob_Controller, HandleInterstitialClosed);
  OP0(Admob_Controller, HandleInterstitialLeftApplication);
  OP0(Admob_Controller, HandleRewardBasedVideoLoaded);
  TEXT1(Admob_Controller, HandleRewardBasedVideoFailedToLoad);
  OP0(Admob_Controller, HandleRewardBasedVideoOpened);
  OP0(Admob_Controller, HandleRewardBasedVideoStarted);
  // The number comes first here and the text second, the reverse of the callback above, matching
  // the order of the handler's parameters. The words "2.5" and "coins" give an amount of 2.5 and
  // the text "coins".
  WordsOp<Admob_Controller>(ops, "Admob_Controller", "HandleRewardBasedVideoRewarded", "ns",
                            [](Admob_Controller& a, std::span<const std::string> w) {
                              // Parsed as a double because the kind is 'n', so a fraction
                              // survives, where the 'i' of the other reward callback is read as a
                              // whole number.
                              double amount = 0;
                              Operations::ParseNumber(w[0], amount);
                              a.HandleRewardBasedVideoRewarded(amount, w[1]);
                            });
  OP0(Admob_Controller, HandleRewardBasedVideoClosed);
  OP0(Admob_Controller, HandleRewardBasedVideoLeftApplication);
  // These names resemble the Admob_Controller callbacks above but reach a separate object, so
  // firing one set does not by itself run the other.
  OP0(AdmobAds, HandleAdLoaded);
  TEXT1(AdmobAds, HandleAdFailedToLoad);
  OP0(AdmobAds, HandleAdOpened);
  OP0(AdmobAds, HandleAdClosed);
  OP0(AdmobAds, HandleAdLeavingApplication);
#undef TEXT1
#undef OPR
  // Found by object name, so the cards' behaviour has to sit on an object called "HouseAdCards".
  // The helper macros for adverts end just above, while OP0 and OP1 stay defined to the end of the
  // file.
  OP0(HouseAdCards, BtnCloseCard);
  OP0(HouseAdCards, BtnToggleTipCards);
  // Notifications.
  OP0(NotificationController, CancelAll);
  OP0(NotificationController, SendSixHourNotification);
  OP0(NotificationController, Send24HourNotification);
  OP0(NotificationController, ScheduleSimple);
  // Tutorial pointer.
  OP0(Tutorial_M, TutorialIsActive);
  // The tutorial pointer is reached through its static instance, not through the controller, which
  // holds no reference to it from the scene set-up.
  OP0(Tutorial_M, TutorialFinshed);
  OP0(Tutorial_M, ItrationNull);
  OP0(Tutorial_M, CheckTheBlankTile);
  OP0(Tutorial_M, Testing);
  OP0(Tutorial_M, GetHexTilePosition);
  // Settings.
  OP0(ResetProgress, BtnResetProgress);
  OP0(ResetProgress, BtnConfirmReset);
  OP0(ResetProgress, BtnCancelReset);
  // The focus switch is looked up by object name on every call, so it can be used in whichever
  // scene has an object called "FocusPause".
  OP0(FocusPause, BtnTogglePauseOnFocusLoss);
}

}  // namespace Scenes
