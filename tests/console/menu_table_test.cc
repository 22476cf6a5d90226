#include "console/menu_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

constexpr std::array<MenuChoice<int>, 3> kChoices{{
    {" A - One", 10},
    {" B - Two rows\n   the second\n", 20},
    {" C - Three", 30},
}};

TEST(MenuTableTest, ChoicesShowTheirRowsAndAFinalNewlineLeavesABlankRow) {
  Session s;
  s.con.screen.PrintText("x");
  s.con.screen.MoveCursor(3, 1);
  ShowChoices(s.con, kChoices);
  EXPECT_EQ(s.Rows(3, 7), " A - One\n B - Two rows\n   the second\n\n C - Three");
  EXPECT_EQ(s.con.screen.Row(), 8);
  EXPECT_EQ(s.con.screen.Column(), 1);
}

// The key is the letter of the choice's place; letters past the table are
// ignored, and 0 or Enter chooses nothing.
TEST(MenuTableTest, LetterChoosesByPlace) {
  const struct {
    const char* keys;
    int action;  // 0: no choice
    size_t left;
  } cases[] = {{"a", 10, 0}, {"B", 20, 0}, {"dzc", 30, 0}, {"0", 0, 0}, {"<ret>b", 0, 1}, {"7xb", 20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s(c.keys);
    const MenuChoice<int>* choice = AskChoice(s.con, kChoices);
    EXPECT_EQ(choice == nullptr ? 0 : choice->action, c.action);
    EXPECT_EQ(s.terminal.Remaining(), c.left);
  }
}

}  // namespace
}  // namespace tb
