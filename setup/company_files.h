// The company's files as the set-up program reads and writes them: the
// text tables whole and safely, CONTRACT and TRANSACT a record at a time
// under the record lock, as the ledger writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/opening_balances.h"
#include "console/console.h"
#include "formats/text_table_writer.h"
#include "setup/row_change.h"

namespace tb {

struct Contractor {
  std::string name;
  std::string street;
  std::string city_state_zip;
  std::string id_number;
  bool operator==(const Contractor&) const = default;
};

// Whether the data folder holds a file of that name.
bool data_file_exists(Console& con, std::string_view name);

// The text tables as the ledger reads them (at most 5 banks and 100
// classes kept); a missing file reads as empty.
CompanyLines read_company(Console& con);
std::vector<BankRow> read_banks(Console& con);
std::vector<ClassRow> read_classes(Console& con);
std::optional<ClassMenuRows> read_class_menu(Console& con);

// Whole, as a new company's tables are written at the end of its walk.
void write_company(Console& con, const CompanyLines& lines);
void write_banks(Console& con, const std::vector<BankRow>& banks);
void write_classes(Console& con, const std::vector<ClassRow>& classes);
void write_class_menu(Console& con, const ClassMenuRows& lines);

// One change of a list screen, made to BANK or CLASS under the table's
// lock, from the table as it is then.
RowOutcome change_bank(Console& con, const RowChange<BankRow>& change, long& number);
RowOutcome change_class(Console& con, const RowChange<ClassRow>& change, long& number);
// The company lines changed from as_read to lines, made to company under
// its lock: a line another program changed meanwhile stays as that one
// wrote it. The numbers (1-5) of those lines.
std::vector<int> change_company(Console& con, const CompanyLines& as_read, const CompanyLines& lines);

// Contractors 1 to 100 as CONTRACT holds them (created empty when missing).
std::vector<Contractor> read_contractors(Console& con);
// Writes a contractor under the record lock, from CONTRACT as it is then:
// an existing one only while it is as the screen showed it, a new one at
// the file's next number; its total paid kept as the file holds it (0 for
// a new one); synced.
RowOutcome change_contractor(Console& con, const RowChange<Contractor>& change, long& number);

// TRANSACT's records in use (an unused last record not counted).
long book_records(Console& con);
// Appends a deposit for bank 1 and one for bank 2 (each with a balance
// other than 0) as the book's first records, their running balances
// starting there; the number written.
int write_opening_balances(Console& con, const OpeningBalances& opening);
// The book's year as YEAR holds it; nothing without a readable one.
std::optional<int> read_book_year_number(Console& con);
// Writes YEAR for a new company's book, the year of its opening balances,
// in place of any there: its book is still empty.
void write_book_year(Console& con, int year);

enum class BookUse { kClass, kBank, kContractor };
// The first record of the book that names this class, bank or contractor
// number; nothing when none does (or there is no book).
std::optional<long> record_using(Console& con, BookUse use, long number);

}  // namespace tb
