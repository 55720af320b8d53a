// Buttons that lead out of the game or switch a preference: notifications, rating, links, share.
#include "game/GameController.h"
#include "menus/MenuController.h"
#include "platform/Engine.h"
#include "services/NotificationController.h"

namespace {
// Settings of the build: the other-games page and the page the rate-now button opens.
const char* kOtherGamesLink = TESSARO_OTHER_GAMES_LINK;
// A build setting like the one above, opened by BtnRateNow only; RateAppBtn uses GAME_LINK_ANDROID
// instead.
const char* kRateNowLink = TESSARO_RATE_NOW_LINK;
}  // namespace

// Flips the switch and keeps three things in step: the flag, the two pictures and the stored key.
// The key is inverted: 1 means notifications are off, 0 means on.
void GameController::NotificationBtn() {
  auto& prefs = engine().Prefs();
  // Gives null for an index past the end, so a scene with fewer than two pictures still switches
  // the preference.
  auto img = [&](size_t i) { return i < notificationImg.size() ? notificationImg[i] : nullptr; };
  if (notification) {
    notification = false;
    if (img(1)) img(1)->SetActive(true);
    if (img(0)) img(0)->SetActive(false);
    prefs.SetInt(Notification_OFF_Key, 1);
    if (NotificationController::_instance) NotificationController::_instance->CancelAll();
  } else {
    notification = true;
    if (img(0)) img(0)->SetActive(true);
    if (img(1)) img(1)->SetActive(false);
    prefs.SetInt(Notification_OFF_Key, 0);
    if (NotificationController::_instance) NotificationController::_instance->SendSixHourNotification();
  }
}

// Clearing askForRate keeps the level-complete card from opening the rate dialog while it stays
// false. The "rated" preference is not touched here.
void GameController::RateAppBtn() {
  engine().App().OpenURL(GAME_LINK_ANDROID);
  askForRate = false;
  if (engine().Prefs().GetInt("RateClicked") != 1) engine().Prefs().SetInt("RateClicked", 1);
}

void GameController::MailBtn() {
  engine().App().OpenURL(MailLink);
  askForRate = false;
  if (engine().Prefs().GetInt("RateClicked") != 1) engine().Prefs().SetInt("RateClicked", 1);
}

// Pays 300 coins once: the stored key, not the state of the button, is what stops a second
// payment.
void GameController::FbLikeBtn() {
  auto& prefs = engine().Prefs();
  if (prefs.GetInt(FreeCoinsWithFb_Key) == 1) return;
  AddCoins(300);
  prefs.SetInt(FreeCoinsWithFb_Key, 1);
  engine().App().OpenURL(FACEBOOK_PAGE_LINK);
  ShowFbLikePaid();
}

// Changes only how the button looks and pays nothing, so calling it again does no harm.
void GameController::ShowFbLikePaid() {
  if (!fbLikeButton || !fbLikeButton->button) return;
  fbLikeButton->button->interactable = false;
  if (fbLikeButton->ChildCount() > 0) SetText(fbLikeButton->Child(0), "Thanks for the like!");
}

// The figure in the text is read from the stored coins, not from the Coins field.
void GameController::ShareBtn() {
  int coins = engine().Prefs().GetInt("myCoins");
  engine().App().Share("Tessaro", "OMG, My coins are " + std::to_string(coins) + " in Tessaro! " + GAME_LINK_ANDROID);
  // A desktop has no share sheet: the text went to the clipboard.
  if (MenuController::self) MenuController::self->ShowMessage("Copied to the clipboard");
}

void GameController::BtnOtherGames() {
  engine().App().OpenURL(kOtherGamesLink);
  if (moreGamesDialog) moreGamesDialog->SetActive(false);
}

// "rated" at 1 ends the prompts, because CompleteCheck opens the dialog only while it is 0.
void GameController::BtnRateNow() {
  engine().Prefs().SetInt("rated", 1);
  engine().App().OpenURL(kRateNowLink);
  if (rateDialog) rateDialog->SetActive(false);
  askForRate = false;
}

// Stores the same 1 as BtnRateNow, so a refusal and a visit to the page look alike afterwards.
void GameController::BtnRateNever() {
  engine().Prefs().SetInt("rated", 1);
  if (rateDialog) rateDialog->SetActive(false);
  askForRate = false;
}

// Storing 0 leaves the dialog due again at a play count divisible by three, such as 6 or 9,
// provided askForRate is set by then.
void GameController::BtnRateLater() {
  engine().Prefs().SetInt("rated", 0);
  if (rateDialog) rateDialog->SetActive(false);
  askForRate = false;
}
