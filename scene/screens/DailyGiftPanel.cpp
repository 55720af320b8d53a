// The daily gift calendar: eight day buttons, each with its opened gift, state image and effect.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "menus/DialogPlace.h"
#include "rewards/DailyGifts.h"
#include "rewards/GiftClock.h"
#include "platform/Engine.h"
#include "scene/Ui.h"
#include "scene/screens/RewardEffects.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
// The reward under a day's button; day 3's depends on the player's progress.
std::string DayCaption(int day) {
  // The other days read their coins from GiftClock, so those captions follow its table; day 3's
  // text is fixed here and must be kept in step by hand.
  return day == 3 ? "75 or power-ups" : std::to_string(GiftClock::CalendarGift(day, 0).coins);
}
}  // namespace

// Fills the DailyGifts behaviour from parts with the pieces it drives, so parts.daily must already
// be set. The panel is returned hidden.
SceneObject* BuildDailyGiftPanel(Engine& e, const MainSceneParts& parts) {
  DailyGifts* daily = parts.daily;
  // ---- the daily gift calendar ----
  SceneObject* calendar = Node(e, "DailyGiftPanel", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Backdrop", calendar, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* sheet = Panel(e, "Popup", calendar, {0, kRewardRest, 0}, 940, 1060, Card);
  Label(e, "Title", sheet, {0, 440, 0}, "Daily Gift", 80, Ink, true);
  Label(e, "Text", sheet, {0, 360, 0}, "Come back every day for a bigger gift", 40, InkSoft, false, 0, 860);
  SceneObject* days = Node(e, "Days", sheet, {0, 0, 0}, 900, 800);
  for (int d = 1; d <= 8; ++d) {
    // Days count from 1 but the grid from 0, in two rows of four: day 6 becomes row 1, column 1,
    // at (-110, -250). The day number itself is passed to the handler.
    int row = (d - 1) / 4, col = (d - 1) % 4;
    Vec3 pos{-330 + col * 220.0f, 130 - row * 380.0f, 0};
    SceneObject* b = Ui::Button(e, "Day" + std::to_string(d), days, pos, 200, 320, "DailyGifts.GetYourGiftBtn", d,
                                "Day " + std::to_string(d), CardShade, 40, "panel");
    if (SceneObject* l = b->Child(0)) {
      l->localPosition = {0, 120, 0};
      if (l->text) l->text->color = Ink;
    }
    // Opened, State and Effect share the button's centre. Opened and Effect start hidden, so a
    // fresh day shows just the shut box.
    SceneObject* opened = Icon(e, "Opened", b, {0, 0, 0}, 150, 150, "giftOpen", Coral);
    opened->SetActive(false);
    Icon(e, "State", b, {0, 0, 0}, 140, 140, "giftBox", Coral);
    SceneObject* fx = Icon(e, "Effect", b, {0, 0, 0}, 210, 210, "star", Color::Rgb(255, 226, 130, 0.85f));
    fx->SetActive(false);
    // Day 3's caption is much longer than a number, hence the smaller type to suit the 190 width.
    Label(e, "Reward", b, {0, -120, 0}, DayCaption(d), d == 3 ? 26 : 38, Color::Rgb(196, 140, 30), true, 0, 190);
  }
  Ui::Button(e, "BtnClose", sheet, {400, 460, 0}, 100, 100, "DailyGifts.CloseDailyGiftPanel", std::nullopt, "X", Slate, 50,
             "circle");
  // The resting height here is the one the sheet was built at, so the two must stay equal.
  RewardRefs(e, calendar, "DailyGiftRef", {kRewardHidden, kRewardRest, kRewardOvershoot}, daily->giftpanelTweeningRef);
  daily->Confetti = RewardConfetti(e, calendar, {0, 700, 0});
  daily->SmokeParticle = RewardSmoke(e, calendar);
  daily->DailyGiftObject = calendar;
  // This is the container, not a list: day d is its child d - 1.
  daily->DailyGiftsBtns = days;
  daily->giftPanelPopup = sheet;
  calendar->SetActive(false);

  AddLayer(e, DialogPlace::DailyGifts, "dailyGifts", calendar, [daily] { daily->CloseDailyGiftPanel(); });
  return calendar;
}

}  // namespace Scenes
