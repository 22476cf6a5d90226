/*
 * Checks a text screen of 25 rows and 80 columns, both counted from 1. Printing moves the cursor
 * and wraps, ending a line on the bottom row scrolls, and the blanking calls leave the cursor
 * where it was, whereas clearing the whole screen sends it home.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(ScreenTest, TextWrapsAfterColumn80) {
  Screen screen;
  // Columns 78 to 80 take three letters, so the other two land on row 4 and leave the cursor at
  // column 3.
  screen.MoveCursor(3, 78);
  screen.PrintText("abcde");
  EXPECT_EQ(screen.RowText(3).substr(77), "abc");
  EXPECT_EQ(screen.RowTrimmed(4), "de");
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Column(), 3);
}

TEST(ScreenTest, EndLineOnBottomRowScrollsUp) {
  Screen screen;
  screen.PrintText("top");
  screen.MoveCursor(25, 1);
  screen.PrintText("bottom");
  screen.EndLine();
  EXPECT_EQ(screen.Row(), 25);
  EXPECT_EQ(screen.Column(), 1);
  EXPECT_EQ(screen.RowTrimmed(24), "bottom");
  EXPECT_EQ(screen.RowTrimmed(25), "");
  EXPECT_EQ(screen.RowTrimmed(1), "");  // "top" scrolled away
}

TEST(ScreenTest, BandClearLeavesOtherRowsAndCursor) {
  Screen screen;
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.PrintText("row " + std::to_string(row));
  }
  screen.MoveCursor(12, 5);
  // Both bounds are included, so three rows go blank.
  screen.BlankRows(8, 10);
  for (int row = 1; row <= 25; ++row) {
    bool blank = row >= 8 && row <= 10;
    EXPECT_EQ(screen.RowTrimmed(row), blank ? "" : "row " + std::to_string(row)) << row;
  }
  EXPECT_EQ(screen.Row(), 12);
  EXPECT_EQ(screen.Column(), 5);
}

TEST(ScreenTest, BlankToRowEndKeepsWhatIsLeftOfTheCursor) {
  const std::string full(80, '#');
  // The cell under the cursor is blanked too: from column 41 the first 40 cells stay, and from
  // column 80 only the last cell goes.
  const std::pair<int, std::string> cases[] = {
      {1, ""}, {41, std::string(40, '#')}, {80, std::string(79, '#')}};
  for (const auto& [column, kept] : cases) {
    Screen screen;
    screen.MoveCursor(25, 1);
    screen.PrintText("scrolled");
    screen.EndLine();  // the rows no longer start at the ring's start
    // Full rows above and below make a clear that runs past its own row visible.
    for (int row = 11; row <= 13; ++row) {
      screen.MoveCursor(row, 1);
      screen.PrintText(full);
    }
    screen.MoveCursor(12, column);
    screen.BlankToRowEnd();
    EXPECT_EQ(screen.RowTrimmed(11), full) << column;
    EXPECT_EQ(screen.RowTrimmed(12), kept) << column;
    EXPECT_EQ(screen.RowTrimmed(13), full) << column;
    EXPECT_EQ(screen.RowTrimmed(24), "scrolled") << column;
    EXPECT_EQ(screen.Row(), 12);
    EXPECT_EQ(screen.Column(), column);
  }
}

TEST(ScreenTest, CursorLeftCodeMovesWithoutWriting) {
  Screen screen;
  screen.PrintText(">__<");
  // After four characters the cursor is at column 5, and three steps left bring it to 2, where the
  // 7 then overwrites the first underscore.
  screen.PrintText(std::string(3, static_cast<char>(kCursorLeftCode)));
  EXPECT_EQ(screen.Column(), 2);
  EXPECT_EQ(screen.RowTrimmed(1), ">__<");
  screen.PrintText("7");
  EXPECT_EQ(screen.RowTrimmed(1), ">7_<");
}

TEST(ScreenTest, ClearAndVisibility) {
  Screen screen;
  screen.PrintText("x");
  screen.ShowCursor();
  EXPECT_TRUE(screen.CursorVisible());
  screen.ClearScreen();
  EXPECT_EQ(screen.RowTrimmed(1), "");
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Column(), 1);
  EXPECT_TRUE(screen.CursorVisible());  // clearing does not change visibility
  screen.HideCursor();
  EXPECT_FALSE(screen.CursorVisible());
}

}  // namespace
}  // namespace tb
