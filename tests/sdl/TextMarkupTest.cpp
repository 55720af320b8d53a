// The colour mark-up of texts: hex values and colour names open a span, anything else stays literal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/TextMarkup.h"

namespace {

using sdlgfx::MarkupColor;
using sdlgfx::ParseMarkup;
using sdlgfx::Rgba;

::testing::AssertionResult SameColor(const Rgba& got, unsigned rgb, float a = 1) {
  // Unpacks 0xRRGGBB into channels of 0 to 1, so 0xff8000 becomes 1, about 0.502 and 0. Alpha is
  // not packed in `rgb` and comes separately.
  const float want[4] = {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
  const float have[4] = {got.r, got.g, got.b, got.a};
  // The tolerance is about half of one 8-bit step (1/255 is about 0.0039), so rounding passes but
  // a channel off by one fails.
  for (int i = 0; i < 4; ++i)
    if (std::abs(have[i] - want[i]) > 0.002f)
      return ::testing::AssertionFailure() << "channel " << i << " is " << have[i] << ", not " << want[i];
  return ::testing::AssertionSuccess();
}

TEST(TextMarkup, ColourValues) {
  struct Case {
    const char* value;
    bool parses;
    // The colour and alpha are compared only where `parses` is true; the zeros in rejected rows
    // are fillers.
    unsigned rgb;
    float alpha;
  };
  // Six digits give an opaque colour and eight add alpha last: #10203080 ends in 0x80, hence
  // 128/255. Names match in any case but only whole, so a missing letter or a trailing space is
  // refused.
  const Case cases[] = {
      {"#ff8000", true, 0xff8000, 1},   {"#FF8000", true, 0xff8000, 1},  {"#10203080", true, 0x102030, 128 / 255.0f},
      {"green", true, 0x008000, 1},     {"orange", true, 0xffa500, 1},   {"red", true, 0xff0000, 1},
      {"yellow", true, 0xffff00, 1},    {"white", true, 0xffffff, 1},    {"black", true, 0x000000, 1},
      {"blue", true, 0x0000ff, 1},      {"Orange", true, 0xffa500, 1},   {"GREEN", true, 0x008000, 1},
      {"#ff80", false, 0, 0},           {"#gg8000", false, 0, 0},        {"", false, 0, 0},
      {"#", false, 0, 0},               {"orang", false, 0, 0},          {"orange ", false, 0, 0},
      {"ff8000", false, 0, 0},          {"reddish", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    auto got = MarkupColor(c.value);
    // Must stay an ASSERT: it leaves the test before an empty result could be dereferenced below.
    ASSERT_EQ(got.has_value(), c.parses);
    if (c.parses) {
      EXPECT_TRUE(SameColor(*got, c.rgb, c.alpha));
    }
  }
}

// An expected stretch of one colour. It has no alpha because each run is checked against the base
// alpha.
struct Run {
  std::string text;
  unsigned rgb;
};

// The outer list of `want` holds lines, the inner one the runs of each line. A failed ASSERT here
// leaves only this helper, so the caller goes on to its next mark-up.
void ExpectRuns(const std::string& markup, const std::vector<std::vector<Run>>& want, float baseAlpha = 1) {
  SCOPED_TRACE("mark-up \"" + markup + "\"");
  const Rgba base{1, 1, 1, baseAlpha};
  auto lines = ParseMarkup(markup, base);
  // Both size checks guard the indexing that follows.
  ASSERT_EQ(lines.size(), want.size());
  for (size_t l = 0; l < want.size(); ++l) {
    ASSERT_EQ(lines[l].size(), want[l].size()) << "line " << l;
    for (size_t i = 0; i < want[l].size(); ++i) {
      EXPECT_EQ(lines[l][i].text, want[l][i].text) << "line " << l << " run " << i;
      EXPECT_TRUE(SameColor(lines[l][i].color, want[l][i].rgb, baseAlpha)) << "line " << l << " run " << i;
    }
  }
}

// Each tab comes out as four spaces, not as a jump to a tab stop: two tabs before the 5 give
// eight. A stray close changes no colour yet still ends a run, so "d" and "e" are separate.
TEST(TextMarkup, SpansByNameAndByValue) {
  // The skip dialog's information text after an advert, as the game writes it.
  ExpectRuns("Level Cost:\t<color=orange>60</color>\nMy Coins:\t\t5",
             {{{"Level Cost:    ", 0xffffff}, {"60", 0xffa500}}, {{"My Coins:        5", 0xffffff}}});
  ExpectRuns("<color=#ff2020>RED</color> plain", {{{"RED", 0xff2020}, {" plain", 0xffffff}}});
  // Nested spans go back to the outer colour, and a stray close is ignored.
  ExpectRuns("<color=green>a<color=red>b</color>c</color>d</color>e",
             {{{"a", 0x008000}, {"b", 0xff0000}, {"c", 0x008000}, {"d", 0xffffff}, {"e", 0xffffff}}});
  // A span open over a line break keeps its colour on the next line.
  ExpectRuns("<color=yellow>one\ntwo</color>", {{{"one", 0xffff00}}, {{"two", 0xffff00}}});
  // A fading text fades its coloured spans too.
  ExpectRuns("<color=black>x</color>", {{{"x", 0x000000}}}, 0.5f);
}

TEST(TextMarkup, BrokenTagsStayAsWritten) {
  // The last case has a line break inside the tag, so it parses into two lines.
  for (const char* text : {"<color=#zz>x", "<color=orang>x", "<color=orange x", "<color=>x", "<color=red\n>x"}) {
    std::string s = text;
    auto lines = ParseMarkup(s, Rgba{1, 1, 1, 1});
    std::string joined;
    // Puts the line breaks back between lines, since the parser splits on them, so the result can
    // be compared with the whole input.
    for (size_t l = 0; l < lines.size(); ++l) {
      if (l) joined += '\n';
      for (const auto& run : lines[l]) {
        EXPECT_TRUE(SameColor(run.color, 0xffffff)) << s;
        joined += run.text;
      }
    }
    EXPECT_EQ(joined, s);
  }
}

}  // namespace
