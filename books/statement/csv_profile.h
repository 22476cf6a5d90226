// How one bank writes its statement as CSV: a small text file of
// "key = value" lines (see the manual page), one per bank, and the draft of
// one guessed from a statement's header row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::books {

// A column by its header's name (case and blanks aside) or by its number
// from 1.
struct ColumnRef {
  std::string name;
  int number = 0;
};

enum class Charset { kUtf8, kCp1252 };

struct CsvProfile {
  // Lines before the header row (or before the first line, without one).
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

struct ProfileRead {
  CsvProfile profile;
  std::string problem;
  long problem_line = 0;
  bool Ok() const { return problem.empty(); }
};

ProfileRead ParseProfile(std::string_view text);

// A cell's text without the white space around it; and that in lower case,
// for comparing names in a header row or a profile.
std::string TrimmedCell(std::string_view text);
std::string FoldedCell(std::string_view text);

// One row of a CSV file and the line it starts on.
struct CsvRow {
  long line = 0;
  std::vector<std::string> cells;
};
// The rows of a CSV text: fields in double quotes may hold the delimiter,
// line breaks and doubled quotes; a byte-order mark at the start is
// dropped; lines may end in CR LF. Empty lines give no row. A quote left
// open is a problem at the line it opened on.
std::vector<CsvRow> SplitCsv(std::string_view text, char delimiter, std::string& problem, long& problem_line);

// A draft profile for the statement: its header row found (the first row
// of three or more cells most of which name a column), the columns picked
// by their names, the date format and the character set from the rows
// after it. Empty, with the problem, when there is no header row to go by.
std::string GuessProfile(std::string_view csv, std::string& problem);

}  // namespace tb::books
