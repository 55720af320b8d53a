// The records file's lines sorted out by level: a line is the level it names, a line that names
// none is its line number's, the better best of two lines of one level is kept, and what a
// rewrite writes reads back the same, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/RecordsText.h"

namespace {

// Builds a record line with no spaces: Rec(1, 14) gives
// {"level":1,"_attributes":[{"Key":"Moves","Value":"14"}]}. The level is a JSON number but the
// moves are a JSON string. Tests compare kept lines with this text character for character.
std::string Rec(int level, int moves) {
  return R"({"level":)" + std::to_string(level) + R"(,"_attributes":[{"Key":"Moves","Value":")" + std::to_string(moves) +
         R"("}]})";
}
// The text comes from RecordsText itself, so a changed form of the line needs no change in these
// tests.
std::string NoBest(int level) { return RecordsText::NoBestText(level); }
// Line feeds go between the lines and none follows the last, so a case about a final line feed
// adds its own. An empty element becomes an empty line, which still takes up a line number.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
  return s;
}

// Larger than any line number the table reaches, so a row that is about the end of the levels
// passes its own smaller limit, 2 or 0.
constexpr int kLevels = 100;

TEST(RecordsText, EachLineFallsToTheLevelItNamesAndTheBetterBestOfALevelIsKept) {
  // Without a "level" these lines depend on their place. The best of 3 is lower than the 9 it
  // meets in the table, so it would win if place counted as much as a name.
  const std::string unnamed8 = R"({"_attributes":[{"Key":"Moves","Value":"8"}]})";
  const std::string unnamed3 = R"({"_attributes":[{"Key":"Moves","Value":"3"}]})";
  const struct {
    const char* name;
    std::string text;
    int maxLevel;
    // Index 0 is level 1, and 0 means no best. The list ends at the last level with a usable
    // record, not at maxLevel.
    std::vector<int> bests;
    // Independent of problems: a line naming level 500 in second place is one problem in an
    // ordered file, while two valid lines swapped are out of order with no problem.
    bool inOrder;
    size_t problems;
  } cases[] = {
      {"an intact file reads line by line", Lines({Rec(1, 14), Rec(2, 9), Rec(3, 23)}), kLevels, {14, 9, 23}, true, 0},
      {"a final line feed is the same file", Lines({Rec(1, 14), Rec(2, 9)}) + "\n", kLevels, {14, 9}, true, 0},
      {"a line of no best holds its level's place", Lines({Rec(1, 14), NoBest(2), Rec(3, 4)}), kLevels, {14, 0, 4}, true, 0},
      {"an empty file", "", kLevels, {}, true, 0},
      {"an inserted broken line shifts nothing", Lines({Rec(1, 14), "{oops", Rec(2, 9), Rec(3, 23)}), kLevels,
       {14, 9, 23}, false, 1},
      {"an inserted record of a later level shifts nothing", Lines({Rec(1, 14), Rec(3, 5), Rec(2, 9), Rec(3, 23)}),
       kLevels, {14, 9, 5}, false, 1},
      {"a duplicated line is read once", Lines({Rec(1, 14), Rec(2, 9), Rec(2, 9), Rec(3, 23)}), kLevels, {14, 9, 23},
       false, 1},
      {"the better of two bests, first", Lines({Rec(1, 6), Rec(1, 14)}), kLevels, {6}, false, 1},
      {"the better of two bests, second", Lines({Rec(1, 14), Rec(1, 6)}), kLevels, {6}, false, 1},
      {"a best is not lost to a line of no best after it", Lines({Rec(1, 14), NoBest(1)}), kLevels, {14}, false, 1},
      {"a best is not lost to a line of no best before it", Lines({NoBest(1), Rec(1, 14)}), kLevels, {14}, false, 1},
      {"records out of order are each their own level's", Lines({Rec(2, 9), Rec(1, 14)}), kLevels, {14, 9}, false, 0},
      {"a missing line leaves its level without a best", Lines({Rec(1, 14), Rec(3, 23)}), kLevels, {14, 0, 23}, false, 0},
      {"a line that names no level is its line's level", Lines({Rec(1, 14), unnamed8}), kLevels, {14, 8}, true, 0},
      {"a line that names its level outranks one only in the place", Lines({Rec(1, 14), unnamed3, Rec(2, 9)}), kLevels,
       {14, 9}, false, 1},
      {"a level past the last is read by its line", Lines({Rec(1, 14), Rec(500, 8), Rec(3, 23)}), kLevels, {14, 8, 23},
       true, 1},
      {"level 0 is read by its line", Lines({Rec(1, 14), Rec(0, 8)}), kLevels, {14, 8}, true, 1},
      {"a negative level is read by its line", Lines({Rec(-3, 8)}), kLevels, {8}, true, 1},
      {"a level out of range does not take a named level's place", Lines({Rec(1, 14), Rec(500, 3), Rec(2, 9)}), kLevels,
       {14, 9}, false, 1},
      {"a level written with a leading zero is not JSON", Lines({Rec(1, 14), R"({"level":03,"_attributes":[]})", Rec(3, 4)}),
       kLevels, {14, 0, 4}, true, 1},
      {"a broken last line makes no level", Lines({Rec(1, 14), Rec(2, 9), R"({"level":3,"_attri)"}), kLevels, {14, 9},
       false, 1},
      {"broken lines after the last record make no levels", Lines({Rec(1, 14), "", "{", "x"}), kLevels, {14}, false, 3},
      {"lines past the last level fall to none", Lines({Rec(1, 14), Rec(2, 9), "{junk", Rec(3, 5)}), 2, {14, 9}, false, 2},
      {"a broken line in its own place stays its level's", Lines({Rec(1, 14), "{bad", Rec(3, 23)}), kLevels,
       {14, 0, 23}, true, 1},
      {"spaces and other attributes are read by the parser",
       Lines({R"({"level": 2, "_attributes": [{"Key": "time", "Value": "3"}, {"Key": "Moves", "Value": "9"}]})",
              Rec(1, 14)}),
       kLevels, {14, 9}, false, 0},
      {"leading zeros in a value are its digits", Lines({R"({"level":1,"_attributes":[{"Key":"Moves","Value":"007"}]})"}),
       kLevels, {7}, true, 0},
      {"an escaped value is read by the parser", Lines({R"({"level":1,"_attributes":[{"Key":"Moves","Value":"\u0035"}]})"}),
       kLevels, {5}, true, 0},
      {"a best below 1 is none", Lines({R"({"level":1,"_attributes":[{"Key":"Moves","Value":"-4"}]})", Rec(2, 9)}),
       kLevels, {0, 9}, true, 1},
      {"no levels at all", Lines({Rec(1, 14)}), 0, {}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit of 10 descriptions is above the largest problem count in the table, 3, so told
    // must hold one description for each problem.
    const RecordsText::Arranged a = RecordsText::Arrange(c.text, c.maxLevel, 10);
    EXPECT_EQ(a.bests, c.bests);
    EXPECT_EQ(a.inOrder, c.inOrder);
    EXPECT_EQ(a.problems, c.problems);
    EXPECT_EQ(a.told.size(), c.problems);
    // Stops the test here on a mismatch, because lines and bests are parallel lists with one entry
    // per level.
    ASSERT_EQ(a.lines.size(), a.bests.size());
    if (c.inOrder) {
      EXPECT_EQ(RecordsText::SplitLines(c.text), a.lines) << "an intact file is its own lines";
    }
    // What a rewrite writes is in order and reads back the same.
    const RecordsText::Arranged again = RecordsText::Arrange(RecordsText::JoinLines(a.lines), c.maxLevel, 10);
    // The second pass does not compare problems: a broken line kept in its own level's place is
    // written back as it was and is counted again.
    EXPECT_TRUE(again.inOrder);
    EXPECT_EQ(again.bests, a.bests);
    EXPECT_EQ(again.lines, a.lines);
  }
}

TEST(RecordsText, ARewriteKeepsEachLevelsLineAndFillsAGapWithALineOfNoBest) {
  // The space after the comma and the extra "time" attribute would be lost if a rewrite rebuilt
  // the line from its best instead of keeping its text.
  const std::string spaced = R"({"level":3, "_attributes":[{"Key":"Moves","Value":"23"},{"Key":"time","Value":"40"}]})";
  const RecordsText::Arranged a =
      RecordsText::Arrange(Lines({Rec(1, 14), "{bad", spaced, Rec(5, 2), Rec(3, 30), Rec(1, 20)}), kLevels, 10);
  EXPECT_EQ(a.lines, (std::vector<std::string>{Rec(1, 14), "{bad", spaced, NoBest(4), Rec(5, 2)}));
  EXPECT_EQ(a.bests, (std::vector<int>{14, 0, 23, 0, 2}));
}

// Each problem is counted, but only the first few are described, in the order of the file.
TEST(RecordsText, ProblemsAreCountedButOnlyTheFirstFewDescribed) {
  std::vector<std::string> lines{Rec(1, 14), "{oops"};
  for (int i = 0; i < 5000; ++i) lines.push_back(Rec(1, 20 + i % 7));
  lines.push_back(Rec(2, 9));
  for (int i = 0; i < 5000; ++i) lines.push_back("junk " + std::to_string(i));
  const RecordsText::Arranged a = RecordsText::Arrange(Lines(lines), 3, 4);
  EXPECT_EQ(a.bests, (std::vector<int>{14, 9}));
  // One broken line, 5000 repeats of level 1 and 5000 junk lines make 10001.
  EXPECT_EQ(a.problems, 10001u);
  ASSERT_EQ(a.told.size(), 4u);
  EXPECT_EQ(a.told[0], "record 2 is another record of level 2; record 5003 holds its best, 9, and this one is not used");
  EXPECT_EQ(a.told[1], "record 3 is another record of level 1; record 1 holds its best, 14, and this one is not used");
  const RecordsText::Arranged placed = RecordsText::Arrange(Lines({Rec(1, 14), "{oops", Rec(900, 3), "x"}), 3, 4);
  EXPECT_EQ(placed.told, (std::vector<std::string>{
                             "record 2 is unusable (not valid JSON); level 2 has no best",
                             "record 3 names level 900, which the game does not have; it is read as level 3's, by its line",
                             "record 4 stands past the last level, 3; it is not used"}));
  // The text [1] is valid JSON, so the reason given is the absent list and not broken syntax. As
  // it follows the last record, it makes no level 2.
  const RecordsText::Arranged cut = RecordsText::Arrange(Lines({Rec(1, 14), "[1]"}), 3, 4);
  EXPECT_EQ(cut.told, (std::vector<std::string>{"record 2 is unusable (no \"_attributes\" list) and stands after the "
                                                "last record; it is not used"}));
}

}  // namespace
