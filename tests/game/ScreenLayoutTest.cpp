// The screens' layout as built: backdrops that cover any window, and cards that hold what they show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SpineSupport.h"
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

}  // namespace
