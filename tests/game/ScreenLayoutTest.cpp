// The screens' layout as built: backdrops that cover any window, and cards that hold what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SpineSupport.h"
#include "menus/SoundsManager.h"
#include "platform/Viewport.h"

namespace {

// The canvas a window of w x h pixels shows: the reference canvas fitted into it, and more of
// the canvas beyond its sides or above and below it.
struct Shown {
  float w, h;
};
Shown VisibleCanvas(float w, float h) {
  const float scale = std::min(w / Viewport::kCanvasWidth, h / Viewport::kCanvasHeight);
  return {w / scale, h / scale};
}

std::vector<SceneObject*> Named(SceneObject* root, const std::vector<std::string>& names) {
  std::vector<SceneObject*> found;
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    if (std::find(names.begin(), names.end(), o->name) != names.end()) found.push_back(o);
    for (const auto& c : o->Children()) visit(c.get());
  };
  visit(root);
  return found;
}

TEST(ScreenLayout, BackdropsCoverTheWholeWindowOfAnyShape) {
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  const std::vector<SceneObject*> backdrops =
      Named(run.engine().Canvas(), {"Backdrop", "Background", "ShopSheetBg", "StartScreen"});
  ASSERT_GE(backdrops.size(), 8u) << "the pause, end, game-over, dialog, panel and screen backdrops";
  // The window sizes the backend allows run from 200 to 16384 pixels a side.
  const Shown windows[] = {VisibleCanvas(1920, 1080), VisibleCanvas(1080, 1920), VisibleCanvas(16384, 200),
                           VisibleCanvas(200, 16384), VisibleCanvas(3840, 1080)};
  for (SceneObject* b : backdrops) {
    SCOPED_TRACE(b->name + " under " + (b->Parent() ? b->Parent()->name : std::string("the canvas")));
    ASSERT_TRUE(b->rect.has_value());
    const Vec3 centre = b->Position();
    for (const Shown& s : windows) {
      EXPECT_GE(b->rect->width / 2 - std::abs(centre.x), s.w / 2) << "a " << s.w << " x " << s.h << " canvas";
      EXPECT_GE(b->rect->height / 2 - std::abs(centre.y), s.h / 2) << "a " << s.w << " x " << s.h << " canvas";
    }
  }
}

// The rectangle of an interface element in canvas units, centred on its position.
struct Box {
  float left, right, bottom, top;
};
Box BoxOf(SceneObject* o) {
  const Vec3 c = o->Position();
  return {c.x - o->rect->width / 2, c.x + o->rect->width / 2, c.y - o->rect->height / 2, c.y + o->rect->height / 2};
}

// Every button of a card lies inside it, and every text of it inside its height.
void ExpectHeld(SceneObject* card) {
  SCOPED_TRACE(card->name + " under " + (card->Parent() ? card->Parent()->name : std::string()));
  const Box outer = BoxOf(card);
  std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
    for (const auto& c : o->Children()) {
      SceneObject* child = c.get();
      if (child->rect && (child->button || child->text)) {
        const Box b = BoxOf(child);
        EXPECT_GE(b.bottom, outer.bottom) << child->name << " hangs over the bottom edge";
        EXPECT_LE(b.top, outer.top) << child->name << " stands over the top edge";
        if (child->button) {
          EXPECT_GE(b.left, outer.left) << child->name;
          EXPECT_LE(b.right, outer.right) << child->name;
        }
      }
      // A button's own label is judged with the button.
      if (!child->button) visit(child);
    }
  };
  visit(card);
}

TEST(ScreenLayout, CardsHoldWhatTheyShow) {
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  GameController& gc = run.gc();
  MenuController* menu = MenuController::self;
  ASSERT_NE(menu, nullptr);
  // The sheets at rest, where they are seen.
  menu->SettingPanel->Child(1)->localPosition.y = 0;
  for (SceneObject* card : {gc.MovesCountText->Parent(), gc.gameOverReason->Parent(), menu->txtMessage->Parent(),
                            menu->SettingPanel->Child(1)})
    ExpectHeld(card);
}

// The playing screen's top row: the title's box (a long title shrinks to it) runs under none of
// the back, undo and pause buttons beside it.
TEST(ScreenLayout, TheLevelTitleKeepsClearOfTheButtonsBesideIt) {
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  SceneObject* title = run.gc().levelTitle;
  ASSERT_TRUE(title && title->rect);
  const float left = title->localPosition.x - title->rect->width / 2, right = title->localPosition.x + title->rect->width / 2;
  for (const char* name : {"BtnBack", "BtnUndo", "BtnPause"}) {
    SCOPED_TRACE(name);
    const std::vector<SceneObject*> row = Named(title->Parent(), {name});
    ASSERT_EQ(row.size(), 1u);
    SceneObject* b = row[0];
    ASSERT_TRUE(b->rect && b->Parent() == title->Parent());
    ASSERT_NEAR(b->localPosition.y, title->localPosition.y, 1) << "not in the title's row";
    const float bl = b->localPosition.x - b->rect->width / 2, br = b->localPosition.x + b->rect->width / 2;
    EXPECT_TRUE(br <= left || bl >= right) << "button " << bl << ".." << br << ", title " << left << ".." << right;
  }
}

// Sheets that slide in wait out of sight, of a tall window too (which shows more of the canvas
// above and below it).
TEST(ScreenLayout, ParkedSheetsStayOutOfSightOfATallWindow) {
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  MenuController* menu = MenuController::self;
  const Shown tall = VisibleCanvas(600, 1500);
  for (SceneObject* sheet : {menu->SettingPanel->Child(1), menu->ShopPanelFinal}) {
    SCOPED_TRACE(sheet->name);
    const Box b = BoxOf(sheet);
    EXPECT_TRUE(b.top < -tall.h / 2 || b.bottom > tall.h / 2) << "shows between " << b.bottom << " and " << b.top;
  }
}

TEST(ScreenLayout, TextsHaveRoomForTheirLinesAtTheirOwnSize) {
  // A text shrinks to fit its box: a box one line high draws three lines at a third of the size.
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  struct Case {
    SceneObject* text;
    int lines;
  };
  GameController& gc = run.gc();
  SceneObject* info = gc.levelSkipDialog->Child(2)->Child(0);
  const Case cases[] = {{MenuController::self->txtMessage, 3}, {gc.MovesCountText, 2}, {info, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text->name);
    EXPECT_GE(c.text->rect->height, c.lines * c.text->text->fontSize * 1.15f);
  }
}

TEST(ScreenLayout, TheSettingsSheetCoversTheTitleAndItsLabelsShareOneSize) {
  MainSceneRun run({{"M_Tutorial_Key", 1}});
  MenuController* menu = MenuController::self;
  SceneObject* sheet = menu->SettingPanel->Child(1);
  sheet->localPosition.y = 0;
  SceneObject* title = nullptr;
  for (SceneObject* t : Named(run.engine().Canvas(), {"Title"}))
    if (t->text && t->text->text == "Tessaro") title = t;
  ASSERT_NE(title, nullptr);
  // The glyphs reach about half the font size above the text's centre.
  EXPECT_GE(BoxOf(sheet).top, title->Position().y + title->text->fontSize / 2) << "the title's top shows above the sheet";
  std::vector<float> sizes;
  for (const auto& b : sheet->Children()) {
    if (!b->button || b->name == "BtnClose") continue;
    for (const auto& l : b->Children())
      if (l->text) {
        sizes.push_back(l->text->fontSize);
        EXPECT_GE(l->rect->width, l->text->text.size() * l->text->fontSize * 0.62f)
            << "\"" << l->text->text << "\" would shrink below its neighbours' size";
      }
  }
  ASSERT_GE(sizes.size(), 7u) << "sound (2), reminders (2), tutorial, pause when away (2), reset";
  EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end()));
}

TEST(ScreenLayout, TheSettingsSoundButtonShowsItsState) {
  for (int muted : {0, 1}) {
    SCOPED_TRACE(muted);
    MainSceneRun run({{"M_Tutorial_Key", 1}, {"mute", muted}});
    SoundsManager* sounds = SoundsManager::self;
    ASSERT_TRUE(sounds && sounds->labelSound && sounds->labelNoSound);
    EXPECT_EQ(GetText(sounds->labelSound), "Sound: on");
    EXPECT_EQ(GetText(sounds->labelNoSound), "Sound: off");
    for (int press = 0; press < 2; ++press) {
      const bool nowMuted = (muted + press) % 2 == 1;
      EXPECT_EQ(sounds->labelSound->ActiveSelf(), !nowMuted) << "press " << press;
      EXPECT_EQ(sounds->labelNoSound->ActiveSelf(), nowMuted) << "press " << press;
      EXPECT_EQ(sounds->iconNoSound->ActiveSelf(), nowMuted) << "press " << press;
      sounds->BtnToggleSound();
    }
  }
}

}  // namespace
