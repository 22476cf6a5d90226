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

// What the first reading of the rows finds.
struct RowLayout {
  size_t first = 0;  // the row the lines start at
  size_t rows = 0;   // all the file's rows
  std::vector<std::string> header;
  // The cells a row of the file has: the header's, or without one the
  // count most rows have.
  size_t cells = 0;
  // The rows above the header end under a title of lines not yet booked.
  bool in_pending = false;
  std::string problem;
  long problem_line = 0;
};

RowLayout LayOutRows(std::string_view text, const CsvProfile& profile) {
  RowLayout layout;
  CsvRowReader rows(text, profile.delimiter);
  SplitRow row;
  std::optional<size_t> first;
  // The first row after those skipped, which a missing column is told of.
  SplitRow first_row;
  bool header_found = false;
  std::map<size_t, size_t> counts;
  for (; rows.Next(row); ++layout.rows) {
    if (!first && row.line > profile.skip) {
      first = layout.rows;
      first_row = row;
    }
    if (!first) continue;
    if (!profile.header) {
      ++counts[row.cells.size()];
    } else if (!header_found) {
      // The first row that names every column named: the lines above it
      // (the account, a title, a summary) change from month to month.
      if (MissingName(profile, row.cells).empty()) {
        header_found = true;
        layout.header = row.cells;
        layout.first = layout.rows + 1;
      } else if (FilledCells(row) == 1) {
        layout.in_pending = IsPendingText(FirstFilledCell(row), profile.pending);
      }
    }
  }
  if (!rows.Problem().empty()) {
    layout.problem = rows.Problem();
    layout.problem_line = rows.ProblemLine();
    return layout;
  }
  if (!first) first = layout.rows;
  if (profile.header) {
    if (!header_found) {
      if (*first >= layout.rows) {
        layout.problem =
            "no header row after the " + std::to_string(profile.skip) + " lines the profile skips";
      } else {
        layout.problem = "the header row has no column '" + MissingName(profile, first_row.cells) + "'";
        layout.problem_line = first_row.line;
      }
      return layout;
    }
    layout.cells = layout.header.size();
    return layout;
  }
  layout.first = *first;
  size_t most = 0;
  for (const auto& [cells, rows_with] : counts) {
    if (rows_with > most) {
      most = rows_with;
      layout.cells = cells;
    }
  }
  return layout;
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
  // The file's bytes are read as they are, unless they need converting.
  std::string converted;
  if (profile.charset == Charset::kCp1252) converted = Utf8FromCp1252(csv);
  const std::string_view text = profile.charset == Charset::kCp1252 ? std::string_view(converted) : csv;
  // The rows are read twice, never all held: first for where the lines
  // start and how many cells a row has, then for the lines.
  const RowLayout layout = LayOutRows(text, profile);
  if (!layout.problem.empty()) {
    read.problem = layout.problem;
    read.problem_line = layout.problem_line;
    return read;
  }
  const std::vector<std::string>* const header = profile.header ? &layout.header : nullptr;
  Columns c;
  Resolve(profile, header, c);
  const size_t cells = layout.cells;
  // Lines under a title of lines not yet booked are passed over to the
  // next title; such a title may stand above the header itself.
  bool in_pending = layout.in_pending;

  BankStatement& statement = read.statement;
  std::vector<BalanceRow> balances;
  // Room for every row at once: a statement may have ten thousand lines,
  // and a list grown line by line would hold half as many again.
  statement.lines.reserve(layout.rows - layout.first);
  if (c.balance >= 0) balances.reserve(layout.rows - layout.first);
  long start_day = 0;
  long end_day = 0;
  CsvRowReader rows(text, profile.delimiter);
  SplitRow row;
  for (size_t r = 0; rows.Next(row); ++r) {
    if (r < layout.first) continue;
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
