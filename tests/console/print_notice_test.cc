// The end of a printout that waits for its print command: the notice on
// row 25 and the row put back, Esc ending the command's whole process
// group, and a failure at the end reported from a row of its own.
#include "console/print_notice.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/print_target.h"
#include "storage/failure.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::FailureCode;
using test::Session;

constexpr const char* kUnder = " what row 25 held";

struct Seen {
  CommandWait state;
  std::string row_25;
};

// The console's own notice, with each state and the row 25 it left noted.
std::vector<Seen>& WatchNotice(Session& s, std::vector<Seen>& seen,
                               const std::function<void(CommandWait)>& also) {
  s.con.printer.SetCommandWaitNotice([&s, &seen, also](CommandWait state) {
    const bool stop = ShowPrintCommandWait(s.con, state);
    if (seen.empty() || seen.back().state != state) seen.push_back({state, s.Row(kRows)});
    if (also) also(state);
    return stop;
  });
  return seen;
}

void UseCommand(Session& s, const std::string& command) {
  s.con.settings.printer_path = "|" + command;
  s.con.printer.SetPath(s.con.settings.printer_path);
}

void FillRow25(Session& s) {
  std::string row = kUnder;
  row.resize(kColumns, ' ');
  s.con.screen.RestoreRow(kRows, row);
}

// Row 25 as Session::Row shows it: trailing blanks cut.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(PrintNoticeTest, ACommandThatFinishesAfterTheNoticeGetsRow25Back) {
  Session s;
  FillRow25(s);
  // The command ends only once the notice is up, however slow the machine.
  const std::string go = "'" + s.dir.File("go") + "'";
  UseCommand(s, "cat > '" + s.dir.File("out") + "'; while [ ! -e " + go + " ]; do sleep 0.01; done");
  std::vector<Seen> seen;
  WatchNotice(s, seen, [&s](CommandWait state) {
    if (state == CommandWait::kBegun) std::ofstream(s.dir.File("go")).put('\n');
  });
  Out(s.con.printer).Text("a whole printout").End();
  EXPECT_EQ(FailureCode([&s] { s.con.EndPrintout(); }), 0);
  EXPECT_EQ(s.dir.Read("out"), "a whole printout\n");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().state, CommandWait::kBegun);
  EXPECT_EQ(seen.front().row_25, Trimmed(kPrintWaitNotice));
  EXPECT_EQ(seen.back().state, CommandWait::kEnded);
  EXPECT_EQ(seen.back().row_25, kUnder);
}

// Processes of the group that are not zombies (an ended child of the
// ended shell waits for init to collect it).
int LiveMembers(pid_t group) {
  int live = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid pgrp ...: the name may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t pgrp = 0;
    rest >> state >> parent >> pgrp;
    if (pgrp == group && state != 'Z') ++live;
  }
  return live;
}

// A command that takes no notice of SIGTERM, started by a shell that
// leaves a child behind: Esc (after a key that does not count) ends them
// all, the printout is not a failure, and the next key puts row 25 back.
TEST(PrintNoticeTest, EscEndsTheCommandsWholeProcessGroup) {
  Session s("{x}{<esc>}k");
  FillRow25(s);
  const std::string pid = "'" + s.dir.File("pid") + "'";
  UseCommand(s, "echo $$ > " + pid + "; trap '' TERM; sleep 600 & sleep 600");
  std::vector<Seen> seen;
  WatchNotice(s, seen, nullptr);
  Out(s.con.printer).Text("never read").End();
  EXPECT_EQ(FailureCode([&s] { s.con.EndPrintout(); }), 0);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().state, CommandWait::kBegun);
  EXPECT_EQ(seen.back().state, CommandWait::kStopped);
  EXPECT_EQ(s.Row(kRows), Trimmed(kPrintStoppedNotice));
  EXPECT_EQ(s.terminal.Remaining(), 1u);  // the x dropped, the Esc taken

  // SIGKILL is sent to the group before the shell is collected, but an
  // orphaned member dies only when the kernel next runs it: on a loaded
  // machine that can be a moment after the call returns.
  const pid_t group = std::stoi(s.dir.Read("pid"));
  for (int tries = 0; tries < 500 && LiveMembers(group) > 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(LiveMembers(group), 0);

  // The next printout starts a new job as usual.
  UseCommand(s, "cat > '" + s.dir.File("out") + "'");
  Out(s.con.printer).Text("next").End();
  s.con.EndPrintout();
  EXPECT_EQ(s.dir.Read("out"), "next\n");
  EXPECT_EQ(s.Row(kRows), Trimmed(kPrintStoppedNotice));
  s.con.WaitKey();
  EXPECT_EQ(s.Row(kRows), kUnder);
}

// A stopped notice the screen has since written over stays as written.
TEST(PrintNoticeTest, TheNextKeyLeavesARow25WrittenSinceTheStop) {
  Session s("{<esc>}k");
  UseCommand(s, "sleep 600");
  Out(s.con.printer).Text("never read").End();
  s.con.EndPrintout();
  FillRow25(s);
  s.con.WaitKey();
  EXPECT_EQ(s.Row(kRows), kUnder);
}

// Lines enough to fill the pipe to a command that reads nothing.
void PrintLongPrintout(Session& s, int lines) {
  for (int i = 0; i < lines; ++i) Out(s.con.printer).Text("a line of a long printout ").Plain(i).End();
}

// A command that takes nothing of a long printout until the notice is up
// (a printer waking up): the notice while the write waits, then every line.
TEST(PrintNoticeTest, ALongPrintoutWaitsWithTheNoticeForACommandToReadIt) {
  Session s;
  FillRow25(s);
  const std::string go = "'" + s.dir.File("go") + "'";
  UseCommand(s, "while [ ! -e " + go + " ]; do sleep 0.01; done; cat > '" + s.dir.File("out") + "'");
  std::vector<Seen> seen;
  WatchNotice(s, seen, [&s](CommandWait state) {
    if (state == CommandWait::kBegun) std::ofstream(s.dir.File("go")).put('\n');
  });
  EXPECT_EQ(FailureCode([&s] {
              PrintLongPrintout(s, 20000);
              s.con.EndPrintout();
            }),
            0);
  const std::vector<std::string> lines = test::Lines(s.dir.Read("out"));
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines.back(), "a line of a long printout  19999 ");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front().state, CommandWait::kBegun);
  EXPECT_EQ(seen.front().row_25, Trimmed(kPrintWaitNotice));
  EXPECT_EQ(seen.back().state, CommandWait::kEnded);
  EXPECT_EQ(s.Row(kRows), kUnder);
}

// Esc while a long printout waits for room: the rest of that printout goes
// nowhere, and the next printout is a job of its own with only its lines.
TEST(PrintNoticeTest, EscInTheMiddleOfALongPrintoutDropsItsOtherLines) {
  Session s("{<esc>}");
  UseCommand(s, "sleep 600");
  EXPECT_EQ(FailureCode([&s] {
              PrintLongPrintout(s, 20000);
              s.con.EndPrintout();
            }),
            0);
  EXPECT_EQ(s.Row(kRows), Trimmed(kPrintStoppedNotice));
  UseCommand(s, "cat > '" + s.dir.File("out") + "'");
  Out(s.con.printer).Text("next").End();
  s.con.EndPrintout();
  EXPECT_EQ(s.dir.Read("out"), "next\n");
}

// A failure found when the printout ends, or when its lines are written
// at a wait, is reported from the start of a row: after text on the
// cursor's row the cursor goes to the next one first.
TEST(PrintNoticeTest, AFailureAtAPrintoutsEndLeavesTheCursorAtARowsStart) {
  struct Case {
    const char* printer;
    bool cursor_mid_row;
    bool at_wait;
  };
  const Case cases[] = {
      {"|cat > /dev/null; exit 1", true, false},
      {"|cat > /dev/null; exit 1", false, false},
      {"/dev/full", true, true},
  };
  for (const Case& c : cases) {
    Session s("k");
    s.con.printer.SetPath(c.printer);
    s.con.screen.MoveCursor(5, 1);
    if (c.cursor_mid_row) s.con.screen.PrintText(" End of File. ");
    Out(s.con.printer).Text("a line of the printout").End();
    const int code = FailureCode([&s, &c] {
      if (c.at_wait) {
        s.con.WaitKey();
      } else {
        s.con.EndPrintout();
      }
    });
    EXPECT_EQ(code, kDeviceFault) << c.printer;
    EXPECT_EQ(s.con.screen.Column(), 1) << c.printer;
    EXPECT_EQ(s.con.screen.Row(), c.cursor_mid_row ? 6 : 5) << c.printer;
  }
}

}  // namespace
}  // namespace tb
