// How one bank writes its statement as CSV: a small text file of
// "key = value" lines (see the manual page), one per bank, and the draft of
// one guessed from a statement's header row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/statement/bank_statement.h"
#include "books/statement/csv_split.h"

namespace tb::books {

// A column by its header's name (case and blanks aside) or by its number
// from 1.
struct ColumnRef {
  std::string name;
  int number = 0;
};

enum class Charset { kUtf8, kCp1252 };

// Which way the file runs: told from its dates (and, when they are all of
// one day, from its balances) unless the profile says.
enum class LineOrder { kFromFile, kOldestFirst, kNewestFirst };

struct CsvProfile {
  // Lines passed over before the header row is looked for (or before the
  // first line, without one). The header row is the first after them that
  // names every column the profile names, so the account's details above
  // it need no count.
  int skip = 0;
  bool header = true;
  char delimiter = ',';
  std::optional<ColumnRef> date;
  // Tokens YYYY, YY, MM, M, DD, D; anything else separates them.
  std::string date_format = "MM/DD/YYYY";
  // One signed amount column, or debit and credit columns.
  std::optional<ColumnRef> amount;
  // The bank writes a debit (money out) as a positive amount.
  bool debit_positive = false;
  std::optional<ColumnRef> debit;
  std::optional<ColumnRef> credit;
  // A column saying whether the amount is money out or in (Af/Bij, DR/CR):
  // the amount is then unsigned. The two texts, or empty for the common
  // pairs.
  std::optional<ColumnRef> indicator;
  std::string debit_indicator;
  std::string credit_indicator;
  DecimalMark decimal_mark = DecimalMark::kPoint;
  LineOrder order = LineOrder::kFromFile;
  // Words of a section title or status cell of lines not yet booked, beside
  // the common ones ("Pending").
  std::vector<std::string> pending;
  std::optional<ColumnRef> check;
  std::optional<ColumnRef> description;
  // The running balance after each line; the last line's is the ending
  // balance.
  std::optional<ColumnRef> balance;
  Charset charset = Charset::kUtf8;
  // CSV files do not say the statement's period: it ends with the latest
  // line's day, or with the last day of that line's month.
  bool ends_at_month_end = false;
};

// A line of a draft that the draft could not decide: written "?key = value"
// until the user has looked at it and taken the '?' away.
struct UncheckedLine {
  long line = 0;
  std::string key;
};

struct ProfileRead {
  CsvProfile profile;
  std::vector<UncheckedLine> unchecked;
  std::string problem;
  long problem_line = 0;
  bool Ok() const { return problem.empty(); }
};

ProfileRead ParseProfile(std::string_view text);

// A cell's text without the white space around it; and that in lower case,
// for comparing names in a header row or a profile.
std::string TrimmedCell(std::string_view text);
std::string FoldedCell(std::string_view text);

// A draft profile for the statement: its header row found (the first row
// of three or more cells most of which name a column) and its columns
// picked by their names in English, German, Dutch or French, or without
// one the columns told by what they hold; the date format, the decimal
// mark, the order and the character set from the values. What it cannot
// decide is written as an unchecked line with a comment saying what to
// look at. Empty, with the problem, when no column holds dates.
std::string GuessProfile(std::string_view csv, std::string& problem);

}  // namespace tb::books
