#include "books/statement/statement_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "books/statement/record_texts.h"
#include "formats/cp437_text.h"

namespace tb::books {
namespace {

std::string MonthDayText(int month, int day) { return std::to_string(month) + "/" + std::to_string(day); }

// Numbers appended without a string of their own: the report says tens of
// thousands of them.
void AppendNumber(std::string& text, long long number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<size_t>(end - digits));
}

void AppendMonthDay(std::string& text, int month, int day) {
  AppendNumber(text, month);
  text += '/';
  AppendNumber(text, day);
}

// "check 3001" / "deposit" / "withdrawal" and the rest of a bank line.
void AppendLineText(std::string& text, const StatementLine& line) {
  if (line.check_number && line.cents < 0) {
    text += "check ";
    AppendNumber(text, *line.check_number);
  } else {
    text += line.cents < 0 ? "withdrawal" : "deposit";
  }
  text += ", ";
  text += DateText(line.date);
  text += ", ";
  text += CentsText(line.cents < 0 ? -line.cents : line.cents);
  if (!line.description.empty()) {
    text += ", \"";
    text += line.description;
    text += '"';
  }
}

struct Report {
  BooksRun& run;
  const StatementOptions& options;
  const BankStatement& statement;
  const StatementBook& book;
  const Matching& matching;
  RecordTexts texts;

  void AppendRecordDetail(std::string& text, long n) const {
    text += "record ";
    AppendNumber(text, n);
    const std::optional<RecordText> found = texts.Find(n);
    if (!found) return;
    const RecordText& r = *found;
    text += " (";
    AppendMonthDay(text, r.month, r.day);
    if (!r.description.empty()) {
      text += ' ';
      append_utf8_from_cp437(text, r.description);
    }
    if (!r.payee.empty()) {
      text += " / ";
      append_utf8_from_cp437(text, r.payee);
    }
    text += ')';
  }

  void AppendItemText(std::string& text, size_t i) const {
    const BookItem& item = book.items[i];
    switch (item.kind) {
      case BookItem::Kind::kCheck: text += "check "; break;
      case BookItem::Kind::kDeposit: text += "deposit"; break;
      case BookItem::Kind::kPayroll: text += "payroll check "; break;
    }
    if (item.kind != BookItem::Kind::kDeposit) AppendNumber(text, item.number);
    text += " of ";
    AppendMonthDay(text, item.month, item.day);
    text += ", ";
    text += CentsText(item.cents);
    text += ": ";
    if (item.kind == BookItem::Kind::kPayroll) {
      text += "Payck record ";
      AppendNumber(text, book.item_record[i].record);
      return;
    }
    const size_t records = book.RecordCount(i);
    for (size_t k = 0; k < records && k < kNamedRecords; ++k) {
      if (k > 0) text += ", ";
      AppendRecordDetail(text, book.RecordAt(i, k).record);
    }
    if (records > kNamedRecords) {
      text += " and ";
      AppendNumber(text, static_cast<long long>(records - kNamedRecords));
      text += " more records of that number";
    }
  }
};

// The deposits of the statement's period that the book has and the
// statement does not show.
bool InTransit(const StatementBook& book, const Matching& matching, size_t i, const StatementDate& end,
               long period_start) {
  const BookItem& item = book.items[i];
  return item.kind == BookItem::Kind::kDeposit && !matching.item_used[i] && book.item_in_walk[i] &&
         BookDayNumber(item.month, item.day, end) >= period_start;
}

// The records the report names, for their texts.
std::vector<uint32_t> NamedRecords(const StatementBook& book, const Matching& matching,
                                   const StatementDate& end, long period_start) {
  // A record past the 32-bit numbers (a file of hundreds of gigabytes) is
  // named without its texts.
  std::vector<uint32_t> records;
  const auto name = [&records](long n) {
    if (n > 0 && n <= static_cast<long>(UINT32_MAX)) records.push_back(static_cast<uint32_t>(n));
  };
  for (size_t i = 0; i < book.first_payroll_item; ++i) {
    if (InTransit(book, matching, i, end, period_start)) name(book.item_record[i].record);
  }
  for (const LineMatch& match : matching.lines) {
    for (const size_t i : match.items) {
      if (book.items[i].kind == BookItem::Kind::kPayroll) continue;
      for (size_t k = 0; k < book.RecordCount(i) && k < kNamedRecords; ++k) name(book.RecordAt(i, k).record);
    }
  }
  for (const OpenCheck& check : book.open_checks.listed) {
    if (!check.item) {
      name(check.record);
    } else if (!matching.item_used[*check.item]) {
      for (size_t k = 0; k < book.RecordCount(*check.item) && k < kNamedRecords; ++k)
        name(book.RecordAt(*check.item, k).record);
    }
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

const char* kSectionNames[] = {"MATCHED", "AMOUNT DIFFERS (never marked)", "ALREADY CLEARED",
                               "NEEDS A CHOICE (never decided for you)", "ON THE STATEMENT ONLY"};

void WriteHeading(std::ostream& out, const StatementReport& input) {
  const BankStatement& statement = input.statement;
  out << "Statement of bank " << input.options.bank;
  if (!statement.account.empty()) out << ", account " << statement.account;
  out << ": " << (statement.start ? DateText(*statement.start) : std::string("?")) << " to "
      << DateText(*statement.end) << ", lines: " << statement.lines.size() << "\n";
  out << "Ending balance: "
      << (statement.ending_balance ? CentsText(*statement.ending_balance) : std::string("not in the file"))
      << "\n";
}

// The lines section by section, each with its items and, with --mark, what
// its marks did. True when a section other than MATCHED and ALREADY
// CLEARED has a line.
bool WriteSections(std::ostream& out, const StatementReport& input, const Report& report) {
  const Matching& matching = input.matching;
  bool needs_user = false;
  std::string text;
  for (int section = 0; section < 5; ++section) {
    const auto outcome = static_cast<Outcome>(section);
    size_t count = 0;
    for (const LineMatch& match : matching.lines) count += match.outcome == outcome;
    out << "\n" << kSectionNames[section] << ": " << count << "\n";
    if (count > 0 && outcome != Outcome::kMatched && outcome != Outcome::kAlreadyCleared) needs_user = true;
    for (size_t l = 0; l < input.statement.lines.size(); ++l) {
      const LineMatch& match = matching.lines[l];
      if (match.outcome != outcome) continue;
      // A line and its items are put together in one text, then written.
      text.assign("  ");
      AppendLineText(text, input.statement.lines[l]);
      text += '\n';
      for (const size_t i : match.items) {
        text += "    ";
        if (outcome == Outcome::kNeedsChoice) text += "fits ";
        report.AppendItemText(text, i);
        text += '\n';
      }
      out << text;
      if (input.marks != nullptr) out << input.marks->said[l];
    }
  }
  return needs_user;
}

// The checks not paid yet and the deposits in transit, in book order: the
// count first, then each line written as it is made, so that a book of
// many leaves none of them held.
void WriteBookOnly(std::ostream& out, const StatementReport& input, const Report& report) {
  const StatementBook& book = input.book;
  const Matching& matching = input.matching;
  // A check of several records is said once, at its first.
  const auto first_listing = [&](const OpenCheck& check) {
    return !check.item || !matching.item_used[*check.item];
  };
  const auto in_transit = [&](size_t i) {
    return InTransit(book, matching, i, *input.statement.end, input.period_start);
  };
  size_t book_only_lines = 0;
  for (const OpenCheck& check : book.open_checks.listed) book_only_lines += first_listing(check);
  for (const OpenPayrollCheck& check : book.open_payroll) book_only_lines += !matching.item_used[check.item];
  for (size_t i = 0; i < book.first_payroll_item; ++i) book_only_lines += in_transit(i);
  out << "\nIN THE BOOK ONLY: " << book_only_lines << "\n";

  std::string line;
  for (const OpenCheck& check : book.open_checks.listed) {
    if (!first_listing(check)) continue;
    if (check.item) {
      line.assign("  not paid yet: ");
      report.AppendItemText(line, *check.item);
    } else {
      line.assign("  not paid yet: a check numbered below 0, ");
      report.AppendRecordDetail(line, check.record);
    }
    line += '\n';
    out << line;
  }
  for (const OpenPayrollCheck& check : book.open_payroll) {
    if (matching.item_used[check.item]) continue;
    line.assign("  not paid yet: ");
    report.AppendItemText(line, check.item);
    line += '\n';
    out << line;
  }
  for (size_t i = 0; i < book.first_payroll_item; ++i) {
    if (!in_transit(i)) continue;
    line.assign("  in transit: ");
    report.AppendItemText(line, i);
    line += '\n';
    out << line;
  }
}

// The deposits in transit, in book order as the summary adds.
double DepositsInTransit(const StatementReport& input) {
  double sum = 0;
  for (size_t i = 0; i < input.book.first_payroll_item; ++i) {
    if (InTransit(input.book, input.matching, i, *input.statement.end, input.period_start))
      sum += input.book.item_record[i].amount;
  }
  return sum;
}

// Main menu B's twelve lines, then the deposits in transit, which the bank
// has not had yet, and the difference after them. True when that last
// difference is not zero, or there is no ending balance to work it out
// from.
bool WriteReconciliation(std::ostream& out, const StatementReport& input) {
  const StatementDate end = *input.statement.end;
  out << "\nThe reconciliation for " << MonthDayText(end.month, end.day)
      << ", the matched checks counted as cleared" << (input.payroll ? ", payroll checks included" : "")
      << ":\n";
  if (!input.statement.ending_balance) {
    out << "  (not worked out: the statement file gives no ending balance)\n";
    return true;
  }
  const Summary summary = WorkOutSummary(input.book, input.matching, input.payroll,
                                         static_cast<double>(*input.statement.ending_balance) / 100.0);
  WriteSummary(out, summary);
  const double in_transit = DepositsInTransit(input);
  const double difference = reconciliation_difference(summary) - in_transit;
  out << '\n';
  WriteSummaryLine(out, " - Deposits in transit                  ", in_transit);
  WriteSummaryLine(out, " Difference after deposits in transit   ", difference);
  return !(std::fabs(difference) < 0.005);
}

}  // namespace

int WriteStatementReport(BooksRun& run, const StatementReport& input) {
  const Report report{
      run,
      input.options,
      input.statement,
      input.book,
      input.matching,
      ReadRecordTexts(run, input.options.transact,
                      NamedRecords(input.book, input.matching, *input.statement.end, input.period_start))};
  std::ostream& out = run.out;
  WriteHeading(out, input);
  bool needs_user = input.profile_unchecked || (input.marks != nullptr && !input.marks->sound);
  if (WriteSections(out, input, report)) needs_user = true;
  WriteBookOnly(out, input, report);
  if (WriteReconciliation(out, input)) needs_user = true;
  return needs_user ? 1 : 0;
}

}  // namespace tb::books
