/*
 * Walks the user through a new company and writes its tables at the end. The company lines, banks,
 * opening balances and classes stay in local variables until every question is answered.
 * Contractors are different: edit_contractors is given no list, and their number is read back from
 * CONTRACT for the summary. Whether the book is empty is settled once, and that answer governs the
 * questions, the writing and the summary alike.
 */
#include "setup/new_company.h"

#include <cstdlib>
#include <string>

#include "console/readers.h"
#include "console/system_date.h"
#include "formats/table_number.h"
#include "formats/text_table_names.h"
#include "setup/company_files.h"
#include "setup/fields.h"
#include "setup/table_screens.h"

namespace tb {
namespace {

std::string counted(long count, const std::string& noun, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? noun : plural);
}

// The year of today's date (TALLYBOOK_DATE or the clock).
int this_year() {
  const std::string date = ReadSystemDate();
  // The year is read from the seventh character on, so "01-02-2024" gives 2024. A date that is not
  // 10 characters long gives 0.
  return date.size() == 10 ? std::atoi(date.c_str() + 6) : 0;
}

}  // namespace

bool folder_has_no_company(Console& con) {
  // One table is enough to make a company. Records in TRANSACT alone do not, which is why
  // new_company must ask whether the book is empty.
  for (std::string_view name : kTextTableFiles) {
    if (data_file_exists(con, name)) return false;
  }
  return true;
}

void new_company(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " NEW COMPANY ");
  ShowLine(con, "");
  ShowLine(con, " This folder holds no company yet. The next screens ask for the company's");
  ShowLine(con, " name and number, its banks and their opening balances, its classes and");
  ShowLine(con, " its contractors; the tables are written at the end.");
  ShowLine(con, "");
  press_any_key(con);

  CompanyLines company{};
  edit_company(con, company);
  std::vector<BankRow> banks = ask_new_banks(con);
  // A book that already has records keeps them: no opening balances are asked for, and neither
  // TRANSACT nor YEAR is written.
  const bool book_is_empty = book_records(con) == 0;
  OpeningBalances opening;
  if (book_is_empty) {
    const int today = this_year();
    // A readable YEAR goes before today's year as the one proposed.
    opening = ask_opening_balances(con, banks, read_book_year_number(con).value_or(today), today);
  }
  std::vector<ClassRow> classes = choose_class_template(con);
  edit_classes(con, classes, kept_in_list(classes, kLargestTableNumber));
  edit_contractors(con);

  // Comes back as the number of classes the menu lists. With 30 classes and 27 listed, the summary
  // says "classes 1 to 27".
  long shown = 0;
  const ClassMenuRows menu = class_menu_for(classes, shown);
  // The year and the opening balances go before the tables. folder_has_no_company looks only at
  // the tables, so it still answers true if the writing stops in between.
  if (book_is_empty) write_book_year(con, opening.year);
  const int opening_records = book_is_empty ? write_opening_balances(con, opening) : 0;
  write_banks(con, banks);
  write_classes(con, classes);
  write_class_menu(con, menu);
  write_company(con, company);
  const long contractors = static_cast<long>(read_contractors(con).size());

  con.screen.ClearScreen();
  ShowLine(con, " THE NEW COMPANY IS WRITTEN ");
  ShowLine(con, "");
  ShowLine(con, " In this folder:");
  ShowLine(con, "   company    " + company[0]);
  ShowLine(con, "   BANK       " + counted(static_cast<long>(banks.size()), "bank", "banks"));
  ShowLine(con, "   CLASS      " + counted(static_cast<long>(classes.size()), "class", "classes"));
  ShowLine(con, "   SCREEN     the class menu, listing " + (shown == static_cast<long>(classes.size())
                                                                ? std::string("every class")
                                                                : "classes 1 to " + std::to_string(shown)));
  ShowLine(con,
           "   TRANSACT   " + (book_is_empty ? counted(opening_records, "opening balance", "opening balances")
                                             : std::string("kept as it was")));
  ShowLine(con, "   CONTRACT   " + counted(contractors, "contractor", "contractors"));
  ShowLine(con, "");
  ShowLine(con, " Start the ledger in this folder:  tallybook-ledger");
  ShowLine(con, " A ledger that is running sees the new tables at its next start.");
  ShowLine(con, " Start tallybook-setup here again to change the tables.");
  ShowLine(con, "");
  press_any_key(con);
}

}  // namespace tb
