/*
 * Turns the parsed arguments into one ImportTable call: a missing or unknown table name ends in
 * UsageError before the CSV is opened, and the lookup is asked to include CONTRACT, which it can
 * leave out.
 */
#include "books/tables/import_command.h"

#include "books/tables/table_import.h"
#include "books/tables/tables.h"

namespace tb::books {

int ImportCommand(const CommandArgs& args, BooksRun& run) {
  const std::optional<std::string> kind = args.Value("--as");
  if (!kind) return UsageError(run.err, "import needs --as TABLE (CLASS, BANK, SCREEN, company or CONTRACT)");
  const TableColumns* table = FindTableKind(*kind, /*with_contract=*/true);
  if (table == nullptr) {
    return UsageError(run.err,
                      "unknown table '" + *kind + "' (one of CLASS, BANK, SCREEN, company, CONTRACT)");
  }
  return ImportTable(run, *args.operand, *table, args.Has("--dry-run"));
}

}  // namespace tb::books
