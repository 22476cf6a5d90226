/*
 * Checks how a program's command line is answered before the program starts: the status, and the
 * text sent to each of the two streams. Ask makes the call with string streams and returns all
 * three, so a test can also see that the other stream stayed empty.
 */
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tb {
namespace {

struct Answer {
  int status;
  std::string out;
  std::string err;
};

// The first element is the path the program was started by. The fallback name is fixed as
// "ledger".
Answer Ask(std::vector<const char*> argv) {
  std::ostringstream out;
  std::ostringstream err;
  const int status =
      AnswerCommandLine(static_cast<int>(argv.size()), argv.data(), "ledger", "The cash book.\n", out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, NoArgumentsRunsTheProgram) {
  const Answer a = Ask({"/usr/bin/tallybook-ledger"});
  // -1 is no exit status: it means nothing was answered and the program should go on.
  EXPECT_EQ(a.status, -1);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err, "");
}

TEST(CommandLine, HelpAndVersionUseTheNameItWasStartedBy) {
  for (const char* help : {"--help", "-h"}) {
    const Answer a = Ask({"/usr/bin/tallybook-ledger", help});
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.out.starts_with("Usage: tallybook-ledger [--help | --version]\n\nThe cash book.\n\n"))
        << a.out;
    EXPECT_NE(a.out.find("TALLYBOOK_DRIVE_C"), std::string::npos);
    EXPECT_EQ(a.err, "");
  }
  const Answer v = Ask({"build/bin/ledger", "--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "ledger (TALLYBOOK-PRO) 1.0.0\n");
  // An empty path gives no name, so the name passed by the caller is used.
  EXPECT_EQ(Ask({"", "--version"}).out, "ledger (TALLYBOOK-PRO) 1.0.0\n");
}

TEST(CommandLine, AnythingElseIsAUsageError) {
  struct Case {
    std::vector<const char*> argv;
    const char* first_line;
  };
  // Two arguments are refused by their count, even though each alone would be accepted. An empty
  // argument still counts as one.
  const Case cases[] = {
      {{"ledger", "--printer=lp0"}, "ledger: unrecognized argument '--printer=lp0'\n"},
      {{"ledger", "TRANSACT"}, "ledger: unrecognized argument 'TRANSACT'\n"},
      {{"ledger", "--help", "--version"}, "ledger: takes at most one argument\n"},
      {{"ledger", ""}, "ledger: unrecognized argument ''\n"},
  };
  for (const Case& c : cases) {
    const Answer a = Ask(c.argv);
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, std::string(c.first_line) +
                         "Usage: ledger [--help | --version]\nTry 'ledger --help' for more information.\n");
  }
}

}  // namespace
}  // namespace tb
