// The board opening for play on the real scene: what comes up then was given to the renderer to
// make ahead while the board waited for its shuffle.
#include <set>

#include "FlowFixture.h"

namespace {

using flow::World;

// Keeps the branches it is asked to prepare; draws nothing.
struct PrepareLog final : Renderer {
  std::vector<ObjRef> asked;
  void Draw(Engine&) override {}
  void Prepare(SceneObject& o) override { asked.emplace_back(&o); }
  bool Covers(SceneObject* o) const {
    for (SceneObject* p = o; p; p = p->Parent())
      for (const ObjRef& a : asked)
        if (a.Get() == p) return true;
    return false;
  }
};

// The interface's objects that show a picture or a text.
std::set<SceneObject*> Shown(Engine& e) {
  std::set<SceneObject*> out;
  std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
    if (!o->ActiveSelf()) return;
    if (o->sprite || o->text) out.insert(o);
    for (const auto& c : o->Children()) walk(c.get());
  };
  walk(e.Canvas());
  return out;
}

bool Until(World& w, const std::function<bool()>& done, int frames = 2400) {
  for (int i = 0; i < frames && !done(); ++i) w.Step(1);
  return done();
}

TEST(FlowOpening, WhatComesUpWhenTheBoardOpensWasPreparedAhead) {
  const struct {
    const char* name;
    int level;
    int bulbSeen;
  } cases[] = {{"a first shuffle, with the bulb's pointers", 40, 0}, {"the bulb already known", 40, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = flow::PastTutorial(c.level + 1, 240);
    prefs["bulbtutorial_Key"] = c.bulbSeen;
    prefs["t_portal"] = 1;
    prefs["t_stone"] = 1;
    World w(prefs);
    PrepareLog log;
    w.E().SetRenderer(&log);
    w.gc->BtnStartLevel(c.level, false);
    ASSERT_TRUE(Until(w, [&] { return !w.gc->initializer->Busy() && w.gc->touchOverlay->ActiveSelf(); }));
    EXPECT_FALSE(log.asked.empty());
    std::set<SceneObject*> before = Shown(w.E());
    w.gc->initializer->Shuffle();
    ASSERT_TRUE(Until(w, [&] { return w.gc->isReady; }));
    int fresh = 0;
    for (SceneObject* o : Shown(w.E()))
      if (!before.count(o)) {
        ++fresh;
        EXPECT_TRUE(log.Covers(o)) << o->name << " came up unprepared";
      }
    EXPECT_GT(fresh, 0);
    w.E().SetRenderer(nullptr);
  }
}

}  // namespace
