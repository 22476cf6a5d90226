/*
 * Drives the journal from typed keys to printed lines and checks its selections, line layouts,
 * page filling and dialogue. Some tests write small data files, run print_journal and read back
 * the paper or the screen; others fill a SuiteTransaction by hand and call journal_selects or
 * print_transaction_block directly. Keys must follow the order of the questions: start number,
 * four y/n detail flags, selection, the number some selections need, and a key for the end screen.
 * Files have to be in place before a session's first run, because the session keeps what it has
 * loaded.
 */
#include "launcher/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/launcher/suite_fixture.h"
#include "tests/support/kit.h"

namespace tb {
namespace {

using test::ItemBytes;
using test::ItemFields;
using test::JournalSession;
using test::LineBytes;
using test::LineFields;
using test::Lines;
using test::Padded;
using test::Records;
using test::TransBytes;
using test::TransFields;

// Printer lines in memory, for the block and page rules on their own.
class LinesTarget : public PrintTarget {
 public:
  // Text gathers in line_ and reaches lines only with EndLine, so anything printed without a line
  // end does not show up in the result.
  void Write(std::string_view bytes) override { line_ += bytes; }
  void EndLine() override {
    lines.push_back(line_);
    line_.clear();
  }
  // Columns count from 1: an empty line is at column 1, and after the seven characters of " 12345
  // " the column is 8. The run-on of long numbers depends on this.
  int Column() const override { return static_cast<int>(line_.size()) + 1; }
  std::vector<std::string> lines;

 private:
  std::string line_;
};

// A printer line built from items at their columns (1-based).
struct Item {
  int column;
  std::string text;
};
// Items must come in rising column order. {1, " 1 "} followed by {7, " 5 Mar"} gives three
// characters, three blanks, then the date from column 7.
std::string At(std::initializer_list<Item> items) {
  std::string line;
  for (const Item& item : items) {
    // resize also shortens, so an item whose text reaches past the next item's column is cut there
    // without notice.
    line.resize(static_cast<size_t>(item.column - 1), ' ');
    line += item.text;
  }
  return line;
}

// The session lives in j, so a second call on the same j goes on with the data already loaded and
// with the keys still waiting.
int RunJournal(JournalSession& j) {
  return j.s.Run([&j](Console&) {
    print_journal(j.session);
    return 0;
  });
}

// Transaction numbers of the head lines printed (each block begins with an
// empty line followed by its head line).
std::vector<long> PrintedNumbers(const std::string& printed) {
  std::vector<long> numbers;
  std::vector<std::string> lines = Lines(printed);
  // Written as i + 1 < size() because size() - 1 would wrap around to a huge number when nothing
  // was printed.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    // Six characters hold the leading blank and up to five digits. This works only for journals
    // without detail lines: a page filled in the middle of a block would put a detail line after
    // an empty one, and "A/R" makes std::stol throw.
    if (lines[i].empty() && !lines[i + 1].empty()) numbers.push_back(std::stol(lines[i + 1].substr(0, 6)));
  }
  return numbers;
}

// Ten transactions that the eleven selections tell apart.
void WriteSelectionBook(const test::TempDir& dir) {
  dir.Write("CONTRACT", test::ContractorBytes("Carl Carpentry") + test::ContractorBytes("Bob's Electric"));
  dir.Write("accounts",
            test::AccountBytes("Receivables") + test::AccountBytes("Sales") + test::AccountBytes("Cash"));
  // The number before the name is the account's kind: 1 prints as A/R, 2 as A/P. Accounts 1 and 3
  // are therefore found by selection 1, and account 2 by selection 2.
  dir.Write("arap", test::ArApBytes(1, "Acme Supply") + test::ArApBytes(2, "Bolt Co") +
                        test::ArApBytes(1, "Cole Retail") + test::ArApBytes(0, ""));
  // first_line and first_item are record numbers counted from 1 in dbcr and INVENT. Status 1 is
  // paid in full; transactions 1 and 2 share account 1 and differ in status, which is what sets
  // selections 8 and 10 apart from selection 1.
  dir.Write("trans", Records<TransFields>(
                         {
                             {.first_line = 1, .contractor = 1, .arap = 1, .status = 0},
                             {.first_line = 3, .contractor = 2, .arap = 1, .status = 1},
                             {.first_line = 4, .contractor = 0, .first_item = 1, .arap = 2, .status = 2},
                             {.first_line = 5, .contractor = 1, .first_item = 3, .arap = 2, .status = 1},
                             {.contractor = 0, .first_item = 4, .arap = 3, .status = 3},
                             {.first_line = 6, .contractor = 2, .first_item = 6, .arap = 0, .status = 4},
                             {.contractor = 0, .arap = 3, .status = 4},
                             {.contractor = 1, .arap = 2, .status = 0},
                             {.month = 0, .day = 0},
                             {.contractor = 0, .arap = 1, .status = 2},
                         },
                         TransBytes));
  // Each entry is account, amount and transaction. The sums are 0 for transaction 1, 0.004 for 2,
  // 0.005 for 3, -0.005 for 4 and 0.01 for 6, so selection 7 finds 3, 4 and 6 but not 2.
  dir.Write("dbcr", Records<LineFields>({{1, 100, 1},
                                         {2, -100, 1},
                                         {1, 0.004, 2},
                                         {1, 0.005, 3},
                                         {1, -0.005, 4},
                                         {3, 10, 6},
                                         {0, -9.99, 6}},
                                        LineBytes));
  // Each entry is number, description, price, quantity, filled quantity and transaction.
  // Transaction 3 begins with a positive quantity, 4 with a negative one and 5 with zero, the
  // three cases the backorder selections must tell apart.
  dir.Write("INVENT", Records<ItemFields>({{1, "A", 1, 5, 5, 3},
                                           {2, "B", 1, -3, 0, 3},
                                           {3, "C", 1, -2, -1, 4},
                                           {4, "D", 1, 0, 0, 5},
                                           {5, "E", 1, 4, 2, 5},
                                           {6, "F", 1, 3, 3, 6}},
                                          ItemBytes));
}

struct SelectionCase {
  const char* keys;  // the selection and its number
  std::vector<long> printed;
};

TEST(JournalTest, EachSelectionPrintsItsTransactions) {
  // Selection 10 for account 1 gives 1 and 10 but leaves out 2, which is paid in full. Selections
  // 8 and 9 do the same for all A/R and all A/P accounts: 4 is an A/P transaction but is paid, so
  // 9 gives only 3 and 8.
  const SelectionCase cases[] = {
      {"0<ret>", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"1<ret>", {1, 2, 5, 7, 10}},
      {"2<ret>", {3, 4, 8}},
      {"3<ret>", {1, 6}},
      {"4<ret>", {4, 5}},
      {"5<ret>", {3, 5}},
      {"6<ret>0<ret>", {3, 5, 7, 9, 10}},
      {"6<ret>2<ret>", {2, 6}},
      {"7<ret>", {3, 4, 6}},
      {"8<ret>", {1, 5, 7, 10}},
      {"9<ret>", {3, 8}},
      {"10<ret>1<ret>", {1, 10}},
      {"10<ret>3<ret>", {5, 7}},
  };
  for (const SelectionCase& c : cases) {
    // Printing starts at 1 without details, and the final x answers the end screen.
    JournalSession j(std::string("1<ret>nnnn") + c.keys + "x");
    WriteSelectionBook(j.s.dir);
    EXPECT_EQ(RunJournal(j), 0) << c.keys;
    EXPECT_EQ(PrintedNumbers(j.s.Printed()), c.printed) << c.keys;
  }
}

TEST(JournalTest, OutOfBalanceThresholdIsTheSinglePrecisionHalfCent) {
  // The limit is 0.005 as a float, about 0.00499999988, so 0.0049999999 is already out of balance.
  // It also matters for the plain half cent: 1000.005 - 1000 in double comes out just below 0.005,
  // and a double limit would miss it.
  const struct {
    double amount;
    bool printed;
  } cases[] = {{0, false},    {0.004, false}, {0.004999, false},
               {0.005, true}, {-0.005, true}, {0.0049999999, true}};
  for (const auto& c : cases) {
    JournalRun run;
    run.selection = JournalSelection::kOutOfBalance;
    SuiteTransaction t;
    t.line_count = 2;
    // The two large amounts nearly cancel, so the rule has to work on the sum of the lines and not
    // on any single one.
    t.lines[0] = {1, 1000 + c.amount};
    t.lines[1] = {2, -1000};
    t.lines[2] = {3, 55};  // left from an earlier transaction, not counted
    EXPECT_EQ(journal_selects(run, t), c.printed) << c.amount;
  }
  JournalRun run;
  run.selection = JournalSelection::kOutOfBalance;
  SuiteTransaction none;
  // No line is counted here, so the 5 in lines[0] is ignored and a transaction without lines is in
  // balance.
  none.lines[0] = {1, 5};
  EXPECT_FALSE(journal_selects(run, none));
}

TEST(JournalTest, BackordersDecideOnTheFirstItemLine) {
  struct Case {
    std::vector<std::pair<float, float>> items;  // quantity, filled
    bool outgoing;                               // selection 4
    bool incoming;                               // selection 5
  };
  // At least one line must have a filled quantity that differs from its quantity; the sign of the
  // first line's quantity then picks the side. With 5/5 and -3/0 the open line is the second, but
  // the first is positive, so it counts as incoming. A first quantity of zero counts for both.
  const Case cases[] = {
      {{{5, 5}, {-3, 0}}, false, true},  // a later negative unfilled line does not make it outgoing
      {{{-2, -1}}, true, false},
      {{{0, 0}, {4, 2}}, true, true},
      {{{-2, -2}, {3, 3}}, false, false},  // complete
      {{}, false, false},
  };
  for (const Case& c : cases) {
    SuiteTransaction t;
    t.item_count = static_cast<int>(c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
      t.items[i].quantity = c.items[i].first;
      t.items[i].quantity_filled = c.items[i].second;
    }
    JournalRun run;
    run.selection = JournalSelection::kBackorders;
    // The same transaction is tried under both selections, since one answer does not settle the
    // other: zero first gives two yeses, a complete order two noes.
    EXPECT_EQ(journal_selects(run, t), c.outgoing);
    run.selection = JournalSelection::kPurchasesNotReceived;
    EXPECT_EQ(journal_selects(run, t), c.incoming);
  }
}

// Three transactions with every kind of line, printed with all four flags.
void WriteLineBook(const test::TempDir& dir) {
  dir.Write("CONTRACT", test::ContractorBytes("Carl Carpentry") + test::ContractorBytes("Bob's Electric"));
  dir.Write("accounts",
            test::AccountBytes("Receivables") + test::AccountBytes("Sales") + test::AccountBytes("Cash"));
  dir.Write("arap", test::ArApBytes(1, "Acme Supply") + test::ArApBytes(2, "Bolt Co"));
  std::string trans = TransBytes({.month = 3,
                                  .day = 5,
                                  .first_line = 1,
                                  .text_1 = "Office chairs",
                                  .text_2 = "PO 4411",
                                  .contractor = 1,
                                  .first_item = 1,
                                  .arap = 1,
                                  .amount = 1234.5,
                                  .paid = 234.5,
                                  .status = 4,
                                  .shipped = "03-09-87"});
  // Transaction 2 is a record of 100 NUL bytes, the length of one trans record, and stands for a
  // number that was never filled in.
  trans += std::string(100, '\0');
  trans += TransBytes({.month = 12,
                       .day = 31,
                       .first_line = 4,
                       .text_1 = "Wiring",
                       .contractor = 2,
                       .arap = 2,
                       .amount = 99.99,
                       .paid = 99.99,
                       .status = 1});
  dir.Write("trans", trans);
  // The second line has account 0 and the second item below has number 0. Both belong to
  // transaction 1 but must print nothing, so each kind of detail shows only its real entries.
  dir.Write("dbcr",
            Records<LineFields>({{1, 1234.5, 1}, {0, -1, 1}, {2, -1234.5, 1}, {3, -99.99, 3}}, LineBytes));
  dir.Write("INVENT",
            Records<ItemFields>({{17, "Chair", 49.95, -4, -2, 1}, {0, "Note", 0, 0, 0, 1}}, ItemBytes));
}

TEST(JournalTest, PrintsEveryLineLayout) {
  JournalSession j("1<ret>yyyy0<ret>x");
  WriteLineBook(j.s.dir);
  const std::vector<uint8_t> trans = j.s.dir.ReadBytes("trans");
  EXPECT_EQ(RunJournal(j), 0);
  // Printing must leave the transaction file byte for byte as it was.
  EXPECT_EQ(j.s.dir.ReadBytes("trans"), trans);
  // The chair line shows the stored -4 and -2, but its value is positive: 4 times 49.95 is 199.80.
  // Account 0 and item 0 have no line here.
  const std::vector<std::string> expected{
      "",
      At({{1, " 1 "}, {7, " 5 Mar"}, {17, Padded("Office chairs", 30)}, {50, Padded("PO 4411", 25)}}),
      At({{1, "A/R    1"},
          {10, Padded("Acme Supply", 25)},
          {40, "    $1,234.50      $234.50"},
          {70, "Partial"}}),
      At({{1, " 1 "}, {5, Padded("Carl Carpentry", 30)}, {55, "Date Shipped 03-09-87 "}}),
      At({{1, "  17"}, {8, Padded("Chair", 15)}, {35, "    $49.95"}, {45, "   -4   -2"}, {60, "   $199.80"}}),
      At({{3, "  1"}, {8, "Receivables "}, {23, "    $1,234.50"}}),
      At({{3, "  2"}, {8, "Sales       "}, {23, "   -$1,234.50"}}),
      "",
      // Unused texts, all NULs in the file, print as blanks.
      At({{1, " 2 "}, {7, " 0    "}, {17, Padded("", 30)}, {50, Padded("", 25)}}),
      At({{1, "???    0"}, {40, "        $0.00        $0.00"}, {70, "Not Paid "}}),
      At({{1, " 0 "}, {5, "No Contractor"}, {55, "Date Shipped " + Padded("", 9)}}),
      "",
      At({{1, " 3 "}, {7, " 31 Dec"}, {17, Padded("Wiring", 30)}, {50, Padded("", 25)}}),
      At({{1, "A/P    2"},
          {10, Padded("Bolt Co", 25)},
          {40, "       $99.99       $99.99"},
          {70, "Paid Full"}}),
      At({{1, " 2 "}, {5, Padded("Bob's Electric", 30)}, {55, "Date Shipped          "}}),
      At({{3, "  3"}, {8, "Cash        "}, {23, "      -$99.99"}}),
  };
  std::vector<std::string> printed = Lines(j.s.Printed());
  // The sizes must match before the loop, which indexes printed by the positions of expected.
  ASSERT_EQ(printed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
  // The running totals and the end screen.
  int end = 0;
  // The totals' row depends on how far the screen has scrolled, so it is searched for and the
  // other rows are checked relative to it. The sums are 1,234.50 + 0 + 99.99 = 1,334.49 and 234.50
  // + 99.99 = 334.49 paid.
  for (int row = 1; row <= kRows; ++row) {
    if (j.s.Row(row) == " Total      $1,334.49     Paid  " + std::string(7, ' ') + "$334.49") end = row;
  }
  ASSERT_GT(end, 0) << j.s.Rows(1, 25);
  EXPECT_EQ(j.s.Row(end - 1), "     $1,334.49       $334.49");
  EXPECT_EQ(j.s.Row(end - 2), " On Transaction 3");
  EXPECT_EQ(j.s.Row(end + 1), "");
  EXPECT_EQ(j.s.Row(end + 2), " End of File.  Press any key to continue.");
}

TEST(JournalTest, ItemsWithoutAccountsPrintNoAccountLines) {
  // The four flags are AR/AP, contractor, items and accounts, in that order; only items is on.
  // Transaction 3 has an account line but no items, so just its empty line and head line appear.
  JournalSession j("3<ret>nnyn0<ret>x");
  WriteLineBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(Lines(j.s.Printed()).size(), 2u);
}

// " 12345 " ends after column 7, where the date should start, and " 123 " ends after column 5,
// where the contractor's name should start. In both cases the rest goes to the next printer line
// at its usual column. A four-digit number still fits, as it leaves the column at exactly 7.
TEST(JournalTest, FiveDigitNumbersMoveTheRestOfTheirLineOn) {
  JournalSession j;
  JournalRun run;
  run.show_contractor = true;
  SuiteTransaction t;
  t.number = 12345;
  t.record.month = 3;
  t.record.day = 5;
  // The texts are padded by hand because no reader has brought them to the width they have in the
  // file.
  t.record.text_1 = Padded("Desk", 30);
  t.record.text_2 = Padded("", 25);
  t.record.contractor = 123;
  t.record.date_shipped = Padded("", 9);
  LinesTarget out;
  print_transaction_block(j.session, run, t, out);
  const std::vector<std::string> expected{
      "",
      " 12345 ",
      At({{7, " 5 Mar"}, {17, Padded("Desk", 30)}, {50, Padded("", 25)}}),
      " 123 ",
      At({{5, ""}, {55, "Date Shipped          "}}),
  };
  EXPECT_EQ(out.lines, expected);
  EXPECT_EQ(run.page_line_count, 5);  // as printed
}

// Pages of a journal printed with AR/AP lines only. A page ends with the
// run of empty lines that fills it: before the next block's own empty line,
// or before the AR/AP line when it was filled after a head line.
std::vector<size_t> PageLengths(const std::vector<std::string>& lines) {
  std::vector<size_t> lengths;
  size_t page_start = 0;
  for (size_t i = 0; i < lines.size();) {
    size_t run_end = i;
    while (run_end < lines.size() && lines[run_end].empty()) ++run_end;
    // A block starts with one empty line; a fill is longer.
    if (run_end - i >= 2 && run_end < lines.size()) {
      // A fill after a head line ends right before the A/R line, which then opens the new page.
      // Otherwise the last empty line of the run belongs to the next block, so the page ends one
      // line earlier.
      const size_t page_end = lines[run_end].starts_with("A/R") ? run_end : run_end - 1;
      lengths.push_back(page_end - page_start);
      page_start = page_end;
    }
    // When line i is not empty, run_end equals i, and without the i + 1 the loop would never move
    // on.
    i = std::max(run_end, i + 1);
  }
  lengths.push_back(lines.size() - page_start);  // the last page, not filled
  return lengths;
}

TEST(JournalTest, EveryPageIsSixtySixLinesWithFiveDigitNumbers) {
  // Transactions 9981 to 10060 with their AR/AP lines: from 10000 on each
  // head line takes two printer lines.
  JournalSession j("9981<ret>ynnn0<ret>x");
  j.s.dir.Write("arap", test::ArApBytes(1, "Acme Supply"));
  // All 10060 records are needed because a record's position is its transaction number. Only the
  // last 80 print: 19 blocks of three lines and, from 10000 on, 61 of four.
  const std::vector<TransFields> trans(10060, {.text_1 = "Lumber", .arap = 1});
  j.s.dir.Write("trans", Records(trans, TransBytes));
  EXPECT_EQ(RunJournal(j), 0);
  const std::vector<std::string> printed = Lines(j.s.Printed());
  EXPECT_EQ(std::count(printed.begin(), printed.end(), " 10060 "), 1);
  const std::vector<size_t> pages = PageLengths(printed);
  // The blocks alone make 19 * 3 + 61 * 4 = 301 lines, which cannot fit on four pages of 66.
  ASSERT_GE(pages.size(), 5u);
  for (size_t page = 0; page + 1 < pages.size(); ++page) EXPECT_EQ(pages[page], 66u) << "page " << page + 1;
  EXPECT_LE(pages.back(), 66u);
  // The head line of 10000 goes on on the next printer line.
  auto head = std::find(printed.begin(), printed.end(), " 10000 ");
  ASSERT_NE(head, printed.end());
  EXPECT_EQ(head[1].substr(0, 22), "       5 Mar    Lumber");
}

TEST(JournalTest, PageIsFilledToSixtySixOnceMoreThanFiftyFiveLines) {
  // Twelve blocks of five lines: eleven make 55, the twelfth's empty line
  // and head line make 57, so nine empty lines fill the page.
  JournalSession j("1<ret>yyny0<ret>x");
  j.s.dir.Write("accounts", test::AccountBytes("Cash"));
  j.s.dir.Write("arap", test::ArApBytes(1, "Acme Supply"));
  std::vector<TransFields> trans;
  std::vector<LineFields> lines;
  for (int n = 1; n <= 12; ++n) {
    // Transaction n has one account line, record n, so each block is an empty line, head, A/R,
    // contractor and account line: five in all.
    trans.push_back({.first_line = static_cast<double>(n), .text_1 = "T" + std::to_string(n), .arap = 1});
    lines.push_back({1, static_cast<double>(n), static_cast<double>(n)});
  }
  j.s.dir.Write("trans", Records(trans, TransBytes));
  j.s.dir.Write("dbcr", Records(lines, LineBytes));
  EXPECT_EQ(RunJournal(j), 0);
  std::vector<std::string> printed = Lines(j.s.Printed());
  // Twelve blocks of five are 60 lines, and the nine that fill the page make 69. The twelfth
  // block's last three lines open the second page.
  ASSERT_EQ(printed.size(), 69u);
  EXPECT_EQ(printed[55 - 1].substr(0, 5), "    1");  // the eleventh block's account line
  EXPECT_EQ(printed[56 - 1], "");
  EXPECT_EQ(printed[57 - 1].substr(0, 4), " 12 ");
  for (int line = 58; line <= 66; ++line) EXPECT_EQ(printed[static_cast<size_t>(line - 1)], "") << line;
  EXPECT_EQ(printed[67 - 1].substr(0, 3), "A/R");
  EXPECT_EQ(printed[69 - 1].substr(0, 5), "    1");
}

TEST(JournalTest, PageRuleCountsOnlyPrintedDetailLines) {
  JournalSession j;
  JournalRun run;
  run.show_items = true;
  run.show_accounts = true;
  // Starting at 53 puts the block right at the limit: counting either the item numbered 0 or the
  // line with account 0 would change where the page is filled and by how much.
  run.page_line_count = 53;
  SuiteTransaction t;
  t.number = 1;
  t.item_count = 2;
  t.items[0].item_number = 0;  // prints nothing, counts nothing
  t.items[1].item_number = 4;
  t.line_count = 1;
  t.lines[0].account = 0;
  LinesTarget out;
  print_transaction_block(j.session, run, t, out);
  // 53 + empty + head = 55, the one item line makes 56: filled with 10.
  ASSERT_EQ(out.lines.size(), 13u);
  EXPECT_EQ(out.lines[2].substr(0, 4), "   4");
  EXPECT_EQ(run.page_line_count, 0);
  // A fill sets the count back to 0, so asking again right away adds nothing. Otherwise a page
  // filled inside a block could be followed by a blank one.
  end_page_if_full(run, out);
  EXPECT_EQ(out.lines.size(), 13u);
}

TEST(JournalTest, RefusedAnswersAreAskedAgainInFreshFields) {
  // Start numbers 11 and -1 are refused with last transaction 10; a
  // selection of 11, contractor 3 (of 2) are refused too.
  JournalSession j("11<ret>-1<ret>10<ret>nnnn11<ret>6<ret>3<ret>2<ret>x");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(j.s.Printed(), "");  // transaction 10 has contractor 0
  // AR/AP record 4 is in the file, but with kind 0 and no name, so it is refused like a number
  // that does not exist, and the 3 after it is taken.
  JournalSession k("5<ret>nnnn10<ret>4<ret>3<ret>x");
  WriteSelectionBook(k.s.dir);
  EXPECT_EQ(RunJournal(k), 0);
  EXPECT_EQ(PrintedNumbers(k.s.Printed()), (std::vector<long>{5, 7}));
}

TEST(JournalTest, StartDialogueShowsTheMaximumAndZeroReturns) {
  // No further keys are given, so a zero that did not return at once would leave the journal
  // waiting for the detail flags.
  JournalSession j("0<ret>");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(j.s.Rows(1, 5),
            "Print Transactions on paper.\n\nMaximum Transaction Number  10\n"
            "Enter the Transaction Number to Start Printing At\nEnter 0 to Return to Main Menu.");
  EXPECT_EQ(j.s.Printed(), "");
}

TEST(JournalTest, WithNoTransactionsOnlyZeroIsTaken) {
  // No files are written, so the maximum is 0 and the 1 is refused. That no keys remain shows that
  // both answers were read at the start prompt.
  JournalSession j("1<ret>0<ret>");
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(j.s.Row(3), "Maximum Transaction Number  0");
  EXPECT_EQ(j.s.terminal.Remaining(), 0u);
}

TEST(JournalTest, FractionalStartTakesItsWholePart) {
  JournalSession j("9.7<ret>nnnn0<ret>x");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(PrintedNumbers(j.s.Printed()), (std::vector<long>{9, 10}));
  // The fraction is dropped before the test for zero: 0.5 becomes 0 and returns to the menu, just
  // as 9.7 above starts at 9.
  JournalSession k("0.5<ret>");
  WriteSelectionBook(k.s.dir);
  EXPECT_EQ(RunJournal(k), 0);
  EXPECT_EQ(k.s.Printed(), "");
}

TEST(JournalTest, StartAtTheLastPrintsThatOneOnly) {
  JournalSession j("10<ret>nnnn0<ret>x");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(PrintedNumbers(j.s.Printed()), (std::vector<long>{10}));
}

TEST(JournalTest, KeyPausesAndNContinues) {
  // A key typed during the printout pauses after that transaction; N goes
  // on, and a second waiting key pauses again at once.
  JournalSession j("8<ret>nnnn0<ret>{x}{n}{z}nx");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(PrintedNumbers(j.s.Printed()), (std::vector<long>{8, 9, 10}));
  std::string screen = j.s.Rows(1, 25);
  size_t first = screen.find("Y-Quit Printing  N-Continue Printing");
  ASSERT_NE(first, std::string::npos);
  // The search goes on behind the first match, because two pauses must leave the prompt on the
  // screen twice.
  EXPECT_NE(screen.find("Y-Quit Printing  N-Continue Printing", first + 1), std::string::npos);
  EXPECT_NE(screen.find(" On Transaction 9"), std::string::npos);
}

TEST(JournalTest, KeyThenYQuitsWithoutTotalsOnPaper) {
  JournalSession j("1<ret>nnnn0<ret>{x}y");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(PrintedNumbers(j.s.Printed()), (std::vector<long>{1}));
  // The paper holds only the empty line and head line of transaction 1; the totals checked next
  // are on the screen alone.
  EXPECT_EQ(Lines(j.s.Printed()).size(), 2u);
  EXPECT_EQ(j.s.Row(j.s.con.screen.Row() - 2),
            " Total " + std::string(9, ' ') + "$0.00     Paid  " + std::string(9, ' ') + "$0.00");
  EXPECT_EQ(j.s.Row(j.s.con.screen.Row() - 1), "Y-Quit Printing  N-Continue Printing");
}

TEST(JournalTest, ASecondJournalDoesNotReadTheFilesAgain) {
  JournalSession j("0<ret>");
  WriteSelectionBook(j.s.dir);
  EXPECT_EQ(RunJournal(j), 0);
  // The file now holds 40 records of 100 bytes, yet the maximum stays at 10 until data_loaded is
  // cleared. Code that changes the files has to clear that flag for the journal to see the change.
  j.s.dir.Write("trans", std::string(100 * 40, '\x01'));
  j.s.Type("0<ret>");
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(j.s.Row(3), "Maximum Transaction Number  10");
  j.session.data_loaded = false;
  j.s.Type("0<ret>");
  EXPECT_EQ(RunJournal(j), 0);
  EXPECT_EQ(j.s.Row(3), "Maximum Transaction Number  40");
}

}  // namespace
}  // namespace tb
