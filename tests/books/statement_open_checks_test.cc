// The checks the book has not seen cleared, as the statement's report
// lists and sums them: a number used for several checks is listed once, at
// its first, and counted whole; a check numbered below 0 is listed on its
// own; the one the statement pays drops out of both; and a deposit outside
// the period that no line can match is nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

std::vector<TransactionRecord> OpenChecksBook() {
  struct Entry {
    int month;
    int day;
    int check;
    double amount;
    const char* cleared;
    const char* description;
  };
  const Entry entries[] = {
      {2, 1, 0, 5000.00, "Y", "Opening deposit"},  // 1
      {2, 2, 1001, 100.10, "N", "Lumber"},         // 2
      {2, 3, 1002, 200.20, "N", "Paint"},          // 3: paid on the statement
      {2, 4, 1001, 300.30, "N", "More lumber"},    // 4: check 1001 again
      {2, 5, -7, 40.00, "N", "Voided stub"},       // 5
      {2, 6, 1003, 50.05, "N", "Nails"},           // 6
      {2, 7, 1001, 9.99, "Y", "Lumber returned"},  // 7: cleared, still 1001's
      {1, 20, 0, 77.77, "N", "January deposit"},   // 8: before the period
      {2, 10, 0, 88.88, "N", "Service call"},      // 9: in transit
      {3, 2, 1004, 10.00, "N", "March check"},     // 10: after the statement
  };
  std::vector<TransactionRecord> book;
  double balance = 0;
  for (const Entry& e : entries) {
    balance += e.check == 0 ? e.amount : (e.check > 0 ? -e.amount : 0);
    book.push_back(TransactionRecord{.month = e.month,
                                     .day = e.day,
                                     .description = e.description,
                                     .payee = "Acme",
                                     .amount = e.amount,
                                     .class_number = 1,
                                     .check_number = e.check,
                                     .cleared = e.cleared,
                                     .bank_number = 1,
                                     .bank1_balance = balance});
  }
  return book;
}

TEST(StatementOpenChecks, ListedOnceAtTheirFirstAndSummedInBookOrder) {
  DemoBooks books(OpenChecksBook());
  books.dir.Write("feb.csv", "Date,Check,Amount\n02/03/2026,1002,-200.20\n02/27/2026,,12.34\n");
  books.dir.Write("bank1.profile", "date = Date\namount = Amount\ncheck = Check\n");
  const BooksResult r =
      books.Run({"statement", books.dir.path() + "/feb.csv", "--bank", "1", "--ending-balance", "1000.00"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(
      r.out.find("MATCHED: 1\n  check 1002, 2026-02-03, 200.20\n    check 1002 of 2/3, 200.20: record 3 "
                 "(2/3 Paint / Acme)\n"),
      std::string::npos)
      << r.out;
  const std::string book_only =
      "\nIN THE BOOK ONLY: 4\n"
      "  not paid yet: check 1001 of 2/2, 410.39: record 2 (2/2 Lumber / Acme), record 4 (2/4 More lumber / "
      "Acme), record 7 (2/7 Lumber returned / Acme)\n"
      "  not paid yet: a check numbered below 0, record 5 (2/5 Voided stub / Acme)\n"
      "  not paid yet: check 1003 of 2/6, 50.05: record 6 (2/6 Nails / Acme)\n"
      "  in transit: deposit of 2/10, 88.88: record 9 (2/10 Service call / Acme)\n"
      "\nThe reconciliation for 2/27";
  EXPECT_NE(r.out.find(book_only), std::string::npos) << r.out;
  // 100.10 + 300.30 + 40.00 + 50.05: every open check but the one paid.
  bool found = false;
  for (const std::string& line : Lines(r.out)) {
    if (!line.starts_with(" + Checks not cashed")) continue;
    found = true;
    EXPECT_TRUE(line.ends_with(" $490.45")) << line;
  }
  EXPECT_TRUE(found) << r.out;
}

// A report naming many records of texts each their own, and many of the
// same texts, names every record with its own.
TEST(StatementOpenChecks, ManyRecordsEachNamedWithTheirOwnTexts) {
  std::vector<TransactionRecord> book;
  double balance = 100000;
  for (int k = 1; k <= 900; ++k) {
    const bool shared = k % 3 == 0;
    balance -= 10;
    book.push_back(
        TransactionRecord{.month = 2,
                          .day = 1 + k % 27,
                          .description = shared ? "Monthly rent" : "Order " + std::to_string(k) + " of parts",
                          .payee = shared ? "Maple Properties" : "Supplier number " + std::to_string(k),
                          .amount = 10,
                          .class_number = 1,
                          .check_number = 1000 + k,
                          .cleared = "N",
                          .bank_number = 1,
                          .bank1_balance = balance});
  }
  DemoBooks books(book);
  books.dir.Write("feb.csv", "Date,Amount\n02/27/2026,12.34\n");
  books.dir.Write("bank1.profile", "date = Date\namount = Amount\n");
  const BooksResult r =
      books.Run({"statement", books.dir.path() + "/feb.csv", "--bank", "1", "--ending-balance", "1000.00"});
  ASSERT_EQ(r.status, 1) << r.err;
  size_t listed = 0;
  for (const std::string& line : Lines(r.out)) {
    if (!line.starts_with("  not paid yet: check ")) continue;
    const int k = std::stoi(line.substr(22)) - 1000;
    const std::string texts =
        k % 3 == 0 ? "Monthly rent / Maple Properties"
                   : "Order " + std::to_string(k) + " of parts / Supplier number " + std::to_string(k);
    EXPECT_EQ(line, "  not paid yet: check " + std::to_string(1000 + k) + " of 2/" +
                        std::to_string(1 + k % 27) + ", 10.00: record " + std::to_string(k) + " (2/" +
                        std::to_string(1 + k % 27) + " " + texts + ")");
    ++listed;
  }
  EXPECT_EQ(listed, 900u) << r.out;
}

}  // namespace
}  // namespace tb::test
