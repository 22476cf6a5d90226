#include "setup/company_files.h"

#include <algorithm>

#include "formats/contract.h"
#include "formats/text_table_reader.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb {
namespace {

std::string trimmed_right(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace

bool data_file_exists(Console& con, std::string_view name) {
  return DataFileExists(con.files, con.settings, name);
}

CompanyLines read_company(Console& con) {
  if (!data_file_exists(con, "company")) return {};
  return ReadCompany(con.files, con.settings);
}

std::vector<BankRow> read_banks(Console& con) {
  if (!data_file_exists(con, "BANK")) return {};
  return ReadBankTable(con.files, con.settings);
}

std::vector<ClassRow> read_classes(Console& con) {
  if (!data_file_exists(con, "CLASS")) return {};
  return ReadClassTable(con.files, con.settings);
}

std::optional<ClassMenuRows> read_class_menu(Console& con) {
  if (!data_file_exists(con, "SCREEN")) return std::nullopt;
  return ReadClassMenu(con.files, con.settings);
}

void write_company(Console& con, const CompanyLines& lines) {
  WriteTextTable(con.files, con.settings, "company", EncodeCompany(lines));
}

void write_banks(Console& con, const std::vector<BankRow>& banks) {
  WriteTextTable(con.files, con.settings, "BANK", EncodeBankTable(banks));
}

void write_classes(Console& con, const std::vector<ClassRow>& classes) {
  WriteTextTable(con.files, con.settings, "CLASS", EncodeClassTable(classes));
}

void write_class_menu(Console& con, const ClassMenuRows& lines) {
  WriteTextTable(con.files, con.settings, "SCREEN", EncodeClassMenu(lines));
}

std::vector<Contractor> read_contractors(Console& con) {
  namespace f = contract_layout;
  RecordFile file = RecordFile::Open(con.files, con.settings, "CONTRACT", f::kLength);
  const long count = std::min<long>(file.RecordCount(), static_cast<long>(kLargestTableNumber));
  std::vector<Contractor> contractors;
  for (long n = 1; n <= count; ++n) {
    const Record& record = file.Read(n);
    contractors.push_back({trimmed_right(record.GetText(f::name)), trimmed_right(record.GetText(f::street)),
                           trimmed_right(record.GetText(f::city_state_zip)),
                           trimmed_right(record.GetText(f::id_number))});
  }
  return contractors;
}

void write_contractor(Console& con, long n, const Contractor& contractor) {
  namespace f = contract_layout;
  RecordFile file = RecordFile::Open(con.files, con.settings, "CONTRACT", f::kLength);
  {
    FileLock lock(file, LockKind::kExclusive);
    // The record as it is now: its total paid, written by the ledger's
    // contractor totals, stays.
    Record& record = file.Read(n);
    const double total_paid = n <= file.RecordCount() ? record.GetDouble(f::total_paid) : 0;
    record.SetText(f::name, contractor.name);
    record.SetText(f::street, contractor.street);
    record.SetText(f::city_state_zip, contractor.city_state_zip);
    record.SetText(f::id_number, contractor.id_number);
    record.SetDouble(f::total_paid, total_paid);
    file.Write(std::min(n, file.RecordCount() + 1));
    file.Sync();
  }
}

long book_records(Console& con) {
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", transaction_layout::kLength);
  return RecordsInUse(file);
}

int write_opening_balances(Console& con, const OpeningBalances& opening) {
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", transaction_layout::kLength);
  int written = 0;
  BankBalances balances{};
  FileLock lock(file, LockKind::kExclusive);
  // Only a book without records starts with them.
  if (RecordsInUse(file) > 0) return 0;
  for (int bank = 1; bank <= 2; ++bank) {
    const double amount = bank == 1 ? opening.bank1 : opening.bank2;
    if (amount == 0) continue;
    // A deposit, so that the running balances start from it as from any
    // other record.
    TransactionRecord deposit{.month = opening.month,
                              .day = opening.day,
                              .description = "Opening balance",
                              .payee = "",
                              .amount = amount,
                              .class_number = 0,
                              .contractor_number = 0,
                              .check_number = 0,
                              .cleared = "N",
                              .bank_number = bank,
                              .bank1_balance = 0,
                              .bank2_balance = 0};
    balances = balances_after(balances, deposit);
    deposit.bank1_balance = balances[0];
    deposit.bank2_balance = balances[1];
    Record& record = file.Buffer();
    record.Clear();
    encode_transaction(deposit, record);
    file.Write(++written);
  }
  file.Sync();
  return written;
}

std::optional<long> record_using(Console& con, BookUse use, long number) {
  namespace f = transaction_layout;
  if (!data_file_exists(con, "TRANSACT")) return std::nullopt;
  RecordFile file = RecordFile::Open(con.files, con.settings, "TRANSACT", f::kLength);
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
