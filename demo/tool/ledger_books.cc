#include "demo/tool/ledger_books.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>

#include "book/contractor_totals.h"
#include "book/name_tables.h"
#include "console/calendar.h"
#include "demo/tool/bank_statements.h"
#include "demo/tool/company.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/payck.h"
#include "formats/transact.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::demo {
namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// How a check of the description stands with the bank.
enum class Clearing {
  kByStatements,  // paid by the first statement after it (see PaidBy)
  kOut,           // not yet paid by the bank at the last statement
  kPayroll,       // a payroll check: its clearing is kept in Payck
  kPayrollOut,
};

struct Entry {
  MonthDay date;
  TransactionRecord t;
  Clearing clearing = Clearing::kByStatements;
  bool IsCheck() const { return t.bank_number >= 1 && t.check_number > 0; }
  bool IsPayroll() const { return clearing == Clearing::kPayroll || clearing == Clearing::kPayrollOut; }
};

struct Trip {
  MonthDay date;
  std::string text;
  double miles = 0;
};

struct Plan {
  std::vector<Entry> entries;
  std::vector<Trip> trips;
};

std::string Text(const Description& d, const DescriptionLine& line, std::string_view cell,
                 const Field& field) {
  std::string text = Cp437Text(d, line, cell);
  if (text.size() > static_cast<size_t>(field.width)) {
    d.Fail(line, "'" + std::string(cell) + "' is longer than " + std::to_string(field.width) + " characters");
  }
  return text;
}

Clearing ParseClearing(const Description& d, const DescriptionLine& line, const std::string& cell) {
  if (cell.empty()) return Clearing::kByStatements;
  if (cell == "out") return Clearing::kOut;
  if (cell == "payroll") return Clearing::kPayroll;
  if (cell == "payroll out") return Clearing::kPayrollOut;
  d.Fail(line, "cleared is empty, 'out', 'payroll' or 'payroll out', not '" + cell + "'");
}

std::vector<std::string> ClassNames(const NameTables& tables) {
  std::vector<std::string> names;
  for (int n = 1; n <= tables.class_count; ++n) names.push_back(tables.ClassName(n));
  return names;
}

// date | bank | check | amount | class | contractor | description | payee | cleared | note
Entry ParseEntry(const Description& d, const DescriptionLine& line, const NameTables& tables,
                 const std::vector<std::string>& contractors) {
  namespace f = transaction_layout;
  const auto& cells = line.cells;
  if (cells.size() < 8 || cells.size() > 10) {
    d.Fail(line, "want date|bank|check|amount|class|contractor|description|payee|cleared|note");
  }
  Entry e;
  e.date = ParseMonthDay(d, line, cells[0]);
  TransactionRecord& t = e.t;
  t.month = e.date.month;
  t.day = e.date.day;
  t.bank_number = ParseWhole(d, line, cells[1]);
  if (t.bank_number < 0 || t.bank_number > tables.bank_count) d.Fail(line, "no bank " + cells[1]);
  t.check_number = ParseWhole(d, line, cells[2]);
  if (t.check_number < -32768 || t.check_number > 32767) d.Fail(line, "check number out of range");
  t.amount = ParseAmount(d, line, cells[3]);
  t.class_number = FindByStart(d, line, ClassNames(tables), cells[4], "class");
  if (t.class_number == 0) d.Fail(line, "a transaction needs a class");
  t.contractor_number = FindByStart(d, line, contractors, cells[5], "contractor");
  t.description = Text(d, line, cells[6], f::description);
  t.payee = Text(d, line, cells[7], f::payee);
  e.clearing = ParseClearing(d, line, cells.size() > 8 ? cells[8] : "");
  if (e.clearing != Clearing::kByStatements && !e.IsCheck())
    d.Fail(line, "only a check can be out or payroll");
  return e;
}

// date | trip | miles; the date ends the trip's text, as the log asks.
Trip ParseTrip(const Description& d, const DescriptionLine& line) {
  if (line.cells.size() != 3) d.Fail(line, "want date|trip|miles");
  Trip trip;
  trip.date = ParseMonthDay(d, line, line.cells[0]);
  const std::string text =
      line.cells[1] + ", " + kShortMonthNames[trip.date.month - 1] + " " + std::to_string(trip.date.day);
  trip.text = Text(d, line, text, car_log_layout::trip_text);
  trip.miles = ParseAmount(d, line, line.cells[2]);
  return trip;
}

// What the description holds up to today, in its order; each section in
// date order, as the books were kept.
Plan ReadPlan(const std::string& demo_dir, const NameTables& tables,
              const std::vector<std::string>& contractors, MonthDay today) {
  const Description d = ReadDescription(demo_dir + "/books.txt");
  Plan plan;
  MonthDay last_entry{};
  MonthDay last_trip{};
  for (const DescriptionLine& line : d.lines) {
    if (line.section == "transactions") {
      Entry e = ParseEntry(d, line, tables, contractors);
      if (e.date < last_entry) d.Fail(line, "the transactions are not in date order");
      last_entry = e.date;
      if (e.date <= today) plan.entries.push_back(std::move(e));
    } else if (line.section == "car log") {
      Trip trip = ParseTrip(d, line);
      if (trip.date < last_trip) d.Fail(line, "the trips are not in date order");
      last_trip = trip.date;
      if (trip.date <= today) plan.trips.push_back(std::move(trip));
    } else {
      d.Fail(line, "a line outside the [transactions] and [car log] sections");
    }
  }
  return plan;
}

// The reconciled statements: the ends of the two months before today's.
std::vector<MonthDay> PastStatements(const CalendarDate& today) {
  std::vector<MonthDay> statements;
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
  if (e.date.month == statement.month && e.date.day > statement.day - kDaysInTransit) return false;
  return e.clearing == Clearing::kByStatements || e.clearing == Clearing::kPayroll;
}

// Whether the last reconciliation found the check paid.
bool ClearedByStatements(const Entry& e, const std::vector<MonthDay>& statements) {
  return !statements.empty() && PaidBy(e, statements.back());
}

void SetCleared(std::vector<Entry>& entries, const std::vector<MonthDay>& statements) {
  for (Entry& e : entries) {
    // Payroll checks stand cleared in the book: the reconciliation asks
    // about them from Payck.
    const bool cleared = e.IsCheck() && (e.IsPayroll() || ClearedByStatements(e, statements));
    e.t.cleared = cleared ? "Y" : "N";
  }
}

// Running balances, record by record, as the entry screen carries them.
void SetBalances(std::vector<Entry>& entries) {
  BankBalances balances{};
  for (Entry& e : entries) {
    balances = balances_after(balances, e.t);
    e.t.bank1_balance = balances[0];
    e.t.bank2_balance = balances[1];
  }
}

void WriteTransact(const std::string& out_dir, const std::vector<Entry>& entries) {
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

long WritePayck(const std::string& out_dir, const std::vector<Entry>& entries,
                const std::vector<MonthDay>& statements) {
  namespace f = payroll_layout;
  RemoveOld(out_dir, "Payck");
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), "Payck", f::kLength);
  Record& record = file.Buffer();
  long n = 0;
  for (const Entry& e : entries) {
    if (!e.IsPayroll()) continue;
    record.Clear();
    record.SetByte(f::month, e.t.month);
    record.SetByte(f::day, e.t.day);
    record.SetDouble(f::check_amount, e.t.amount);
    // A reconciliation stores a cleared payroll check's number negated.
    const bool cleared = ClearedByStatements(e, statements);
    record.SetInt16(f::check_number, cleared ? -e.t.check_number : e.t.check_number);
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

std::string Dollars(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "$%.2f", amount);
  return text;
}

// The ending balance of bank b's statement: the book's balance at the
// statement date plus the checks the bank had not yet paid.
double EndingBalance(const std::vector<Entry>& entries, MonthDay statement, int bank) {
  double book_balance = 0;
  double not_paid = 0;
  for (const Entry& e : entries) {
    if (e.date > statement) break;
    book_balance = bank == 1 ? e.t.bank1_balance : e.t.bank2_balance;
    if (e.t.bank_number == bank && e.IsCheck() && !PaidBy(e, statement)) not_paid += e.t.amount;
  }
  return book_balance + not_paid;
}

// What the bank's statement showed for bank b.
void WriteStatement(std::ostream& out, const std::vector<Entry>& entries, MonthDay statement, int bank,
                    const std::string& bank_name) {
  std::string checks;
  std::string payroll_checks;
  for (const Entry& e : entries) {
    if (e.date > statement) break;
    if (e.t.bank_number != bank || !e.IsCheck() || PaidBy(e, statement)) continue;
    (e.IsPayroll() ? payroll_checks : checks) += " " + std::to_string(e.t.check_number);
  }
  out << "  " << bank << " " << bank_name << ": ending balance "
      << Dollars(EndingBalance(entries, statement, bank)) << '\n';
  if (!checks.empty()) out << "    checks not paid yet:" << checks << '\n';
  if (!payroll_checks.empty()) out << "    payroll checks not paid yet:" << payroll_checks << '\n';
}

long long CentsOf(double dollars) { return std::llround(dollars * 100.0); }

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The bank posts a deposit a day after the book's date and a check two
// days after, within the statement's month.
MonthDay Posted(MonthDay date, int days_later, MonthDay start, MonthDay end) {
  if (date < start) return {start.month, std::min(start.day + days_later, end.day)};
  return {date.month, std::min(date.day + days_later, date.month == end.month ? end.day : 31)};
}

// Bank b's statement for the month ending at `end`, the one before it
// ending at `before` (none: the first of the year).
BankStatementFile BankStatementOf(const std::vector<Entry>& entries, MonthDay end,
                                  std::optional<MonthDay> before, int bank, int year) {
  BankStatementFile s;
  s.bank = bank;
  s.year = year;
  s.start = {end.month, 1};
  s.end = end;
  s.ending_cents = CentsOf(EndingBalance(entries, end, bank));
  std::map<int, size_t> check_lines;
  for (const Entry& e : entries) {
    if (e.date > end || e.t.bank_number != bank) continue;
    if (e.t.check_number == 0) {
      if (before && e.date <= *before) continue;
      const std::string name = e.t.amount < 0 ? Trimmed(e.t.description) : "DEPOSIT";
      s.lines.push_back({Posted(e.date, 1, s.start, end), CentsOf(e.t.amount), 0, name});
    } else if (e.IsCheck() && PaidBy(e, end) && !(before && PaidBy(e, *before))) {
      // A correction shares its check's number: the bank paid the net.
      const auto found = check_lines.find(e.t.check_number);
      if (found != check_lines.end()) {
        s.lines[found->second].cents -= CentsOf(e.t.amount);
        continue;
      }
      check_lines.emplace(e.t.check_number, s.lines.size());
      s.lines.push_back({Posted(e.date, 2, s.start, end), -CentsOf(e.t.amount), e.t.check_number,
                         "CHECK " + std::to_string(e.t.check_number)});
    }
  }
  std::stable_sort(s.lines.begin(), s.lines.end(),
                   [](const BankLine& a, const BankLine& b) { return a.posted < b.posted; });
  return s;
}

std::vector<BankStatementFile> BankStatements(const std::vector<Entry>& entries,
                                              const std::vector<MonthDay>& statements, int year) {
  std::vector<BankStatementFile> files;
  for (size_t k = 0; k < statements.size(); ++k) {
    std::optional<MonthDay> before;
    if (k > 0) {
      before = statements[k - 1];
    } else if (statements[k].month > 1) {
      before = MonthDay{statements[k].month - 1, DaysInMonth(statements[k].month - 1, year)};
    }
    for (int bank = 1; bank <= 2; ++bank)
      files.push_back(BankStatementOf(entries, statements[k], before, bank, year));
  }
  return files;
}

void WriteStatements(const std::string& out_dir, const std::vector<Entry>& entries,
                     const std::vector<MonthDay>& statements, const NameTables& tables, int year) {
  std::ofstream out(out_dir + "/statements.txt", std::ios::binary | std::ios::trunc);
  out << "The bank statements of the demo company's past reconciliations (main menu B,\n"
         "Compare Bank Statement). The checks the last one found paid are marked\n"
         "cleared in TRANSACT, the payroll checks in Payck; reconciling it again, the\n"
         "ledger asks only about the checks it lists as not paid yet.\n";
  if (statements.empty()) out << "\nNo statement yet this year.\n";
  for (const MonthDay& statement : statements) {
    out << "\nStatement of " << kMonthNames[statement.month - 1] << ' ' << statement.day << ", " << year
        << '\n';
    for (int bank = 1; bank <= 2 && bank <= tables.bank_count; ++bank) {
      WriteStatement(out, entries, statement, bank, tables.BankName(bank));
    }
  }
  if (!out) throw DemoError(out_dir + "/statements.txt: cannot be written");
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

  Plan plan = ReadPlan(demo_dir, tables, ContractorNames(contractors), {today.month, today.day});
  LedgerBooks books;
  books.statements = PastStatements(today);
  SetCleared(plan.entries, books.statements);
  SetBalances(plan.entries);
  WriteTransact(out_dir, plan.entries);
  WriteContract(out_dir, contractors, ContractorTotalsOf(plan.entries));
  books.payroll_checks = WritePayck(out_dir, plan.entries, books.statements);
  WriteCarLog(out_dir, plan.trips);
  WriteStatements(out_dir, plan.entries, books.statements, tables, today.year);
  WriteBankStatements(out_dir, BankStatements(plan.entries, books.statements, today.year));
  books.transactions = static_cast<long>(plan.entries.size());
  books.trips = static_cast<long>(plan.trips.size());
  return books;
}

}  // namespace tb::demo
