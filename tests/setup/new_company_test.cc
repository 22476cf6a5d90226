// The walk-through of a new company, from an empty folder: its opening
// balances are dated in the book's year, which it asks with the day and
// writes as YEAR.
#include "setup/new_company.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/transact.h"
#include "tests/support/session.h"

namespace tb {
namespace {

// Everything before the day of the opening balances: the company, two
// banks and their balances.
constexpr std::string_view kBeforeTheDay =
    "x"
    "Prairie Glass Works<ret>9 Elm Street<ret>Galesburg, IL 61401<ret>12-3456789<ret>Stained glass<ret>"
    "2<ret>Knox County Bank<ret>Prairie Savings<ret>"
    "2500<ret>400<ret>";
// Everything after it: the sole proprietor's classes, no contractor, and
// the last screen.
constexpr std::string_view kAfterTheDay = "a0<ret>0<ret>x";

class NewCompanyTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }
};

std::vector<TransactionRecord> Book(const test::Session& s) {
  const std::vector<uint8_t> bytes = s.dir.ReadBytes("TRANSACT");
  std::vector<TransactionRecord> book;
  for (size_t at = 0; at + transaction_layout::kLength <= bytes.size(); at += transaction_layout::kLength) {
    Record record(transaction_layout::kLength);
    std::copy(bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(at + transaction_layout::kLength), record.Bytes().begin());
    book.push_back(decode_transaction(record));
  }
  return book;
}

// The row that reads so, whole; 0 when none does.
int RowOf(const test::Session& s, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (s.Row(row) == text) return row;
  }
  return 0;
}

TEST_F(NewCompanyTest, TheOpeningBalancesAreDatedInTheYearAskedWithTheirDay) {
  struct Case {
    const char* today;
    const char* day;   // month and day as typed
    const char* year;  // as typed
    const char* prompt;
    const char* year_file;
    int month;
    int day_of_month;
  };
  const Case cases[] = {
      // Enter keeps this year, shown in the prompt.
      {"01-04-2027", "1<ret>1<ret>", "<ret>", " Year of the opening balances  Enter for 2027", "2027\r\n", 1,
       1},
      {"06-15-2027", "6<ret>15<ret>", "<ret>", " Year of the opening balances  Enter for 2027", "2027\r\n", 6,
       15},
      // A company that starts on the year's last day.
      {"12-31-2027", "12<ret>31<ret>", "<ret>", " Year of the opening balances  Enter for 2027", "2027\r\n",
       12, 31},
      // Last year's book, typed in on its first days after.
      {"01-04-2027", "3<ret>1<ret>", "2026<ret>", " Year of the opening balances  Enter for 2027", "2026\r\n",
       3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.today) + " " + c.day);
    setenv("TALLYBOOK_DATE", c.today, 1);
    test::Session s(std::string(kBeforeTheDay) + c.day);
    s.Run([](Console& con) {
      new_company(con);
      return 0;
    });
    // The screen as the year is asked.
    EXPECT_EQ(s.Row(1), " OPENING BALANCES");
    EXPECT_EQ(s.Row(3), " The balances of banks 1 and 2 on the day the book starts. They are written");
    EXPECT_EQ(s.Row(10), " Month of the opening balances  1 - 12");
    EXPECT_EQ(s.Row(12), " Day of the opening balances  1 - 31");
    EXPECT_EQ(s.Row(14), c.prompt);

    test::Session done(std::string(kBeforeTheDay) + c.day + c.year + std::string(kAfterTheDay));
    ASSERT_EQ(done.Run([](Console& con) {
      new_company(con);
      return 0;
    }),
              0);
    EXPECT_EQ(done.dir.Read("YEAR"), c.year_file);
    const std::vector<TransactionRecord> book = Book(done);
    ASSERT_EQ(book.size(), 2u);
    for (const TransactionRecord& opening : book) {
      EXPECT_EQ(opening.month, c.month);
      EXPECT_EQ(opening.day, c.day_of_month);
    }
    EXPECT_EQ(book[0].amount, 2500);
    EXPECT_EQ(book[1].bank2_balance, 400);
    EXPECT_NE(RowOf(done, "   TRANSACT   2 opening balances"), 0);
  }
}

TEST_F(NewCompanyTest, BalancesDatedTheEveOfThisYearAreAskedAgain) {
  setenv("TALLYBOOK_DATE", "01-04-2027", 1);
  const std::string eve = "12<ret>31<ret>2026<ret>";
  test::Session s(std::string(kBeforeTheDay) + eve);
  s.Run([](Console& con) {
    new_company(con);
    return 0;
  });
  EXPECT_EQ(s.Row(10), " The balances at the end of 2026 open 2027's book: date them 1 January 2027");
  EXPECT_EQ(s.Row(11), " Month of the opening balances  1 - 12");
  EXPECT_EQ(s.Row(13), "");  // the day is asked again once the month is
  EXPECT_EQ(s.Row(14), "");

  // Given 1 January, the book is 2027's.
  test::Session done(std::string(kBeforeTheDay) + eve + "1<ret>1<ret><ret>" + std::string(kAfterTheDay));
  ASSERT_EQ(done.Run([](Console& con) {
    new_company(con);
    return 0;
  }),
            0);
  EXPECT_EQ(done.dir.Read("YEAR"), "2027\r\n");
  const std::vector<TransactionRecord> book = Book(done);
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].month, 1);
  EXPECT_EQ(book[0].day, 1);

  // The eve of an earlier year is as much a year over.
  test::Session earlier(std::string(kBeforeTheDay) + "12<ret>31<ret>2020<ret>");
  earlier.Run([](Console& con) {
    new_company(con);
    return 0;
  });
  EXPECT_EQ(earlier.Row(10), " The balances at the end of 2020 open 2021's book: date them 1 January 2021");
}

TEST_F(NewCompanyTest, AYearThatIsNoYearIsAskedAgainInItsField) {
  setenv("TALLYBOOK_DATE", "06-15-2027", 1);
  // 0, a fraction and five digits are refused; 2028 is taken.
  test::Session s(std::string(kBeforeTheDay) + "1<ret>1<ret>0<ret>2026.5<ret>20271<ret>2028<ret>" +
                  std::string(kAfterTheDay));
  ASSERT_EQ(s.Run([](Console& con) {
    new_company(con);
    return 0;
  }),
            0);
  EXPECT_EQ(s.dir.Read("YEAR"), "2028\r\n");
}

TEST_F(NewCompanyTest, AYearFileThereAlreadyIsTheDefaultAndIsReplaced) {
  setenv("TALLYBOOK_DATE", "01-04-2027", 1);
  test::Session s(std::string(kBeforeTheDay) + "7<ret>1<ret>");
  s.dir.Write("YEAR", "2025\r\n");
  s.Run([](Console& con) {
    new_company(con);
    return 0;
  });
  EXPECT_EQ(s.Row(14), " Year of the opening balances  Enter for 2025");

  test::Session done(std::string(kBeforeTheDay) + "7<ret>1<ret>2026<ret>" + std::string(kAfterTheDay));
  done.dir.Write("YEAR", "2025\r\n");
  ASSERT_EQ(done.Run([](Console& con) {
    new_company(con);
    return 0;
  }),
            0);
  EXPECT_EQ(done.dir.Read("YEAR"), "2026\r\n");
}

}  // namespace
}  // namespace tb
