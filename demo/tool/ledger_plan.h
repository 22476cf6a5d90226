// The demo company's year as demo/books.txt describes it: the entries of
// TRANSACT in the order entered, each with how the bank paid it, and the
// trips of the car log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "book/name_tables.h"
#include "demo/tool/description.h"
#include "formats/transact.h"

namespace tb::demo {

// How an entry stands with the bank.
enum class Clearing {
  kByStatements,  // paid by the first statement after it (see PaidBy)
  kOut,           // not yet paid by the bank at the last statement
  kPayroll,       // a payroll check: its clearing is kept in Payck
  kPayrollOut,
  kOpening,  // the balance the company's first book opened with: no bank line
};

struct Entry {
  // The day the bank goes by: the record's own, but the new year's first
  // day for what a close carried across.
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

// Reads demo_dir/books.txt whole; a fault in it is a DemoError naming the
// line.
Plan ReadPlan(const std::string& demo_dir, const NameTables& tables,
              const std::vector<std::string>& contractors);

// What the next year's checks add to the year's numbers, by series (the
// numbers of one thousand): the span the series ran in the year, so that
// the next year's numbers go on from the year's last.
std::map<int, int> NextYearNumbering(const std::vector<Entry>& entries);

// The check number an entry of the year has in the next year.
int NextYearCheckNumber(const std::map<int, int>& numbering, int check_number);

}  // namespace tb::demo
