/*
 * Exports books as a plain text journal and checks it twice: against fixed text, and by letting
 * hledger and ledger-cli read it. A test builds a book in memory, sometimes with one field
 * spoiled, DemoBooks puts it in a directory, and export turns it into a journal from which Block
 * cuts single transactions. The balances stored with the records become balance assertions, so the
 * outside programs recompute each bank and complain where a stored figure is off. Their tests save
 * the journal through WriteJournal first and are skipped where the program is not installed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "storage/record.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

// The transaction of a record in a journal: from its date line to the
// empty line after it.
std::string Block(const std::string& journal, long record) {
  // The newline is part of the tag: without it, a search for record 1 would also stop at records
  // 10 to 16.
  const std::string tag = "; record: " + std::to_string(record) + "\n";
  const auto at = journal.find(tag);
  // No such tag gives an empty string, which the tests use as the sign that a record was not
  // exported.
  if (at == std::string::npos) return "";
  // On the first line of a journal rfind finds nothing, and npos + 1 wraps to 0, the start of the
  // text.
  const auto start = journal.rfind('\n', at) + 1;
  const auto end = journal.find("\n\n", at);
  // One more than the distance keeps the newline of the last posting but not the empty line. A
  // transaction that ends the journal without an empty line is taken to the end of the text.
  return journal.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

std::string WriteJournal(const DemoBooks& books, const std::string& journal) {
  // The journal lies beside the book it came from, so the path holds as long as the books object
  // does; a second call for the same books overwrites the first journal.
  books.dir.Write("journal", journal);
  return books.dir.File("journal");
}

TEST(BooksExport, EachKindOfRecordAsATransaction) {
  DemoBooks books;
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  struct Case {
    long record;
    const char* block;
  };
  // The postings of a transaction add up to zero, and the amount after the equals sign is the
  // stored balance of that bank. The bank 1 figures follow one another: 3729.50 after record 4 and
  // 1275.25 in record 5 make 5004.75, and at the end 3544.75 less 1000.00 and less 187.43 makes
  // 2357.32. Records 15 and 16 are written on another date than stored and keep the stored one in
  // a book-date tag.
  const Case cases[] = {
      {1,
       "2024-01-02 Opening deposit  ; record: 1\n"
       "    equity:Transfer                             $-5000.00\n"
       "    assets:bank:First National Bank             $5000.00 = $5000.00\n"},
      // A cleared check with its number as the code and its contractor.
      {4,
       "2024-01-09 * (1002) Rosa Alvarez Electric | Wiring, shop  ; record: 4\n"
       "    ; contractor: Rosa Alvarez Electric\n"
       "    expenses:Contract Labor                     $420.50\n"
       "    assets:bank:First National Bank             $-420.50 = $3729.50\n"},
      // A semicolon would start a comment.
      {5,
       "2024-01-12 Cash sales | Sales, week 2  ; record: 5\n"
       "    revenue:Sales                               $-1275.25\n"
       "    assets:bank:First National Bank             $1275.25 = $5004.75\n"},
      {6,
       "2024-01-15 Truck mileage  ; record: 6\n"
       "    expenses:Car Expense                        $300.00\n"
       "    equity:non-bank                             $-300.00\n"},
      {7,
       "2024-01-20 (2001) Prairie Mutual | Liability insurance  ; record: 7\n"
       "    expenses:Insurance                          $610.00\n"
       "    assets:bank:Farmers Savings and Loan        $-610.00 = $1390.00\n"},
      // A bar in the payee would split it.
      {12,
       "2024-02-14 J. Doe / Sons | Service call  ; record: 12\n"
       "    revenue:Service Income                      $-240.00\n"
       "    assets:bank:First National Bank             $240.00 = $3544.75\n"},
      // Neither deposit nor check: the bank's balance is still asserted.
      {13,
       "2024-02-20 (-7) Voided check  ; record: 13\n"
       "    expenses:Office Supplies                    $99.00\n"
       "    equity:non-bank                             $-99.00\n"
       "    assets:bank:First National Bank             $0.00 = $3544.75\n"},
      // A bank without a kept balance: no assertion.
      {14,
       "2024-02-25 (3001) Petty cash  ; record: 14\n"
       "    expenses:Office Supplies                    $40.00\n"
       "    assets:bank:bank 3                          $-40.00\n"},
      // Dated before the record above: moved up to its date.
      {15,
       "2024-02-25 (1006) Owner draw  ; record: 15\n"
       "    ; book-date: 02-10\n"
       "    equity:Owner Draw                           $1000.00\n"
       "    assets:bank:First National Bank             $-1000.00 = $2544.75\n"},
      // 30 February is the last day of February.
      {16,
       "2024-02-29 (1005) City Power & Light | Power  ; record: 16\n"
       "    ; book-date: 02-30\n"
       "    expenses:Utilities                          $187.43\n"
       "    assets:bank:First National Bank             $-187.43 = $2357.32\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Block(r.out, c.record), c.block) << "record " << c.record;
  // The commodity, the tags and every account declared before the first
  // transaction, as ledger-cli's pedantic mode needs.
  EXPECT_NE(r.out.find("\ncommodity $\n    format $1000.00\n\ntag record\ntag contractor\ntag book-date\n\n"
                       "account equity:non-bank\n"),
            std::string::npos)
      << r.out.substr(0, 600);
  // If the declaration were missing, find would return npos, the largest value, and the comparison
  // would fail as it should.
  EXPECT_LT(r.out.find("\naccount assets:bank:bank 3\n"), r.out.find("; record: 1\n"));
  EXPECT_NE(r.out.find("\naccount assets:bank:Farmers Savings and Loan\n"), std::string::npos);
  EXPECT_NE(r.out.find("\naccount assets:bank:bank 3\n"), std::string::npos);
  // The message counts records 15 and 16. It is a notice and no failure: the status above is 0.
  EXPECT_EQ(r.err,
            "tallybook: TRANSACT: 2 records are exported on another date than stored: a day its month lacks, "
            "or a date out of the book's order (see the book-date tags)\n");
}

TEST(BooksExport, OneMistypedDateMovesOneRecord) {
  std::vector<TransactionRecord> book = DemoBook();
  // Record 3, 5 January typed as 5 May: within six months, a date out of
  // order in the year (December would start the next year).
  book[2].month = 5;
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Between its neighbours, 3 and 9 January.
  EXPECT_EQ(Block(r.out, 3).substr(0, 11), "2024-01-09 ");
  EXPECT_NE(Block(r.out, 3).find("; book-date: 05-05\n"), std::string::npos);
  EXPECT_EQ(Block(r.out, 4).substr(0, 11), "2024-01-09 ");
  // The neighbour keeps its date untagged, so the 5 May of record 3 did not push the later records
  // forward.
  EXPECT_EQ(Block(r.out, 4).find("book-date"), std::string::npos);
}

// A book of 2027 not yet closed that goes on into 2028, a leap year: the
// next year's first entries after December's.
std::vector<TransactionRecord> BookIntoTheNextYear() {
  // Check number 0 makes a deposit and any other number a check, which also picks the description.
  // The balance is given by hand and has to agree with the amounts before it.
  const auto entry = [](int month, int day, int check_number, double amount, double balance) {
    return TransactionRecord{.month = month,
                             .day = day,
                             .description = check_number == 0 ? "Takings" : "Supplies",
                             .payee = "",
                             .amount = amount,
                             .class_number = 1,
                             .check_number = check_number,
                             .bank_number = 1,
                             .bank1_balance = balance};
  };
  // Bank 1 runs 1000, less 300 is 700, plus 50 is 750, less 200 is 550, plus 10 is 560. The
  // BooksHledger and BooksLedger tests rely on the 750 at the year's end and the 560 at the close
  // of the book.
  return {entry(11, 30, 0, 1000, 1000), entry(12, 15, 101, 300, 700), entry(12, 31, 0, 50, 750),
          entry(1, 3, 102, 200, 550), entry(2, 29, 0, 10, 560)};
}

TEST(BooksExport, TheNextYearsEntriesAreDatedInTheNextYear) {
  DemoBooks books(BookIntoTheNextYear());
  const BooksResult r = books.Run({"export", "--year", "2027"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The step from December back to January is read as a new year and not as a mistyped date, so
  // there is no notice.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Block(r.out, 3).substr(0, 11), "2027-12-31 ");
  EXPECT_EQ(Block(r.out, 4).substr(0, 11), "2028-01-03 ");
  // 29 February survives because the leap year is judged by 2028, the year of the entry; by 2027
  // it would have become the 28th.
  EXPECT_EQ(Block(r.out, 5).substr(0, 11), "2028-02-29 ");
  // The colon matters: the journal's header declares "tag book-date" even when no transaction
  // carries the tag.
  EXPECT_EQ(r.out.find("book-date:"), std::string::npos) << r.out;
}

TEST(BooksExport, YearDecidesTheLeapDayAndComesFromTheSystemDate) {
  DemoBooks books;
  ::setenv("TALLYBOOK_DATE", "06-15-2023", 1);
  // Neither --year nor a YEAR file is given in this test, which leaves the date from the
  // environment.
  const BooksResult r = books.Run({"export"});
  ::unsetenv("TALLYBOOK_DATE");
  // The variable is removed before this line because a failed ASSERT leaves the test at once and
  // would pass the date on to later tests.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Block(r.out, 1).substr(0, 11), "2023-01-02 ");
  // Record 16 is stored as 30 February: the 28th in 2023, but the 29th when the book is exported
  // as 2024.
  EXPECT_EQ(Block(r.out, 16).substr(0, 11), "2023-02-28 ");
  EXPECT_NE(r.out.find("the year is 2023."), std::string::npos);
}

TEST(BooksExport, TheBooksYearComesBeforeTheSystemDate) {
  // The book of 2024 (a leap year) exported on 4 January 2027: its year.
  DemoBooks books;
  books.dir.Write("YEAR", std::string_view("2024\r\n"));
  // A date after the book's year, one within it and one before it. In 2027 and 2023 February has
  // 28 days, so a year taken from those dates would show in record 16 as well as in the header.
  for (const char* date : {"01-04-2027", "06-15-2024", "12-31-2023"}) {
    ::setenv("TALLYBOOK_DATE", date, 1);
    const BooksResult r = books.Run({"export"});
    ::unsetenv("TALLYBOOK_DATE");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Block(r.out, 16).substr(0, 11), "2024-02-29 ") << date;
    EXPECT_NE(r.out.find("the year is 2024."), std::string::npos) << date;
  }
  // --year still decides.
  const BooksResult given = books.Run({"export", "--year", "2023"});
  EXPECT_NE(given.out.find("the year is 2023."), std::string::npos);
}

TEST(BooksExport, RecordsThatCannotBeReadSoundly) {
  std::vector<TransactionRecord> book = DemoBook();
  // Three kinds of damage with two outcomes: a bad month or day still leaves an amount to export
  // on a neighbouring date, while an amount out of range leaves nothing to write.
  book[5].month = 13;  // record 6, a non-bank record
  book[7].day = 0;     // record 8, a deposit to bank 2
  book[8].amount = 1e15;
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  // The status is 1 although the journal is written: what could be read is on the output, and the
  // status says that it is not the whole book.
  EXPECT_EQ(r.status, 1);
  // Neighbouring records with trouble share one line that gives their reasons and counts their
  // outcomes; record 6 stands alone because record 7 is sound. The last notice still counts 2, as
  // for the untouched demo book: records 6 and 8 are reported in their own lines and not again
  // there.
  EXPECT_EQ(r.err,
            "tallybook: TRANSACT: record 6: month 13 out of range; exported on 2024-01-12\n"
            "tallybook: TRANSACT: records 8 to 9 (2 records): day out of range, amount out of range; "
            "1 exported on 2024-01-20, 1 not exported\n"
            "tallybook: TRANSACT: 2 records are exported on another date than stored: a day its month lacks, "
            "or a date out of the book's order (see the book-date tags)\n");
  // The tag repeats the stored month and day as they are, even a month 13, so the original entry
  // can be found again.
  EXPECT_NE(Block(r.out, 6).find("; book-date: 13-15\n"), std::string::npos);
  // Moving the date leaves the amount and balance alone: bank 2 stood at 1390.00 after record 7.
  EXPECT_NE(Block(r.out, 8).find("= $1393.17\n"), std::string::npos);
  // A comment line marks the gap in the journal. It lacks the colon of the record tag, so Block
  // finds no transaction for record 9.
  EXPECT_NE(r.out.find("\n; record 9 not exported: its amount is out of range\n"), std::string::npos);
  EXPECT_EQ(Block(r.out, 9), "");
}

TEST(BooksExport, BalancesCarriedIntoTheFirstRecordOpenTheBook) {
  // Record 1 is a check of 100 on bank 1 that leaves 900, so 1000 was there before it. Bank 2 is
  // not touched by that record, and its 250 is carried as it stands. Without an opening
  // transaction the first assertion of either bank would fail.
  std::vector<TransactionRecord> book = {
      TransactionRecord{.month = 3,
                        .day = 1,
                        .description = "Rent",
                        .payee = "Landlord",
                        .amount = 100,
                        .class_number = 4,
                        .check_number = 12,
                        .bank_number = 1,
                        .bank1_balance = 900,
                        .bank2_balance = 250},
      TransactionRecord{.month = 3,
                        .day = 2,
                        .description = "Sales",
                        .payee = "",
                        .amount = 50,
                        .class_number = 1,
                        .bank_number = 2,
                        .bank1_balance = 900,
                        .bank2_balance = 300},
  };
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The equity posting balances the two openings: 1000.00 + 250.00 = 1250.00, with the sign
  // turned. The comment says "before record 1" and not "record: 1", so Block does not confuse it
  // with the first record.
  EXPECT_NE(r.out.find("\n2024-03-01 opening balances  ; before record 1\n"
                       "    assets:bank:First National Bank             $1000.00\n"
                       "    assets:bank:Farmers Savings and Loan        $250.00\n"
                       "    equity:opening balances                     $-1250.00\n\n"),
            std::string::npos)
      << r.out;
}

TEST(BooksExport, EmptyBookIsAJournalWithoutTransactions) {
  // The empty vector is written out because DemoBooks without an argument holds the demo book.
  DemoBooks books(std::vector<TransactionRecord>{});
  const BooksResult r = books.Run({"export", "--year", "2024"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("; 0 records."), std::string::npos);
  // The colon and blank keep the count line and the header's "tag record" from matching.
  EXPECT_EQ(r.out.find("record: "), std::string::npos);
}

TEST(BooksExport, TheLastRecordNotInUseIsNotExported) {
  std::vector<TransactionRecord> book = DemoBook();
  // A record with its defaults, added as number 17. Month 0 in this last place means a record not
  // in use and is passed over with status 0, unlike the month 13 further up, which is reported and
  // gives status 1.
  book.push_back(TransactionRecord{});  // month 0
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Block(r.out, 16), "");
  EXPECT_EQ(Block(r.out, 17), "");
}

TEST(BooksExport, PartialRecordAtTheEndIsNamed) {
  DemoBooks books;
  // Ten bytes are too few for a record, so they cannot be read as a seventeenth one.
  books.dir.Write("TRANSACT", EncodeBook(DemoBook()) + std::string(10, 'x'));
  const BooksResult r = books.Run({"export", "--year", "2024"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tallybook: TRANSACT: a partial record of 10 bytes after record 16 is not exported\n"),
            std::string::npos)
      << r.err;
  // The whole records before the remainder are still exported; the status 1 reports the loss at
  // the end.
  EXPECT_NE(Block(r.out, 16), "");
}

TEST(BooksExport, MissingBankFileIsAFailure) {
  DemoBooks books;
  // TRANSACT is intact, but the journal needs BANK for its account names, so the export stops with
  // this error alone.
  std::remove(books.dir.File("BANK").c_str());
  const BooksResult r = books.Run({"export", "--year", "2024"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallybook: BANK: FILE NOT FOUND (code 53)\n");
}

TEST(BooksExport, TransactOnDriveB) {
  DemoBooks books;
  // With the file gone from the data directory, an export that quietly fell back to drive A would
  // fail here.
  std::remove(books.dir.File("TRANSACT").c_str());
  const BooksResult missing_drive = books.Run({"export", "--drive", "B", "--year", "2024"});
  EXPECT_EQ(missing_drive.status, 1);
  // Drive B is the folder B inside the data directory. A missing folder is reported as a drive
  // that is not ready, not as a missing file.
  EXPECT_EQ(missing_drive.err, "tallybook: B:TRANSACT: DISK NOT READY (code 71)\n");
  ASSERT_EQ(::mkdir(books.dir.File("B").c_str(), 0755), 0);
  books.dir.Write("B/TRANSACT", EncodeBook(DemoBook()));
  // The letter is accepted in lower case as well.
  const BooksResult r = books.Run({"export", "--drive=b", "--year", "2024"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Block(r.out, 16), "");
  // Reading from drive B must not leave a new TRANSACT on drive A.
  EXPECT_FALSE(books.dir.Exists("TRANSACT"));
}

// Names from BANK and CLASS that hledger would read otherwise: a colon
// (a sub-account), two blanks (the end of the name), a semicolon.
TEST(BooksExport, AccountNamesAreMadeSafe) {
  // A description that begins with a parenthesis would be read as a transaction code, so the first
  // record is written with an empty code "()" before it. The last record has class 77, which the
  // CLASS file below does not hold, and no bank.
  DemoBooks books({TransactionRecord{.month = 1,
                                     .day = 2,
                                     .description = "(draft)",
                                     .payee = "",
                                     .amount = 10,
                                     .class_number = 1,
                                     .bank_number = 1,
                                     .bank1_balance = 10},
                   TransactionRecord{.month = 1,
                                     .day = 3,
                                     .description = "Fee",
                                     .payee = "",
                                     .amount = 4,
                                     .class_number = 2,
                                     .check_number = 7,
                                     .bank_number = 2,
                                     .bank1_balance = 10,
                                     .bank2_balance = -4},
                   TransactionRecord{.month = 1,
                                     .day = 4,
                                     .description = "Odd class",
                                     .payee = "",
                                     .amount = 1,
                                     .class_number = 77,
                                     .bank1_balance = 10,
                                     .bank2_balance = -4}});
  // Both banks have one name on purpose. The colon becomes a dash and the two blanks become one,
  // and the second bank gets " - bank 2" added, or the two balances would fall into one account
  // and the assertions would fail.
  books.dir.Write("BANK", "2\r\nCity:  Bank,0,0\r\nCity:  Bank,0,0\r\n");
  // The class number of a record is the position in this list: class 1 is "Fees; misc", class 2
  // "Bank   charges".
  books.dir.Write("CLASS", "2\r\n\"Fees; misc\",2,0\r\nBank   charges,1,0\r\n");
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Block(r.out, 1),
            "2024-01-02 () (draft)  ; record: 1\n"
            "    revenue:Fees, misc                          $-10.00\n"
            "    assets:bank:City- Bank                      $10.00 = $10.00\n");
  // An overdrawn bank is asserted with its sign: from nothing, a check of 4.00 leaves $-4.00.
  EXPECT_EQ(Block(r.out, 2),
            "2024-01-03 (7) Fee  ; record: 2\n"
            "    expenses:Bank charges                       $4.00\n"
            "    assets:bank:City- Bank - bank 2             $-4.00 = $-4.00\n");
  // An unknown class gets an account made from its number, so the amount is kept. Without a bank
  // the other side goes to equity:non-bank, and nothing is asserted.
  EXPECT_EQ(Block(r.out, 3),
            "2024-01-04 Odd class  ; record: 3\n"
            "    unclassified:class 77                       $-1.00\n"
            "    equity:non-bank                             $1.00\n");
}

TEST(BooksExport, TextsInThePcCharacterSetBecomeUnicode) {
  TransactionRecord t = TransactionRecord{.month = 1,
                                          .day = 2,
                                          .description = "Caf\x82 au lait",
                                          .payee = "",
                                          .amount = 10,
                                          .class_number = 1,
                                          .bank_number = 1,
                                          .bank1_balance = 10};
  DemoBooks books({t});
  books.dir.Write("BANK", "1\r\nBanco Espa\xa4ol,0,0\r\n");
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Block(r.out, 1),
            "2024-01-02 Café au lait  ; record: 1\n"
            "    revenue:Sales                               $-10.00\n"
            "    assets:bank:Banco Español                   $10.00 = $10.00\n");
}

TEST(BooksExport, AmountsBelowACentAreKept) {
  // Two decimals are the least that is printed, and more are used where the value has them: 0.125
  // stays $0.125 and 0.2 becomes $0.20. Rounding to cents would break the sums, as 0.13 + 0.20 is
  // not 0.325.
  DemoBooks books({TransactionRecord{.month = 1,
                                     .day = 2,
                                     .description = "Interest",
                                     .payee = "",
                                     .amount = 0.125,
                                     .class_number = 3,
                                     .bank_number = 1,
                                     .bank1_balance = 0.125},
                   TransactionRecord{.month = 1,
                                     .day = 3,
                                     .description = "Interest",
                                     .payee = "",
                                     .amount = 0.2,
                                     .class_number = 3,
                                     .bank_number = 1,
                                     .bank1_balance = 0.125 + 0.2}});
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Block(r.out, 1).find("$0.125 = $0.125\n"), std::string::npos);
  EXPECT_NE(Block(r.out, 2).find("$0.20 = $0.325\n"), std::string::npos);
}

// hledger itself reads the exported books.

class BooksHledger : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without hledger reports these
    // tests as skipped and not as failed.
    if (!HaveHledger()) GTEST_SKIP() << "hledger is not installed (scripts/setup installs it)";
  }
};

TEST_F(BooksHledger, DemoBooksPassHledgersChecks) {
  DemoBooks books;
  const BooksResult r = books.Run({"export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string journal = WriteJournal(books, r.out);
  // The plain check covers the balancing of the transactions and the balance assertions; the
  // strict one below adds the declarations and the order of dates.
  const BooksResult check = Hledger(journal, "check");
  EXPECT_EQ(check.status, 0) << check.out;
  // Every account and the commodity declared, and the dates in order.
  const BooksResult strict = Hledger(journal, "check --strict ordereddates");
  EXPECT_EQ(strict.status, 0) << strict.out;
  const BooksResult balance = Hledger(journal, "balance --flat --no-total assets:bank");
  EXPECT_EQ(balance.status, 0) << balance.out;
  // hledger adds up the postings itself, so this compares the sum of the exported amounts with the
  // known end balance. The two blanks separate amount and account in its report.
  EXPECT_NE(balance.out.find("$" + std::string(kDemoBank1) + "  assets:bank:First National Bank\n"),
            std::string::npos)
      << balance.out;
  EXPECT_NE(balance.out.find("$" + std::string(kDemoBank2) + "  assets:bank:Farmers Savings and Loan\n"),
            std::string::npos)
      << balance.out;
}

TEST_F(BooksHledger, ACentChangedInOneStoredBalanceFailsThatRecordsAssertion) {
  std::vector<TransactionRecord> book = DemoBook();
  // The amount stays right and the later balances too, so a single assertion is wrong, by one
  // cent.
  book[8].bank1_balance += 0.01;  // record 9
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  // Export writes the stored balance as it is and does not judge it, so the status is 0. The fault
  // comes to light when the journal is read.
  ASSERT_EQ(r.status, 0) << r.err;
  const BooksResult check = Hledger(WriteJournal(books, r.out), "check");
  EXPECT_NE(check.status, 0);
  EXPECT_NE(check.out.find("balance assertion"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("Roof repair  ; record: 9\n"), std::string::npos) << check.out;
  // The figure shown is the spoiled one from the file; the postings add up to 3804.75.
  EXPECT_NE(check.out.find("= $3804.76"), std::string::npos) << check.out;
}

TEST_F(BooksHledger, UnusualBooksStillPass) {
  std::vector<TransactionRecord> book = DemoBook();
  // A month that does not exist in record 6 and a December among January's entries in record 3,
  // together with two banks of the same name.
  book[5].month = 13;
  book[2].month = 12;
  DemoBooks books(book);
  books.dir.Write("BANK", "2\r\nCity:  Bank,0,0\r\nCity:  Bank,0,0\r\n");
  // The status of the export is left unchecked, because the month 13 makes it 1; the journal still
  // has to be sound for hledger.
  const BooksResult r = books.Run({"export", "--year", "2023"});
  const std::string journal = WriteJournal(books, r.out);
  const BooksResult strict = Hledger(journal, "check --strict ordereddates");
  EXPECT_EQ(strict.status, 0) << strict.out;
  const BooksResult balance = Hledger(journal, "balance --flat --no-total assets:bank");
  // The same totals as in the untouched demo book: wrong dates and odd names may change where and
  // when an entry appears, but not its amount.
  EXPECT_NE(balance.out.find("$2357.32  assets:bank:City- Bank\n"), std::string::npos) << balance.out;
  EXPECT_NE(balance.out.find("$1893.17  assets:bank:City- Bank - bank 2\n"), std::string::npos)
      << balance.out;
}

TEST_F(BooksHledger, CarriedBalancesOpenTheBook) {
  // The balances reached before the first record have to appear as an opening transaction, or the
  // first assertions would not hold.
  DemoBooks books(CarriedBook());
  const BooksResult r = books.Run({"export", "--year", "2024"});
  const std::string journal = WriteJournal(books, r.out);
  const BooksResult strict = Hledger(journal, "check --strict");
  EXPECT_EQ(strict.status, 0) << strict.out;
  const BooksResult balance = Hledger(journal, "balance --flat --no-total assets:bank");
  EXPECT_NE(balance.out.find("$900.00  assets:bank:First National Bank\n"), std::string::npos) << balance.out;
  EXPECT_NE(balance.out.find("$300.00  assets:bank:Farmers Savings and Loan\n"), std::string::npos)
      << balance.out;
}

TEST_F(BooksHledger, ABookIntoTheNextYearPassesWithEachDaysBalance) {
  DemoBooks books(BookIntoTheNextYear());
  const BooksResult r = books.Run({"export", "--year", "2027"});
  const std::string journal = WriteJournal(books, r.out);
  const BooksResult strict = Hledger(journal, "check --strict ordereddates");
  EXPECT_EQ(strict.status, 0) << strict.out;
  // The end date of hledger is exclusive, so this takes in 31 December 2027 and leaves out the two
  // entries of 2028: 750.00. The report without an end date gives 560.00, which shows that the new
  // year's entries really carry the later date.
  const BooksResult year_end = Hledger(journal, "balance -e 2028-01-01 --flat --no-total assets:bank");
  EXPECT_NE(year_end.out.find("$750.00  assets:bank:First National Bank\n"), std::string::npos)
      << year_end.out;
  const BooksResult last = Hledger(journal, "balance --flat --no-total assets:bank");
  EXPECT_NE(last.out.find("$560.00  assets:bank:First National Bank\n"), std::string::npos) << last.out;
}

// ledger-cli's pedantic mode reads the same exports.

class BooksLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    // As for hledger, the skip leaves the test bodies unrun where the program is missing.
    if (!HaveLedger()) GTEST_SKIP() << "ledger-cli is not installed (scripts/setup installs it)";
  }
};

TEST_F(BooksLedger, ExportsPassThePedanticMode) {
  struct Case {
    const char* name;
    std::vector<TransactionRecord> book;
    // Text for the BANK file, or null to keep the one DemoBooks writes.
    const char* bank;
    const char* bank1;
    // Text expected in the report for bank 2. The books that use bank 1 alone give "assets", which
    // the line of bank 1 already satisfies.
    const char* bank2;
  };
  std::vector<TransactionRecord> unusual = DemoBook();
  unusual[5].month = 13;
  unusual[2].month = 12;
  // Record 14, the petty cash, moves from bank 3 to bank 7. Its account has to be declared too,
  // since the pedantic mode refuses unknown names, and the totals of banks 1 and 2 stay as they
  // were.
  unusual[13].bank_number = 7;
  const Case cases[] = {
      {"demo", DemoBook(), nullptr, "$2357.32  assets:bank:First National Bank",
       "$1893.17  assets:bank:Farmers"},
      {"unusual", unusual, "2\r\nCity:  Bank,0,0\r\nCity:  Bank,0,0\r\n",
       "$2357.32  assets:bank:City- Bank\n", "$1893.17  assets:bank:City- Bank - bank 2\n"},
      {"carried", CarriedBook(), nullptr, "$900.00  assets:bank:First National Bank",
       "$300.00  assets:bank:Farmers"},
      {"into the next year", BookIntoTheNextYear(), nullptr, "$560.00  assets:bank:First National Bank",
       "assets"},
      {"below a cent",
       {TransactionRecord{.month = 1,
                          .day = 2,
                          .description = "Interest",
                          .payee = "",
                          .amount = 0.125,
                          .class_number = 3,
                          .bank_number = 1,
                          .bank1_balance = 0.125},
        TransactionRecord{.month = 1,
                          .day = 3,
                          .description = "Interest",
                          .payee = "",
                          .amount = 0.2,
                          .class_number = 3,
                          .bank_number = 1,
                          .bank1_balance = 0.325}},
       nullptr,
       "$0.325  assets:bank:First National Bank",
       "assets"},
  };
  for (const Case& c : cases) {
    DemoBooks books(c.book);
    if (c.bank != nullptr) books.dir.Write("BANK", c.bank);
    // One year serves the whole table, as the totals do not depend on it. The status is not
    // checked here, because the unusual book exports with status 1.
    const BooksResult r = books.Run({"export", "--year", "2024"});
    const std::string journal = WriteJournal(books, r.out);
    // Pedantic mode turns an account, tag or commodity that was not declared into an error, so a
    // status of 0 covers the header as well as the assertions.
    const BooksResult balance = LedgerCli(journal, "--pedantic --flat balance assets:bank");
    EXPECT_EQ(balance.status, 0) << c.name << "\n" << balance.out;
    EXPECT_NE(balance.out.find(c.bank1), std::string::npos) << c.name << "\n" << balance.out;
    EXPECT_NE(balance.out.find(c.bank2), std::string::npos) << c.name << "\n" << balance.out;
  }
}

TEST_F(BooksLedger, ACentChangedInOneStoredBalanceFailsThatRecordsAssertion) {
  std::vector<TransactionRecord> book = DemoBook();
  // The same spoiled cent as in the hledger test, so both programs are shown to test the stored
  // balances.
  book[8].bank1_balance += 0.01;  // record 9
  DemoBooks books(book);
  const BooksResult r = books.Run({"export", "--year", "2024"});
  const BooksResult balance = LedgerCli(WriteJournal(books, r.out), "--pedantic balance");
  EXPECT_NE(balance.status, 0);
  EXPECT_NE(balance.out.find("= $3804.76\n"), std::string::npos) << balance.out;
  // ledger-cli names the difference and the balance it reckoned itself, 3804.75, against the
  // stored 3804.76.
  EXPECT_NE(balance.out.find("Error: Balance assertion off by $0.01 (expected to see $3804.75)"),
            std::string::npos)
      << balance.out;
}

}  // namespace
}  // namespace tb::test
