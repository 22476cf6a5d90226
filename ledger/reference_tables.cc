#include "ledger/reference_tables.h"

#include <climits>
#include <cmath>

#include "console/formats.h"
#include "console/sequential_reader.h"

namespace tb {
namespace {

// Texts from the small files are shown on one screen row each (the class menu
// fills rows 12-23); a longer line would wrap and scroll the entry screen away.
constexpr size_t kMaxTextColumns = 79;

const std::string kNoName;

std::string cut_to_row(std::string text) {
  if (text.size() > kMaxTextColumns) text.resize(kMaxTextColumns);
  return text;
}

// The number of entries a file announces, as a count of items to read: its
// whole part, 0 for a negative or unreadable count. A count far beyond the
// file simply runs into "INPUT PAST END " at the file's end.
long long announced_count(double announced) {
  if (!(announced >= 1)) return 0;  // also NaN
  if (announced >= static_cast<double>(LLONG_MAX)) return LLONG_MAX;
  return static_cast<long long>(std::floor(announced));
}

void load_contractor_names(Console& con, ReferenceTables& tables) {
  int count = 0;
  RecordFile file = open_contractor_file(con, count);
  tables.contractor_count = count;
  // Only the table's entries are read; records past 100 have no name here.
  const int kept = count < kMaxContractors ? count : kMaxContractors;
  for (int n = 1; n <= kept; ++n) {
    tables.contractor_names[static_cast<size_t>(n)] = file.Read(n).GetText(contract_layout::name);
  }
}

void load_class_menu(Console& con, ReferenceTables& tables) {
  SequentialReader screen = SequentialReader::Open(con.files, con.settings, "SCREEN");
  for (size_t line = 1; line <= 12; ++line) {
    tables.class_menu_text[line] = cut_to_row(screen.ReadString());
  }
}

}  // namespace

void load_bank_table(const FileAccess& files, const Settings& settings, ReferenceTables& tables) {
  SequentialReader bank = SequentialReader::Open(files, settings, "BANK");
  const long long announced = announced_count(bank.ReadNumber());
  // Every announced bank is read past so that a short file is reported; only
  // the first kMaxBanks are kept.
  for (long long n = 1; n <= announced; ++n) {
    std::string name = bank.ReadString();
    bank.ReadNumber();
    bank.ReadNumber();
    if (n <= kMaxBanks) {
      tables.banks[static_cast<size_t>(n)].bank_name = cut_to_row(std::move(name));
      tables.bank_count = static_cast<int>(n);
    }
  }
}

void load_class_table(const FileAccess& files, const Settings& settings, ReferenceTables& tables) {
  SequentialReader classes = SequentialReader::Open(files, settings, "CLASS");
  const long long announced = announced_count(classes.ReadNumber());
  for (long long n = 1; n <= announced; ++n) {
    std::string name = classes.ReadString();
    double type = classes.ReadNumber();
    classes.ReadNumber();
    if (n <= kMaxClasses) {
      ClassEntry& entry = tables.classes[static_cast<size_t>(n)];
      entry.class_name = cut_to_row(std::move(name));
      // A type that is no whole number in range shows no word.
      entry.class_type =
          (type >= 1 && type <= 3 && type == std::floor(type)) ? static_cast<int>(type) : kNoClassKind;
      tables.class_count = static_cast<int>(n);
    }
  }
}

const std::string& ReferenceTables::ContractorName(long number) const {
  if (number < 1 || number > contractor_count || number > kMaxContractors) return kNoName;
  return contractor_names[static_cast<size_t>(number)];
}

const std::string& ReferenceTables::BankName(long number) const {
  if (number < 1 || number > bank_count || number > kMaxBanks) return kNoName;
  return banks[static_cast<size_t>(number)].bank_name;
}

const std::string& ReferenceTables::ClassName(long number) const {
  if (number < 1 || number > class_count || number > kMaxClasses) return kNoName;
  return classes[static_cast<size_t>(number)].class_name;
}

ClassKind ReferenceTables::ClassType(long number) const {
  if (number < 1 || number > class_count || number > kMaxClasses) return kNoClassKind;
  return static_cast<ClassKind>(classes[static_cast<size_t>(number)].class_type);
}

RecordFile open_contractor_file(Console& con, int& contractor_count) {
  RecordFile file = RecordFile::Open(con.files, con.settings, "CONTRACT", contract_layout::kLength);
  const long count = file.RecordCount();
  contractor_count = count > INT_MAX ? INT_MAX : static_cast<int>(count);
  return file;
}

void load_reference_data(Console& con, ReferenceTables& tables) {
  // Start from empty tables so that nothing of an earlier run's files lingers
  // after a restart.
  tables = ReferenceTables{};
  load_contractor_names(con, tables);
  load_class_menu(con, tables);
  load_bank_table(con.files, con.settings, tables);
  load_class_table(con.files, con.settings, tables);
}

CompanyInfo load_company_info(Console& con) {
  SequentialReader company = SequentialReader::Open(con.files, con.settings, "company");
  CompanyInfo info;
  info.company_name = cut_to_row(company.ReadString());
  info.company_street = cut_to_row(company.ReadString());
  info.company_city_state_zip = cut_to_row(company.ReadString());
  info.company_id_number = cut_to_row(company.ReadString());
  info.fifth_line = cut_to_row(company.ReadString());
  return info;
}

void show_class_type(const ReferenceTables& tables, long class_number, PrintTarget& out) {
  switch (tables.ClassType(class_number)) {
    case kExpense: out.Write("Expense "); break;
    case kRevenue: out.Write("Revenue "); break;
    case kNeitherExpenseNorRevenue: out.Write("Neither Expense or Revenue "); break;
    case kNoClassKind: break;
  }
}

void list_contractors(const ReferenceTables& tables, PrintTarget& out) {
  // Only the table's entries: numbers past 100 can carry no name.
  const int listed = tables.contractor_count < kMaxContractors ? tables.contractor_count : kMaxContractors;
  for (int i = 1; i <= listed; ++i) {
    Out(out).Text(FormatNumber(i)).Text(tables.ContractorName(i));
    if (i % 2 == 0) {
      out.EndLine();
    } else {
      TabTo(out, 40);
    }
  }
  Out(out).Text(" ").End();
}

}  // namespace tb
