// The ledger's restart loop after a failure: the report, then the start-up
// again from its banner, during the start-up and later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "ledger/ledger.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

// The system date for one test.
class FixedDate {
 public:
  explicit FixedDate(const char* date) {
    if (const char* old = std::getenv("TALLYBOOK_DATE")) saved_ = old;
    ::setenv("TALLYBOOK_DATE", date, 1);
  }
  ~FixedDate() {
    if (saved_) {
      ::setenv("TALLYBOOK_DATE", saved_->c_str(), 1);
    } else {
      ::unsetenv("TALLYBOOK_DATE");
    }
  }

 private:
  std::optional<std::string> saved_;
};

void WriteReferenceFiles(Session& s, bool with_class) {
  std::string screen;
  for (int line = 1; line <= 12; ++line) screen += "Class menu line " + std::to_string(line) + "\r\n";
  s.dir.Write("SCREEN", screen);
  s.dir.Write("BANK", "2\r\nFirst Bank,0,0\r\nSecond Bank,0,0\r\n");
  if (with_class) s.dir.Write("CLASS", "2\r\nOffice Rent,1,0\r\nSales,2,0\r\n");
}

int RunLedger(Session& s) {
  return s.Run([](Console& con) { return run_ledger(con); });
}

// The row holding the report's first line, or 0.
int ReportRow(const Session& s) {
  for (int row = 1; row <= 25; ++row) {
    if (s.Row(row).ends_with("********  ERROR  ***********")) return row;
  }
  return 0;
}

constexpr const char* kBannerRow1 = "                  TALLYBOOK-PRO  MAIN PROGRAM";

TEST(LedgerRestartTest, AFailureDuringStartUpIsReportedAfterEachStartUp) {
  FixedDate date("03-05-1987");
  {
    Session s("x");  // the banner's key; CLASS is missing
    WriteReferenceFiles(s, /*with_class=*/false);
    EXPECT_EQ(RunLedger(s), -1);
    const int row = ReportRow(s);
    ASSERT_GT(row, 0) << s.Rows(1, 25);
    EXPECT_TRUE(std::regex_match(s.Row(row + 1), std::regex("FILE NOT FOUND   53  ON LINE  [0-9]+")))
        << s.Row(row + 1);
    EXPECT_EQ(s.Row(row + 2), " PRESS ANY KEY TO CONTINUE");
    EXPECT_EQ(s.Row(1), kBannerRow1);  // the screen was not cleared for the report
  }
  {
    Session s("xk");  // a key after the report: the start-up runs again
    WriteReferenceFiles(s, false);
    EXPECT_EQ(RunLedger(s), -1);
    EXPECT_EQ(s.Row(1), kBannerRow1);
    EXPECT_EQ(ReportRow(s), 0) << s.Rows(1, 25);
  }
  {
    Session s("xkx");  // and the report comes back while the cause remains
    WriteReferenceFiles(s, false);
    EXPECT_EQ(RunLedger(s), -1);
    EXPECT_GT(ReportRow(s), 0) << s.Rows(1, 25);
    EXPECT_EQ(s.terminal.WaitCount(), 4);
  }
}

TEST(LedgerRestartTest, AFailureLaterRestartsAtTheBannerAndTheDateScreen) {
  FixedDate date("03-05-1987");
  // Banner key, date confirmed, A for transactions, drive B, which is missing.
  Session s("xyab");
  WriteReferenceFiles(s, /*with_class=*/true);
  EXPECT_EQ(RunLedger(s), -1);
  const int row = ReportRow(s);
  ASSERT_GT(row, 0) << s.Rows(1, 25);
  EXPECT_TRUE(std::regex_match(s.Row(row + 1), std::regex("DISK NOT READY   71  ON LINE  [0-9]+")))
      << s.Row(row + 1);
  EXPECT_EQ(s.Row(row + 2), " PRESS ANY KEY TO CONTINUE");

  // A key: the banner again; its key: the date screen again; yes: the menu.
  Session again("xyabk");
  WriteReferenceFiles(again, true);
  EXPECT_EQ(RunLedger(again), -1);
  EXPECT_EQ(again.Row(1), kBannerRow1);
  Session dated("xyabkx");
  WriteReferenceFiles(dated, true);
  EXPECT_EQ(RunLedger(dated), -1);
  EXPECT_EQ(dated.Row(1), " 5 Mar 1987");
  EXPECT_EQ(dated.Row(4), " Is the Date Correct?  Y/N");
  Session menu("xyabkxy");
  WriteReferenceFiles(menu, true);
  EXPECT_EQ(RunLedger(menu), -1);
  EXPECT_EQ(menu.Row(1), " TALLYBOOK-PRO");
  EXPECT_EQ(menu.Row(7), "    A - Transactions");
  EXPECT_TRUE(menu.dir.Exists("CONTRACT"));
  EXPECT_FALSE(menu.dir.Exists("TRANSACT"));
}

}  // namespace
}  // namespace tb
