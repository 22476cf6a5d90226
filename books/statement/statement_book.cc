#include "books/statement/statement_book.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "book/payroll_walk.h"
#include "book/reconciliation_walk.h"
#include "book/year_end_records.h"
#include "books/command_args.h"
#include "books/transact_book.h"
#include "console/number_pictures.h"
#include "formats/book_year.h"
#include "formats/payck.h"

namespace tb::books {
namespace {

namespace t = transaction_layout;

namespace p = payroll_layout;

// Check numbers as a bank line and the book compare them: the book keeps
// four digits.
constexpr size_t kNumbers = 10000;

std::optional<long long> Cents(double amount) {
  const auto micros = Micros(amount, 2);
  if (!micros) return std::nullopt;
  return *micros / 10000;
}

// A month and day's place in a table of 13 months of 32 days.
size_t DayIndex(int month, int day) { return static_cast<size_t>(month) * 32 + static_cast<size_t>(day); }

bool IsDay(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

// The records of a check number kept: its first few, which the report
// names, and, when a line of the statement names the number, every one not
// cleared when read, which a mark may clear. A number the book has used
// for many checks keeps no more than that.
bool KeptForMarking(size_t records_so_far, bool cleared, bool on_statement) {
  return records_so_far < kNamedRecords || (!cleared && on_statement);
}

// An opening record, the balance a bank already shows when the book
// starts: no statement lists it, so it is never a deposit in transit.
bool IsOpening(const uint8_t* bytes) {
  if (table_number_read_as(bytes[t::class_number.offset]) != 0) return false;
  Record record(t::kLength);
  std::memcpy(record.Bytes().data(), bytes, t::kLength);
  return is_opening_record(decode_transaction(record));
}

void ReadTransact(BooksRun& run, const std::string& transact, StatementBook& book, long first_day,
                  const StatementDate& end) {
  // A deposit outside the statement's period (and the window about it) can
  // match no line and is in transit on none: it is no item.
  const long earliest = first_day - kDateWindowDays;
  const long latest = DayNumber(end) + kDateWindowDays;
  std::array<long, size_t{13} * 32> day_numbers{};
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) day_numbers[DayIndex(month, day)] = BookDayNumber(month, day, end);
  }
  run.file = transact;
  TransactBook file(run.access, run.settings, transact);
  // A check's item by its number: the field holds -32768 to 32767, and
  // only numbers above 0 are checks.
  constexpr uint32_t kNoItem = UINT32_MAX;
  std::vector<uint32_t> check_items(size_t{32768}, kNoItem);
  // The further records as read, each with its item; put in item order
  // once the book is read.
  struct MoreRecord {
    uint32_t item = 0;
    StatementBook::ItemRecord record;
  };
  std::vector<MoreRecord> more;
  // The items with an open check listed already.
  std::vector<bool> item_listed;
  const auto each = [&](const WalkedRecord& r) {
    const int check_number = r.check_number;
    const bool is_day = IsDay(r.month, r.day);
    bool deposit_in_reach = false;
    if (check_number == 0 && is_day) {
      const long day_number = day_numbers[DayIndex(r.month, r.day)];
      deposit_in_reach = day_number >= earliest && day_number <= latest && !IsOpening(r.bytes);
    }
    const bool open_check = !r.after && !r.cleared && check_number != 0;
    bool is_item = (check_number > 0 || deposit_in_reach) && is_day;
    // A deposit out of reach, or a cleared check numbered below 0, counts
    // only in the walk's figures: its amount is not decoded here.
    if (!is_item && !open_check) return;
    const double amount = r.amount();
    std::optional<uint32_t> item;
    std::optional<long long> cents = is_item ? Cents(amount) : std::nullopt;
    // A deposit no line can match counts only when it is in transit: in
    // the period and passed by the walk.
    if (cents && check_number == 0 &&
        !std::binary_search(book.line_cents.begin(), book.line_cents.end(), *cents) &&
        (r.after || day_numbers[DayIndex(r.month, r.day)] < first_day)) {
      is_item = false;
      cents.reset();
    }
    if (cents) {
      const uint32_t found = check_number > 0 ? check_items[static_cast<size_t>(check_number)] : kNoItem;
      if (found != kNoItem) {
        item = found;
        BookItem& check = book.items[found];
        check.cents += *cents;
        check.cleared = check.cleared && r.cleared;
        const bool on_statement = book.numbers_on_statement[static_cast<size_t>(check_number) % kNumbers];
        if (KeptForMarking(book.records_of_item[found], r.cleared, on_statement))
          more.push_back({found, {r.number, amount}});
        ++book.records_of_item[found];
      } else {
        item = static_cast<uint32_t>(book.items.size());
        book.items.push_back({.kind = check_number > 0 ? BookItem::Kind::kCheck : BookItem::Kind::kDeposit,
                              .cleared = check_number > 0 && r.cleared,
                              .month = static_cast<uint8_t>(r.month),
                              .day = static_cast<uint8_t>(r.day),
                              .number = check_number,
                              .cents = *cents});
        book.item_record.push_back({r.number, amount});
        book.item_in_walk.push_back(!r.after);
        book.records_of_item.push_back(1);
        item_listed.push_back(false);
        if (check_number > 0) check_items[static_cast<size_t>(check_number)] = *item;
      }
    }
    if (open_check) {
      OpenChecks& open = book.open_checks;
      if (!item || !item_listed[*item]) open.listed.push_back({r.number, item});
      if (item) item_listed[*item] = true;
      if (item && book.numbers_on_statement[static_cast<size_t>(check_number) % kNumbers])
        open.matchable.push_back({*item, amount});
      open.sum += amount;
    }
  };
  const WalkFigures figures =
      walk_reconciliation([&file](long n, long most, long& count) { return file.PeekRun(n, most, count); },
                          file.Records(), book.bank, {end.month, end.day}, each);
  book.computer_balance = figures.computer_balance;
  book.deposits_after = figures.deposits_after;
  book.checks_after = figures.checks_after;
  // Counted out into item order, each item's records in book order.
  book.more_start.assign(book.items.size() + 1, 0);
  for (const MoreRecord& m : more) ++book.more_start[m.item + 1];
  for (size_t i = 1; i < book.more_start.size(); ++i) book.more_start[i] += book.more_start[i - 1];
  book.more_records.resize(more.size());
  std::vector<uint32_t> next(book.more_start.begin(), book.more_start.end() - 1);
  for (const MoreRecord& m : more) book.more_records[next[m.item]++] = m.record;
}

// The lists at their size, no longer with the room they grew by: they are
// kept through the matching and the report.
void TrimToSize(StatementBook& book) {
  book.items.shrink_to_fit();
  book.item_record.shrink_to_fit();
  book.item_in_walk.shrink_to_fit();
  book.records_of_item.shrink_to_fit();
  book.open_checks.matchable.shrink_to_fit();
  book.open_checks.listed.shrink_to_fit();
  book.open_payroll.shrink_to_fit();
}

void ReadPayck(BooksRun& run, StatementBook& book, const StatementDate& end) {
  const std::string path = DataFilePath(run.settings, kPayrollChecksFileName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  run.file = kPayrollChecksFileName;
  BookFile file(run.access, path, p::kLength);
  book.has_payroll = true;
  const PayrollWalk walk = walk_payroll_checks(
      [&file](long n) { return decode_payroll_check(file.Read(n)); }, file.RecordCount(),
      {end.year, end.month, end.day},
      payroll_anchor(read_book_year(run.access, run.settings), {SystemYear(), SystemMonth(), 0}),
      [&](const WalkedPayrollCheck& r) {
        const PayrollCheckRecord& check = r.check;
        const int number = check.check_number;
        const std::optional<long long> cents = Cents(check.check_amount);
        if (number == 0 || !cents || !IsDay(check.month, check.day)) return;
        const size_t item = book.items.size();
        book.items.push_back({.kind = BookItem::Kind::kPayroll,
                              .cleared = number < 0,
                              .month = static_cast<uint8_t>(check.month),
                              .day = static_cast<uint8_t>(check.day),
                              .number = number < 0 ? -number : number,
                              .cents = *cents});
        book.item_record.push_back({r.number, check.check_amount});
        book.item_in_walk.push_back(r.in_walk);
        if (r.open) book.open_payroll.push_back({r.number, check.check_amount, item});
      });
  book.payroll_after = walk.payroll_after;
}

}  // namespace

std::vector<StatementBook::ItemRecord> StatementBook::Records(size_t item) const {
  std::vector<ItemRecord> records{item_record[item]};
  for (size_t k = 1; k < KeptCount(item); ++k) records.push_back(RecordAt(item, k));
  return records;
}

size_t StatementBook::KeptCount(size_t item) const {
  return 1 + (item + 1 < more_start.size() ? more_start[item + 1] - more_start[item] : 0);
}

size_t StatementBook::RecordCount(size_t item) const {
  return item < records_of_item.size() ? records_of_item[item] : 1;
}

const StatementBook::ItemRecord& StatementBook::RecordAt(size_t item, size_t k) const {
  return k == 0 ? item_record[item] : more_records[more_start[item] + k - 1];
}

StatementBook ReadStatementBook(BooksRun& run, const std::string& transact, int bank, long first_day,
                                const StatementDate& end, bool read_payroll,
                                const std::vector<StatementLine>& lines) {
  StatementBook book;
  book.bank = bank;
  book.numbers_on_statement.assign(kNumbers, false);
  for (const StatementLine& line : lines) {
    if (line.check_number && *line.check_number > 0)
      book.numbers_on_statement[static_cast<size_t>(*line.check_number) % kNumbers] = true;
    book.line_cents.push_back(line.cents);
  }
  std::sort(book.line_cents.begin(), book.line_cents.end());
  book.statement_month = end.month;
  book.statement_day = end.day;
  ReadTransact(run, transact, book, first_day, end);
  book.first_payroll_item = book.items.size();
  if (read_payroll) ReadPayck(run, book, end);
  TrimToSize(book);
  run.file.clear();
  return book;
}

Summary WorkOutSummary(const StatementBook& book, const Matching& matching, bool payroll,
                       double statement_balance) {
  Summary s;
  s.computer_balance = book.computer_balance;
  s.statement_balance = statement_balance;
  s.deposits_after = book.deposits_after;
  s.checks_after = book.checks_after;
  // All the open checks in book order, as the ledger adds them, less those
  // the statement matched (in the last bits of the sum only may this differ
  // from the ledger's adding of the rest).
  const OpenChecks& open = book.open_checks;
  s.checks_not_cashed = open.sum;
  for (const OpenChecks::Matchable& check : open.matchable) {
    if (matching.item_used[check.item]) s.checks_not_cashed -= check.amount;
  }
  if (payroll) {
    for (const OpenPayrollCheck& check : book.open_payroll) {
      if (!matching.item_used[check.item]) s.payroll_not_cashed += check.amount;
    }
    s.payroll_after = book.payroll_after;
  }
  return s;
}

void WriteSummaryLine(std::ostream& out, const char* label, double amount) {
  out << label << FormatPicture(kMoneyPicture, amount) << '\n';
}

void WriteSummary(std::ostream& out, const Summary& s) {
  WriteSummaryLine(out, " Bank Balance on Computer Statement Date", s.computer_balance);
  WriteSummaryLine(out, " + Checks not cashed                    ", s.checks_not_cashed);
  WriteSummaryLine(out, " + Payroll Checks not cashed            ", s.payroll_not_cashed);
  WriteSummaryLine(out, " Adjusted Balance                       ", adjusted_balance(s));
  out << " \n";
  WriteSummaryLine(out, " Bank Statement                         ", s.statement_balance);
  WriteSummaryLine(out, " Difference, Should be Zero             ", reconciliation_difference(s));
  out << '\n';
  WriteSummaryLine(out, " Deposits after statement date          ", s.deposits_after);
  WriteSummaryLine(out, " Checks withdrawn after statement date  ", s.checks_after);
  WriteSummaryLine(out, " Payroll Checks after statement date    ", s.payroll_after);
  WriteSummaryLine(out, " Current Balance if no difference       ", current_balance(s));
}

}  // namespace tb::books
