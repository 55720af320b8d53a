// The keyboard's focus ring on a small canvas: which buttons it visits and in what order, what
// Enter and Space press, and that pointer input goes on exactly as without it.
#include "EngineTestSupport.h"
#include "platform/Drawings.h"
#include "platform/FocusRing.h"

namespace {

// Three buttons in a row at the top, one below the middle one, one waiting off the canvas, one
// hidden and one that cannot be pressed; and a dialog on the dialog stack that can be opened over
// the top row with a button of its own. Every click is journalled by name.
struct Canvas {
  Journal clicks;
  Engine e;
  SceneObject* dialog = nullptr;
  Canvas() {
    LoadTestScene(e, [this](Engine& eng) {
      for (auto [name, x, y] : {std::tuple{"Left", -300.0f, 600.0f}, {"Middle", 0.0f, 600.0f}, {"Right", 300.0f, 600.0f},
                                {"Below", 0.0f, 200.0f}, {"OffCanvas", 3000.0f, 0.0f}, {"Hidden", 0.0f, -200.0f},
                                {"Dead", 0.0f, -400.0f}})
        Add(eng, name, nullptr, x, y);
      eng.Canvas()->FindChild("Hidden")->SetActive(false);
      eng.Canvas()->FindChild("Dead")->button->interactable = false;
      dialog = eng.CreateUi("Dialog");
      dialog->rect->width = 1000;
      dialog->rect->height = 400;
      dialog->rect->raycastTarget = true;
      dialog->SetPosition({0, 600, 0});
      Add(eng, "Ok", dialog, 0, 600);
      dialog->SetActive(false);
      DialogStack::Layer layer;
      layer.name = "dialog";
      layer.panel = dialog;
      layer.closeRank = 0;
      eng.Dialogs().Add(std::move(layer));
    });
  }
  void Add(Engine& eng, const std::string& name, SceneObject* parent, float x, float y) {
    SceneObject* b = eng.CreateUi(name, parent);
    b->rect->width = 200;
    b->rect->height = 100;
    b->SetPosition({x, y, 0});
    b->button = ::Button{};
    b->button->onClick = [this, name] { clicks.Add(name); };
  }
  std::string Key(const std::string& k) {
    e.QueueKey(k);
    e.StepHeadless();
    return e.FocusedButton() ? e.FocusedButton()->name : "";
  }
};

TEST(FocusRing, KeysMoveOverTheReachableButtonsInReadingOrder) {
  const struct {
    const char* name;
    bool dialogOpen;
    std::vector<std::pair<std::string, std::string>> steps;  // key, then the button in the ring
  } cases[] = {
      {"tab wraps round, shift+tab goes back",
       false,
       {{"tab", "Left"}, {"tab", "Middle"}, {"tab", "Right"}, {"tab", "Below"}, {"tab", "Left"}, {"shift+tab", "Below"}}},
      {"arrows go to the nearest button that way, and stay at the edge",
       false,
       {{"right", "Left"}, {"right", "Middle"}, {"down", "Below"}, {"down", "Below"}, {"up", "Middle"}, {"left", "Left"},
        {"left", "Left"}, {"up", "Left"}}},
      {"an open dialog leaves out the buttons it covers",
       true,
       {{"tab", "Ok"}, {"tab", "Below"}, {"tab", "Ok"}, {"down", "Below"}, {"up", "Ok"}, {"left", "Ok"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas w;
    w.dialog->SetActive(c.dialogOpen);
    w.e.StepHeadless();
    EXPECT_EQ(w.e.FocusedButton(), nullptr) << "no ring before a key";
    for (const auto& [key, expected] : c.steps) EXPECT_EQ(w.Key(key), expected) << "after " << key;
    EXPECT_TRUE(w.clicks.lines.empty()) << "moving the ring presses nothing";
  }
}

TEST(FocusRing, EnterOrSpacePressesTheButtonInTheRingOnly) {
  Canvas w;
  w.Key("enter");
  w.Key("space");
  EXPECT_TRUE(w.clicks.lines.empty()) << "without a ring, Enter and Space press nothing";
  w.Key("tab");
  w.Key("tab");
  w.Key("enter");
  w.Key("space");
  EXPECT_EQ(w.clicks.lines, (std::vector<std::string>{"Middle", "Middle"}));
  // The ring is drawn over the button, after everything else on the canvas.
  SceneObject* ring = w.e.FocusRingObject();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->ActiveInHierarchy());
  EXPECT_EQ(ring->Position(), w.e.Canvas()->FindChild("Middle")->Position());
  EXPECT_GT(ring->rect->width, 200);
  EXPECT_EQ(ring->SiblingIndex(), w.e.Canvas()->ChildCount() - 1);
  // A dialog opening over the button in the ring takes the ring to its own button nearest it.
  w.dialog->SetActive(true);
  w.e.StepHeadless();
  EXPECT_EQ(w.e.FocusedButton()->name, "Ok");
  w.Key("enter");
  EXPECT_EQ(w.clicks.lines.back(), "Ok");
}

TEST(FocusRing, ADialogOpeningOrClosingByItselfLongAfterTheLastKeyMovesTheRing) {
  // As a calendar or a gift panel does: nothing the player pressed, many frames after the key
  // that put the ring on Middle.
  Canvas w;
  w.Key("tab");
  ASSERT_EQ(w.Key("tab"), "Middle");
  Frames(w.e, 300);
  w.dialog->SetActive(true);
  w.e.StepHeadless();
  ASSERT_NE(w.e.FocusedButton(), nullptr);
  EXPECT_EQ(w.e.FocusedButton()->name, "Ok") << "the ring stayed on a button the dialog covers";
  Frames(w.e, 300);
  w.dialog->SetActive(false);
  w.e.StepHeadless();
  ASSERT_NE(w.e.FocusedButton(), nullptr);
  EXPECT_EQ(w.e.FocusedButton()->name, "Middle") << "back on the button nearest where the ring was";
  w.Key("enter");
  EXPECT_EQ(w.clicks.lines, (std::vector<std::string>{"Middle"}));
}

TEST(FocusRing, ThePointerWorksAsBeforeAndPutsTheRingAway) {
  Canvas w;
  w.Key("tab");
  ASSERT_EQ(w.e.FocusedButton()->name, "Left");
  // A click on another button clicks that button, and only it.
  const Vec3 right = w.e.CanvasToScreen({300, 600, 0});
  w.e.QueuePointerDown(right);
  w.e.StepHeadless();
  w.e.QueuePointerUp(right);
  w.e.StepHeadless();
  EXPECT_EQ(w.clicks.lines, (std::vector<std::string>{"Right"}));
  EXPECT_EQ(w.e.FocusedButton(), nullptr);
  EXPECT_FALSE(w.e.FocusRingObject()->ActiveInHierarchy());
  // The ring takes no input itself: a click where it stood reaches the button below.
  const Vec3 left = w.e.CanvasToScreen({-300, 600, 0});
  w.Key("tab");
  w.e.QueuePointerDown(left);
  w.e.StepHeadless();
  w.e.QueuePointerUp(left);
  w.e.StepHeadless();
  EXPECT_EQ(w.clicks.lines.back(), "Left");
  w.Key("enter");
  EXPECT_EQ(w.clicks.lines.size(), 2u) << "Enter after a click presses nothing until a key shows the ring";
}

// A playing screen in small: a pill and a square box in the header, a button low on the screen,
// and a tap target over the whole board that draws nothing, its "tap to shuffle" plate at the
// bottom. The ring goes round what each button shows, and the Tab order reads them as seen.
struct Board {
  Engine e;
  Board() {
    Drawing pill;
    pill.draw = [](Painter&, const PaintBox&, Rgba) {};
    Drawings::Register("testPill", pill);
    Drawing box = pill;
    box.corner = 12;
    Drawings::Register("testBox", box);
    Drawing blank = pill;
    blank.blank = true;
    Drawings::Register("testBlank", blank);
    LoadTestScene(e, [](Engine& eng) {
      auto add = [&](const char* name, SceneObject* parent, float x, float y, float w, float h, const char* picture,
                     bool button) {
        SceneObject* o = eng.CreateUi(name, parent);
        o->rect->width = w;
        o->rect->height = h;
        o->rect->raycastTarget = button;
        o->SetPosition({x, y, 0});
        o->sprite = SpriteRenderer{picture, {}, 0};
        if (button) o->button = ::Button{};
        return o;
      };
      // The board's tap target first, so that the buttons drawn later lie over it.
      SceneObject* overlay = add("Overlay", nullptr, 0, 0, 1080, 1300, "testBlank", true);
      add("Plate", overlay, 0, -520, 560, 110, "testPill", false);
      add("Square", nullptr, -300, 800, 200, 200, "testBox", true);
      add("Pill", nullptr, 300, 810, 300, 100, "testPill", true);
      add("Low", nullptr, 0, -300, 200, 100, "testPill", true);
    });
  }
  std::string Key(const std::string& k) {
    e.QueueKey(k);
    e.StepHeadless();
    return e.FocusedButton() ? e.FocusedButton()->name : "";
  }
};

TEST(FocusRing, TheRingFollowsWhatAButtonShowsAndTabReadsTheButtonsAsSeen) {
  Board w;
  w.e.StepHeadless();
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) order.push_back(w.Key("tab"));
  EXPECT_EQ(order, (std::vector<std::string>{"Square", "Pill", "Low", "Overlay"}))
      << "top to bottom, left to right, the board's target where its plate shows";

  const struct {
    const char* button;
    Vec3 centre;
    float width, height, corner;
  } cases[] = {
      {"Square", {-300, 800, 0}, 200, 200, 12},  // its own rectangle, with its picture's corners
      {"Pill", {300, 810, 0}, 300, 100, -1},     // as round as its box
      {"Overlay", {0, -520, 0}, 560, 110, -1},   // the plate, not the whole board
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    SceneObject* b = w.e.Canvas()->FindChild(c.button);
    ASSERT_TRUE(b);
    const FocusRing::Outline o = FocusRing::OutlineOf(b);
    EXPECT_FLOAT_EQ(o.centre.x, c.centre.x);
    EXPECT_FLOAT_EQ(o.centre.y, c.centre.y);
    EXPECT_FLOAT_EQ(o.width, c.width);
    EXPECT_FLOAT_EQ(o.height, c.height);
    EXPECT_FLOAT_EQ(o.corner, c.corner);
  }
  // The ring stands round the plate with the tap target in it.
  ASSERT_EQ(w.e.FocusedButton()->name, "Overlay");
  SceneObject* ring = w.e.FocusRingObject();
  ASSERT_TRUE(ring);
  EXPECT_FLOAT_EQ(ring->Position().y, -520);
  EXPECT_LT(ring->rect->width, 700);
  EXPECT_LT(ring->rect->height, 200);
}

}  // namespace
