#include "books/statement/csv_statement.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "books/statement/csv_balances.h"
#include "books/statement/csv_row_rules.h"

namespace tb::books {
namespace {

// The index of a profile's column in the rows; -1 for none.
struct Columns {
  int date = -1;
  int amount = -1;
  int debit = -1;
  int credit = -1;
  int indicator = -1;
  int check = -1;
  int description = -1;
  int balance = -1;
};

std::vector<const std::optional<ColumnRef>*> Refs(const CsvProfile& p) {
  return {&p.date, &p.amount, &p.debit, &p.credit, &p.indicator, &p.check, &p.description, &p.balance};
}

std::vector<int*> Indexes(Columns& c) {
  return {&c.date, &c.amount, &c.debit, &c.credit, &c.indicator, &c.check, &c.description, &c.balance};
}

// The name of the first column a row lacks; empty when it holds them all.
std::string MissingName(const CsvProfile& profile, const std::vector<std::string>& cells) {
  for (const auto* ref : Refs(profile)) {
    if (!*ref || (*ref)->number > 0) continue;
    const std::string wanted = FoldedCell((*ref)->name);
    if (std::none_of(cells.begin(), cells.end(),
                     [&](const std::string& c) { return FoldedCell(c) == wanted; }))
      return (*ref)->name;
  }
  return "";
}

void Resolve(const CsvProfile& profile, const std::vector<std::string>* header, Columns& columns) {
  const auto refs = Refs(profile);
  const auto indexes = Indexes(columns);
  for (size_t k = 0; k < refs.size(); ++k) {
    const auto& ref = *refs[k];
    if (!ref) continue;
    if (ref->number > 0) {
      *indexes[k] = ref->number - 1;
      continue;
    }
    for (size_t i = 0; header != nullptr && i < header->size(); ++i) {
      if (FoldedCell((*header)[i]) == FoldedCell(ref->name)) {
        *indexes[k] = static_cast<int>(i);
        break;
      }
    }
  }
}

// The cells a row of the file has: the header's, or without one the
// count most rows have.
size_t ExpectedCells(const std::vector<SplitRow>& rows, size_t first,
                     const std::vector<std::string>* header) {
  if (header != nullptr) return header->size();
  std::map<size_t, size_t> counts;
  for (size_t r = first; r < rows.size(); ++r) ++counts[rows[r].cells.size()];
  size_t best = 0;
  size_t most = 0;
  for (const auto& [cells, rows_with] : counts) {
    if (rows_with > most) {
      most = rows_with;
      best = cells;
    }
  }
  return best;
}

std::string_view TrimmedView(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlank(const std::string& cell) {
  return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

size_t FilledCells(const SplitRow& row) {
  return static_cast<size_t>(
      std::count_if(row.cells.begin(), row.cells.end(), [](const std::string& c) { return !IsBlank(c); }));
}

std::string FirstFilledCell(const SplitRow& row) {
  for (const std::string& c : row.cells) {
    if (!IsBlank(c)) return TrimmedCell(c);
  }
  return "";
}

// A cell with a letter in it: dates and amounts mostly have none, and
// need no closer look for a word.
bool HasLetter(const std::string& cell) {
  return std::any_of(cell.begin(), cell.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') || byte >= 0x80;
  });
}

}  // namespace

std::optional<StatementDate> ParseDate(std::string_view value, std::string_view format) {
  const std::string text = TrimmedCell(value);
  StatementDate date;
  size_t at = 0;
  bool separated = false;
  for (const char c : format) separated = separated || !(c == 'Y' || c == 'M' || c == 'D');
  for (size_t f = 0; f < format.size();) {
    const char token = format[f];
    if (token != 'Y' && token != 'M' && token != 'D') {
      // A separator: the value has one (any) non-digit here.
      if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
      ++at;
      ++f;
      continue;
    }
    size_t width = 0;
    while (f + width < format.size() && format[f + width] == token) ++width;
    f += width;
    if (token == 'M' && width == 3) {
      // A month's name: its letters (and a UTF-8 letter's bytes), and the
      // point of an abbreviation.
      size_t end = at;
      while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) ||
                                   static_cast<unsigned char>(text[end]) >= 0x80))
        ++end;
      if (end < text.size() && text[end] == '.') ++end;
      date.month = MonthOfName(std::string_view(text).substr(at, end - at));
      if (date.month == 0) return std::nullopt;
      at = end;
      continue;
    }
    // Separated formats take one or two digits for M and D; YYYY four.
    const size_t most = token == 'Y' ? width : separated ? 2 : width;
    const size_t least = token == 'Y' ? width : separated ? 1 : width;
    size_t digits = 0;
    int number = 0;
    while (digits < most && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      number = number * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    if (digits < least) return std::nullopt;
    if (token == 'Y') date.year = width == 2 ? 2000 + number : number;
    if (token == 'M') date.month = number;
    if (token == 'D') date.day = number;
  }
  if (at != text.size() || !IsValidDate(date)) return std::nullopt;
  return date;
}

StatementRead ReadCsvStatement(std::string_view csv, const CsvProfile& profile) {
  StatementRead read;
  if (LooksLikeUtf16(csv)) {
    read.problem = "is UTF-16 text; save it again as CSV in UTF-8 (or Windows-1252) and read that";
    return read;
  }
  const std::string text = profile.charset == Charset::kCp1252 ? Utf8FromCp1252(csv) : std::string(csv);
  std::vector<SplitRow> rows = SplitCsv(text, profile.delimiter, read.problem, read.problem_line);
  if (!read.Ok()) return read;
  size_t first = 0;
  while (first < rows.size() && rows[first].line <= profile.skip) ++first;
  const std::vector<std::string>* header = nullptr;
  // Lines under a title of lines not yet booked are passed over to the
  // next title; such a title may stand above the header itself.
  bool in_pending = false;
  if (profile.header) {
    // The first row that names every column named: the lines above it
    // (the account, a title, a summary) change from month to month.
    size_t found = first;
    while (found < rows.size() && !MissingName(profile, rows[found].cells).empty()) ++found;
    if (found == rows.size()) {
      if (first >= rows.size()) {
        read.problem = "no header row after the " + std::to_string(profile.skip) + " lines the profile skips";
        return read;
      }
      read.problem = "the header row has no column '" + MissingName(profile, rows[first].cells) + "'";
      read.problem_line = rows[first].line;
      return read;
    }
    for (size_t r = first; r < found; ++r) {
      if (FilledCells(rows[r]) == 1) in_pending = IsPendingText(FirstFilledCell(rows[r]), profile.pending);
    }
    header = &rows[found].cells;
    first = found + 1;
  }
  Columns c;
  Resolve(profile, header, c);
  const size_t cells = ExpectedCells(rows, first, header);

  BankStatement& statement = read.statement;
  std::vector<BalanceRow> balances;
  long start_day = 0;
  long end_day = 0;
  for (size_t r = first; r < rows.size(); ++r) {
    const SplitRow& row = rows[r];
    const auto fail = [&](const std::string& problem) {
      read.problem = problem;
      read.problem_line = row.line;
      return read;
    };
    // A cell without the blanks around it, not copied: a statement says
    // thousands of them.
    const auto cell = [&](int index) -> std::string_view {
      return index >= 0 && static_cast<size_t>(index) < row.cells.size()
                 ? TrimmedView(row.cells[static_cast<size_t>(index)])
                 : std::string_view();
    };
    const auto quoted = [](std::string_view text) { return "'" + std::string(text) + "'"; };
    // A figure that the other decimal mark reads says so.
    const auto not_an_amount = [&](const char* what, std::string_view text) {
      const DecimalMark other =
          profile.decimal_mark == DecimalMark::kPoint ? DecimalMark::kComma : DecimalMark::kPoint;
      std::string problem = std::string("the ") + what + " " + quoted(text) + " is not an amount";
      if (ParseCents(text, other))
        problem += other == DecimalMark::kComma
                       ? " (is the decimal mark a comma? say 'decimal mark = comma')"
                       : " (is the decimal mark a point? say 'decimal mark = point')";
      return fail(problem);
    };
    if (!LineBreaksAreSound(row, cells))
      return fail("a quoted cell runs on past the end of its line (a quote not closed?)");
    // A title or a note (one cell), which also starts or ends a section of
    // lines not yet booked; the header again, as some banks repeat it.
    const size_t filled = FilledCells(row);
    if (filled == 0) continue;
    if (filled == 1) {
      in_pending = IsPendingText(FirstFilledCell(row), profile.pending);
      continue;
    }
    if (header != nullptr && row.cells == *header) continue;
    if (in_pending) continue;
    bool pending = false;
    for (int k = 0; k < static_cast<int>(row.cells.size()) && !pending; ++k) {
      const std::string& value = row.cells[static_cast<size_t>(k)];
      pending = k != c.description && HasLetter(value) && IsPendingStatus(value, profile.pending);
    }
    if (pending) continue;

    const std::string_view date_text = cell(c.date);
    const auto date = ParseDate(date_text, profile.date_format);
    // The figures' cells, each trimmed once.
    const std::string_view amount_text = cell(c.amount);
    const std::string_view debit_text = cell(c.debit);
    const std::string_view credit_text = cell(c.credit);
    const std::string_view balance_text = cell(c.balance);
    const bool no_amount = c.amount >= 0 ? amount_text.empty() : debit_text.empty() && credit_text.empty();
    if (!date) {
      // A total, a balance or a note of several cells; a line with an
      // amount and a date that cannot be read is refused.
      const bool amount_read = c.amount >= 0 ? ParseCents(amount_text, profile.decimal_mark).has_value()
                                             : ParseCents(debit_text, profile.decimal_mark).has_value() ||
                                                   ParseCents(credit_text, profile.decimal_mark).has_value();
      if (!amount_read || IsSummaryText(FirstFilledCell(row))) continue;
      return fail("the date " + quoted(date_text) + " does not fit the format " + profile.date_format);
    }
    std::optional<long long> balance;
    if (!balance_text.empty()) {
      balance = ParseCents(balance_text, profile.decimal_mark);
      if (!balance) return not_an_amount("balance", balance_text);
    }
    const long day = DayNumber(*date);
    const auto widen = [&] {
      if (!statement.start || day < start_day) {
        statement.start = *date;
        start_day = day;
      }
      if (!statement.end || day > end_day) {
        statement.end = *date;
        end_day = day;
      }
    };
    if (no_amount && balance) {
      // An opening or closing balance: no line, but a balance the lines
      // must add up to.
      balances.push_back({row.line, std::nullopt, balance});
      widen();
      continue;
    }
    if (no_amount && std::any_of(row.cells.begin(), row.cells.end(),
                                 [](const std::string& v) { return IsSummaryText(TrimmedCell(v)); }))
      continue;

    StatementLine line;
    line.place = row.line;
    line.date = *date;
    if (c.amount >= 0) {
      const auto cents = ParseCents(amount_text, profile.decimal_mark);
      if (!cents) return not_an_amount("amount", amount_text);
      if (c.indicator >= 0) {
        const std::string_view said = cell(c.indicator);
        const auto debit = IndicatesDebit(said, profile.debit_indicator, profile.credit_indicator);
        if (!debit) return fail("the indicator " + quoted(said) + " says neither debit nor credit");
        const long long magnitude = *cents < 0 ? -*cents : *cents;
        line.cents = *debit ? -magnitude : magnitude;
      } else {
        line.cents = profile.debit_positive ? -*cents : *cents;
      }
    } else {
      const std::string_view debit = debit_text;
      const std::string_view credit = credit_text;
      const auto debit_cents =
          debit.empty() ? std::optional<long long>(0) : ParseCents(debit, profile.decimal_mark);
      const auto credit_cents =
          credit.empty() ? std::optional<long long>(0) : ParseCents(credit, profile.decimal_mark);
      if (!debit_cents) return not_an_amount("debit", debit);
      if (!credit_cents) return not_an_amount("credit", credit);
      if (*debit_cents != 0 && *credit_cents != 0) return fail("the line has both a debit and a credit");
      // A debit column's figure is money out whichever sign it is written with.
      line.cents = *debit_cents != 0 ? -(*debit_cents < 0 ? -*debit_cents : *debit_cents) : *credit_cents;
    }
    if (c.check >= 0) {
      const std::string_view value = cell(c.check);
      long number = 0;
      int digits = 0;
      for (const char ch : value) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) {
          digits = 0;
          break;
        }
        if (++digits <= 9) number = number * 10 + (ch - '0');
      }
      if (digits > 0 && number > 0) line.check_number = number;
    }
    line.description = RepairedText(cell(c.description));
    if (!line.check_number) line.check_number = CheckNumberInText(line.description);
    if (c.balance >= 0) balances.push_back({row.line, line.cents, balance});
    widen();
    statement.lines.push_back(std::move(line));
  }
  const auto& lines = statement.lines;
  if (lines.empty()) {
    read.problem = "the statement has no lines";
    return read;
  }
  if (profile.ends_at_month_end) {
    StatementDate& end = *statement.end;
    while (IsValidDate({end.year, end.month, end.day + 1})) ++end.day;
    StatementDate& start = *statement.start;
    if (start.year == end.year && start.month == end.month) start.day = 1;
  }
  if (c.balance >= 0) {
    // A file whose first line is newer than its last lists newest first;
    // one of a single day runs the way its balances follow.
    const long first_day = DayNumber(lines.front().date);
    const long last_day = DayNumber(lines.back().date);
    bool newest_first = profile.order == LineOrder::kNewestFirst ||
                        (profile.order == LineOrder::kFromFile && first_day > last_day);
    BalanceWalk walk = WalkBalances(balances, newest_first);
    if (!walk.problem.empty() && profile.order == LineOrder::kFromFile && first_day == last_day) {
      const BalanceWalk other = WalkBalances(balances, true);
      if (other.problem.empty()) walk = other;
    }
    if (!walk.problem.empty()) {
      read.problem = walk.problem;
      read.problem_line = walk.disagreeing_line;
      return read;
    }
    statement.ending_balance = walk.ending;
  }
  return read;
}

}  // namespace tb::books
