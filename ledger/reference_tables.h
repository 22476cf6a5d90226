// The ledger's reference tables: contractors (CONTRACT), the class menu
// (SCREEN), banks (BANK), classes (CLASS) and the company lines (company),
// read through their formats in formats/.
#pragma once

#include "book/name_tables.h"
#include "console/console.h"
#include "console/print_target.h"
#include "formats/company_file.h"
#include "formats/screen_file.h"
#include "storage/record_file.h"

namespace tb {

// Index 0 of each table stands for none and holds an empty name.
struct ReferenceTables : NameTables {
  ClassMenuText class_menu_text{};
};

// Opens CONTRACT (created empty when missing); contractor_count is its
// record count.
RecordFile open_contractor_file(Console& con, long& contractor_count);
// Reads CONTRACT, SCREEN, BANK and CLASS into the tables, in that order.
void load_reference_data(Console& con, ReferenceTables& tables);
CompanyInfo load_company_info(Console& con);
// Prints the class type word ("Expense " ...) without ending the line.
void show_class_type(const ReferenceTables& tables, long class_number, PrintTarget& out);
// The contractor table in two columns, to the screen or the printer.
void list_contractors(const ReferenceTables& tables, PrintTarget& out);

}  // namespace tb
