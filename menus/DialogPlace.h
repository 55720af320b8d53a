// Where each panel of the scenes stands on the dialog stack, and the order in which the back key
// closes the dialogs. A new panel takes a place here and is added by its builder (docs/dialogs.md).
#pragma once
#include <functional>
#include <string>

class Engine;
class SceneObject;

// The order the runner's dump has always listed the shown panels in; scripts compare dumps
// byte for byte, so a new place goes where its panel should be listed, not at the drawing order.
enum class DialogPlace {
  StartScreen,
  MainMenu,
  LevelSelection,
  GameHud,
  Pause,
  LevelComplete,
  LvlComplete0,
  LvlComplete1,
  LvlComplete2,
  GameOver,
  TouchOverlay,
  ContinueButton,
  UndoButton,
  LevelSkipDialog,
  EarnCoinsDialog,
  RateDialog,
  MoreGamesDialog,
  MessageBox,
  QuitDialog,
  SettingsPanel,
  ResetConfirmDialog,
  ShopPanel,
  ShopSheet,
  CoinsAnimation,
  Confetti,
  HintObject,
  IdleHand,
  BulbTutorialLine,
  HammerWidget,
  PortalWidget,
  HammerIcon,
  PortalIcon,
  HammerBought,
  PortalBought,
  HammerEffect,
  PortalEffect,
  PowerUpLine,
  PortalTutorial,
  StoneTutorial,
  BestMoveMark,
  HouseAdCard,
  DailyRewardDialog,
  GiftsPanel,
  GiftPanel2,
  DailyGifts,
  WatchAnAdPopup,
  DailyResult,
  DailyCalendar,
  // The number of places: keep it last.
  Count,
};

// The back key closes one open dialog a press, the first of this list: the panels that show over
// a screen from the top-most down as the scene draws them, then the game controller's dialogs in
// their fixed order, the message box, and last the main menu's question before quitting (anything
// that opened over it goes first). A place missing here is never closed by the key.
inline constexpr DialogPlace kBackKeyOrder[] = {
    DialogPlace::HouseAdCard,     DialogPlace::DailyCalendar,
    DialogPlace::WatchAnAdPopup,  DialogPlace::DailyGifts,         DialogPlace::GiftPanel2,
    DialogPlace::GiftsPanel,      DialogPlace::PortalTutorial,     DialogPlace::StoneTutorial,
    DialogPlace::ShopSheet,       DialogPlace::ShopPanel,          DialogPlace::ResetConfirmDialog,
    DialogPlace::SettingsPanel,   DialogPlace::RateDialog,         DialogPlace::DailyRewardDialog,
    DialogPlace::EarnCoinsDialog, DialogPlace::LevelSkipDialog,    DialogPlace::MoreGamesDialog,
    DialogPlace::MessageBox,      DialogPlace::QuitDialog,
};

// Puts `panel` on the engine's dialog stack under `name`. `close` is what the back key does to
// it (hiding the panel when empty); `isOpen` tells the key it is open (the panel's own shown
// flag when empty).
void AddLayer(Engine& e, DialogPlace place, const std::string& name, SceneObject* panel,
              std::function<void()> close = {}, std::function<bool()> isOpen = {});
