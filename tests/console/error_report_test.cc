#include "console/error_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

int Report(Session& s, int code, int location, int* closes = nullptr) {
  return s.Run([&](Console& con) {
    ErrorReport(con, Failure(code, location), [closes] {
      if (closes != nullptr) ++*closes;
    });
    return 0;
  });
}

// A screen row holding the text, blanks to column 80.
std::string Padded(std::string_view text) { return test::Padded(text, kColumns); }

TEST(ErrorReportTest, ShowsThreeLinesFromTheMiddleOfARowClearingTheirRows) {
  Session s("x");
  for (int row = 5; row <= 8; ++row) {
    s.con.screen.MoveCursor(row, 1);
    s.con.screen.PrintText(std::string(80, '.'));  // what was on the screen before
  }
  s.con.screen.MoveCursor(5, 1);
  s.con.screen.PrintText("Reading CLASS");
  int closes = 0;
  EXPECT_EQ(Report(s, 53, 7129, &closes), 0);
  // Each line blanks the rest of its row; the row after the report is untouched.
  EXPECT_EQ(s.Row(5), "Reading CLASS********  ERROR  ***********");
  EXPECT_EQ(s.con.screen.RowText(6), Padded("FILE NOT FOUND   53  ON LINE  7129 "));
  EXPECT_EQ(s.Row(7), " PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(s.Row(8), std::string(80, '.'));
  EXPECT_EQ(s.con.screen.Row(), 8);
  EXPECT_EQ(s.con.screen.Column(), 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(s.terminal.Remaining(), 0u);
}

TEST(ErrorReportTest, MessageLineForListedAndUnlistedCodes) {
  const std::pair<int, const char*> cases[] = {
      {21, "  21  ON LINE  1042 "},
      {6, "OVERFLOW  6  ON LINE  1042 "},
      {69, "OVERFLOW   69  ON LINE  1042 "},
      {71, "DISK NOT READY   71  ON LINE  1042 "},
      {3, "RETURN WITHOUT GOSUB  3  ON LINE  1042 "},
      {0, "  0  ON LINE  1042 "},
  };
  for (auto [code, line] : cases) {
    Session s("x");
    s.con.screen.MoveCursor(2, 1);
    s.con.screen.PrintText(std::string(80, '.'));
    s.con.screen.MoveCursor(1, 1);
    Report(s, code, 1042);
    EXPECT_EQ(s.con.screen.RowText(2), Padded(line)) << code;
  }
}

TEST(ErrorReportTest, MessagesKeepTheirTrailingBlanks) {
  EXPECT_EQ(ErrorMessage(53), "FILE NOT FOUND ");
  EXPECT_EQ(ErrorMessage(6), "OVERFLOW");
  EXPECT_EQ(ErrorMessage(69), "OVERFLOW ");
  EXPECT_EQ(ErrorMessage(25), "DEVICE FAULT ");
  EXPECT_EQ(ErrorMessage(76), "PATH NOT FOUND ");
  for (int unlisted : {0, 21, 28, 31, 49, 56, 59, 60, 65, 77, -1, 1000}) {
    EXPECT_EQ(ErrorMessage(unlisted), "") << unlisted;
  }
}

TEST(ErrorReportTest, AKeyTypedAheadEndsTheWaitAtOnce) {
  Session s("{q}");
  EXPECT_EQ(Report(s, 61, 1001), 0);
  EXPECT_EQ(s.terminal.Remaining(), 0u);
  EXPECT_EQ(s.terminal.WaitCount(), 1);
}

TEST(ErrorReportTest, AtTheBottomTheScreenScrolls) {
  Session s("x");
  s.con.screen.MoveCursor(25, 1);
  s.con.screen.PrintText("last row");
  Report(s, 57, 3045);
  EXPECT_EQ(s.Rows(22, 25),
            "last row********  ERROR  ***********\n"
            "DEVICE I/O ERROR   57  ON LINE  3045\n"
            " PRESS ANY KEY TO CONTINUE\n");
}

int ReportFile(Session& s, int code, FailedFile file) {
  Failure failure(code, 7044);
  failure.failed_file = std::move(file);
  return s.Run([&](Console& con) {
    ErrorReport(con, failure, {});
    return 0;
  });
}

// A failure that names its file gets a fourth line below the three, which
// stay as they are: what became of the file and where it was looked for.
TEST(ErrorReportTest, AFileLineBelowTheReport) {
  struct Case {
    int code;
    const char* advice;
    const char* line;
  };
  const Case cases[] = {
      {53, "", "SCREEN not found in /home/ann/books"},
      {76, "", "SCREEN not found in /home/ann/books"},
      {62, "", "SCREEN in /home/ann/books ends too soon"},
      {75, "", "SCREEN in /home/ann/books cannot be read"},
      {53, "tallybook-setup starts a new company",
       "SCREEN not found in /home/ann/books; tallybook-setup starts a new company"},
  };
  for (const Case& c : cases) {
    Session s("x");
    s.con.screen.MoveCursor(7, 1);
    ReportFile(s, c.code, {"SCREEN", "/home/ann/books", c.advice});
    EXPECT_EQ(s.Row(7), "********  ERROR  ***********") << c.line;
    EXPECT_EQ(s.Row(8).substr(s.Row(8).find("  ON LINE")), "  ON LINE  7044") << c.line;
    EXPECT_EQ(s.Row(9), " PRESS ANY KEY TO CONTINUE") << c.line;
    EXPECT_EQ(s.Row(10), c.line);
    EXPECT_EQ(s.con.screen.Row(), 11);
  }
}

// A folder too long for the row keeps its end, after "...".
TEST(ErrorReportTest, ALongFolderIsCutFromItsStart) {
  const std::string folder = "/home/ann/" + std::string(60, 'x') + "/books of the year";
  Session s("x");
  ReportFile(s, 53, {"CLASS", folder, "tallybook-setup starts a new company"});
  const std::string line = s.Row(4);
  EXPECT_EQ(line.size(), 79u);
  EXPECT_TRUE(line.starts_with("CLASS not found in ...")) << line;
  EXPECT_TRUE(line.ends_with("x/books of the year; tallybook-setup starts a new company")) << line;
  EXPECT_EQ(s.Row(5), "");
}

// At the foot of the screen, where a line below would scroll the report,
// the line stands above it.
TEST(ErrorReportTest, AtTheFootTheFileLineStandsAbove) {
  struct Case {
    int column;
    int first;  // the report's first row once it has scrolled into place
  };
  // Started late in a row, the first line takes two rows.
  for (const Case c : {Case{1, 22}, Case{60, 21}}) {
    Session s("x");
    for (int row = 1; row <= 25; ++row) {
      s.con.screen.MoveCursor(row, 1);
      s.con.screen.PrintText("row " + std::to_string(row));
    }
    s.con.screen.MoveCursor(23, c.column);
    ReportFile(s, 53, {"BANK", "/srv/books", ""});
    EXPECT_EQ(s.Row(c.first - 1), "BANK not found in /srv/books") << c.column;
    EXPECT_NE(s.Row(c.first).find("********  ERROR"), std::string::npos) << c.column;
    EXPECT_EQ(s.Row(23), "FILE NOT FOUND   53  ON LINE  7044") << c.column;
    EXPECT_EQ(s.Row(24), " PRESS ANY KEY TO CONTINUE") << c.column;
    EXPECT_EQ(s.Row(25), "") << c.column;
    // What stood above the report moved up with it and stays.
    EXPECT_EQ(s.Row(c.first - 2), "row 21") << c.column;
    EXPECT_EQ(s.con.screen.Row(), 25);
    EXPECT_EQ(s.con.screen.Column(), 1);
  }
}

TEST(ErrorReportTest, ClosesThePrinterDroppingAHalfLine) {
  Session s("x");
  Out(s.con.printer).Text("printed").End();
  s.con.printer.Write("half a line");
  Report(s, 27, 1);
  Out(s.con.printer).Text("after").End();
  EXPECT_EQ(s.Printed(), "printed\nafter\n");
}

}  // namespace
}  // namespace tb
