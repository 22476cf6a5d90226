#include "console/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/print_target.h"
#include "storage/failure.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::FailureCode;
using test::TempDir;

TEST(PrinterTest, AppendsWholeLinesEndedWithNewlineOnceFlushed) {
  TempDir dir;
  dir.Write("printer.txt", "earlier\n");
  Printer printer(dir.File("printer.txt"));
  printer.Write("Check");
  EXPECT_EQ(printer.Column(), 6);
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\n");  // nothing until the line ends
  Out(printer).Text(" No.").Tab(12).Text("\xB3 \x9C").End();
  EXPECT_EQ(printer.Column(), 1);
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\n");  // buffered
  printer.Flush();
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\nCheck No.  \xB3 \x9C\n");
  Out(printer).End();
  printer.EndPrintout();
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\nCheck No.  \xB3 \x9C\n\n");
}

TEST(PrinterTest, OpensOnlyAtTheFirstLine) {
  TempDir dir;
  {
    Printer printer(dir.File("printer.txt"));
    printer.Write("never ended");
    printer.Close();
    EXPECT_EQ(printer.Column(), 1);
  }
  EXPECT_FALSE(dir.Exists("printer.txt"));
}

TEST(PrinterTest, CloseDropsAHalfLineAndTheNextLineReopens) {
  TempDir dir;
  Printer printer(dir.File("printer.txt"));
  Out(printer).Text("one").End();
  printer.Write("half");
  printer.Close();
  Out(printer).Text("two").End();
  printer.SetPath(dir.File("other.txt"));
  Out(printer).Text("three").End();
  EXPECT_EQ(dir.Read("printer.txt"), "one\ntwo\n");
  printer.Close();
  EXPECT_EQ(dir.Read("other.txt"), "three\n");
}

TEST(PrinterTest, APrinterThatCannotBeOpenedIsUnavailable) {
  TempDir dir;
  Printer missing_dir(dir.File("no/such/printer.txt"));
  missing_dir.Write("x");
  EXPECT_EQ(FailureCode([&] { missing_dir.EndLine(); }), kDeviceUnavailable);
  EXPECT_EQ(missing_dir.Column(), 1);
  std::filesystem::create_directory(dir.File("lpt1"));
  Printer directory(dir.File("lpt1"));
  EXPECT_EQ(FailureCode([&] { directory.EndLine(); }), kDeviceUnavailable);
  // A pipe that nobody reads: refused at once instead of waiting for a reader.
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  Printer pipe(dir.File("pipe"));
  EXPECT_EQ(FailureCode([&] { Out(pipe).Text("x").End(); }), kDeviceUnavailable);
}

TEST(PrinterTest, AWriteThatFailsIsADeviceFault) {
  Printer printer("/dev/full");
  Out(printer).Text("amount in words").End();
  EXPECT_EQ(FailureCode([&] { printer.Flush(); }), kDeviceFault);
  EXPECT_EQ(printer.Column(), 1);
  // The failed lines are gone; the next line opens the device again.
  Out(printer).Text("again").End();
  EXPECT_EQ(FailureCode([&] { printer.EndPrintout(); }), kDeviceFault);
  Out(printer).Text("half");
  EXPECT_EQ(FailureCode([&] { printer.Close(); }), 0);  // nothing whole was waiting
}

TEST(PrinterTest, NulBytesPrintAsBlanks) {
  TempDir dir;
  Printer printer(dir.File("printer.txt"));
  Out(printer).Text(std::string("A\0\0B", 4)).Tab(8).Text(std::string(3, '\0')).End();
  EXPECT_EQ(printer.Column(), 1);
  printer.Close();
  EXPECT_EQ(dir.Read("printer.txt"),
            "A  B   "
            "   \n");
}

// A full buffer is written as it stands: whole lines only, none lost.
TEST(PrinterTest, AFullBufferIsWrittenInWholeLines) {
  TempDir dir;
  Printer printer(dir.File("printer.txt"));
  const std::string line(99, 'x');
  const size_t lines = 3 * Printer::kBufferSize / 100 + 7;
  for (size_t i = 0; i < lines; ++i) Out(printer).Text(line).End();
  const size_t written = dir.Read("printer.txt").size();
  EXPECT_GT(written, Printer::kBufferSize);
  EXPECT_EQ(written % 100, 0u);
  printer.EndPrintout();
  EXPECT_EQ(dir.Read("printer.txt").size(), lines * 100);
  // A line longer than the whole buffer goes out whole too.
  Out(printer).Text(std::string(Printer::kBufferSize + 10, 'y')).End();
  printer.Close();
  EXPECT_EQ(dir.Read("printer.txt").size(), lines * 100 + Printer::kBufferSize + 11);
}

// What a signal handler writes before the program dies: the whole lines,
// not the one begun, and not again once written.
TEST(PrinterTest, PendingLinesForASignalAreTheWholeOnes) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Printer printer(dir.File("printer.txt"));
    Out(printer).Text("first").End();
    Out(printer).Text("second").End();
    printer.Write("half");
    WritePendingPrinterLines();
    WritePendingPrinterLines();
    ::_exit(0);  // as the signal's default action: no destructors
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.Read("printer.txt"), "first\nsecond\n");
}

// ---------------------------------------------------------------------------
// A print command: each printout is one run of it.

std::string Command(std::string_view shell_text) { return "|" + std::string(shell_text); }

TEST(PrintCommandTest, EachPrintoutIsOneJob) {
  TempDir dir;
  // Every job appends what it read and a mark of its end.
  Printer printer(Command("cat >> '" + dir.File("jobs") + "'; echo '-- end' >> '" + dir.File("jobs") + "'"));
  Out(printer).Text("check one").End();
  Out(printer).Text("line two").End();
  EXPECT_FALSE(dir.Exists("jobs") && dir.Read("jobs").find("-- end") != std::string::npos);
  printer.EndPrintout();  // waits for the command
  EXPECT_EQ(dir.Read("jobs"), "check one\nline two\n-- end\n");
  Out(printer).Text("scan").End();
  printer.Flush();  // the job goes on
  Out(printer).Text("subtotals").End();
  printer.Close();
  EXPECT_EQ(dir.Read("jobs"), "check one\nline two\n-- end\nscan\nsubtotals\n-- end\n");
  printer.EndPrintout();  // no job open: nothing to do
  EXPECT_EQ(dir.Read("jobs"), "check one\nline two\n-- end\nscan\nsubtotals\n-- end\n");
}

TEST(PrintCommandTest, TheCommandsOutputGoesToTheLog) {
  TempDir dir;
  Printer printer(Command("echo said; echo complained >&2; cat > '" + dir.File("paper") + "'"), nullptr,
                  dir.File("printer.log"));
  Out(printer).Text("x").End();
  printer.Close();
  EXPECT_EQ(dir.Read("paper"), "x\n");
  EXPECT_EQ(dir.Read("printer.log"), "said\ncomplained\n");
  // Without a log the output is discarded.
  Printer quiet(Command("echo said; cat > /dev/null"));
  Out(quiet).Text("x").End();
  EXPECT_EQ(FailureCode([&] { quiet.Close(); }), 0);
}

// How a command that fails is reported, for a short printout (taken into
// the pipe before the command ends) and a long one (the command gone
// while the printer still writes).
TEST(PrintCommandTest, ACommandThatFailsIsReportedLikeADevice) {
  TempDir dir;
  struct Case {
    std::string command;
    int code;
  };
  const std::vector<Case> cases{
      {"no-such-print-command-here", kDeviceUnavailable},
      {"'" + dir.File("not-executable") + "'", kDeviceUnavailable},
      {"exit 1", kDeviceFault},
      {"cat > /dev/null; exit 1", kDeviceFault},
      {"kill -9 $$", kDeviceFault},
  };
  dir.Write("not-executable", "#!/bin/sh\n");
  for (const Case& c : cases) {
    for (size_t lines : {size_t{1}, 4 * Printer::kBufferSize / 50}) {
      Printer printer(Command(c.command));
      const int code = FailureCode([&] {
        for (size_t i = 0; i < lines; ++i) Out(printer).Text(std::string(49, 'z')).End();
        printer.EndPrintout();
      });
      EXPECT_EQ(code, c.code) << c.command << ", " << lines << " lines";
      // Reported once; the next printout starts a new job.
      EXPECT_EQ(printer.Column(), 1);
      EXPECT_EQ(FailureCode([&] { printer.Close(); }), 0) << c.command;
    }
  }
  // Nothing of a SIGPIPE is left pending.
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(::sigismember(&pending, SIGPIPE), 0);
}

TEST(PrintCommandTest, TheProgramEndingEndsTheJob) {
  TempDir dir;
  {
    Printer printer(Command("cat > '" + dir.File("paper") + "'; exit 3"));
    Out(printer).Text("last").End();
  }  // failing now is not reported: there is no one left to tell
  EXPECT_EQ(dir.Read("paper"), "last\n");
}

}  // namespace
}  // namespace tb
