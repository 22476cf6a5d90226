/*
 * Turns the book description into a Plan line by line, and works out how check numbers run on into
 * the next year. ReadPlan hands each line to ParseEntry or ParseTrip by its section; those convert
 * the cells and report a bad one through the description's Fail, with its line. The numbering
 * takes two steps: NextYearNumbering goes over the year's entries once, and NextYearCheckNumber
 * then looks up its map.
 */
#include "demo/tool/ledger_plan.h"

#include <algorithm>

#include "formats/carlog.h"

namespace tb::demo {
namespace {

constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Measured after the conversion to code page 437, so the width limits the text as the record
// stores it. A text too long is refused, not cut.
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
  if (cell == "opening") return Clearing::kOpening;
  d.Fail(line, "cleared is empty, 'out', 'payroll', 'payroll out' or 'opening', not '" + cell + "'");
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
  // The last two cells may be left off: without the ninth the clearing is by statements, and the
  // tenth, the note, is not read.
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
  // The range of a signed 16-bit integer. Zero and negative numbers pass here, but IsCheck counts
  // only numbers above zero.
  if (t.check_number < -32768 || t.check_number > 32767) d.Fail(line, "check number out of range");
  t.amount = ParseAmount(d, line, cells[3]);
  t.class_number = FindByStart(d, line, ClassNames(tables), cells[4], "class");
  if (t.class_number == 0) d.Fail(line, "a transaction needs a class");
  t.contractor_number = FindByStart(d, line, contractors, cells[5], "contractor");
  t.description = Text(d, line, cells[6], f::description);
  t.payee = Text(d, line, cells[7], f::payee);
  e.clearing = ParseClearing(d, line, cells.size() > 8 ? cells[8] : "");
  // Comes last because IsCheck reads the bank and check number set above. Check 0 in bank 1 may be
  // an opening but not 'out'; check 1001 in bank 1 the reverse.
  if (e.clearing == Clearing::kOpening) {
    if (t.check_number != 0 || t.bank_number == 0) d.Fail(line, "an opening is a deposit in a bank");
  } else if (e.clearing != Clearing::kByStatements && !e.IsCheck()) {
    d.Fail(line, "only a check can be out or payroll");
  }
  return e;
}

// date | trip | miles; the date ends the trip's text, as the log asks.
Trip ParseTrip(const Description& d, const DescriptionLine& line) {
  if (line.cells.size() != 3) d.Fail(line, "want date|trip|miles");
  Trip trip;
  trip.date = ParseMonthDay(d, line, line.cells[0]);
  // Joined before the width check, so the date counts towards it: 'Airport' on March 5 becomes
  // 'Airport, Mar 5', 14 characters.
  const std::string text =
      line.cells[1] + ", " + kShortMonthNames[trip.date.month - 1] + " " + std::to_string(trip.date.day);
  trip.text = Text(d, line, text, car_log_layout::trip_text);
  trip.miles = ParseAmount(d, line, line.cells[2]);
  return trip;
}

}  // namespace

// Each section in date order, as the books were kept.
Plan ReadPlan(const std::string& demo_dir, const NameTables& tables,
              const std::vector<std::string>& contractors) {
  const Description d = ReadDescription(demo_dir + "/books.txt");
  Plan plan;
  MonthDay last_entry{};
  MonthDay last_trip{};
  for (const DescriptionLine& line : d.lines) {
    if (line.section == "transactions") {
      Entry e = ParseEntry(d, line, tables, contractors);
      // Equal dates pass and keep the order of the file. Each section has its own last date, so
      // the two may alternate.
      if (e.date < last_entry) d.Fail(line, "the transactions are not in date order");
      last_entry = e.date;
      plan.entries.push_back(std::move(e));
    } else if (line.section == "car log") {
      Trip trip = ParseTrip(d, line);
      if (trip.date < last_trip) d.Fail(line, "the trips are not in date order");
      last_trip = trip.date;
      plan.trips.push_back(std::move(trip));
    } else {
      d.Fail(line, "a line outside the [transactions] and [car log] sections");
    }
  }
  return plan;
}

// Checks 1001, 1003 and 1040 give series 1 the span 1001 to 1040, so it adds 40 and 1001 becomes
// 1041. Gaps in the span count.
std::map<int, int> NextYearNumbering(const std::vector<Entry>& entries) {
  std::map<int, std::pair<int, int>> spans;  // series: lowest, highest
  for (const Entry& e : entries) {
    if (!e.IsCheck()) continue;
    const int n = e.t.check_number;
    const auto [at, added] = spans.try_emplace(n / 1000, n, n);
    if (!added) at->second = {std::min(at->second.first, n), std::max(at->second.second, n)};
  }
  std::map<int, int> numbering;
  for (const auto& [series, span] : spans) numbering[series] = span.second - span.first + 1;
  return numbering;
}

// Numbers that are zero or below, and those of a series without a check in the year, come back
// unchanged.
int NextYearCheckNumber(const std::map<int, int>& numbering, int check_number) {
  if (check_number <= 0) return check_number;
  const auto found = numbering.find(check_number / 1000);
  return found == numbering.end() ? check_number : check_number + found->second;
}

}  // namespace tb::demo
