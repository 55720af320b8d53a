// Tests of the level text reader and writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/logic/BoardLayout.h"
#include "board/logic/LevelText.h"

using namespace boardlogic;

namespace {

// Spells a board as one string so that a test can compare the kinds and labels of a whole board
// with one literal. Stones give S, the empty cell E, and any other cell its label, so "1 S 2 E"
// also shows that a stone takes no number away from the tiles.
std::string Kinds(const std::vector<BoardCell>& cells) {
  std::string out;
  for (const BoardCell& c : cells) {
    if (!out.empty()) out += ' ';
    out += c.kind == CellKind::Stone ? "S" : c.kind == CellKind::Empty ? "E" : std::to_string(c.label);
  }
  return out;
}

// The third record is written "t" yet is expected as Empty with label 0: the last record is the
// empty cell whatever its kind says. The first tile gets label 1, and the stone carries 0.
TEST(LevelText, ReadsTheExampleBoard) {
  auto r = ParseLevelText("levels/7", "t,-0.5,0:s,-1,-0.86:t,0,-0.86");
  ASSERT_TRUE(r.Ok()) << r.error->Message();
  ASSERT_EQ(r.CellCount(), 3);
  EXPECT_EQ(r.cells[0], (BoardCell{Vec3(-0.5f, 0, 0), CellKind::Tile, 1}));
  EXPECT_EQ(r.cells[1], (BoardCell{Vec3(-1, -0.86f, 0), CellKind::Stone, 0}));
  EXPECT_EQ(r.cells[2], (BoardCell{Vec3(0, -0.86f, 0), CellKind::Empty, 0}));
}

struct KindCase {
  const char* text;
  const char* kinds;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of KindCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class LevelTextKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(LevelTextKinds, OnlyExactSIsAStoneAndTheLastRecordIsEmpty) {
  auto r = ParseLevelText("levels/1", GetParam().text);
  ASSERT_TRUE(r.Ok()) << r.error->Message();
  EXPECT_EQ(Kinds(r.cells), GetParam().kinds);
}

// In the second case a leading space, a capital S, an empty kind and an unknown letter each make a
// tile, numbered 1 to 4, and the closing "s" becomes the empty cell. A single record is therefore
// a board of just the empty cell.
INSTANTIATE_TEST_SUITE_P(
    Records, LevelTextKinds,
    ::testing::Values(KindCase{"t,0,0:s,1,0:t,2,0:t,3,0:t,4,0", "1 S 2 3 E"},
                      KindCase{" s,0,0:S,1,0:,2,0:x,3,0:s,4,0", "1 2 3 4 E"},
                      KindCase{"t,0,0", "E"},
                      KindCase{"s,0,0:s,1,0", "S E"},
                      // Fields past the third are ignored.
                      KindCase{"t,0,0,junk:s,1,0,,:t,2,0,9", "1 S E"}));

// Only the position of the last cell is compared, so the number under test has to stand in the
// last record; the "t,0,0" before it is filler.
struct NumberCase {
  const char* text;
  Vec3 last;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class LevelTextNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LevelTextNumbers, ReadsDecimalNumbersAsThePlatformWritesThem) {
  auto r = ParseLevelText("levels/2", GetParam().text);
  ASSERT_TRUE(r.Ok()) << r.error->Message();
  // Calling back() needs at least one cell. The Ok() assertion above covers that, because a text
  // without records is refused as EmptyText.
  EXPECT_EQ(r.cells.back().position, GetParam().last);
}

// Covers exponents, a leading plus, spaces around a number and a UTF-8 byte order mark before the
// first record. The "-0" case can expect 0 because the two zeros compare equal as floats. In the
// last literal the escape \xBF ends at the "t", which is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LevelTextNumbers,
    ::testing::Values(NumberCase{"t,0,0:t,1.5,-2.58", Vec3(1.5f, -2.58f, 0)},
                      NumberCase{"t,0,0:t,1E-07,-1.234568E+07", Vec3(1e-7f, -1.234568e7f, 0)},
                      NumberCase{"t,0,0:t,+2,-0", Vec3(2, 0, 0)},
                      // A trailing line end, as an editor leaves it, CRLF or LF.
                      NumberCase{"t,0,0:t,3,-0.86\r\n", Vec3(3, -0.86f, 0)},
                      NumberCase{"t,0,0:t,3,-0.86\n", Vec3(3, -0.86f, 0)},
                      NumberCase{"\xEF\xBB\xBFt,0,0:t, 4 , -1.72 ", Vec3(4, -1.72f, 0)}));

// The record counts from 1, and 0 means that the text as a whole is refused. The field is an index
// within the record, 1 for x and 2 for y, with -1 when no single field is to blame. The name also
// becomes the test's name, so it must be unique and made of letters, digits or underscores.
struct ErrorCase {
  const char* name;
  const char* text;
  LevelTextFault fault;
  int record;
  int field;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class LevelTextErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LevelTextErrors, RefuseTheBoardNamingResourceAndRecord) {
  const ErrorCase& c = GetParam();
  auto r = ParseLevelText("levels/44", c.text);
  ASSERT_FALSE(r.Ok());
  // A refused board hands out no cells at all, even when the records before the faulty one are
  // good, as record 1 is in "t,0,0:t,1:t,2,0".
  EXPECT_TRUE(r.cells.empty());
  EXPECT_EQ(r.CellCount(), 0);
  EXPECT_EQ(r.error->fault, c.fault);
  EXPECT_EQ(r.error->resource, "levels/44");
  EXPECT_EQ(r.error->record, c.record);
  EXPECT_EQ(r.error->field, c.field);
  EXPECT_EQ(r.error->Message(), c.message);
}

// A closing colon opens one more, empty record, so "t,0,0:t,1,0:" fails at record 3. "t,,0" does
// have three fields, so it is reported as a bad x and not as too few fields. Messages quote the
// field as it stands, without escaping, which gives the doubled quotes around "0". The words inf
// and nan are refused although common float parsers accept them.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelTextErrors,
    ::testing::Values(
        ErrorCase{"Empty", "", LevelTextFault::EmptyText, 0, -1, "level resource \"levels/44\": no records"},
        ErrorCase{"Blank", " \r\n", LevelTextFault::EmptyText, 0, -1, "level resource \"levels/44\": no records"},
        ErrorCase{"TwoFields", "t,0,0:t,1:t,2,0", LevelTextFault::TooFewFields, 2, -1,
                  "level resource \"levels/44\", record 2 \"t,1\": fewer than three fields"},
        ErrorCase{"TrailingSeparator", "t,0,0:t,1,0:", LevelTextFault::TooFewFields, 3, -1,
                  "level resource \"levels/44\", record 3 \"\": fewer than three fields"},
        ErrorCase{"XNotANumber", "t,0,0:s,one,0", LevelTextFault::NotANumber, 2, 1,
                  "level resource \"levels/44\", record 2: x \"one\" is not a number"},
        ErrorCase{"YWithJunk", "t,0,0:t,1,-0.86x:t,2,0", LevelTextFault::NotANumber, 2, 2,
                  "level resource \"levels/44\", record 2: y \"-0.86x\" is not a number"},
        ErrorCase{"QuotedNumber", "t,0,0:t,1,0:t,\"0\",0", LevelTextFault::NotANumber, 3, 1,
                  "level resource \"levels/44\", record 3: x \"\"0\"\" is not a number"},
        ErrorCase{"EmptyField", "t,,0:t,1,0", LevelTextFault::NotANumber, 1, 1,
                  "level resource \"levels/44\", record 1: x \"\" is not a number"},
        ErrorCase{"Infinity", "t,0,inf:t,1,0", LevelTextFault::NotANumber, 1, 2,
                  "level resource \"levels/44\", record 1: y \"inf\" is not a number"},
        ErrorCase{"NaN", "t,0,0:t,nan,0", LevelTextFault::NotANumber, 2, 1,
                  "level resource \"levels/44\", record 2: x \"nan\" is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelText, MissingResourceAndNames) {
  EXPECT_EQ(LevelResourceName(39), "levels/39");
  EXPECT_EQ(LevelResourceName(5), "levels/5");
  // The C++ escape stands for a single backslash. This name has a capital L and an extension,
  // unlike the resource name "levels/12".
  EXPECT_EQ(CreateLevelFileName(12), "Levels\\12.txt");
  LevelTextError e = MissingLevelResource("levels/99");
  EXPECT_EQ(e.fault, LevelTextFault::MissingResource);
  EXPECT_EQ(e.Message(), "level resource \"levels/99\": not found");
}

// At most seven significant digits are kept. 1234567 fits and stays plain, while 12345678 has
// eight and is rounded to 1.234568E+07. Negative zero loses its sign.
TEST(LevelText, FormatsNumbersLikeThePlatform) {
  struct Case { float value; const char* text; };
  for (Case c : {Case{0, "0"}, Case{-0.0f, "0"}, Case{1, "1"}, Case{-0.5f, "-0.5"}, Case{-0.86f, "-0.86"},
                 Case{-2.58f, "-2.58"}, Case{2.25f, "2.25"}, Case{1234567, "1234567"},
                 Case{12345678, "1.234568E+07"}, Case{1e-7f, "1E-07"}, Case{0.0001f, "0.0001"},
                 Case{1.0f / 3.0f, "0.3333333"}}) {
    EXPECT_EQ(FormatLevelNumber(c.value), c.text) << c.value;
  }
}

TEST(LevelText, WriterJoinsRecordsAndKindsFollowTags) {
  EXPECT_EQ(LevelKindForTag("tile"), "t");
  EXPECT_EQ(LevelKindForTag("stone"), "s");
  EXPECT_EQ(LevelKindForTag("Untagged"), "");
  // An empty kind is written as nothing before the comma. Here it is the last record, which reads
  // back as the empty cell; further forward it would read back as a tile.
  std::vector<LevelRecord> records = {{"t", -0.5f, 0}, {"s", -1, -0.86f}, {"", 0, -0.86f}};
  EXPECT_EQ(WriteLevelText(records), "t,-0.5,0:s,-1,-0.86:,0,-0.86");
  EXPECT_EQ(WriteLevelText(std::vector<LevelRecord>{}), "");
  EXPECT_EQ(WriteLevelText(std::vector<LevelRecord>{{"t", 1, 2}}), "t,1,2");
}

TEST(LevelText, GeneratedBoardSurvivesWriteAndRead) {
  std::vector<int> stones = {0, 4, 10, 12, 14, 15, 18, 19};
  auto board = CreateHexTilesLayout(22, 5, stones);
  std::string text = WriteLevelText(board);
  auto back = ParseLevelText("levels/roundtrip", text);
  ASSERT_TRUE(back.Ok()) << back.error->Message();
  ASSERT_EQ(back.CellCount(), 22);
  // Kinds can agree at each index only if the generated board ends in its empty cell, since the
  // reader makes the last record Empty.
  for (size_t i = 0; i < board.size(); ++i) {
    EXPECT_EQ(back.cells[i].kind, board[i].kind) << i;
    EXPECT_EQ(back.cells[i].label, board[i].label) << i;
    // Seven digits do not pin a float; the cell stays where it was to well within the lattice.
    EXPECT_NEAR(back.cells[i].position.x, board[i].position.x, 1e-5f) << i;
    EXPECT_NEAR(back.cells[i].position.y, board[i].position.y, 1e-5f) << i;
  }
  // Positions may shift slightly on the first pass, but writing the cells read back must give the
  // same text again, so repeated saving does not drift.
  EXPECT_EQ(WriteLevelText(back.cells), text);
}

}  // namespace
