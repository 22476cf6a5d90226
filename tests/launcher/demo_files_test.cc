// The launcher's demo book, written by demo/launcher/make_files.py, read
// back through the launcher's own layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/journal.h"
#include "tests/launcher/suite_fixture.h"

namespace tb {
namespace {

bool WriteDemo(const test::TempDir& dir) {
  std::string command =
      std::string("python3 ") + TALLYBOOK_SOURCE_DIR + "/demo/launcher/make_files.py " + dir.path();
  return std::system(command.c_str()) == 0;
}

TEST(DemoFilesTest, DemoBookReadsAsWritten) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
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
  EXPECT_EQ(data.account_names[10], "Sales Tax   ");
  SuiteTransaction t;
  read_suite_transaction(files, 6, t);
  EXPECT_EQ(t.record.month, 2);
  EXPECT_EQ(t.record.day, 2);
  EXPECT_EQ(t.record.amount, 315.75);
  EXPECT_EQ(t.record.arap_account, 5.0f);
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
}

TEST(DemoFilesTest, DemoBookExercisesTheSelections) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const struct {
    const char* selection;
    size_t printed;
  } cases[] = {{"0", 12},      {"1", 4}, {"2", 4}, {"3", 12 - 1}, {"4", 3},       {"5", 1},
               {"6<ret>4", 2}, {"7", 1}, {"8", 3}, {"9", 4},      {"10<ret>2", 2}};
  test::TempDir demo;
  ASSERT_TRUE(WriteDemo(demo));
  for (const auto& c : cases) {
    test::JournalSession j(std::string("1<ret>nnnn") + c.selection + "<ret>x");
    for (const char* name : {"trans", "dbcr", "INVENT", "accounts", "arap"})
      j.s.dir.Write(name, demo.Read(name));
    j.s.dir.Write("CONTRACT", test::ContractorBytes("A") + test::ContractorBytes("B") +
                                  test::ContractorBytes("C") + test::ContractorBytes("D"));
    EXPECT_EQ(j.s.Run([&j](Console&) {
      print_journal(j.session);
      return 0;
    }),
              0);
    EXPECT_EQ(test::Lines(j.s.Printed()).size(), 2 * c.printed) << c.selection;
  }
}

}  // namespace
}  // namespace tb
