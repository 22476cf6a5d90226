// A bank statement as the books tool matches it against the book: its
// period, its ending balance and its lines, whichever file it came from
// (OFX, QFX or CSV). Amounts are whole cents, credits positive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::books {

struct StatementDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const StatementDate&, const StatementDate&) = default;
};

// Days since 1 March of year 0 in the proleptic Gregorian calendar, so that
// two dates differ by the days between them.
long DayNumber(const StatementDate& date);
bool IsValidDate(const StatementDate& date);
// 2026-01-31.
std::string DateText(const StatementDate& date);

struct StatementLine {
  // Where the line is in the file: a CSV row, or the OFX transaction's
  // place in the statement (1 for the first).
  long place = 0;
  StatementDate date;
  long long cents = 0;
  // As the bank wrote it, possibly more digits than the book's four.
  std::optional<long> check_number;
  std::string description;  // UTF-8
  // The file says the line is no check: a point-of-sale or card purchase, a
  // cash machine, a transfer, a fee (OFX's transaction type).
  bool not_a_check = false;
};

struct BankStatement {
  std::optional<StatementDate> start;
  std::optional<StatementDate> end;
  std::optional<long long> ending_balance;  // cents
  std::string account;
  std::vector<StatementLine> lines;
};

// What reading a statement file gives: the statement, or why it cannot be
// read and where (line 0: the file as a whole).
struct StatementRead {
  BankStatement statement;
  std::string problem;
  long problem_line = 0;
  bool Ok() const { return problem.empty(); }
};

// The character between the whole units and the cents: 1,400.00 or
// 1.400,00.
enum class DecimalMark { kPoint, kComma };

// A decimal amount as banks write it: an optional sign (before or after
// the figure) or parentheses for a negative, a currency sign or code
// before or after it ($, the pound and euro signs, CAD$, EUR), thousands
// separators in groups of three (the other mark, a blank or an
// apostrophe), at most two decimals. Nothing for a figure that does not
// fit the mark, so that a decimal comma is never taken for a thousands
// separator.
std::optional<long long> ParseCents(std::string_view text, DecimalMark mark);
std::optional<long long> ParseCents(std::string_view text);
// The check number in a line's text, for files without a field for it:
// "CHECK 1234", "CHECK # 1234", "CHK 1234", "CHQ#01234", "CHECK NO. 1234",
// "Cheque 1234", in any case, as a word of its own.
std::optional<long> CheckNumberInText(std::string_view text);
// A check number's digits as the bank writes them (blanks around them
// aside), kept to their last nine: the book compares the last four.
// None when there are no digits, something else, or only zeros.
std::optional<long> CheckNumberFromDigits(std::string_view text);
// True when the text says plainly that the line is no check: a point of
// sale or card purchase, a cash machine, a transfer, a fee or a service
// charge.
bool TextSaysNotACheck(std::string_view text);

// Cents as a decimal: -1043.19.
std::string CentsText(long long cents);

// The bytes of Windows code page 1252 (which holds ISO 8859-1's letters) as
// UTF-8.
std::string Utf8FromCp1252(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);
// A text as UTF-8 whatever a file's header said: bytes that are not UTF-8
// are read as code page 1252, and UTF-8 that was taken for code page 1252
// once more ("CafÃ©") is put back ("Café").
std::string RepairedText(std::string_view bytes);

}  // namespace tb::books
