#include "books/statement/csv_statement.h"

#include <cctype>
#include <string>
#include <vector>

namespace tb::books {
namespace {

// The index of a profile's column in the rows; -1 for none.
struct Columns {
  int date = -1;
  int amount = -1;
  int debit = -1;
  int credit = -1;
  int check = -1;
  int description = -1;
  int balance = -1;
};

bool Resolve(const std::optional<ColumnRef>& ref, const std::vector<std::string>* header, int& index,
             std::string& problem) {
  if (!ref) return true;
  if (ref->number > 0) {
    index = ref->number - 1;
    return true;
  }
  if (header != nullptr) {
    for (size_t i = 0; i < header->size(); ++i) {
      if (FoldedCell((*header)[i]) == FoldedCell(ref->name)) {
        index = static_cast<int>(i);
        return true;
      }
    }
  }
  problem = "the header row has no column '" + ref->name + "'";
  return false;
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
  const std::string text = profile.charset == Charset::kCp1252 ? Utf8FromCp1252(csv) : std::string(csv);
  std::vector<CsvRow> rows = SplitCsv(text, profile.delimiter, read.problem, read.problem_line);
  if (!read.Ok()) return read;
  size_t first = 0;
  while (first < rows.size() && rows[first].line <= profile.skip) ++first;
  const std::vector<std::string>* header = nullptr;
  if (profile.header) {
    if (first >= rows.size()) {
      read.problem = "no header row after the " + std::to_string(profile.skip) + " lines the profile skips";
      return read;
    }
    header = &rows[first].cells;
    read.problem_line = rows[first].line;
    ++first;
  }
  Columns c;
  if (!Resolve(profile.date, header, c.date, read.problem) ||
      !Resolve(profile.amount, header, c.amount, read.problem) ||
      !Resolve(profile.debit, header, c.debit, read.problem) ||
      !Resolve(profile.credit, header, c.credit, read.problem) ||
      !Resolve(profile.check, header, c.check, read.problem) ||
      !Resolve(profile.description, header, c.description, read.problem) ||
      !Resolve(profile.balance, header, c.balance, read.problem)) {
    return read;
  }
  read.problem_line = 0;

  BankStatement& statement = read.statement;
  std::vector<long long> balances;
  for (size_t r = first; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const auto fail = [&](const std::string& problem) {
      read.problem = problem;
      read.problem_line = row.line;
      return read;
    };
    const auto cell = [&](int index) -> std::string {
      return index >= 0 && static_cast<size_t>(index) < row.cells.size()
                 ? TrimmedCell(row.cells[static_cast<size_t>(index)])
                 : std::string();
    };
    bool all_empty = true;
    for (const std::string& value : row.cells) all_empty = all_empty && TrimmedCell(value).empty();
    if (all_empty) continue;

    StatementLine line;
    line.place = row.line;
    const std::string date_text = cell(c.date);
    const auto date = ParseDate(date_text, profile.date_format);
    if (!date) return fail("the date '" + date_text + "' does not fit the format " + profile.date_format);
    line.date = *date;
    if (c.amount >= 0) {
      const std::string value = cell(c.amount);
      const auto cents = ParseCents(value);
      if (!cents) return fail("the amount '" + value + "' is not an amount");
      line.cents = profile.debit_positive ? -*cents : *cents;
    } else {
      const std::string debit = cell(c.debit);
      const std::string credit = cell(c.credit);
      const auto debit_cents = debit.empty() ? std::optional<long long>(0) : ParseCents(debit);
      const auto credit_cents = credit.empty() ? std::optional<long long>(0) : ParseCents(credit);
      if (!debit_cents) return fail("the debit '" + debit + "' is not an amount");
      if (!credit_cents) return fail("the credit '" + credit + "' is not an amount");
      if (*debit_cents != 0 && *credit_cents != 0) return fail("the line has both a debit and a credit");
      // A debit column's figure is money out whichever sign it is written with.
      line.cents = *debit_cents != 0 ? -(*debit_cents < 0 ? -*debit_cents : *debit_cents) : *credit_cents;
    }
    if (c.check >= 0) {
      const std::string value = cell(c.check);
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
    if (c.balance >= 0) {
      const std::string value = cell(c.balance);
      if (!value.empty()) {
        const auto cents = ParseCents(value);
        if (!cents) return fail("the balance '" + value + "' is not an amount");
        balances.push_back(*cents);
      } else {
        balances.push_back(0);
      }
    }
    const long day = DayNumber(line.date);
    if (!statement.start || day < DayNumber(*statement.start)) statement.start = line.date;
    if (!statement.end || day > DayNumber(*statement.end)) statement.end = line.date;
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
    // A file whose first line is newer than its last lists newest first.
    const bool newest_first = DayNumber(lines.front().date) > DayNumber(lines.back().date);
    statement.ending_balance = newest_first ? balances.front() : balances.back();
  }
  return read;
}

}  // namespace tb::books
