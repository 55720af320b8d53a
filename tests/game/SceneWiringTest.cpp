// The wiring of both real scenes: every button names a registered operation that takes as many
// arguments as the button passes, or is a drag source whose drag operations are registered.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "menus/DialogPlace.h"
#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"
#include "services/NetworkClients.h"

namespace {

struct ButtonWire {
  std::string path;  // names from the root down, "/"-joined
  std::string operation;
  int arguments;
  std::vector<std::string> dragOperations;  // begin, drag, end; empty names left out
};

// Every button under the world root and the canvas of the loaded scene.
std::vector<ButtonWire> Buttons(Engine& e) {
  std::vector<ButtonWire> out;
  std::function<void(SceneObject*, const std::string&)> walk = [&](SceneObject* o, const std::string& path) {
    if (o->IsDestroyed()) return;
    if (o->button) {
      ButtonWire w{path, o->button->operation, o->button->argument ? 1 : 0, {}};
      for (const std::string* d : {&o->button->beginDragOperation, &o->button->dragOperation, &o->button->endDragOperation})
        if (!d->empty()) w.dragOperations.push_back(*d);
      out.push_back(w);
    }
    for (auto& c : o->Children()) walk(c.get(), path + "/" + c->name);
  };
  for (SceneObject* root : {e.WorldRoot(), e.Canvas()}) walk(root, "");
  return out;
}

// The drag sources: pressed, they do nothing; dragged, they carry a power-up onto the board.
const std::set<std::string> kDragOnly = {"/GameHud/HammerWidget", "/GameHud/PortalWidget"};

TEST(SceneWiring, EveryButtonOfBothScenesNamesARegisteredOperationWithItsArgumentCount) {
  struct Case {
    int scene;
    const char* name;
    size_t minButtons;  // so that a scene whose buttons went missing does not pass empty
  };
  const Case cases[] = {{0, "start scene", 0}, {1, "main scene", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TempDir dir;
    Engine::Services s;
    s.folder = std::make_unique<DataFolder>(dir.Path());
    Engine e(std::move(s));
    NetworkClients::Register(e);
    Scenes::Register(e);
    e.LoadScene(c.scene);
    ASSERT_EQ(e.ActiveScene(), c.scene);
    const std::vector<ButtonWire> buttons = Buttons(e);
    EXPECT_GE(buttons.size(), c.minButtons);
    std::set<std::string> dragOnlySeen;
    for (const ButtonWire& b : buttons) {
      SCOPED_TRACE(b.path + " -> \"" + b.operation + "\"");
      for (const std::string& d : b.dragOperations) {
        SCOPED_TRACE("drag " + d);
        ASSERT_TRUE(e.Ops().Has(d)) << "not a registered operation";
        EXPECT_EQ(e.Ops().Arity(d), 0) << "a drag passes no arguments";
      }
      if (b.operation.empty()) {
        EXPECT_TRUE(kDragOnly.count(b.path)) << "a button without an operation";
        EXPECT_EQ(b.dragOperations.size(), 3u) << "a drag source answers begin, drag and end";
        dragOnlySeen.insert(b.path);
        continue;
      }
      ASSERT_TRUE(e.Ops().Has(b.operation)) << "not a registered operation";
      EXPECT_EQ(e.Ops().Arity(b.operation), b.arguments) << "wrong number of arguments";
    }
    if (c.scene == 1) {
      EXPECT_EQ(dragOnlySeen, kDragOnly) << "a drag source is gone or renamed: update the list";
    }
  }
}

// A builder that forgets its panel leaves it out of the dump and out of the back key's reach; two
// builders on one place list their panels in an order nobody chose.
TEST(SceneWiring, EveryPlaceOfTheDialogStackHoldsOnePanelUnderANameOfItsOwn) {
  LogCapture log;
  TempDir dir;
  Engine::Services s;
  s.folder = std::make_unique<DataFolder>(dir.Path());
  Engine e(std::move(s));
  Scenes::Register(e);
  std::map<int, std::vector<std::string>> byPlace;
  std::map<std::string, int> names;
  for (int scene : {0, 1}) {
    e.LoadScene(scene);
    ASSERT_EQ(e.ActiveScene(), scene);
    for (const DialogStack::Layer& l : e.Dialogs().Layers()) {
      byPlace[l.place].push_back(l.name);
      ++names[l.name];
      EXPECT_NE(l.panel.Get(), nullptr) << l.name << " has no panel";
    }
  }
  for (int place = 0; place < static_cast<int>(DialogPlace::Count); ++place)
    EXPECT_EQ(byPlace[place].size(), 1u) << "place " << place << " holds " << ::testing::PrintToString(byPlace[place]);
  EXPECT_EQ(byPlace.size(), static_cast<size_t>(DialogPlace::Count)) << "a panel outside the places";
  for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << name;
}

}  // namespace
