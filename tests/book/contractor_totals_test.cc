#include "book/contractor_totals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/kit.h"

namespace tb {
namespace {

TransactionRecord Entry(int contractor, double amount, int bank, int check) {
  TransactionRecord t;
  t.month = 6;
  t.day = 15;
  t.amount = amount;
  t.contractor_number = contractor;
  t.bank_number = bank;
  t.check_number = check;
  return t;
}

// A book's bytes handed out `run` records at a time, as a read-ahead block
// that ends in the middle of the book would.
struct BookBytes {
  std::string bytes;
  long run = 1;
  const uint8_t* PeekRun(long n, long most, long& count) const {
    count = std::min(most, run);
    return reinterpret_cast<const uint8_t*>(bytes.data()) + (n - 1) * transaction_layout::kLength;
  }
};

TEST(ContractorTotalsTest, EachKindOfRecordCountsByHowItMovesMoney) {
  struct Case {
    const char* what;
    TransactionRecord entry;
    double payment;
  };
  for (const Case& c : {
           Case{"check of bank 1", Entry(1, 250.5, 1, 1001), 250.5},
           Case{"check of bank 2", Entry(1, 250.5, 2, 9), 250.5},
           Case{"deposit into bank 1 is a refund", Entry(1, 40, 1, 0), -40},
           Case{"deposit into bank 2 is a refund", Entry(1, 40, 2, 0), -40},
           Case{"deposit into a bank past the two", Entry(1, 40, 3, 0), -40},
           Case{"non-bank entry", Entry(1, 75, 0, 0), 75},
           Case{"non-bank entry with a negative number", Entry(1, 75, 0, -3), 75},
           Case{"bank entry with a negative number", Entry(1, 75, 1, -3), 75},
           Case{"adjusting check of a negative amount", Entry(1, -12, 1, 1002), -12},
           Case{"adjusting deposit of a negative amount", Entry(1, -12, 1, 0), 12},
       }) {
    const std::string bytes = test::EncodeBook({c.entry});
    EXPECT_EQ(contractor_payment(reinterpret_cast<const uint8_t*>(bytes.data())), c.payment) << c.what;
  }
}

TEST(ContractorTotalsTest, TotalsByContractorOverTheWholeBookInAnyRunLength) {
  const std::string bytes = test::EncodeBook({
      Entry(1, 1000, 1, 101),
      Entry(2, 600, 1, 102),
      Entry(1, 1000.01, 2, 7),
      Entry(1, 150, 1, 0),  // contractor 1 paid some back
      Entry(0, 5000, 1, 0),
      Entry(100, 3, 0, 0),
      Entry(101, 9, 1, 103),  // above 100 names nobody
      Entry(2, 0.01, 1, 104),
  });
  for (long run : {1L, 3L, 8L}) {
    BookBytes book{bytes, run};
    const ContractorTotals totals = total_contractor_payments(book, 8);
    EXPECT_DOUBLE_EQ(totals.of(1), 1000 + 1000.01 - 150) << run;
    EXPECT_DOUBLE_EQ(totals.of(2), 600.01) << run;
    EXPECT_DOUBLE_EQ(totals.of(100), 3) << run;
    EXPECT_DOUBLE_EQ(totals.of(0), -5000 + 9) << run;
    EXPECT_EQ(totals.of(101), 0) << run;
    EXPECT_EQ(totals.of(-1), 0) << run;
  }
  // Only the records asked for count: record 8 is left out.
  BookBytes book{bytes, 4};
  EXPECT_DOUBLE_EQ(total_contractor_payments(book, 7).of(2), 600);
}

TEST(ContractorTotalsTest, TheNextYearsFirstEntriesCountInNoTotal) {
  // Contractor 1 paid in December, again on 2 January, and a late December
  // check typed after it; the January ones are the next year's.
  struct Dated {
    int month;
    int day;
    double amount;
  };
  const Dated checks[] = {{11, 20, 100}, {12, 28, 200}, {1, 2, 4000}, {12, 31, 30}, {1, 5, 500}};
  std::vector<TransactionRecord> records;
  for (const Dated& d : checks) {
    TransactionRecord t = Entry(1, d.amount, 1, 1001);
    t.month = d.month;
    t.day = d.day;
    records.push_back(t);
  }
  for (long run : {1L, 2L, 5L}) {
    BookBytes book{test::EncodeBook(records), run};
    EXPECT_DOUBLE_EQ(total_contractor_payments(book, 5).of(1), 330) << run;
  }
  // A book opened on the year's eve: its January is the book's year, and
  // only the January after the late December check is the next year's.
  records.insert(records.begin(), Entry(0, 1000, 1, 0));
  records.front().month = 12;
  records.front().day = 31;
  records[1].month = 1;
  records[2].month = 3;
  BookBytes opened{test::EncodeBook(records), 2};
  EXPECT_DOUBLE_EQ(total_contractor_payments(opened, 6).of(1), 4330);
}

}  // namespace
}  // namespace tb
