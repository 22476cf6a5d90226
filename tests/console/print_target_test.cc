/*
 * Checks how tabs, print zones, amount pictures and plain numbers move the print position and
 * which blanks they write on the way. TabTo and NextZone are called directly on a Screen, while
 * the Out chains mix them with text and numbers on a Screen or a Session's printer. Expected lines
 * are spelled out in full, because the blanks between items matter as much as the items. End
 * finishes a line; without it the next Out goes on where the last one stopped.
 */
#include "console/print_target.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Lines;
using test::Session;

TEST(TabToTest, BeforeAtAndPastTheColumn) {
  const struct {
    int start;   // column of the print position before the tab
    int column;  // the tab's column
    int row_after;
    const char* row2;  // row 2 afterwards, up to the print position
  } cases[] = {
      {28, 30, 2, "xxxxxxxxxxxxxxxxxxxxxxxxxxx  "},  // two blanks written
      {30, 30, 2, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},  // nothing written
      {1, 1, 2, ""},
      {1, 0, 2, ""},          // column 0 counts as 1
      {9, 5, 3, "xxxxxxxx"},  // next line, at column 5
      {2, 1, 3, "x"},
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.MoveCursor(3, 1);
    screen.PrintText(std::string(80, '#'));  // row 3 full of old text
    screen.MoveCursor(2, 1);
    screen.PrintText(std::string(static_cast<size_t>(c.start - 1), 'x'));
    TabTo(screen, c.column);
    const int column = c.column < 1 ? 1 : c.column;
    EXPECT_EQ(screen.Row(), c.row_after) << c.start << "->" << c.column;
    EXPECT_EQ(screen.Column(), column) << c.start << "->" << c.column;
    const std::string row2 = c.row2;
    // One character more than expected is compared, so the text must also stop where it should. On
    // row 3 that character is an old '#': a tab from 9 to 5 leaves four blanks and then '#', and a
    // tab that stays on row 2 leaves row 3 starting with '#'.
    EXPECT_EQ(screen.RowText(2).substr(0, row2.size() + 1), row2 + " ");
    // Past the column, the blanks overwrite what the next line held.
    const std::string row3 = c.row_after == 3 ? std::string(static_cast<size_t>(column - 1), ' ') : "";
    EXPECT_EQ(screen.RowText(3).substr(0, row3.size() + 1), row3 + "#");
  }
}

// "new" fills columns 1 to 3, the tab blanks 4 to 69, and the eleven old characters from column 70
// on survive.
TEST(TabToTest, BlanksClearTheRestOfAScreenRow) {
  Screen screen;
  screen.PrintText(std::string(80, 'o'));
  screen.MoveCursor(1, 1);
  Out(screen).Text("new").Tab(70).End();
  EXPECT_EQ(screen.RowText(1), "new" + std::string(66, ' ') + std::string(11, 'o'));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Column(), 1);
}

// "Amount" ends in column 15, so Tab(5) lies behind it and starts a new line with four blanks.
TEST(TabToTest, PrinterLinesAreSpacedTheSameWay) {
  Session s;
  Out(s.con.printer).Text("Date").Tab(10).Text("Amount").Tab(5).Text("next").End();
  Out(s.con.printer).Tab(3).Text("x").Zone().Text("y").End();
  EXPECT_EQ(Lines(s.Printed()), (std::vector<std::string>{"Date     Amount", "    next", "  x           y"}));
}

// The picture is 12 characters wide. The largest amount here fills it, with eight digits after a
// single dollar sign, so two pictures put the bar at index 24.
TEST(PictureItemsTest, TwoAmountsInOnePictureTakeTwiceItsWidth) {
  Session s;
  Out(s.con.printer).Picture("$$#######.##", 12.5).Picture("$$#######.##", -3).End();
  Out(s.con.screen).Picture("$$#######.##", 99999999.99).Picture("$$#######.##", 0).Text("|").End();
  EXPECT_EQ(Lines(s.Printed()), (std::vector<std::string>{"      $12.50      -$3.00"}));
  EXPECT_EQ(s.Row(1), "$99999999.99       $0.00|");
  EXPECT_EQ(s.Row(1).find('|'), 24u);
}

// A plain number has a blank or a minus sign in front and a blank behind, hence "of-3" but two
// blanks before ".5".
TEST(PrintItemsTest, PlainNumbersAndContinuation) {
  Session s;
  Out(s.con.screen).Text("Record").Plain(12).Text("of").Plain(-3L).Plain(0.5);
  EXPECT_EQ(s.con.screen.Row(), 1);  // continuation: the position stays
  Out(s.con.screen).Plain(2.5f).End();
  EXPECT_EQ(s.Row(1), "Record 12 of-3  .5  2.5");
  EXPECT_EQ(s.con.screen.Row(), 2);
  EXPECT_EQ(s.con.screen.Column(), 1);
}

TEST(NextZoneTest, ZonesStartEveryFourteenColumns) {
  const struct {
    int start;
    int row_after;
    int column_after;
  } cases[] = {
      {1, 1, 15},  {2, 1, 15},  {14, 1, 15}, {15, 1, 29}, {16, 1, 29}, {31, 1, 43}, {42, 1, 43},
      {43, 1, 57}, {56, 1, 57}, {57, 2, 1},  {70, 2, 1},  {80, 2, 1},  // past the last zone: a new line
  };
  for (const auto& c : cases) {
    Screen screen;
    screen.MoveCursor(1, c.start);
    NextZone(screen);
    EXPECT_EQ(screen.Row(), c.row_after) << c.start;
    EXPECT_EQ(screen.Column(), c.column_after) << c.start;
  }
}

// The name leaves the position at column 31, inside the zone that starts at 29, so Zone writes 12
// blanks to reach 43.
TEST(NextZoneTest, AmountAfterAThirtyCharacterNameStartsInColumn43) {
  Session s;
  const std::string name = "ACME PLUMBING AND HEATING CO. ";
  ASSERT_EQ(name.size(), 30u);
  Out(s.con.printer).Text(name).Zone().Picture("$$#######.##", 600).End();
  Out(s.con.screen).Text(name).Zone().Picture("$$#######.##", 600).End();
  const std::string expected = name + std::string(12, ' ') + "     $600.00";
  EXPECT_EQ(Lines(s.Printed()), (std::vector<std::string>{expected}));
  EXPECT_EQ(s.Row(1), expected);
  EXPECT_EQ(expected.find('$'), 42u + 5);
}

}  // namespace
}  // namespace tb
