// tallybook import from any bytes: a table's name, the table as its file
// holds it (CLASS, BANK, SCREEN, company or CONTRACT) and the CSV. The CSV
// rows lie on lines 1, 2, ... in order; a dry run writes nothing and ends in
// a refusal on one message or the changes named by table; an import that
// a dry run accepted is accepted too, and then the same CSV, and a text
// table's dump, change nothing more.
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>

#include "books/book_files.h"
#include "books/tables/csv_rows.h"
#include "books/tables/table_import.h"
#include "books/tables/tables.h"
#include "fuzz/fuzz_support.h"
#include "storage/failure.h"
#include "storage/settings.h"

namespace {

using tb::books::TableColumns;
using tb::books::TableKind;

struct Result {
  int status = 0;
  bool failed = false;  // a tb::Failure from reading the table
  std::string out;
  std::string err;
};

Result Import(const TableColumns& table, const std::string& csv_path, bool dry_run) {
  std::ostringstream out;
  std::ostringstream err;
  tb::books::BooksRun run(tb::SettingsFromEnvironment(tb::fuzz::DataDir()), out, err);
  Result result;
  try {
    result.status = tb::books::ImportTable(run, csv_path, table, dry_run);
  } catch (const tb::Failure&) {
    result.failed = true;
  }
  result.out = out.str();
  result.err = err.str();
  return result;
}

void CheckLines(const Result& result, const TableColumns& table) {
  TB_FUZZ_CHECK(result.err.empty());
  std::string_view rest = result.out;
  const std::string start = std::string(table.name) + ": ";
  TB_FUZZ_CHECK(!rest.empty());
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    TB_FUZZ_CHECK(end != std::string_view::npos);
    const std::string_view line = rest.substr(0, end);
    TB_FUZZ_CHECK(line.starts_with(start) || line.starts_with(std::string(table.name) + " written") ||
                  line.starts_with("SCREEN written"));
    rest.remove_prefix(end + 1);
  }
}

bool NothingToChange(const Result& result, const TableColumns& table) {
  return !result.failed && result.status == 0 &&
         result.out == std::string(table.name) + ": nothing to change\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Pieces pieces(data, size);
  const std::string_view name = pieces.Next();
  const std::string_view existing = pieces.Next();
  const std::string_view csv = pieces.Next();

  const auto kinds = tb::books::TableKinds();
  const TableColumns* table = tb::books::FindTableKind(name, /*with_contract=*/true);
  if (table == nullptr) table = &kinds[name.empty() ? 0 : static_cast<unsigned char>(name[0]) % kinds.size()];

  std::optional<tb::books::CsvProblem> problem;
  long line = 0;
  for (const tb::books::CsvRow& row : tb::books::ReadCsvRows(csv, problem)) {
    TB_FUZZ_CHECK(row.line > line);
    TB_FUZZ_CHECK(!row.cells.empty());
    line = row.line;
  }
  if (problem) TB_FUZZ_CHECK(problem->line >= 1 && problem->column >= 1);

  for (const TableColumns& other : kinds) tb::fuzz::RemoveFile(other.name);
  if (!existing.empty()) tb::fuzz::WriteFile(table->name, existing);
  tb::fuzz::WriteFile("in.csv", csv);
  const std::string csv_path = tb::fuzz::DataDir() + "/in.csv";

  const Result dry = Import(*table, csv_path, /*dry_run=*/true);
  // Only a table that is there can fail to be read.
  TB_FUZZ_CHECK(!dry.failed || !existing.empty());
  if (!existing.empty()) TB_FUZZ_CHECK(tb::fuzz::ReadFile(table->name) == existing);
  // Nor is the class menu made.
  TB_FUZZ_CHECK(table->kind == TableKind::kScreen ||
                ::access((tb::fuzz::DataDir() + "/SCREEN").c_str(), F_OK) != 0);
  if (dry.failed) return 0;
  TB_FUZZ_CHECK(dry.status == 0 || dry.status == 1);
  if (dry.status == 1) {
    TB_FUZZ_CHECK(dry.out.empty());
    TB_FUZZ_CHECK(dry.err.starts_with("tallybook: ") && dry.err.ends_with("\n"));
    return 0;
  }
  CheckLines(dry, *table);

  const Result written = Import(*table, csv_path, /*dry_run=*/false);
  TB_FUZZ_CHECK(!written.failed && written.status == 0);
  CheckLines(written, *table);
  TB_FUZZ_CHECK(NothingToChange(Import(*table, csv_path, /*dry_run=*/true), *table));
  if (table->kind == TableKind::kContract) return 0;

  std::ostringstream dump;
  std::ostringstream dump_err;
  tb::books::BooksRun run(tb::SettingsFromEnvironment(tb::fuzz::DataDir()), dump, dump_err);
  TB_FUZZ_CHECK(tb::books::DumpTable(run, table->name, *table) == 0);
  tb::fuzz::WriteFile("in.csv", dump.str());
  TB_FUZZ_CHECK(NothingToChange(Import(*table, csv_path, /*dry_run=*/true), *table));
  return 0;
}
