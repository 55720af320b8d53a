// The daily board's pieces of the main scene: its button on the main menu, the line the board
// shows while its par is found, the result card and the calendar of the last days.
#include "scene/screens/Screens.h"

#include <optional>
#include <string>

#include "game/DailyBoard.h"
#include "game/GameController.h"
#include "menus/DialogPlace.h"
#include "persistence/DailyResults.h"
#include "platform/Engine.h"
#include "scene/Ui.h"

using namespace Ui;
using namespace Ui::Palette;

namespace Scenes {

namespace {
// Creates three hidden stars in a row, left to right, spaced 1.1 sizes apart about the centre: a
// size of 30 puts them at -33, 0 and 33. Their names are the given name plus 0, 1 or 2, and
// whoever shows a score has to switch them on.
std::vector<SceneObject*> Stars(Engine& e, SceneObject* parent, Vec3 centre, float size, const std::string& name) {
  std::vector<SceneObject*> stars;
  for (int i = 0; i < 3; ++i) {
    SceneObject* s = Icon(e, name + std::to_string(i), parent, {centre.x + (i - 1) * size * 1.1f, centre.y, 0}, size,
                          size, "star", Gold);
    s->SetActive(false);
    stars.push_back(s);
  }
  return stars;
}
}  // namespace

// Builds the hidden and visible pieces and stores them in the DailyBoard behaviour, which is
// created first so that each piece can be handed over as it is made. Buttons name their handlers
// as text, so renaming a DailyBoard method means changing the strings here.
DailyBoard* BuildDailyBoard(Engine& e, const MainSceneParts& parts, SceneObject* mainMenu, SceneObject* hud) {
  auto* daily = e.Create("DailyBoard")->AddBehaviour<DailyBoard>();
  daily->gc = parts.gc;
  daily->par = parts.par;
  // The top row of the main menu, between the sound toggle and the coin badge.
  constexpr float kRow = kTop - 95;
  SceneObject* play = Ui::Button(e, "BtnPlayDaily", mainMenu, {-110, kRow, 0}, 360, 130, "DailyBoard.BtnPlayDaily",
                                 std::nullopt, "Daily", Coral, 36);
  // Lifts the caption by 22 to make room for the stars at -34. The position repeats the button's
  // own coordinates, so moving the button means changing both lines.
  play->Child(0)->SetPosition({-110, kRow + 22, 0});
  daily->playButton = play;
  daily->buttonStars = Stars(e, play, {0, -34, 0}, 30, "Star");
  SceneObject* calendarBtn = Ui::Button(e, "BtnDailyCalendar", mainMenu, {125, kRow, 0}, 90, 90,
                                        "DailyBoard.BtnDailyCalendar", std::nullopt, "", Slate, 30, "circle");
  Icon(e, "Icon", calendarBtn, {0, 0, 0}, 56, 56, "calendar", Light);

  // Under the tasks, where the board's first rows are still far below.
  daily->progressLine = Label(e, "dailyProgress", hud, {0, kTop - 360, 0}, "", 38, Light, false, 0, 900);

  // The card is a root of its own rather than a child of the menu or HUD, so hiding either of
  // those does not hide it. Its title, moves and streak start empty and are kept in daily to be
  // filled later.
  SceneObject* result = Node(e, "DailyResult", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Dim", result, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* card = Panel(e, "Card", result, {0, 0, 0}, 820, 860, Card);
  daily->resultTitle = Label(e, "Title", card, {0, 340, 0}, "", 56, Ink, true, 0, 760);
  daily->resultMoves = Label(e, "Moves", card, {0, 240, 0}, "", 46, InkSoft, false, 0, 760);
  daily->resultStars = Stars(e, card, {0, 140, 0}, 70, "Star");
  daily->resultStreak = Label(e, "Streak", card, {0, 40, 0}, "", 46, Ink, true, 0, 760);
  Ui::Button(e, "BtnShareDaily", card, {0, -90, 0}, 480, 120, "DailyBoard.BtnShareDaily", std::nullopt, "Share", Teal, 52);
  // Uses the same handler as the round calendar button on the main menu, so the calendar can be
  // opened from either place.
  Ui::Button(e, "BtnDailyCalendar", card, {0, -225, 0}, 480, 110, "DailyBoard.BtnDailyCalendar", std::nullopt,
             "Last 30 days", Slate, 46);
  Ui::Button(e, "BtnDailyMenu", card, {0, -350, 0}, 480, 110, "DailyBoard.BtnDailyMenu", std::nullopt, "Menu", Slate, 46);
  result->SetActive(false);
  daily->resultCard = result;

  SceneObject* calendar = Node(e, "DailyCalendar", nullptr, {0, 0, 0}, Engine::kCanvasWidth, Engine::kCanvasHeight);
  Panel(e, "Dim", calendar, {0, 0, 0}, Ui::kCoverAll, Ui::kCoverAll, Dim, "rect");
  SceneObject* sheet = Panel(e, "Card", calendar, {0, 0, 0}, 920, 1180, Card);
  Label(e, "Title", sheet, {0, 510, 0}, "Last 30 days", 60, Ink, true, 0, 860);
  constexpr int kColumns = 6;
  for (int i = 0; i < DailyResults::kPanelDays; ++i) {
    // Cells fill row by row from the top left: i = 7 is column 1, row 1, at (-210, 230). Thirty
    // cells make five rows, the last at y = -220; a sixth would land at -370 and run into the
    // longest-streak line at -390.
    const float x = -350.0f + 140.0f * static_cast<float>(i % kColumns);
    const float y = 380.0f - 150.0f * static_cast<float>(i / kColumns);
    SceneObject* cell = Panel(e, "Day" + std::to_string(i), sheet, {x, y, 0}, 124, 136, CardShade, "panel", false);
    Label(e, "Date", cell, {0, 26, 0}, "", 40, Ink, true, 0, 120);
    // The returned pointers are dropped on purpose: the stars stay under the cell as Star0 to
    // Star2, and only the cell is stored.
    for (SceneObject* s : Stars(e, cell, {0, -30, 0}, 32, "Star")) (void)s;
    // Stored in creation order, so index i in calendarDays is the cell named "Day" plus i.
    daily->calendarDays.push_back(cell);
  }
  daily->calendarLongest = Label(e, "Longest", sheet, {0, -390, 0}, "", 46, Ink, true, 0, 860);
  Ui::Button(e, "BtnClose", sheet, {0, -500, 0}, 420, 110, "DailyBoard.CloseDailyCalendar", std::nullopt, "Close", Slate, 46);
  calendar->SetActive(false);
  daily->calendarPanel = calendar;

  AddLayer(e, DialogPlace::DailyResult, "dailyResult", result);
  // The calendar's layer gets a closing callback, unlike the result card's. It captures the raw
  // daily pointer, so the behaviour must live as long as the layer can call it.
  AddLayer(e, DialogPlace::DailyCalendar, "dailyCalendar", calendar, [daily] { daily->CloseDailyCalendar(); });
  // Relies on the caption being the button's first child, as the repositioning above does.
  e.NameText("dailyButton", play->Child(0));
  e.NameText("dailyProgress", daily->progressLine);
  e.NameText("dailyMoves", daily->resultMoves);
  e.NameText("dailyStreak", daily->resultStreak);
  e.NameText("dailyLongest", daily->calendarLongest);
  return daily;
}

}  // namespace Scenes
