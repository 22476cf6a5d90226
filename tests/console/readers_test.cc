#include "console/readers.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

struct MenuKeyCase {
  const char* keys;
  int value;
  size_t left;  // keys left unread
};

TEST(MenuKeyTest, AcceptsZeroEnterAndLettersIgnoresTheRest) {
  const MenuKeyCase cases[] = {
      {"0", 0, 0},           {"<ret>", 0, 0},  {"c", 3, 0},      {"C", 3, 0},
      {"a", 1, 0},           {"Z", 26, 0},     {"z", 26, 0},     {"1c", 3, 0},
      {"[c", 3, 0},          {"`c", 3, 0},     {"<123>c", 3, 0}, {"<left>c", 3, 0},
      {"<esc><bs>9c", 3, 0}, {"_^\\]b", 2, 0}, {"{x}b", 2, 0},   {"b0", 2, 1},
  };
  for (const auto& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(MenuKey(s.con), c.value) << c.keys;
    EXPECT_EQ(s.terminal.Remaining(), c.left) << c.keys;
    EXPECT_FALSE(s.con.screen.CursorVisible());
  }
}

TEST(YesNoKeyTest, TypedAheadCountsAndOtherKeysAreIgnored) {
  const struct {
    const char* keys;
    bool yes;
  } cases[] = {{"{y}", true}, {"Y", true}, {"xN", false}, {"n", false}, {"<ret>0<left>y", true}};
  for (const auto& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(YesNoKey(s.con), c.yes) << c.keys;
    EXPECT_EQ(s.terminal.Remaining(), 0u);
    EXPECT_FALSE(s.con.screen.CursorVisible());
  }
}

// The cursor shows while the question waits, unless the caller keeps it
// hidden; either way it is hidden after the answer.
TEST(YesNoKeyTest, CursorShownWhileWaitingUnlessKeptHidden) {
  for (const YesNoCursor cursor : {YesNoCursor::kShown, YesNoCursor::kHidden}) {
    Session s("x");
    EXPECT_EQ(s.Run([&](Console& con) { return static_cast<int>(YesNoKey(con, cursor)); }), -1);
    EXPECT_EQ(s.con.screen.CursorVisible(), cursor == YesNoCursor::kShown);
    s.Type("n");
    EXPECT_FALSE(YesNoKey(s.con, cursor));
    EXPECT_FALSE(s.con.screen.CursorVisible());
  }
}

TEST(WaitAnyKeyTest, ConsumesExactlyOneKeyTypedAheadOrNot) {
  Session s("{a}b");
  s.con.screen.MoveCursor(4, 7);
  WaitAnyKey(s.con);
  EXPECT_EQ(s.terminal.Remaining(), 1u);
  EXPECT_EQ(s.con.screen.Row(), 4);
  EXPECT_EQ(s.con.screen.Column(), 7);
}

// A paste answers no menu, question or wait, typed ahead or not: its keys
// are read and dropped, and the next key pressed counts.
TEST(PasteTest, PastedKeysAnswerNoReader) {
  const char* paste = "<paste>y0c\r<ret>n</paste>";
  {
    Session s(std::string(paste) + "b");
    EXPECT_EQ(MenuKey(s.con), 2);
    EXPECT_EQ(s.terminal.Remaining(), 0u);
  }
  for (const char* answer : {"n", "{n}"}) {
    Session s(std::string("{") + paste + "}" + answer);
    EXPECT_FALSE(YesNoKey(s.con)) << answer;
    EXPECT_EQ(s.terminal.Remaining(), 0u) << answer;
  }
  {
    Session s(std::string(paste) + "k" + "z");
    WaitAnyKey(s.con);
    EXPECT_EQ(s.terminal.Remaining(), 1u);  // the z
  }
  {
    // A poll between the records of a scan: a paste does not pause it.
    Session s(std::string("{") + paste + "}");
    EXPECT_FALSE(s.con.PollKey());
    EXPECT_EQ(s.terminal.Remaining(), 0u);
    s.Type("{<paste>a</paste>x}");
    EXPECT_EQ(s.con.PollKey(), CharKey('x'));
  }
}

// Refused numbers each get a fresh field on the next row; the bounds count
// as in range and the accepted number comes back as typed, fraction and all.
TEST(InputFieldInRangeTest, AsksAgainUntilTheNumberIsInRange) {
  const struct {
    const char* keys;
    int width;
    double first, last, value;
    int fields;
  } cases[] = {
      {"5<ret>", 2, 1, 12, 5, 1},
      {"13<ret>0<ret>12<ret>", 2, 1, 12, 12, 3},
      {"3<ret>1<ret>", 2, 1, 2, 1, 2},
      {"<ret>", 2, 0, 10, 0, 1},
      {"<ret>3<ret>", 2, 1, 3, 3, 2},
      {"1.5<ret>", 10, 1, 2, 1.5, 1},
      {"10001<ret>-32769<ret>-32768<ret>", 8, -32768, 10000, -32768, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s(c.keys);
    s.con.screen.MoveCursor(9, 1);
    EXPECT_EQ(InputFieldInRange(s.con, c.width, c.first, c.last), c.value);
    EXPECT_EQ(s.con.screen.Row(), 9 + c.fields);
    EXPECT_EQ(s.terminal.Remaining(), 0u);
  }
}

TEST(BandClearTest, PromptRowsAndTopRows) {
  Session s;
  for (int row = 1; row <= 25; ++row) {
    s.con.screen.MoveCursor(row, 1);
    s.con.screen.PrintText("x");
  }
  ClearPromptRows(s.con);
  EXPECT_EQ(s.con.screen.Row(), 8);
  EXPECT_EQ(s.con.screen.Column(), 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), (row >= 8 && row <= 10) ? "" : "x") << row;
  ClearTopRows(s.con);
  EXPECT_EQ(s.con.screen.Row(), 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.Row(row), row <= 10 ? "" : "x") << row;
}

TEST(PrinterReadyPromptTest, ShowsTwoLinesAndWaits) {
  Session s("{k}");
  PrinterReadyPrompt(s.con);
  EXPECT_EQ(s.Row(1), " Make sure your printer is on with paper ready");
  EXPECT_EQ(s.Row(2), "         Press any key to start printing");
  EXPECT_EQ(s.terminal.Remaining(), 0u);
}

TEST(MonthNamesTest, ZeroAndNoMonthAreThreeBlanks) {
  EXPECT_EQ(MonthName(0), "   ");
  EXPECT_EQ(MonthName(1), "Jan");
  EXPECT_EQ(MonthName(12), "Dec");
  EXPECT_EQ(MonthName(13), "   ");
  EXPECT_EQ(MonthName(-1), "   ");
}

}  // namespace
}  // namespace tb
