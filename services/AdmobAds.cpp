// The menu interstitial timer and the level-unlock video; a finished video pays through the
// game controller.
#include "services/AdmobAds.h"

#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/DebugLog.h"
#include "platform/Engine.h"
#include "platform/PlazaAdsClient.h"
#include "platform/SceneObject.h"

AdmobAds::~AdmobAds() {
  if (self == this) self = nullptr;
}

void AdmobAds::Awake() { self = this; }

void AdmobAds::Start() {
  self = this;
  AdmobClient* client = engine().Adverts().Find<AdmobClient>();
  if (!client) return;
  AdmobClient& c = *client;
  c.Initialize(appId);
  interstitial = c.CreateInterstitial(adUnitId);
  interstitial->OnAdLoaded = [this] { HandleAdLoaded(); };
  interstitial->OnAdFailedToLoad = [this](const std::string& m) { HandleAdFailedToLoad(m); };
  interstitial->OnAdOpening = [this] { HandleAdOpened(); };
  interstitial->OnAdClosed = [this] { HandleAdClosed(); };
  interstitial->OnAdLeavingApplication = [this] { HandleAdLeavingApplication(); };
  interstitial->LoadAd(AdRequest{});
}

void AdmobAds::OnDestroy() {
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
}

void AdmobAds::Update() {
  if (!interstitial) return;
  bool inGame = MenuController::self && MenuController::self->selectedMenu == MenuState::IN_GAME;
  if (MenuController::self && static_cast<int>(MenuController::self->selectedMenu) != lastScreen_) {
    lastScreen_ = static_cast<int>(MenuController::self->selectedMenu);
    sinceScreenChange_ = 0;
  } else {
    sinceScreenChange_ += engine().UnscaledDeltaTime();
  }
  if (interstitial->IsLoaded()) {
    GameController* gc = GameController::self;
    if (inGame || (gc && gc->rateDialog && gc->rateDialog->ActiveInHierarchy())) return;
    if (showWait > 0.3f && CardMayOpen()) {
      interstitial->Show();
      showWait = 0;
    }
    showWait += engine().DeltaTime();
  } else {
    adRequestTimer += engine().UnscaledDeltaTime();
    // Never during a level: the timer keeps growing and the load waits for the first menu frame.
    if (adRequestTimer > maxAdRequestTime && !inGame) {
      adRequestTimer = 0;
      interstitial->LoadAd(AdRequest{});
    }
  }
}

// A card of its own accord only where the player has just arrived on a screen and is not
// choosing anything on it yet: a card that opens later, over a menu being used, catches the tap
// meant for a button there. A card that finds no such moment waits for the next screen.
bool AdmobAds::CardMayOpen() const {
  return sinceScreenChange_ <= kScreenChangeSeconds && engine().PlayerQuiet(kQuietSeconds) &&
         !engine().Dialogs().TopOpen();
}

bool AdmobAds::IsRewardAvailable() {
  PlazaAdsClient* plaza = engine().Adverts().Find<PlazaAdsClient>();
  return plaza && plaza->IsReady("rewardedVideo");
}

void AdmobAds::ShowRewardVideo() {
  PlazaAdsClient* plaza = engine().Adverts().Find<PlazaAdsClient>();
  if (!plaza || !plaza->IsReady("rewardedVideo")) return;
  plaza->Show("rewardedVideo", [](ShowResult r) {
    // A result that arrives after the scene is gone reaches nobody.
    if (self) self->HandleShowResult(r);
  });
}

void AdmobAds::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: DebugLog::Log("The ad failed to be shown."); break;
    case ShowResult::Skipped: DebugLog::Log("The ad was skipped before reaching the end."); break;
    case ShowResult::Finished:
      DebugLog::Log("The ad was successfully shown.");
      if (GameController::self) GameController::self->AfterWatchVideo();
      break;
  }
}

namespace {
// The event text grows by a few lines every load; only its newest part is worth keeping.
constexpr size_t kMaxLogMsg = 4096;
void Append(std::string& log, const std::string& line) {
  log += "\n\n" + line;
  if (log.size() > kMaxLogMsg) log.erase(0, log.size() - kMaxLogMsg);
}
}  // namespace

void AdmobAds::HandleAdLoaded() { Append(logMsg, "HandleAdLoaded event received"); }

void AdmobAds::HandleAdFailedToLoad(const std::string& message) {
  Append(logMsg, "HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobAds::HandleAdOpened() { Append(logMsg, "HandleAdOpened event received"); }

void AdmobAds::HandleAdClosed() {
  Append(logMsg, "HandleAdClosed event received");
  if (logTxt && logTxt->text) logTxt->text->text = logMsg;
}

void AdmobAds::HandleAdLeavingApplication() { Append(logMsg, "HandleAdLeavingApplication event received"); }
