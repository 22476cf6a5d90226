// The ledger's reference tables: contractors (CONTRACT), the class menu
// (SCREEN), banks (BANK), classes (CLASS) and the company lines (company).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/print_target.h"
#include "console/record.h"
#include "console/record_file.h"
#include "ledger/contract_layout.h"

namespace tb {

inline constexpr int kMaxContractors = 100;
inline constexpr int kMaxBanks = 5;
inline constexpr int kMaxClasses = 100;

struct BankEntry {
  std::string bank_name;
};

// A class's type as CLASS stores it: 1, 2 or 3; 0 for a class without one.
enum ClassKind : int {
  kNoClassKind = 0,
  kExpense = 1,
  kRevenue = 2,
  kNeitherExpenseNorRevenue = 3,
};

struct ClassEntry {
  std::string class_name;
  int class_type = kNoClassKind;  // a ClassKind
};

struct CompanyInfo {
  std::string company_name;
  std::string company_street;
  std::string company_city_state_zip;
  std::string company_id_number;
  std::string fifth_line;
};

// Index 0 of each table stands for none and holds an empty name.
struct ReferenceTables {
  int contractor_count = 0;
  std::array<std::string, kMaxContractors + 1> contractor_names{};
  std::array<std::string, 13> class_menu_text{};  // lines 1-12
  int bank_count = 0;
  std::array<BankEntry, kMaxBanks + 1> banks{};
  int class_count = 0;
  std::array<ClassEntry, kMaxClasses + 1> classes{};

  // Empty for a number without an entry.
  const std::string& ContractorName(long number) const;
  const std::string& BankName(long number) const;
  const std::string& ClassName(long number) const;
  ClassKind ClassType(long number) const;
};

// Opens CONTRACT (created empty when missing); contractor_count is its
// record count.
RecordFile open_contractor_file(Console& con, int& contractor_count);
// Reads CONTRACT, SCREEN, BANK and CLASS into the tables, in that order.
void load_reference_data(Console& con, ReferenceTables& tables);
// BANK and CLASS alone (the first 5 banks and 100 classes kept; every
// announced entry read past); also used by the books tool.
void load_bank_table(const FileAccess& files, const Settings& settings, ReferenceTables& tables);
void load_class_table(const FileAccess& files, const Settings& settings, ReferenceTables& tables);
CompanyInfo load_company_info(Console& con);
// Prints the class type word ("Expense " ...) without ending the line.
void show_class_type(const ReferenceTables& tables, long class_number, PrintTarget& out);
// The contractor table in two columns, to the screen or the printer.
void list_contractors(const ReferenceTables& tables, PrintTarget& out);

}  // namespace tb
