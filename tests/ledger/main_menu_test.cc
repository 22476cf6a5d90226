/*
 * Drives the main menu with scripted keys and compares the screen it leaves. The run gives 0 when
 * the menu returns by itself and -1 when the keys run out while it waits.
 */
#include "ledger/main_menu.h"

#include <gtest/gtest.h>

#include "console/readers.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

// Eleven rows, each ended by a newline, so the text equals rows 1 to 12 only while row 12 is
// empty.
const char* const kMenu =
    " TALLYBOOK-PRO\n"
    "\n"
    " DO YOU WANT TO :\n"
    "\n"
    "    0 - EXIT TO OPERATING SYSTEM\n"
    "\n"
    "    A - Transactions\n"
    "    B - Compare Bank Statement\n"
    "    C - Car Log\n"
    "    D - Contractor End of Year Summary\n"
    "\n";

int RunMenu(Session& s) {
  return s.Run([](Console& con) {
    Ledger ledger(con);
    main_menu(ledger);
    return 0;
  });
}

TEST(MainMenuTest, DrawsElevenRows) {
  Session s;
  EXPECT_EQ(RunMenu(s), -1);
  EXPECT_EQ(s.Rows(1, 12), std::string(kMenu));
  EXPECT_EQ(s.con.screen.Row(), 12);
}

TEST(MainMenuTest, LettersAfterDAreIgnoredWithoutRedraw) {
  Session s("EzX");
  EXPECT_EQ(RunMenu(s), -1);
  // Three ignored keys take three waits, and the fourth finds no key.
  EXPECT_EQ(s.terminal.WaitCount(), 4);
  EXPECT_EQ(s.Rows(1, 12), std::string(kMenu));
}

TEST(MainMenuTest, EnterAsksToExitAndNRedraws) {
  Session s("<ret>");
  RunMenu(s);
  EXPECT_EQ(s.Row(12), "                Do you want to exit? Y/N");
  EXPECT_FALSE(s.con.screen.CursorVisible());  // the question waits without it
  // x and 1 are no answer to the question; N is, and it clears the question from row 12.
  Session s2("<ret>x1N");
  RunMenu(s2);
  EXPECT_EQ(s2.Rows(1, 12), std::string(kMenu));
}

TEST(MainMenuTest, YesEndsWithGoodbye) {
  // The last case declines once, then asks again and accepts.
  for (const char* keys : {"0y", "<ret>Y", "0n0y"}) {
    Session s(keys);
    EXPECT_EQ(RunMenu(s), 0) << keys;
    EXPECT_EQ(s.Row(1), " -BYE, Have a nice day");
    EXPECT_EQ(s.Rows(2, 25), std::string(23, '\n'));
  }
}

}  // namespace
}  // namespace tb
