#include <gtest/gtest.h>
#include <sys/stat.h>

#include "formats/balance_carry.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

TEST(BooksCheck, ConsistentBook) {
  DemoBooks books;
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "TRANSACT: 16 records\nconsistent: every stored balance agrees\n");
  EXPECT_EQ(r.err, "");
}

// The empty vector is passed explicitly because DemoBooks without an argument holds the demo book.
// No records means nothing to disagree, so the status is 0.
TEST(BooksCheck, EmptyBookIsConsistent) {
  DemoBooks books(std::vector<TransactionRecord>{});
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "TRANSACT: 0 records\nconsistent: every stored balance agrees\n");
}

// Each record is checked against the record before it as stored: one
// wrong balance names its record and the next, never every later one.
TEST(BooksCheck, ACentChangedInOneStoredBalanceNamesThatRecordAndTheNext) {
  // The index counts from 0 and the report from 1, so index 8 is record 9. The flag bank2 chooses
  // which of the two balances is raised by a cent.
  struct Case {
    size_t index;
    bool bank2;
    const char* lines;
    const char* summary;
  };
  // The two lines of a case differ in opposite directions. Record 9 is stored a cent too high;
  // record 10 is then worked out from that stored figure, 3804.76 - 500.00 = 3304.76, and its own
  // correct 3304.75 looks a cent too low.
  const Case cases[] = {
      {8, false,
       "record 9: bank 1 balance expected 3804.75, stored 3804.76\n"
       "record 10: bank 1 balance expected 3304.76, stored 3304.75\n",
       "2 records disagree with the record before them"},
      // A check on bank 1 still carries bank 2's balance.
      {8, true,
       "record 9: bank 2 balance expected 1393.17, stored 1393.18\n"
       "record 10: bank 2 balance expected 1393.18, stored 1393.17\n",
       "2 records disagree with the record before them"},
      // The last record has no next.
      {15, false, "record 16: bank 1 balance expected 2357.32, stored 2357.33\n",
       "1 record disagrees with the record before it"},
      {5, true,
       "record 6: bank 2 balance expected 2000.00, stored 2000.01\n"
       "record 7: bank 2 balance expected 1390.01, stored 1390.00\n",
       "2 records disagree with the record before them"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that an earlier case's cent does not carry into the next.
    std::vector<TransactionRecord> book = DemoBook();
    (c.bank2 ? book[c.index].bank2_balance : book[c.index].bank1_balance) += 0.01;
    DemoBooks books(book);
    const BooksResult r = books.Run({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string("TRANSACT: 16 records\n") + c.lines + "not consistent: " + c.summary + "\n");
  }
}

TEST(BooksCheck, AChangedAmountNamesOnlyItsOwnRecord) {
  std::vector<TransactionRecord> book = DemoBook();
  // It is the bank that changes, not the amount: 40.00 should now leave bank 1, 3544.75 - 40.00 =
  // 3504.75. Record 15 starts from record 14's stored balance and so agrees. Bank 2 gets no line,
  // so the check did not count in its balance before either.
  book[13].bank_number = 1;  // record 14, the petty cash check, now on bank 1
  DemoBooks books(book);
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "TRANSACT: 16 records\n"
            "record 14: bank 1 balance expected 3504.75, stored 3544.75\n"
            "not consistent: 1 record disagrees with the record before it\n");
}

// A wrong balance near the start of a long book is still two lines.
TEST(BooksCheck, AWrongBalanceEarlyInALongBookIsTwoLines) {
  std::vector<TransactionRecord> book;
  double balance = 0;
  // Record n stores 10 * n, which makes each expected balance easy to work out.
  for (int n = 1; n <= 500; ++n) {
    balance += 10;
    book.push_back(TransactionRecord{.month = 1,
                                     .day = 1,
                                     .description = "Sale",
                                     .payee = "",
                                     .amount = 10,
                                     .class_number = 1,
                                     .bank_number = 1,
                                     .bank1_balance = balance});
  }
  // Record 3 now stores 31.00 instead of 30.00, and record 4 is expected at 31.00 + 10 = 41.00.
  // The other 496 records after it must stay silent.
  book[2].bank1_balance += 1;
  DemoBooks books(book);
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "TRANSACT: 500 records\n"
            "record 3: bank 1 balance expected 30.00, stored 31.00\n"
            "record 4: bank 1 balance expected 41.00, stored 40.00\n"
            "not consistent: 2 records disagree with the record before them\n");
}

// A book of several read-ahead blocks (64 KiB, so records 820 and 1639
// lie across the first two block ends): a wrong balance is found wherever
// it lies, and an amount with three places in the last block sets the
// precision every balance before it is read at.
TEST(BooksCheck, ABookOfSeveralBlocksIsCheckedWhole) {
  struct Case {
    size_t wrong;
    double by;
    double last_amount;
    const char* lines;
  };
  const Case cases[] = {
      {819, 1, 10,
       "record 820: bank 1 balance expected 8200.00, stored 8201.00\n"
       "record 821: bank 1 balance expected 8211.00, stored 8210.00\n"},
      {1638, 1, 10,
       "record 1639: bank 1 balance expected 16390.00, stored 16391.00\n"
       "record 1640: bank 1 balance expected 16401.00, stored 16400.00\n"},
      {2498, 1, 10,
       "record 2499: bank 1 balance expected 24990.00, stored 24991.00\n"
       "record 2500: bank 1 balance expected 25001.00, stored 25000.00\n"},
      // At cents this stored balance would agree.
      {1638, 0.004, 10.005,
       "record 1639: bank 1 balance expected 16390.00, stored 16390.004\n"
       "record 1640: bank 1 balance expected 16400.004, stored 16400.00\n"},
  };
  for (const Case& c : cases) {
    std::vector<TransactionRecord> book;
    double balance = 0;
    for (int n = 1; n <= 2500; ++n) {
      const double amount = n == 2500 ? c.last_amount : 10;
      balance += amount;
      book.push_back(TransactionRecord{.month = 1,
                                       .day = 1,
                                       .description = "Sale",
                                       .payee = "",
                                       .amount = amount,
                                       .class_number = 1,
                                       .bank_number = 1,
                                       .bank1_balance = balance});
    }
    book[c.wrong].bank1_balance += c.by;
    DemoBooks books(book);
    const BooksResult r = books.Run({"check"});
    EXPECT_EQ(r.status, 1) << c.wrong;
    EXPECT_EQ(r.out, std::string("TRANSACT: 2500 records\n") + c.lines +
                         "not consistent: 2 records disagree with the record before them\n");
  }
}

TEST(BooksCheck, RecordsThatCannotBeReadSoundly) {
  std::vector<TransactionRecord> book = DemoBook();
  // The three bad dates stand in a row to show that neighbours share one line, with each reason
  // named once. Record 6 is left sound, which ends that run before the next one starts at record
  // 7.
  book[2].month = 0;   // record 3
  book[3].day = 32;    // record 4
  book[4].month = 13;  // record 5
  book[6].amount = -2e12;
  book[7].bank2_balance = 5e13;
  DemoBooks books(book);
  // Replaces the file the fixture wrote with the same book plus 7 bytes, too few for a record.
  books.dir.Write("TRANSACT", EncodeBook(book) + "partial");
  const BooksResult r = books.Run({"check"});
  // The 6 unsound records of the summary are records 3, 4, 5, 7 and 8 and the partial one. Record
  // 9's difference, 2003.17 - 1393.17 = 610.00, is the amount by which record 7 lowers bank 2 in
  // the demo book, from 2000.00 to 1390.00.
  EXPECT_EQ(r.status, 1);
  // Records that cannot be read soundly in a row are one line. Record 7's
  // amount cannot be carried, nor are record 8's balances taken as stored,
  // so record 9 differs by record 7's amount; record 10 is checked against
  // record 9 as stored and agrees.
  EXPECT_EQ(
      r.out,
      "TRANSACT: 16 records\n"
      "records 3 to 5 (3 records): month out of range, day out of range\n"
      "records 7 to 8 (2 records): amount out of range, bank 2 balance out of range\n"
      "record 9: bank 2 balance expected 2003.17, stored 1393.17\n"
      "after record 16: a partial record of 7 bytes\n"
      "not consistent: 1 record disagrees with the record before it, 6 records cannot be read soundly\n");
}

TEST(BooksCheck, TheLastRecordNotInUseIsNotCounted) {
  std::vector<TransactionRecord> book = DemoBook();
  // An all-default record has month 0. At the end of the book that is a record not in use and no
  // error, whereas month 0 in the middle counts as out of range.
  book.push_back(TransactionRecord{});
  DemoBooks books(book);
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "TRANSACT: 16 records\n"
            "record 17: not in use (month 0), not counted\n"
            "consistent: every stored balance agrees\n");
}

// A first record whose balances hold more than its own amount is no disagreement: the surplus is
// reported as what the book started with, and the status stays 0.
TEST(BooksCheck, BalancesCarriedIntoTheFirstRecordAreItsOpeningBalances) {
  DemoBooks books(CarriedBook());
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "TRANSACT: 2 records\n"
            "opening balances before record 1: bank 1 1000.00, bank 2 250.00\n"
            "consistent: every stored balance agrees\n");
}

TEST(BooksCheck, DoesNotNeedTheReferenceFilesNorCreateAnything) {
  TempDir dir;
  dir.Write("TRANSACT", EncodeBook(DemoBook()));
  // Without write permission the check can succeed only if it opens the book for reading.
  ASSERT_EQ(::chmod(dir.File("TRANSACT").c_str(), 0444), 0);
  const BooksResult r = RunBooks({"--dir", dir.path(), "check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(dir.Exists("CONTRACT"));
  EXPECT_FALSE(dir.Exists("printer.txt"));
}

// Opening must not create the book: the error goes to the error stream, the output stays empty and
// the folder still has no TRANSACT.
TEST(BooksCheck, MissingBookIsAFailure) {
  TempDir dir;
  const BooksResult r = RunBooks({"--dir", dir.path(), "check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tallybook: TRANSACT: FILE NOT FOUND (code 53)\n");
  EXPECT_FALSE(dir.Exists("TRANSACT"));
}

TEST(BooksCheck, DriveDirectoriesFollowTheEnvironment) {
  DemoBooks books;
  TempDir drive;
  drive.Write("TRANSACT", EncodeBook({TransactionRecord{.month = 1,
                                                        .day = 1,
                                                        .description = "x",
                                                        .payee = "",
                                                        .amount = 5,
                                                        .class_number = 1,
                                                        .bank_number = 2,
                                                        .bank2_balance = 5}}));
  ::setenv("TALLYBOOK_DRIVE_C", drive.path().c_str(), 1);
  // The fixture's own folder holds a book of 16 records, so a report of 1 record proves that the
  // one in the drive's folder was read. The variable is removed right after the run, before the
  // checks, to keep it from later runs in this process.
  const BooksResult r = books.Run({"check", "--drive", "C"});
  ::unsetenv("TALLYBOOK_DRIVE_C");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "C:TRANSACT: 1 record\nconsistent: every stored balance agrees\n");
}

// Amounts carried across records whose balances cannot be read can pass any
// book's range: named once, and compared again from the next sound record.
TEST(BooksCheck, RunningBalanceBeyondAnyBookIsNamedOnce) {
  // Each amount is within range but each stored balance is not, so the check has to carry the
  // amounts by itself. Ten of them make 9.9e12, and record 10 is where the report gives up.
  std::vector<TransactionRecord> book(100, TransactionRecord{.month = 1,
                                                             .day = 1,
                                                             .description = "Huge",
                                                             .payee = "",
                                                             .amount = 9.9e11,
                                                             .class_number = 1,
                                                             .bank_number = 1,
                                                             .bank1_balance = 5e13});
  TransactionRecord sound = book[0];
  sound.amount = 5;
  sound.bank1_balance = 5;
  book.push_back(sound);  // not compared: nothing sound comes before it
  // Record 102 is compared with record 101 as stored, 5 + 5 = 10, and agrees. Record 103 is
  // expected at 15 but stores 16, which shows that comparing has resumed.
  sound.bank1_balance = 10;
  book.push_back(sound);
  sound.bank1_balance = 16;
  book.push_back(sound);
  DemoBooks books(book);
  const BooksResult r = books.Run({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "TRANSACT: 103 records\n"
            "record 10: bank 1 running balance out of range; not compared up to the next sound record\n"
            "records 1 to 100 (100 records): bank 1 balance out of range\n"
            "record 103: bank 1 balance expected 15.00, stored 16.00\n"
            "not consistent: 1 record disagrees with the record before it, "
            "100 records cannot be read soundly\n");
}

// Every cut of a book, and a book of noise cut everywhere, is read or
// refused cleanly.
TEST(BooksCheck, CutAndNoisyBooksNeverBreakTheTool) {
  const std::string whole = EncodeBook(DemoBook());
  std::string noise(whole.size(), '\0');
  // A fixed seed makes the noise the same on each run, so a failing length can be repeated. The
  // unsigned arithmetic wraps by definition, and the bytes come from the high bits because the low
  // bits of such a generator repeat quickly.
  uint32_t state = 12345;
  for (char& c : noise) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 23);
  }
  DemoBooks books;
  // The cast gives both pointers the same type, without which the list's type cannot be deduced.
  for (const std::string* source : {&whole, static_cast<const std::string*>(&noise)}) {
    for (size_t length = 0; length <= source->size(); ++length) {
      books.dir.Write("TRANSACT", source->substr(0, length));
      const BooksResult check = books.Run({"check"});
      const BooksResult journal = books.Run({"export", "--year", "2024"});
      // Status and last line must tell the same story, for noise as well as for the real book.
      EXPECT_EQ(check.status == 0, check.out.ends_with("consistent: every stored balance agrees\n"))
          << length;
      EXPECT_TRUE(journal.status == 0 || journal.status == 1) << length;
      if (source == &whole) {
        // Records are 80 bytes, so a cut at a multiple of 80, length 0 included, is a shorter but
        // consistent book. At other lengths a partial record remains and both commands return 1.
        EXPECT_EQ(check.status, length % 80 == 0 ? 0 : 1) << length;
        EXPECT_EQ(journal.status, length % 80 == 0 ? 0 : 1) << length;
      } else {
        EXPECT_TRUE(check.status == 0 || check.status == 1) << length;
      }
    }
  }
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// A correction's carry of bank 1 balances from record 9 on, ended after
// record 12: the check names the carry, not the balances it had yet to
// write, and leaves the book and the mark as they are.
TEST(BooksCheck, AnUnfinishedBalanceCarryIsNamedAndLeftAsItIs) {
  std::vector<TransactionRecord> book = DemoBook();
  const BankBalances before{book[7].bank1_balance, book[7].bank2_balance};
  for (size_t k = 8; k < 12; ++k) book[k].bank1_balance += 5;
  struct Case {
    const char* what;
    std::string mark;
    int status;
    std::string lines;
  };
  const std::vector<Case> cases{
      {"a sound mark", Bytes(encode_balance_carry({9, {true, false}, before})), 1,
       "record 9: an unfinished balance carry from here on (bank 1); the ledger finishes it when it next "
       "opens the book\n"
       "not consistent: an unfinished balance carry from record 9\n"},
      // Cut before it was synced: no record was written after it, so the
      // balances are checked as ever.
      {"a mark of zeros", std::string(balance_carry_layout::kLength, '\0'), 1,
       ".TRANSACT.carry: a balance carry's mark cut short before any record was written\n"
       "record 9: bank 1 balance expected 3804.75, stored 3809.75\n"
       "record 13: bank 1 balance expected 3549.75, stored 3544.75\n"
       "not consistent: 2 records disagree with the record before them\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoBooks books(book);
    books.dir.Write(".TRANSACT.carry", c.mark);
    const std::string transact = books.dir.Read("TRANSACT");
    const BooksResult r = books.Run({"check"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "TRANSACT: 16 records\n" + c.lines);
    EXPECT_EQ(books.dir.Read("TRANSACT"), transact);
    EXPECT_EQ(books.dir.Read(".TRANSACT.carry"), c.mark);
  }
}

}  // namespace
}  // namespace tb::test
