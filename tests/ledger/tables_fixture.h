// Reference tables set in place for the ledger's screen tests: one filler,
// and the two sets of names the tests were written against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledger/reference_tables.h"
#include "tests/support/kit.h"

namespace tb::test {

struct TableNames {
  std::vector<std::string_view> classes;  // of kinds 1, 2, 3 in turn
  std::vector<std::string_view> banks;
  std::vector<std::string_view> contractors;
  std::string_view class_menu_line;  // followed by the line's number
};

// Classes 1 Rent (expense), 2 Sales (revenue), 3 Transfer (neither); banks
// 1 First National and 2 Savings; contractors 1 Bob Builder, 2 Ann Plumber.
inline const TableNames kBookTables{{"Rent", "Sales", "Transfer"},
                                    {"First National", "Savings"},
                                    {"Bob Builder", "Ann Plumber"},
                                    "menu line "};

// Classes 1 Office Rent (expense), 2 Sales (revenue), 3 Transfer (neither);
// banks 1 First National, 2 Savings Bank, 3 Credit Union; contractors 1-3.
inline const TableNames kEntryTables{{"Office Rent", "Sales", "Transfer"},
                                     {"First National", "Savings Bank", "Credit Union"},
                                     {"Ann Able", "Bob Baker", "Cal Cook"},
                                     "class menu line "};

inline void FillTables(ReferenceTables& tables, const TableNames& names) {
  tables.class_count = static_cast<int>(names.classes.size());
  for (size_t i = 0; i < names.classes.size(); ++i) {
    tables.classes[i + 1] = {std::string(names.classes[i]), static_cast<int>(i % 3) + kExpense};
  }
  tables.bank_count = static_cast<int>(names.banks.size());
  for (size_t i = 0; i < names.banks.size(); ++i) tables.banks[i + 1].bank_name = std::string(names.banks[i]);
  tables.contractor_count = static_cast<int>(names.contractors.size());
  for (size_t i = 0; i < names.contractors.size(); ++i) {
    tables.contractor_names[i + 1] = Padded(names.contractors[i], 30);
  }
  for (size_t line = 1; line <= 12; ++line) {
    tables.class_menu_text[line] = std::string(names.class_menu_line) + std::to_string(line);
  }
}

}  // namespace tb::test
