// Scroll-view maths: the position that centres a point of the content and the content's
// placement for a position must agree, since the level list and the engine use one each.
#include "platform/ScrollLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScrollLayout, CentringAPointPutsItInTheMiddleOfTheViewUnlessAnEndIsReached) {
  const struct {
    float view, content, depth;
    float position;  // expected
    float shownAt;   // where the point ends up, from the view's centre (up positive)
  } cases[] = {
      {400, 1200, 600, 0.5f, 0},     // the middle of the content
      {400, 1200, 200, 1, 0},        // exactly the first point that can be centred
      {400, 1200, 1000, 0, 0},       // exactly the last
      {400, 1200, 50, 1, 150},       // near the top: the top stays at the view's top edge
      {400, 1200, 1150, 0, -150},    // near the bottom
      {400, 300, 100, 1, 150 - 100}, // content shorter than the view: it sits in the middle
      {400, 400, 200, 1, 0},         // content as tall as the view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("view " + std::to_string(c.view) + " content " + std::to_string(c.content) + " depth " +
                 std::to_string(c.depth));
    float pos = ScrollLayout::PositionCentring(c.view, c.content, c.depth);
    EXPECT_FLOAT_EQ(pos, c.position);
    // The content's centre sits at ContentY; its top half a content height above that.
    float top = ScrollLayout::ContentY(c.view, c.content, pos) + c.content / 2;
    EXPECT_NEAR(top - c.depth, c.shownAt, 1e-3f);
  }
}

TEST(ScrollLayout, PositionsOutsideTheRangeAreClampedWhenPlaced) {
  EXPECT_EQ(ScrollLayout::ContentY(400, 1200, 1.5f), ScrollLayout::ContentY(400, 1200, 1));
  EXPECT_EQ(ScrollLayout::ContentY(400, 1200, -1), ScrollLayout::ContentY(400, 1200, 0));
  EXPECT_FLOAT_EQ(ScrollLayout::ContentY(400, 1200, 1), -400) << "position 1 shows the top";
  EXPECT_FLOAT_EQ(ScrollLayout::ContentY(400, 1200, 0), 400) << "position 0 shows the bottom";
}

}  // namespace
