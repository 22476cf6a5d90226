/*
 * Checks how an amount is written out in words and how a whole check is asked for and printed. The
 * word tests hand a recording print target to the writing functions and compare each separate
 * write, while the form tests run print_check on a session that plays back typed keys, then
 * compare printed lines and screen rows. CheckSession puts one check into the ledger when it is
 * built, so a test changes the ledger between building the session and calling Print(). A session
 * whose keys run out stops at the question then on screen, which is how the prompts are examined.
 */
#include "ledger/check_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/readers.h"
#include "tests/ledger/entry_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using entry_test::Padded;
using entry_test::RecordAt;
using test::Session;

// Collects each piece written and each line ended.
class Pieces : public PrintTarget {
 public:
  void Write(std::string_view bytes) override {
    // An empty write adds no piece, so the expected lists name only writes that put something on
    // the line.
    if (!bytes.empty()) pieces.emplace_back(bytes);
    line += bytes;
  }
  void EndLine() override {
    // The finished text moves to lines and line starts empty again, so whatever is left in line
    // was written after the last line end.
    lines.push_back(line);
    line.clear();
  }
  // Columns count from 1: an empty line gives 1, and after "----" the column is 5.
  int Column() const override { return static_cast<int>(line.size()) + 1; }
  std::vector<std::string> pieces;
  std::vector<std::string> lines;
  std::string line;
};

using PieceList = std::vector<std::string>;

struct WordsCase {
  double amount;
  PieceList pieces;
};

// Digits carry a leading blank and the words from Ten up do not, so 1234.56 gives "Thirty" and "
// Four", and 100000 has two blanks where " Hundred " meets " Thousand ". Cents are not padded:
// 19.05 ends in " 5 ". In binary floating point 0.29 * 100 falls just under 29, so cutting off
// instead of rounding would print 28.
TEST(CheckPrintingTest, AmountInWordsPiecesAndOneLine) {
  const WordsCase cases[] = {
      // The worked lines.
      {1234.56,
       {"----", " One", " Thousand ", " Two", " Hundred ", "Thirty", " Four", " Dollars and", " 56 ",
        "Cents----"}},
      {215.10, {"----", " Two", " Hundred ", "Fifteen", " Dollars and", " 10 ", "Cents----"}},
      {25.00, {"----", "Twenty", " Five", " Dollars and", " 0 ", "Cents----"}},
      {0.75, {"----", "No", " Dollars and", " 75 ", "Cents----"}},
      {100000.00, {"----", " One", " Hundred ", " Thousand ", " Dollars and", " 0 ", "Cents----"}},
      // Edge cases.
      {0.00, {"----", "No", " Dollars and", " 0 ", "Cents----"}},
      {1000.00, {"----", " One", " Thousand ", " Dollars and", " 0 ", "Cents----"}},
      {21000.00, {"----", "Twenty", " One", " Thousand ", " Dollars and", " 0 ", "Cents----"}},
      {0.29, {"----", "No", " Dollars and", " 29 ", "Cents----"}},
      {12.53, {"----", "Twelve", " Dollars and", " 53 ", "Cents----"}},
      {0.1 + 0.2, {"----", "No", " Dollars and", " 30 ", "Cents----"}},
      {19.05, {"----", "Nineteen", " Dollars and", " 5 ", "Cents----"}},
      {999999.99,
       {"----", " Nine", " Hundred ", "Ninety", " Nine", " Thousand ", " Nine", " Hundred ", "Ninety",
        " Nine", " Dollars and", " 99 ", "Cents----"}},
      // Words follow the figures rounded to cents: 1.999 shows $2.00.
      {1.999, {"----", " Two", " Dollars and", " 0 ", "Cents----"}},
      {0.999, {"----", " One", " Dollars and", " 0 ", "Cents----"}},
      {0.994, {"----", "No", " Dollars and", " 99 ", "Cents----"}},
      // A million or more: the groups go on with their scale words.
      {1000000.00, {"----", " One", " Million ", " Dollars and", " 0 ", "Cents----"}},
      {12345678.90,
       {"----", "Twelve", " Million ", " Three", " Hundred ", "Forty", " Five", " Thousand ", " Six",
        " Hundred ", "Seventy", " Eight", " Dollars and", " 90 ", "Cents----"}},
      {1000000000000.00, {"----", " One", " Trillion ", " Dollars and", " 0 ", "Cents----"}},
      // Negative amounts: the words of the size, after "Minus ".
      {-12.50, {"----", "Minus ", "Twelve", " Dollars and", " 50 ", "Cents----"}},
      {-0.75, {"----", "Minus ", "No", " Dollars and", " 75 ", "Cents----"}},
  };
  for (const WordsCase& c : cases) {
    Pieces out;
    amount_in_words(out, c.amount);
    // Comparing the pieces, not the joined line, also pins where one write ends and the next
    // begins.
    EXPECT_EQ(out.pieces, c.pieces) << c.amount;
    EXPECT_EQ(out.lines.size(), 1u) << c.amount;
    EXPECT_EQ(out.line, "") << c.amount;
  }
}

// Zero writes nothing at this level, so the "No" of an amount such as 0.75 is not the work of this
// function.
TEST(CheckPrintingTest, WordsBelowHundred) {
  const struct {
    int n;
    PieceList pieces;
  } cases[] = {
      {0, {}},
      {1, {" One"}},
      {9, {" Nine"}},
      {10, {"Ten"}},
      {11, {"Eleven"}},
      {19, {"Nineteen"}},
      {20, {"Twenty"}},
      {21, {"Twenty", " One"}},
      {40, {"Forty"}},
      {58, {"Fifty", " Eight"}},
      {99, {"Ninety", " Nine"}},
  };
  for (const auto& c : cases) {
    Pieces out;
    words_below_hundred(out, c.n);
    EXPECT_EQ(out.pieces, c.pieces) << c.n;
    EXPECT_TRUE(out.lines.empty());
  }
}

// A ledger holding one check in hand, as read from the file.
struct CheckSession : Session {
  // The Session base is built before the ledger member, so con exists when the ledger takes it.
  explicit CheckSession(const std::string& keys) : Session(keys), ledger(con) {
    test::FillTables(ledger.tables, test::kEntryTables);
    ledger.today = entry_test::kToday;
    TransactionRecord& t = ledger.book.current_transaction;
    // The texts have their full field width, and the form prints that padding, so the expected
    // lines must be padded too.
    t.description = Padded("Rent", 25);
    t.payee = Padded("Landlord", 23);
    t.amount = 1234.56;
    t.check_number = 1234;
    t.bank_number = 1;
    t.month = 3;
    t.day = 1;
    t.cleared = "N";
    ledger.book.record_number = 1;
  }
  // Runs print_check; -1 when the keys ran out, else 1 or 0 for its result.
  int Print() {
    return Run([this](Console&) { return print_check(ledger) ? 1 : 0; });
  }
  Ledger ledger;
};

// Lines not set here stay empty. Indexes count from 0, so lines[4] is the fifth printed line. The
// date is fixed, so this fits only sessions that keep the fixture's today.
std::vector<std::string> ExpectedForm(const std::string& stub, const std::string& figures,
                                      const std::string& words, const std::string& payee,
                                      const std::string& street, const std::string& city) {
  std::vector<std::string> lines(42);
  lines[4] = stub;
  lines[31] = std::string(64, ' ') + figures;
  lines[32] = std::string(49, ' ') + " 5 Mar 1986 ";
  lines[33] = "    " + words;
  lines[35] = "        " + payee;
  lines[36] = "        " + street;
  lines[37] = "        " + city;
  return lines;
}

TEST(CheckPrintingTest, PrintsTheFortyTwoLineForm) {
  // Y asks for the check, N keeps its number, and the two answers give the street and the city.
  CheckSession s("YN12 Main St<ret>Springfield IL 62701<ret>");
  EXPECT_EQ(s.Print(), 1);
  // The stub sets the amount to the right in 12 columns, and the figures fill 13 columns with
  // stars before the closing two. "$1234.56" has 8 characters, which leaves 4 blanks in the one
  // and 5 stars in the other.
  EXPECT_EQ(test::Lines(s.Printed()),
            ExpectedForm(Padded("Rent", 25) + "    $1234.56", "*****$1234.56**",
                         "---- One Thousand  Two Hundred Thirty Four Dollars and 56 Cents----",
                         Padded("Landlord", 23), "12 Main St", "Springfield IL 62701"));
  EXPECT_EQ(s.Row(8), " Enter City State Zip Code.  Just press return for none.");
}

TEST(CheckPrintingTest, EmptyAddressKeepsTheLineCount) {
  CheckSession s("yn<ret><ret>");
  EXPECT_EQ(s.Print(), 1);
  std::vector<std::string> lines = test::Lines(s.Printed());
  // Stops the test on a wrong count, as the lines below are read by index.
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[36], "        ");
  EXPECT_EQ(lines[37], "        ");
  EXPECT_EQ(lines[38], "");
}

TEST(CheckPrintingTest, FiguresAndWordsAgreeAfterRounding) {
  CheckSession s("YN<ret><ret>");
  s.ledger.book.current_transaction.amount = 1.999;
  // Without padding the stub amount follows the description at its own length, so its 12 columns
  // start right after "Stamps".
  s.ledger.book.current_transaction.description = "Stamps";
  EXPECT_EQ(s.Print(), 1);
  std::vector<std::string> lines = test::Lines(s.Printed());
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[4], "Stamps       $2.00");
  EXPECT_EQ(lines[31], std::string(64, ' ') + "********$2.00**");
  EXPECT_EQ(lines[33], "    ---- Two Dollars and 0 Cents----");
}

TEST(CheckPrintingTest, NoPrintsNothing) {
  // The x is neither Y nor N and is passed over; N then answers the question.
  CheckSession s("xN");
  EXPECT_EQ(s.Print(), 0);
  EXPECT_EQ(s.Printed(), "");
  EXPECT_EQ(s.Row(8), " Do you want to print a check  Y/N");
}

TEST(CheckPrintingTest, QuestionsAndPromptsOnTheirRows) {
  CheckSession first("Y");
  EXPECT_EQ(first.Print(), -1);
  EXPECT_EQ(first.Rows(8, 10),
            " Do you want to print a check  Y/N\n"
            " Do you want to change the check number  Y/N\n");
  CheckSession street("YN");
  street.Print();
  // The address prompt replaces both questions: row 9 now holds the 30-character field.
  EXPECT_EQ(street.Rows(8, 10),
            " Enter Street Address.  Just press return for none.\n>" + std::string(30, '_') + "<\n");
}

TEST(CheckPrintingTest, NewCheckNumberIsAskedUntilItIsACheckThatFits) {
  // 0 would turn the check into a deposit; the others cannot be stored or
  // are beyond the last four digits.
  for (const char* refused : {"0<ret>", "<ret>", "10001<ret>", "-32769<ret>"}) {
    CheckSession s(std::string("YY") + refused);
    // A result of -1 means the dialogue was still waiting for a number when the keys ended, with
    // the field empty again.
    EXPECT_EQ(s.Print(), -1);
    EXPECT_EQ(s.Rows(8, 10), " Enter the new check number\n>________<\n") << refused;
  }

  for (int wanted : {1500, 10000, -3}) {
    // The 0 is refused, the wanted number is taken, and the last two returns leave the address
    // empty.
    CheckSession s("YY0<ret>" + std::to_string(wanted) + "<ret><ret><ret>");
    // A new number is stored in the book, so this test needs an open file, unlike those that
    // answer N. It starts empty, so the entry becomes record 1.
    s.dir.Write("TRANSACT", "");
    s.ledger.book.file =
        RecordFile::Open(s.con.files, s.con.settings, "TRANSACT", transaction_layout::kLength);
    // During entry: the check is the transaction being entered.
    s.ledger.book.current_in_file = InFile::kNewEntry;
    s.ledger.book.current_transaction.bank1_balance = 265.44;
    EXPECT_EQ(s.Print(), 1);
    EXPECT_EQ(s.ledger.book.max_record, 1);
    std::vector<uint8_t> bytes = s.dir.ReadBytes("TRANSACT");
    ASSERT_EQ(bytes.size(), 80u);
    TransactionRecord t = RecordAt(bytes, 1);
    EXPECT_EQ(t.check_number, wanted);
    EXPECT_EQ(t.amount, 1234.56);
    // The balances stay as worked out for a check; a number below zero
    // moves no balance, so they are worked out again from those before.
    EXPECT_EQ(t.bank1_balance, wanted > 0 ? 265.44 : 0) << wanted;
    EXPECT_EQ(test::Lines(s.Printed()).size(), 42u);
  }
}

TEST(CheckPrintingTest, DateIsTodayNotTheTransactionDay) {
  CheckSession s("YN<ret><ret>");
  // The order is day, month, year. The check itself is dated 1 March, so a form using the record's
  // date would differ.
  s.ledger.today = {28, 12, 1987};
  s.Print();
  std::vector<std::string> lines = test::Lines(s.Printed());
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[32], std::string(49, ' ') + " 28 Dec 1987 ");
}

}  // namespace
}  // namespace tb
