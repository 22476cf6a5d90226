// The set-up program's screens for each table. The walk-through of a new
// company and the later menu both use them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "console/console.h"
#include "formats/text_table_writer.h"
#include "setup/company_files.h"
#include "setup/row_change.h"

namespace tb {

// The five company lines, each shown for editing.
void edit_company(Console& con, CompanyLines& lines);
// How many banks a new company has and their names.
std::vector<BankRow> ask_new_banks(Console& con);
// The opening balances of banks 1 and 2 and their day, with the book's
// year (Enter keeps `default_year`). Balances dated 31 December of a year
// before `this_year` are refused: they open the next year's book.
OpeningBalances ask_opening_balances(Console& con, const std::vector<BankRow>& banks, int default_year,
                                     int this_year);
// The starting list of classes, from a template.
std::vector<ClassRow> choose_class_template(Console& con);

// Where a list screen's changes go: `write` makes each one as it is typed
// (the later menu's into the table, from the table as it is then; a new
// company's into its list, written at the end), and `read`, when set,
// gives the list as the table holds it now, read again before each
// showing.
template <typename Row>
struct ListStore {
  std::function<RowOutcome(const RowChange<Row>&, long& number)> write;
  std::function<std::vector<Row>()> read;
};

// The changes kept in the list alone.
template <typename Row>
ListStore<Row> kept_in_list(std::vector<Row>& rows, long most) {
  return {.write = [&rows, most](const RowChange<Row>& change,
                                 long& number) { return apply_row_change(rows, most, change, number); },
          .read = nullptr};
}

// The list screens; a bank, class or contractor that a record of the book
// uses cannot be taken away.
void edit_banks(Console& con, std::vector<BankRow>& banks, const ListStore<BankRow>& store);
void edit_classes(Console& con, std::vector<ClassRow>& classes, const ListStore<ClassRow>& store);
// Contractors are written to CONTRACT as each is typed, from the file as
// it is then.
void edit_contractors(Console& con);

// The class menu to write for the classes: all of them when they fit, else
// as many as fit (the screen says so). Nothing only when not even one fits.
ClassMenuRows class_menu_for(const std::vector<ClassRow>& classes, long& shown);
// Draws the class menu of the classes from the current row, or says they
// do not fit.
void show_class_menu(Console& con, const std::vector<ClassRow>& classes);

}  // namespace tb
