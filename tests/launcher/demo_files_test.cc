// The launcher's demo book, written by make_demo from
// demo/launcher/journal.txt, read back through the launcher's own layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo/tool/launcher_books.h"
#include "launcher/journal.h"
#include "tests/launcher/suite_fixture.h"

namespace tb {
namespace {

// The demo as made on 30 June 2024: every transaction is dated before.
bool WriteDemo(const test::TempDir& dir, CalendarDate today = {30, 6, 2024}) {
  // Dates are given as day, month, year. The result is true only if at least one transaction was
  // written, so callers can assert that there is a book to read.
  return demo::MakeLauncherBooks(std::string(TALLYBOOK_SOURCE_DIR) + "/demo", dir.path(), today)
             .transactions > 0;
}

TEST(DemoFilesTest, DemoBookReadsAsWritten) {
  test::Session s;
  ASSERT_TRUE(WriteDemo(s.dir));
  SuiteData data;
  SuiteFiles files;
  read_account_names(s.con, files, data);
  open_arap(s.con, files, data);
  open_trans(s.con, files, data);
  open_dbcr(s.con, files);
  open_invent(s.con, files);
  EXPECT_EQ(data.last_transaction, 12);
  EXPECT_EQ(data.last_arap, 5);
  // Account names keep the blanks that fill their 12 characters, and the account number serves
  // directly as the index.
  EXPECT_EQ(data.account_names[10], "Sales Tax   ");
  SuiteTransaction t;
  read_suite_transaction(files, 6, t);
  EXPECT_EQ(t.record.month, 2);
  EXPECT_EQ(t.record.day, 2);
  EXPECT_EQ(t.record.amount, 315.75);
  EXPECT_EQ(t.record.arap_account, 5.0f);
  // The count is asserted first because entries past it may be left from a transaction read
  // earlier; the same holds for the items.
  ASSERT_EQ(t.line_count, 3);
  EXPECT_EQ(t.lines[2].account, 10);
  EXPECT_EQ(t.lines[2].amount, -15.70);
  ASSERT_EQ(t.item_count, 1);
  EXPECT_EQ(t.items[0].description, "Shelving kit   ");
  read_suite_transaction(files, 9, t);
  ASSERT_EQ(t.item_count, 3);
  EXPECT_EQ(t.items[1].item_number, 0);
  EXPECT_EQ(t.items[2].quantity, -4.0f);
  EXPECT_EQ(read_arap(files, 4).name, "Prairie Lumber Co        ");
  // Shipped in the demo's year.
  read_suite_transaction(files, 3, t);
  // The year in the shipping date follows the year passed to WriteDemo: 2024 gives 24. The text is
  // nine characters wide, hence the trailing blank.
  EXPECT_EQ(t.record.date_shipped, "01-19-24 ");
  // The same contractors as the ledger's demo.
  read_contractor_names(s.con, data);
  EXPECT_EQ(data.contractor_count, 5);
  EXPECT_EQ(data.contractor_names[4], "Bert Olson Roofing            ");
}

// Made earlier in the year, the demo holds the transactions dated up to
// that day, with their lines and items only.
TEST(DemoFilesTest, DemoBookEndsAtToday) {
  // The counts are running totals. From 14 to 18 February the book grows from 8 to 9 transactions,
  // 15 to 17 lines and 7 to 10 items, so transaction 9 brings two lines and three items.
  const struct {
    CalendarDate today;
    long transactions;
    size_t lines;
    size_t items;
  } cases[] = {{{3, 1, 2025}, 0, 0, 0},
               {{4, 1, 2025}, 1, 2, 2},
               {{14, 2, 2025}, 8, 15, 7},
               {{18, 2, 2025}, 9, 17, 10},
               {{31, 12, 2025}, 12, 23, 11}};
  for (const auto& c : cases) {
    test::Session s;
    demo::MakeLauncherBooks(std::string(TALLYBOOK_SOURCE_DIR) + "/demo", s.dir.path(), c.today);
    const std::string when = std::to_string(c.today.month) + "/" + std::to_string(c.today.day);
    // Records have a fixed length and the files have no header, so the size alone proves the
    // number of records. A line or item of a transaction left out would show as extra bytes.
    EXPECT_EQ(s.dir.ReadBytes("trans").size(), static_cast<size_t>(c.transactions) * trans_layout::kLength)
        << when;
    EXPECT_EQ(s.dir.ReadBytes("dbcr").size(), c.lines * dbcr_layout::kLength) << when;
    EXPECT_EQ(s.dir.ReadBytes("INVENT").size(), c.items * invent_layout::kLength) << when;
  }
}

TEST(DemoFilesTest, DemoBookExercisesTheSelections) {
  // Where a selection needs a number, it follows in the same keys: "6<ret>4" is selection 6 for
  // contractor 4.
  const struct {
    const char* selection;
    size_t printed;
  } cases[] = {{"0", 12},      {"1", 4}, {"2", 4}, {"3", 12 - 1}, {"4", 3},       {"5", 1},
               {"6<ret>4", 2}, {"7", 1}, {"8", 3}, {"9", 4},      {"10<ret>2", 2}};
  test::TempDir demo;
  ASSERT_TRUE(WriteDemo(demo));
  for (const auto& c : cases) {
    test::JournalSession j(std::string("1<ret>nnnn") + c.selection + "<ret>x");
    // The demo is made once and copied, so each selection starts with a session of its own and the
    // same bytes.
    for (const char* name : {"trans", "dbcr", "INVENT", "accounts", "arap"})
      j.s.dir.Write(name, demo.Read(name));
    // Four contractors stand in for the demo's. Selection 6 asks for number 4, and a number above
    // the count would be refused and asked again.
    j.s.dir.Write("CONTRACT", test::ContractorBytes("A") + test::ContractorBytes("B") +
                                  test::ContractorBytes("C") + test::ContractorBytes("D"));
    EXPECT_EQ(j.s.Run([&j](Console&) {
      print_journal(j.session);
      return 0;
    }),
              0);
    // With all four detail questions answered n, a block is an empty line and a head line. Twelve
    // blocks make 24 lines, too few for a page to be filled, so the line count is twice the number
    // of transactions.
    EXPECT_EQ(test::Lines(j.s.Printed()).size(), 2 * c.printed) << c.selection;
  }
}

}  // namespace
}  // namespace tb
