// The wiring of both real scenes: every button names a registered operation that takes as many
// arguments as the button passes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/StoreTestSupport.h"
#include "scene/Scenes.h"

namespace {

struct ButtonWire {
  std::string path;  // names from the root down, "/"-joined
  std::string operation;
  int arguments;
};

// Every button under the world root and the canvas of the loaded scene.
std::vector<ButtonWire> Buttons(Engine& e) {
  std::vector<ButtonWire> out;
  std::function<void(SceneObject*, const std::string&)> walk = [&](SceneObject* o, const std::string& path) {
    if (o->IsDestroyed()) return;
    if (o->button) out.push_back({path, o->button->operation, o->button->argument ? 1 : 0});
    for (auto& c : o->Children()) walk(c.get(), path + "/" + c->name);
  };
  for (SceneObject* root : {e.WorldRoot(), e.Canvas()}) walk(root, "");
  return out;
}

// Buttons that are drawn but do nothing yet: the power-up widgets, whose actions come with the
// power-ups. A new button without an operation must be added here on purpose.
const std::set<std::string> kInert = {"/GameHud/HammerWidget", "/GameHud/PortalWidget"};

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
    Scenes::Register(e);
    e.LoadScene(c.scene);
    ASSERT_EQ(e.ActiveScene(), c.scene);
    const std::vector<ButtonWire> buttons = Buttons(e);
    EXPECT_GE(buttons.size(), c.minButtons);
    std::set<std::string> inertSeen;
    for (const ButtonWire& b : buttons) {
      SCOPED_TRACE(b.path + " -> \"" + b.operation + "\"");
      if (b.operation.empty()) {
        EXPECT_TRUE(kInert.count(b.path)) << "a button without an operation";
        inertSeen.insert(b.path);
        continue;
      }
      ASSERT_TRUE(e.Ops().Has(b.operation)) << "not a registered operation";
      EXPECT_EQ(e.Ops().Arity(b.operation), b.arguments) << "wrong number of arguments";
    }
    if (c.scene == 1) {
      EXPECT_EQ(inertSeen, kInert) << "an inert button is gone or renamed: update the list";
    }
  }
}

}  // namespace
