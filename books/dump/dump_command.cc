/*
 * Chooses how a file is dumped: the --as value, or else the file's own name, is looked up first
 * among the text tables, then among the record kinds.
 */
#include "books/dump/dump_command.h"

#include "books/dump/dump.h"
#include "books/tables/tables.h"

namespace tb::books {
namespace {

std::string KindNames() {
  std::string names;
  for (const FileKind& kind : file_kinds()) names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

}  // namespace

int DumpCommand(const CommandArgs& args, BooksRun& run) {
  const std::string& file = *args.operand;
  const std::optional<std::string> kind_name = args.Value("--as");
  if (const TableColumns* table = FindTableKind(kind_name ? *kind_name : file))
    return DumpTable(run, file, *table);
  const FileKind* kind = find_file_kind(kind_name ? *kind_name : file);
  // An unknown --as value is an error even when the file's own name is a known kind, as that name
  // is not tried.
  if (kind == nullptr && kind_name) {
    return UsageError(run.err, "unknown kind '" + *kind_name + "' (one of " + KindNames() + ")");
  }
  if (kind == nullptr) {
    return UsageError(run.err, "'" + file + "' is not one of the record files (" + KindNames() +
                                   "); give its kind with --as KIND");
  }
  return DumpFile(run, file, *kind);
}

}  // namespace tb::books
