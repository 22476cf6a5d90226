// The company's files as the set-up program reads and writes them: the
// text tables whole and safely, CONTRACT and TRANSACT a record at a time
// under the record lock, as the ledger writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "formats/text_table_writer.h"

namespace tb {

struct Contractor {
  std::string name;
  std::string street;
  std::string city_state_zip;
  std::string id_number;
};

// The opening balances of banks 1 and 2 and their day.
struct OpeningBalances {
  double bank1 = 0;
  double bank2 = 0;
  int month = 0;
  int day = 0;
};

// Whether the data folder holds a file of that name.
bool data_file_exists(Console& con, std::string_view name);

// The text tables as the ledger reads them (at most 5 banks and 100
// classes kept); a missing file reads as empty.
CompanyLines read_company(Console& con);
std::vector<BankRow> read_banks(Console& con);
std::vector<ClassRow> read_classes(Console& con);
std::optional<ClassMenuRows> read_class_menu(Console& con);

void write_company(Console& con, const CompanyLines& lines);
void write_banks(Console& con, const std::vector<BankRow>& banks);
void write_classes(Console& con, const std::vector<ClassRow>& classes);
void write_class_menu(Console& con, const ClassMenuRows& lines);

// Contractors 1 to 100 as CONTRACT holds them (created empty when missing).
std::vector<Contractor> read_contractors(Console& con);
// Writes contractor n (an existing one or the next) under the record lock,
// its total paid kept as the file holds it (0 for a new one); synced.
void write_contractor(Console& con, long n, const Contractor& contractor);

// TRANSACT's records in use (an unused last record not counted).
long book_records(Console& con);
// Appends a deposit for bank 1 and one for bank 2 (each with a balance
// other than 0) as the book's first records, their running balances
// starting there; the number written.
int write_opening_balances(Console& con, const OpeningBalances& opening);

enum class BookUse { kClass, kBank, kContractor };
// The first record of the book that names this class, bank or contractor
// number; nothing when none does (or there is no book).
std::optional<long> record_using(Console& con, BookUse use, long number);

}  // namespace tb
