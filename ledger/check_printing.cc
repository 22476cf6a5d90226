#include "ledger/check_printing.h"

#include <array>
#include <string>
#include <string_view>

#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/readers.h"
#include "formats/transact.h"
#include "ledger/transaction_entry.h"

namespace tb {
namespace {

constexpr const char* kCheckPicture = "**$#######.##";

// Scale words of the three-digit groups, from the units group up. Enough for
// any amount an 8-byte field can hold (below 10^39).
constexpr std::array<std::string_view, 13> kGroupWords{
    "",
    " Thousand ",
    " Million ",
    " Billion ",
    " Trillion ",
    " Quadrillion ",
    " Quintillion ",
    " Sextillion ",
    " Septillion ",
    " Octillion ",
    " Nonillion ",
    " Decillion ",
    " Undecillion ",
};

constexpr std::array<std::string_view, 20> kBelowTwenty{
    "",         " One",    " Two",    " Three",    " Four",    " Five",    " Six",
    " Seven",   " Eight",  " Nine",   "Ten",       "Eleven",   "Twelve",   "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen",
};

constexpr std::array<std::string_view, 10> kTens{
    "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety",
};

// The amount as the check's figures show it: sign, whole dollars as decimal
// digits (no leading zeros, "0" for none) and the two cents digits.
struct ShownAmount {
  bool negative = false;
  std::string dollars = "0";
  int cents = 0;
};

// Taken from the picture text itself, so the words can never disagree with
// the figures, whichever way the picture rounds.
ShownAmount shown_amount(double amount) {
  std::string figures = FormatPicture(kMoneyPicture, amount);
  ShownAmount shown;
  std::string whole;
  std::string fraction;
  bool after_point = false;
  for (char c : figures) {
    if (c == '-') shown.negative = true;
    if (c == '.') after_point = true;
    if (c < '0' || c > '9') continue;
    (after_point ? fraction : whole) += c;
  }
  size_t first = whole.find_first_not_of('0');
  shown.dollars = first == std::string::npos ? "0" : whole.substr(first);
  fraction.resize(2, '0');
  shown.cents = (fraction[0] - '0') * 10 + (fraction[1] - '0');
  return shown;
}

// One group of three digits: its hundreds, then the words below a hundred.
void group_words(PrintTarget& out, int group) {
  int hundreds = group / 100;
  words_below_hundred(out, hundreds);
  if (hundreds > 0) out.Write(" Hundred ");
  words_below_hundred(out, group % 100);
}

void print_form(Ledger& ledger, std::string_view street, std::string_view city_line) {
  Console& con = ledger.con;
  Printer& printer = con.printer;
  const TransactionRecord& t = ledger.book.current_transaction;
  const CalendarDate& today = ledger.today;
  auto empty_lines = [&printer](int count) {
    for (int i = 0; i < count; ++i) printer.EndLine();
  };

  empty_lines(4);
  Out(printer).Text(t.description).Picture(kMoneyPicture, t.amount).End();
  empty_lines(26);
  Out(printer).Tab(65).Picture(kCheckPicture, t.amount).Text("**").End();
  int month = today.month >= 1 && today.month <= 12 ? today.month : 0;
  Out(printer).Tab(50).Plain(today.day).Text(MonthName(month)).Plain(today.year).End();
  Out(printer).Text("    ");
  amount_in_words(printer, t.amount);
  empty_lines(1);
  Out(printer).Text("        ").Text(t.payee).End();
  Out(printer).Text("        ").Text(street).End();
  Out(printer).Text("        ").Text(city_line).End();
  empty_lines(4);
}

}  // namespace

bool print_check(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  ClearPromptRows(con);
  ShowLine(con, " Do you want to print a check  Y/N ");
  if (!YesNoKey(con)) return false;

  ShowLine(con, " Do you want to change the check number  Y/N");
  if (YesNoKey(con)) {
    // Neither 0 (a deposit, though the balances were worked out for a
    // check) nor a number the 2-byte field cannot hold.
    double value = 0;
    do {
      ClearPromptRows(con);
      ShowLine(con, " Enter the new check number ");
      value = InputField(con, 8);
    } while (value == 0 || check_number_out_of_range(value));
    const BankBalances moved_before = balances_after({0, 0}, book.current_transaction);
    book.current_transaction.check_number = static_cast<int>(value);
    // A number across zero turns the check into one that moves no balance
    // (or back): the entry's balances follow it, as the book must. A
    // record from the book gets its balances from the rewrite.
    if (balances_after({0, 0}, book.current_transaction) != moved_before &&
        book.current_in_file != InFile::kRecord) {
      work_out_balances(ledger);
    }
    // During entry this appends the transaction being entered.
    store_transaction(book);
  }

  ClearPromptRows(con);
  ShowLine(con, " Enter Street Address.  Just press return for none.");
  std::string street = TextField(con, 30);
  ClearPromptRows(con);
  ShowLine(con, " Enter City State Zip Code.  Just press return for none.");
  std::string city_line = TextField(con, 30);

  print_form(ledger, street, city_line);
  // A check is a printout of its own: the entry's changes prompt that
  // follows is a menu choice too.
  con.EndPrintout();
  return true;
}

void amount_in_words(PrintTarget& out, double amount) {
  ShownAmount shown = shown_amount(amount);
  out.Write("----");
  if (shown.negative) out.Write("Minus ");
  if (shown.dollars == "0") out.Write("No");

  const std::string& digits = shown.dollars;
  size_t groups = (digits.size() + 2) / 3;
  if (groups > kGroupWords.size()) {
    // Beyond any scale word: the dollars in figures, still agreeing.
    out.Write(" " + digits);
  } else {
    size_t lead = digits.size() - (groups - 1) * 3;
    for (size_t g = groups; g-- > 0;) {
      size_t start = g == groups - 1 ? 0 : lead + (groups - 2 - g) * 3;
      size_t width = g == groups - 1 ? lead : 3;
      int group = std::stoi(digits.substr(start, width));
      group_words(out, group);
      if (group > 0) out.Write(kGroupWords[g]);
    }
  }
  Out(out).Text(" Dollars and").Plain(shown.cents).Text("Cents----").End();
}

void words_below_hundred(PrintTarget& out, int n) {
  if (n < 0 || n > 99) return;
  if (n >= 20) {
    out.Write(kTens[static_cast<size_t>(n / 10)]);
    n %= 10;
  }
  out.Write(kBelowTwenty[static_cast<size_t>(n)]);
}

}  // namespace tb
