// The text tables (CLASS, BANK, SCREEN, company) as CSV: tallybook dump
// writes them, tallybook import takes the same columns back.
#pragma once

#include <span>
#include <string_view>

#include "books/book_files.h"

namespace tb::books {

enum class TableKind { kClass, kBank, kScreen, kCompany, kContract };

struct TableColumns {
  TableKind kind;
  std::string_view name;    // the file's name
  std::string_view header;  // the CSV's header row
};

// The text tables, and CONTRACT, which import also takes.
std::span<const TableColumns> TableKinds();
// The table of that name (a path's last part; exact, else ignoring case),
// or nothing.
const TableColumns* FindTableKind(std::string_view name, bool with_contract = false);

// Writes the text table as CSV (CRLF line ends) on run.out: the header row,
// then one row per class, bank or line (one row for company). Returns 0.
int DumpTable(BooksRun& run, std::string_view file, const TableColumns& table);

}  // namespace tb::books
