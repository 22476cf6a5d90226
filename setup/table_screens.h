// The set-up program's screens for each table. The walk-through of a new
// company and the later menu both use them.
#pragma once

#include <optional>
#include <vector>

#include "console/console.h"
#include "formats/text_table_writer.h"
#include "setup/company_files.h"

namespace tb {

// The five company lines, each shown for editing.
void edit_company(Console& con, CompanyLines& lines);
// How many banks a new company has and their names.
std::vector<BankRow> ask_new_banks(Console& con);
// The opening balances of banks 1 and 2 and their day.
OpeningBalances ask_opening_balances(Console& con, const std::vector<BankRow>& banks);
// The starting list of classes, from a template.
std::vector<ClassRow> choose_class_template(Console& con);

// The list screens. `saved` is called after each change (the later menu
// writes the table there); a bank, class or contractor that a record of
// the book uses cannot be taken away.
void edit_banks(Console& con, std::vector<BankRow>& banks, const std::function<void()>& saved);
void edit_classes(Console& con, std::vector<ClassRow>& classes, const std::function<void()>& saved);
// Contractors are written to CONTRACT as each is typed.
void edit_contractors(Console& con);

// The class menu to write for the classes: all of them when they fit, else
// as many as fit (the screen says so). Nothing only when not even one fits.
ClassMenuRows class_menu_for(const std::vector<ClassRow>& classes, long& shown);
// Draws the class menu of the classes from the current row, or says they
// do not fit.
void show_class_menu(Console& con, const std::vector<ClassRow>& classes);

}  // namespace tb
