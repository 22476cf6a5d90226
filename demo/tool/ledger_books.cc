#include "demo/tool/ledger_books.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "book/contractor_totals.h"
#include "book/name_tables.h"
#include "book/year_close.h"
#include "book/year_end_records.h"
#include "console/calendar.h"
#include "demo/tool/bank_statements.h"
#include "demo/tool/company.h"
#include "demo/tool/ledger_plan.h"
#include "formats/book_year.h"
#include "formats/carlog.h"
#include "formats/payck.h"
#include "formats/transact.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::demo {
namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

struct PayrollCheck {
  TransactionRecord t;
  bool cleared = false;
};

// One year's book as the bank saw it.
struct Year {
  int year = 0;
  std::vector<Entry> entries;  // TRANSACT's records, in order
  // Payck as the year before's close left it, then the payroll checks of
  // it still open then: in Payck, not in this book, paid by the bank from
  // this year's first day.
  std::vector<PayrollCheck> payroll_before;
  std::vector<Entry> carried_payroll;
  std::vector<MonthDay> statements;  // the reconciled ones, oldest first
  // The month-ends of the bank's files in the folder: the reconciled
  // statements', and January's in the new book once past it, the first it
  // meets.
  std::vector<MonthDay> bank_files;
};

// The reconciled statements: the ends of the two months before today's.
std::vector<MonthDay> PastStatements(const CalendarDate& today) {
  std::vector<MonthDay> statements;
  // For March this gives January 31 and the last day of February; for February only January 31, as
  // month 0 is skipped; for January nothing. Callers must therefore cope with an empty list.
  for (int month = today.month - 2; month < today.month; ++month) {
    if (month >= 1) statements.push_back({month, DaysInMonth(month, today.year)});
  }
  return statements;
}

// A check written in the last days before a statement had not reached the
// bank by it; the next statement finds it paid.
constexpr int kDaysInTransit = 3;

// Whether the bank had paid the check by the statement.
bool PaidBy(const Entry& e, MonthDay statement) {
  if (e.date > statement) return false;
  // With a statement on March 31, checks of March 29 to 31 are in transit, while one of March 28
  // is paid, since 28 > 31 - 3 is false. The test applies only within the statement's own month: a
  // check of February 27 is paid by March 31.
  if (e.date.month == statement.month && e.date.day > statement.day - kDaysInTransit) return false;
  return e.clearing == Clearing::kByStatements || e.clearing == Clearing::kPayroll;
}

// Whether the last reconciliation found the check paid.
bool ClearedByStatements(const Entry& e, const std::vector<MonthDay>& statements) {
  // Asking the last statement is enough, as a check paid by an earlier one is paid by it too. With
  // no statement yet, nothing is cleared.
  return !statements.empty() && PaidBy(e, statements.back());
}

void SetCleared(std::vector<Entry>& entries, const std::vector<MonthDay>& statements) {
  for (Entry& e : entries) {
    if (!e.IsCheck()) continue;
    // Payroll checks stand cleared in the book: the reconciliation asks
    // about them from Payck.
    e.t.cleared = e.IsPayroll() || ClearedByStatements(e, statements) ? "Y" : "N";
  }
}

// Running balances, record by record, as the entry screen carries them.
void SetBalances(std::vector<Entry>& entries) {
  // Both balances are carried through all the records, so an entry holds the two of them whichever
  // bank it belongs to. EndingBalance relies on this when it reads a bank's balance from the other
  // bank's entry.
  BankBalances balances{};
  for (Entry& e : entries) {
    balances = balances_after(balances, e.t);
    e.t.bank1_balance = balances[0];
    e.t.bank2_balance = balances[1];
  }
}

void WriteTransact(const std::string& out_dir, const std::vector<Entry>& entries) {
  // The old file goes first, because the loop writes records 1 to n alone and would not touch any
  // beyond n left by a longer run.
  RemoveOld(out_dir, "TRANSACT");
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), "TRANSACT",
                                     transaction_layout::kLength);
  long n = 0;
  for (const Entry& e : entries) {
    file.Buffer().Clear();
    encode_transaction(e.t, file.Buffer());
    file.Write(++n);
  }
}

std::vector<TransactionRecord> ReadTransact(const std::string& dir) {
  RecordFile file =
      RecordFile::Open(HostFileAccess(), SettingsForDirectory(dir), "TRANSACT", transaction_layout::kLength);
  std::vector<TransactionRecord> book;
  const long count = file.RecordCount();
  for (long n = 1; n <= count; ++n) book.push_back(decode_transaction(file.Read(n)));
  return book;
}

// The sums the ledger's contractor totals work out, by book/'s one rule:
// every record in record order, a refund by deposit taken off.
std::vector<double> ContractorTotalsOf(const std::vector<Entry>& entries) {
  ContractorTotals totals;
  Record record(transaction_layout::kLength);
  for (const Entry& e : entries) {
    record.Clear();
    encode_transaction(e.t, record);
    totals.add(record.Bytes().data());
  }
  return {totals.totals.begin(), totals.totals.end()};
}

long WritePayck(const std::string& out_dir, const std::vector<PayrollCheck>& checks) {
  namespace f = payroll_layout;
  RemoveOld(out_dir, "Payck");
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), "Payck", f::kLength);
  Record& record = file.Buffer();
  long n = 0;
  for (const PayrollCheck& check : checks) {
    record.Clear();
    record.SetByte(f::month, check.t.month);
    record.SetByte(f::day, check.t.day);
    record.SetDouble(f::check_amount, check.t.amount);
    // A reconciliation stores a cleared payroll check's number negated.
    record.SetInt16(f::check_number, check.cleared ? -check.t.check_number : check.t.check_number);
    file.Write(++n);
  }
  return n;
}

void WriteCarLog(const std::string& out_dir, const std::vector<Trip>& trips) {
  namespace f = car_log_layout;
  RemoveOld(out_dir, "CARLOG");
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), "CARLOG", f::kLength);
  Record& record = file.Buffer();
  long n = 0;
  for (const Trip& trip : trips) {
    record.Clear();
    record.SetText(f::trip_text, trip.text);
    record.SetSingle(f::mileage, trip.miles);
    file.Write(++n);
  }
}

void WriteYear(const std::string& out_dir, int year) {
  const std::string path = out_dir + "/YEAR";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << EncodeBookYear({year, false});
  if (!out) throw DemoError(path + ": cannot be written");
}

std::string Dollars(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "$%.2f", amount);
  return text;
}

// Every check the bank had to pay by the statement and had not: the book's
// and the payroll checks carried from the year before.
template <typename Visit>
void ForEachUnpaid(const Year& y, MonthDay statement, int bank, Visit visit) {
  for (const Entry& e : y.carried_payroll) {
    if (e.t.bank_number == bank && !PaidBy(e, statement)) visit(e);
  }
  for (const Entry& e : y.entries) {
    if (e.date > statement) break;
    if (e.t.bank_number == bank && e.IsCheck() && !PaidBy(e, statement)) visit(e);
  }
}

// The ending balance of bank b's statement: the book's balance at the
// statement date plus the checks the bank had not yet paid.
double EndingBalance(const Year& y, MonthDay statement, int bank) {
  double book_balance = 0;
  for (const Entry& e : y.entries) {
    if (e.date > statement) break;
    book_balance = bank == 1 ? e.t.bank1_balance : e.t.bank2_balance;
  }
  double not_paid = 0;
  ForEachUnpaid(y, statement, bank, [&](const Entry& e) { not_paid += e.t.amount; });
  return book_balance + not_paid;
}

// What the bank's statement showed for bank b.
void WriteStatement(std::ostream& out, const Year& y, MonthDay statement, int bank,
                    const std::string& bank_name) {
  std::string checks;
  std::string payroll_checks;
  ForEachUnpaid(y, statement, bank, [&](const Entry& e) {
    (e.IsPayroll() ? payroll_checks : checks) += " " + std::to_string(e.t.check_number);
  });
  out << "  " << bank << " " << bank_name << ": ending balance " << Dollars(EndingBalance(y, statement, bank))
      << '\n';
  if (!checks.empty()) out << "    checks not paid yet:" << checks << '\n';
  if (!payroll_checks.empty()) out << "    payroll checks not paid yet:" << payroll_checks << '\n';
}

// Rounds instead of cutting, since a double can fall just short of the cents: 0.29 * 100.0 gives
// 28.999999999999996, which must become 29.
long long CentsOf(double dollars) { return std::llround(dollars * 100.0); }

// A text of blanks alone becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The bank posts a deposit a day after the book's date and a check two
// days after, within the statement's month.
MonthDay Posted(MonthDay date, int days_later, MonthDay start, MonthDay end) {
  // A check carried over from an earlier month counts from the first of this one: written February
  // 27, it posts on March 3. Within the month, a check of March 10 posts on March 12, and a
  // deposit of March 31 stays on that day.
  if (date < start) return {start.month, std::min(start.day + days_later, end.day)};
  return {date.month, std::min(date.day + days_later, date.month == end.month ? end.day : 31)};
}

// Bank b's statement for the month ending at `end`, the one before it
// ending at `before` (none: the first of the year).
BankStatementFile BankStatementOf(const Year& y, MonthDay end, std::optional<MonthDay> before, int bank) {
  BankStatementFile s;
  s.bank = bank;
  s.year = y.year;
  s.start = {end.month, 1};
  s.end = end;
  s.ending_cents = CentsOf(EndingBalance(y, end, bank));
  std::map<int, size_t> check_lines;
  const auto add_check = [&](const Entry& e) {
    if (!PaidBy(e, end) || (before && PaidBy(e, *before))) return;
    // A correction shares its check's number: the bank paid the net.
    const auto found = check_lines.find(e.t.check_number);
    if (found != check_lines.end()) {
      s.lines[found->second].cents -= CentsOf(e.t.amount);
      return;
    }
    check_lines.emplace(e.t.check_number, s.lines.size());
    s.lines.push_back({Posted(e.date, 2, s.start, end), -CentsOf(e.t.amount), e.t.check_number,
                       "CHECK " + std::to_string(e.t.check_number)});
  };
  for (const Entry& e : y.carried_payroll) {
    if (e.t.bank_number == bank) add_check(e);
  }
  for (const Entry& e : y.entries) {
    if (e.date > end || e.t.bank_number != bank || e.clearing == Clearing::kOpening) continue;
    if (e.t.check_number == 0) {
      if (before && e.date <= *before) continue;
      const std::string name = e.t.amount < 0 ? Trimmed(e.t.description) : "DEPOSIT";
      s.lines.push_back({Posted(e.date, 1, s.start, end), CentsOf(e.t.amount), 0, name});
    } else if (e.IsCheck()) {
      add_check(e);
    }
  }
  std::stable_sort(s.lines.begin(), s.lines.end(),
                   [](const BankLine& a, const BankLine& b) { return a.posted < b.posted; });
  return s;
}

// The bank's files, each statement of its month.
std::vector<BankStatementFile> BankStatements(const Year& y) {
  std::vector<BankStatementFile> files;
  for (const MonthDay& end : y.bank_files) {
    std::optional<MonthDay> before;
    if (end.month > 1) before = MonthDay{end.month - 1, DaysInMonth(end.month - 1, y.year)};
    for (int bank = 1; bank <= 2; ++bank) files.push_back(BankStatementOf(y, end, before, bank));
  }
  return files;
}

void WriteStatements(const std::string& out_dir, const Year& y, const NameTables& tables) {
  std::ofstream out(out_dir + "/statements.txt", std::ios::binary | std::ios::trunc);
  out << "The bank statements of the demo company's past reconciliations (main menu B,\n"
         "Compare Bank Statement). The checks the last one found paid are marked\n"
         "cleared in TRANSACT, the payroll checks in Payck; reconciling it again, the\n"
         "ledger asks only about the checks it lists as not paid yet.\n";
  if (y.statements.empty()) {
    out << "\nNo statement yet this year. Last year's, to December, are in the folder\n"
        << closed_year_folder_name(y.year - 1) << ".\n";
  }
  for (const MonthDay& statement : y.statements) {
    out << "\nStatement of " << kMonthNames[statement.month - 1] << ' ' << statement.day << ", " << y.year
        << '\n';
    for (int bank = 1; bank <= 2 && bank <= tables.bank_count; ++bank) {
      WriteStatement(out, y, statement, bank, tables.BankName(bank));
    }
  }
  if (!out) throw DemoError(out_dir + "/statements.txt: cannot be written");
  WriteBankStatements(out_dir, BankStatements(y));
}

// Last year: the whole year, reconciled to December's statement.
Year LastYear(const Plan& plan, int year) {
  Year y;
  y.year = year;
  y.entries = plan.entries;
  y.statements = {{11, 30}, {12, 31}};
  y.bank_files = y.statements;
  SetCleared(y.entries, y.statements);
  SetBalances(y.entries);
  return y;
}

// The close's records at the head of the new book, read back, as the bank
// sees them: an opening is no bank line; a carried check is paid from the
// year's first day, but a check the bank was never to pay stays so.
std::vector<Entry> CarriedEntries(const std::vector<TransactionRecord>& new_book, const Year& last) {
  std::vector<Entry> entries;
  for (const TransactionRecord& t : new_book) {
    Entry e;
    e.t = t;
    e.date = {t.month, t.day};
    if (is_opening_record(t)) {
      e.clearing = Clearing::kOpening;
    } else if (is_carried_check(t)) {
      const auto old = std::find_if(last.entries.begin(), last.entries.end(), [&](const Entry& o) {
        return o.IsCheck() && o.t.bank_number == t.bank_number && o.t.check_number == t.check_number;
      });
      if (old != last.entries.end()) e.clearing = old->clearing;
    } else {
      throw DemoError("the close left a record that is neither an opening nor a carried check: " +
                      Trimmed(t.description));
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// This year: the close's records, then the year's entries up to today with
// their checks numbered on from last year's; last year's openings are not
// this year's.
Year ThisYear(const Plan& plan, const Year& last, const std::vector<TransactionRecord>& new_book,
              const CalendarDate& today, const std::vector<PayrollCheck>& payroll_at_close) {
  Year y;
  y.year = today.year;
  y.entries = CarriedEntries(new_book, last);
  const std::map<int, int> numbering = NextYearNumbering(last.entries);
  const MonthDay until{today.month, today.day};
  for (Entry e : plan.entries) {
    if (e.date > until || e.clearing == Clearing::kOpening) continue;
    e.t.check_number = NextYearCheckNumber(numbering, e.t.check_number);
    y.entries.push_back(std::move(e));
  }
  y.payroll_before = payroll_at_close;
  for (const PayrollCheck& check : payroll_at_close) {
    if (check.cleared) continue;
    Entry e;
    e.t = check.t;
    e.date = {1, 1};
    const auto old = std::find_if(last.entries.begin(), last.entries.end(), [&](const Entry& o) {
      return o.IsPayroll() && o.t.check_number == e.t.check_number;
    });
    e.clearing = old != last.entries.end() ? old->clearing : Clearing::kPayroll;
    y.carried_payroll.push_back(std::move(e));
  }
  y.statements = PastStatements(today);
  y.bank_files = y.statements;
  const MonthDay january{1, 31};
  if (!y.bank_files.empty() && y.bank_files.front() > january)
    y.bank_files.insert(y.bank_files.begin(), january);
  SetCleared(y.entries, y.statements);
  SetBalances(y.entries);
  return y;
}

// Payck: the year before's records as its close left them, those still
// open then as the year's statements found them, then the year's own.
std::vector<PayrollCheck> PayrollOf(const Year& y) {
  std::vector<PayrollCheck> checks;
  auto carried = y.carried_payroll.begin();
  for (const PayrollCheck& check : y.payroll_before) {
    if (check.cleared || carried == y.carried_payroll.end()) {
      checks.push_back(check);
    } else {
      checks.push_back({check.t, ClearedByStatements(*carried++, y.statements)});
    }
  }
  for (const Entry& e : y.entries) {
    if (e.IsPayroll()) checks.push_back({e.t, ClearedByStatements(e, y.statements)});
  }
  return checks;
}

std::vector<Trip> TripsUntil(const std::vector<Trip>& trips, MonthDay until) {
  std::vector<Trip> kept;
  for (const Trip& trip : trips) {
    if (trip.date <= until) kept.push_back(trip);
  }
  return kept;
}

}  // namespace

LedgerBooks MakeLedgerBooks(const std::string& demo_dir, const std::string& out_dir,
                            const CalendarDate& today) {
  CopyTables(demo_dir, out_dir);
  NameTables tables;
  const Settings settings = SettingsForDirectory(out_dir);
  read_bank_file(HostFileAccess(), settings, tables);
  read_class_file(HostFileAccess(), settings, tables);
  const std::vector<Contractor> contractors = ReadContractors(demo_dir);
  const Plan plan = ReadPlan(demo_dir, tables, ContractorNames(contractors));
  const std::string last_year_dir = out_dir + "/" + closed_year_folder_name(today.year - 1);
  if (std::filesystem::exists(last_year_dir)) {
    throw DemoError(last_year_dir + ": last year is closed there already; make the demo in a new folder");
  }

  // Last year, kept in the company folder until the close moves it.
  const Year last = LastYear(plan, today.year - 1);
  WriteTransact(out_dir, last.entries);
  WriteContract(out_dir, contractors, ContractorTotalsOf(last.entries));
  const std::vector<PayrollCheck> payroll_at_close = PayrollOf(last);
  WritePayck(out_dir, payroll_at_close);
  WriteCarLog(out_dir, plan.trips);
  WriteBankProfiles(out_dir);
  WriteYear(out_dir, last.year);

  const YearCloseOutcome closed = close_year(HostFileAccess(), settings, last.year, false);
  if (!closed.closed) throw DemoError(out_dir + ": " + year_close_refusal_text(closed));
  LedgerBooks books;
  books.last_year_dir = last_year_dir;
  WriteStatements(books.last_year_dir, last, tables);
  books.last_year_transactions = static_cast<long>(last.entries.size());
  books.last_year_statements = last.statements;

  const Year now = ThisYear(plan, last, ReadTransact(out_dir), today, payroll_at_close);
  WriteTransact(out_dir, now.entries);
  WriteContract(out_dir, contractors, ContractorTotalsOf(now.entries));
  books.payroll_checks = WritePayck(out_dir, PayrollOf(now));
  const std::vector<Trip> trips = TripsUntil(plan.trips, {today.month, today.day});
  WriteCarLog(out_dir, trips);
  WriteStatements(out_dir, now, tables);
  books.statements = now.statements;
  books.transactions = static_cast<long>(now.entries.size());
  books.trips = static_cast<long>(trips.size());
  return books;
}

}  // namespace tb::demo
