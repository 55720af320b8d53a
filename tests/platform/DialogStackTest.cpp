// The dialog stack on a small canvas: the listing by place, the back key's close order by rank,
// one layer closed a call, and the layers' own open tests and close actions.
#include <map>

#include "EngineTestSupport.h"
#include "platform/DialogStack.h"

namespace {

struct LayerRow {
  std::string name;
  int place;
  int rank;  // DialogStack::kNotClosed: the back key leaves it alone
  bool shown;
  // Flag: the panel's own shown flag; Own: a test of its own, open until closed whatever the
  // panel shows; Never: a test of its own that never holds.
  enum { Flag, Own, Never } open = Flag;
};

// Adds the layers in the order given; each closes by hiding its panel and journalling its name.
struct Stack {
  Journal closed;
  std::map<std::string, bool> ownOpen;
  Engine e;
  explicit Stack(const std::vector<LayerRow>& rows) {
    LoadTestScene(e, [&](Engine& eng) {
      for (const LayerRow& s : rows) {
        SceneObject* panel = eng.CreateUi(s.name);
        panel->SetActive(s.shown);
        DialogStack::Layer l;
        l.name = s.name;
        l.panel = panel;
        l.place = s.place;
        l.closeRank = s.rank;
        ownOpen[s.name] = s.open == LayerRow::Own;
        if (s.open != LayerRow::Flag) l.isOpen = [this, name = s.name] { return ownOpen[name]; };
        l.close = [this, panel, name = s.name] {
          closed.Add(name);
          ownOpen[name] = false;
          panel->SetActive(false);
        };
        eng.Dialogs().Add(std::move(l));
      }
    });
  }
  // Presses the back key until nothing more closes (at most `limit` times).
  std::vector<std::string> CloseAll(int limit = 10) {
    for (int i = 0; i < limit && e.Dialogs().CloseTop(); ++i) {
    }
    return closed.lines;
  }
};

constexpr int kNo = DialogStack::kNotClosed;

TEST(DialogStack, TheBackKeyClosesOneOpenLayerACallInRankOrder) {
  const struct {
    const char* name;
    std::vector<LayerRow> layers;
    std::vector<std::string> closedInOrder;
  } cases[] = {
      {"rank, not place or the order added, decides",
       {{"A", 0, 2, true}, {"B", 1, 0, true}, {"C", 2, 1, true}},
       {"B", "C", "A"}},
      {"a hidden layer is passed over",
       {{"A", 0, 0, false}, {"B", 1, 1, true}},
       {"B"}},
      {"a layer without a rank is never closed, shown or not",
       {{"Screen", 0, kNo, true}, {"Dialog", 1, 3, true}},
       {"Dialog"}},
      {"its own open test wins over the panel's flag",
       {{"Plain", 0, 2, true}, {"OpenByItsOwnTest", 1, 0, false, LayerRow::Own},
        {"ShownButNeverOpen", 2, 1, true, LayerRow::Never}},
       {"OpenByItsOwnTest", "Plain"}},
      {"nothing open closes nothing", {{"A", 0, 0, false}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stack s(c.layers);
    EXPECT_EQ(s.CloseAll(3), c.closedInOrder);
  }
}

TEST(DialogStack, ListsTheShownLayersByPlace) {
  Stack s({{"Top", 9, kNo, true}, {"Bottom", 0, kNo, true}, {"Hidden", 5, 0, false}, {"MiddleFirst", 5, kNo, true},
           {"MiddleSecond", 5, 1, true}});
  EXPECT_EQ(s.e.Dialogs().Shown(), (std::vector<std::string>{"Bottom", "MiddleFirst", "MiddleSecond", "Top"}))
      << "by place; one place keeps the order the layers were added in";
  // A panel under a hidden parent does not show, though its own flag is set.
  SceneObject* parent = s.e.CreateUi("Parent");
  s.e.FindByName("Top")->SetParent(parent, false);
  parent->SetActive(false);
  EXPECT_EQ(s.e.Dialogs().Shown(), (std::vector<std::string>{"Bottom", "MiddleFirst", "MiddleSecond"}));
  // What the back key would close: the open layer of the lowest rank.
  ASSERT_NE(s.e.Dialogs().TopOpen(), nullptr);
  EXPECT_EQ(s.e.Dialogs().TopOpen()->name, "MiddleSecond");
  // A destroyed panel reads as gone, and a new scene starts with an empty stack.
  s.e.Destroy(s.e.FindByName("Bottom"));
  s.e.StepHeadless();
  EXPECT_EQ(s.e.Dialogs().Find("Bottom"), nullptr);
  EXPECT_EQ(s.e.Dialogs().Shown(), (std::vector<std::string>{"MiddleFirst", "MiddleSecond"}));
  LoadTestScene(s.e, [](Engine&) {});
  EXPECT_TRUE(s.e.Dialogs().Layers().empty());
}

}  // namespace
