/*
 * Reads and writes the company's tables and records for the set-up screens. Each call opens or
 * reads what it needs through the console's files and settings, so no row is held here between
 * calls. A change from a screen carries the data as the screen read it and is compared with the
 * file under its lock. What another program wrote meanwhile therefore stays, and the caller learns
 * of it from a RowOutcome or a list of line numbers.
 */
#include "setup/company_files.h"

#include <algorithm>

#include "book/opening_balances.h"
#include "formats/book_year.h"
#include "formats/contract.h"
#include "formats/table_number.h"
#include "formats/text_table_names.h"
#include "formats/text_table_reader.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {
namespace {

// Cuts the padding of fixed-width fields, blanks and NULs in any mixture, so that texts from a
// record can be compared and shown. A field of padding alone becomes empty; blanks at the front
// stay.
std::string trimmed_right(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// The total paid is left out on purpose of the comparison: a payment the ledger adds between the
// showing and the change does not make the contractor look changed.
Contractor contractor_of(const Record& record) {
  namespace f = contract_layout;
  return {trimmed_right(record.GetText(f::name)), trimmed_right(record.GetText(f::street)),
          trimmed_right(record.GetText(f::city_state_zip)), trimmed_right(record.GetText(f::id_number))};
}

// One row change to a numbered text table, read and written under its lock.
template <typename Row, typename Read, typename Encode>
RowOutcome change_table_row(Console& con, std::string_view name, long most, Read read, Encode encode,
                            const RowChange<Row>& change, long& number) {
  RowOutcome outcome = RowOutcome::kMade;
  ChangeTextTable(con.files, con.settings, name, [&](bool exists) -> std::optional<std::string> {
    // The rows are read again here, under the lock, and not taken from the screen, so the limit
    // and the comparison hold for the table as it is now. A missing file counts as an empty table,
    // and its first row gets number 1.
    std::vector<Row> rows = exists ? read(con) : std::vector<Row>{};
    outcome = apply_row_change(rows, most, change, number);
    // A refused change hands back no text to write; the reason leaves through outcome.
    if (outcome != RowOutcome::kMade) return std::nullopt;
    return encode(rows);
  });
  return outcome;
}

}  // namespace

bool data_file_exists(Console& con, std::string_view name) {
  return DataFileExists(con.files, con.settings, name);
}

CompanyLines read_company(Console& con) {
  if (!data_file_exists(con, kCompanyFile)) return {};
  return ReadCompany(con.files, con.settings);
}

std::vector<BankRow> read_banks(Console& con) {
  if (!data_file_exists(con, kBankFile)) return {};
  return ReadBankTable(con.files, con.settings);
}

std::vector<ClassRow> read_classes(Console& con) {
  if (!data_file_exists(con, kClassFile)) return {};
  return ReadClassTable(con.files, con.settings);
}

std::optional<ClassMenuRows> read_class_menu(Console& con) {
  // Nothing, as opposed to an empty menu, tells the caller that there is no SCREEN file.
  if (!data_file_exists(con, kScreenFile)) return std::nullopt;
  return ReadClassMenu(con.files, con.settings);
}

void write_company(Console& con, const CompanyLines& lines) {
  WriteTextTable(con.files, con.settings, kCompanyFile, EncodeCompany(lines));
}

void write_banks(Console& con, const std::vector<BankRow>& banks) {
  WriteTextTable(con.files, con.settings, kBankFile, EncodeBankTable(banks));
}

void write_classes(Console& con, const std::vector<ClassRow>& classes) {
  WriteTextTable(con.files, con.settings, kClassFile, EncodeClassTable(classes));
}

void write_class_menu(Console& con, const ClassMenuRows& lines) {
  WriteTextTable(con.files, con.settings, kScreenFile, EncodeClassMenu(lines));
}

RowOutcome change_bank(Console& con, const RowChange<BankRow>& change, long& number) {
  return change_table_row(con, kBankFile, kMaxBanks, read_banks, EncodeBankTable, change, number);
}

RowOutcome change_class(Console& con, const RowChange<ClassRow>& change, long& number) {
  return change_table_row(con, kClassFile, kLargestTableNumber, read_classes, EncodeClassTable, change,
                          number);
}

std::vector<int> change_company(Console& con, const CompanyLines& as_read, const CompanyLines& lines) {
  std::vector<int> kept;
  ChangeTextTable(con.files, con.settings, kCompanyFile, [&](bool exists) -> std::optional<std::string> {
    CompanyLines now = exists ? ReadCompany(con.files, con.settings) : CompanyLines{};
    // Starts the list afresh with each run of this function, so no line number can be listed
    // twice.
    kept.clear();
    for (size_t n = 0; n < now.size(); ++n) {
      if (lines[n] == as_read[n]) continue;
      if (now[n] != as_read[n]) {
        kept.push_back(static_cast<int>(n) + 1);
      } else {
        now[n] = lines[n];
      }
    }
    return EncodeCompany(now);
  });
  return kept;
}

std::vector<Contractor> read_contractors(Console& con) {
  namespace f = contract_layout;
  RecordFile file = RecordFile::Open(con.files, con.settings, "CONTRACT", f::kLength);
  // Records past the largest table number are not listed. The list keeps the file's order, so
  // contractor n stands at index n - 1.
  const long count = std::min<long>(file.RecordCount(), static_cast<long>(kLargestTableNumber));
  std::vector<Contractor> contractors;
  for (long n = 1; n <= count; ++n) contractors.push_back(contractor_of(file.Read(n)));
  return contractors;
}

RowOutcome change_contractor(Console& con, const RowChange<Contractor>& change, long& number) {
  namespace f = contract_layout;
  // Contractors are not taken away: a change without a row leaves the file and number untouched.
  if (!change.row) return RowOutcome::kMade;
  RecordFile file = RecordFile::Open(con.files, con.settings, "CONTRACT", f::kLength);
  // Taken before the records are counted and held until the return, so the count, the comparison
  // and the write all see the same file. Without it two programs could add a contractor at the
  // same number.
  FileLock lock(file, LockKind::kExclusive);
  // The file as it is now: a contractor imported meanwhile keeps its number
  // and its texts, and the total paid written by the ledger stays.
  const long count = std::min<long>(file.RecordCount(), static_cast<long>(kLargestTableNumber));
  if (change.as_read) {
    number = change.number;
    // The range is tested first, so that only a record within the file is read for the comparison.
    if (number < 1 || number > count || contractor_of(file.Read(number)) != *change.as_read) {
      return RowOutcome::kChangedMeanwhile;
    }
  } else {
    if (count >= static_cast<long>(kLargestTableNumber)) return RowOutcome::kFull;
    number = file.RecordCount() + 1;
  }
  Record& record = file.Read(number);
  const double total_paid = change.as_read ? record.GetDouble(f::total_paid) : 0;
  // A new record starts cleared, so fields not set below hold nothing left over. An existing one
  // is not cleared, and its other fields stay as the file has them.
  if (!change.as_read) record.Clear();
  record.SetText(f::name, change.row->name);
  record.SetText(f::street, change.row->street);
  record.SetText(f::city_state_zip, change.row->city_state_zip);
  record.SetText(f::id_number, change.row->id_number);
  record.SetDouble(f::total_paid, total_paid);
  file.Write(number);
  file.Sync();
  return RowOutcome::kMade;
}

long book_records(Console& con) {
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", transaction_layout::kLength);
  return RecordsInUse(file);
}

int write_opening_balances(Console& con, const OpeningBalances& opening) {
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", transaction_layout::kLength);
  return append_opening_balances(file, opening);
}

std::optional<int> read_book_year_number(Console& con) {
  const std::optional<BookYear> year = read_book_year(con.files, con.settings);
  if (!year) return std::nullopt;
  return year->year;
}

void write_book_year(Console& con, int year) {
  ChangeTextTable(con.files, con.settings, "YEAR", [&](bool) -> std::optional<std::string> {
    return EncodeBookYear({year, false});
  });
}

std::optional<long> record_using(Console& con, BookUse use, long number) {
  namespace f = transaction_layout;
  // Without a book no number is in use, and TRANSACT is not opened just to find that out.
  if (!data_file_exists(con, "TRANSACT")) return std::nullopt;
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", f::kLength);
  // The field is chosen once, and the scan then runs from record 1 and stops at the first match.
  // If records 4 and 9 both name bank 2, the answer is 4.
  const Field& field = use == BookUse::kClass  ? f::class_number
                       : use == BookUse::kBank ? f::bank_number
                                               : f::contractor_number;
  const long count = RecordsInUse(file);
  for (long n = 1; n <= count; ++n) {
    if (file.Read(n).GetByte(field) == number) return n;
  }
  return std::nullopt;
}

}  // namespace tb
