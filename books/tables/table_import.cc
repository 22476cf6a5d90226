/*
 * Checks a CSV against the table it is meant for and writes the table only when every row fits.
 * ImportTable splits the file into rows and tests header and cell counts with ShapeRefusal; that
 * must come first, as the later steps index cells unchecked. CONTRACT then goes to
 * ImportContractors, while the text tables get an Outcome that holds a refusal, or the changes and
 * the new bytes. A RowReader shares one optional Refusal with the code that makes it, so the first
 * bad cell stops the reading. Outside a dry run, the old rows are read inside the lock that covers
 * the write.
 */
#include "books/tables/table_import.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "book/class_menu_layout.h"
#include "books/tables/csv_rows.h"
#include "books/tables/table_csv_file.h"
#include "formats/contract.h"
#include "formats/cp437_text.h"
#include "formats/record_csv.h"
#include "formats/text_table_names.h"
#include "formats/text_table_reader.h"
#include "formats/text_table_writer.h"
#include "storage/record_file.h"

namespace tb::books {
namespace {

// A CSV that cannot be read ends the import as it ends a statement.
constexpr int kUnreadable = 2;

// A row that does not fit: where, and why.
struct Refusal {
  long line = 0;
  // From 1, counted in cells rather than characters: the type in a CLASS row is column 3.
  long column = 0;
  std::string message;
};

// The cells of one CSV row, read into a table's values; the first refusal
// is kept.
class RowReader {
 public:
  RowReader(const CsvRow& row, std::optional<Refusal>& refusal) : row_(row), refusal_(refusal) {}

  // The column must be one that ShapeRefusal has shown to be there. After a refusal this returns
  // an empty string, so callers can read a whole row without testing after each cell.
  std::string Text(size_t column, size_t limit) {
    if (refusal_) return {};
    // A spreadsheet keeps a line break in a cell; a table's text is one
    // line of its file.
    if (row_.cells[column].find_first_of("\r\n") != std::string::npos) {
      Refuse(column, "the text holds a line break, which the tables cannot hold");
      return {};
    }
    // The conversion comes before the length check because a character may take several bytes in
    // UTF-8 but one in code page 437: é is two bytes in the cell and one in the text handed to
    // TextItemProblem.
    const auto text = cp437_from_utf8(unguarded_text(row_.cells[column]));
    if (!text) {
      Refuse(column, "a character the PC character set (code page 437) cannot hold");
      return {};
    }
    if (const auto problem = TextItemProblem(*text, limit)) Refuse(column, "the text holds " + *problem);
    return *text;
  }

  double Number(size_t column) {
    if (refusal_) return 0;
    const std::string& cell = row_.cells[column];
    double value = 0;
    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The whole cell must be one finite number: "12abc" leaves the end pointer at the a, "1e999"
    // is out of range, and "inf" and "nan" parse but fail isfinite. from_chars itself refuses a
    // leading blank or plus sign.
    if (cell.empty() || result.ec != std::errc() || result.ptr != cell.data() + cell.size() ||
        !std::isfinite(value)) {
      Refuse(column, "'" + cell + "' is not a number");
    }
    return value;
  }

  int TypeCode(size_t column) {
    const double type = Number(column);
    if (refusal_) return 0;
    // Compared as doubles, so 2 and 2.0 both pass, and 2.5 is refused rather than cut to 2.
    if (type != 1 && type != 2 && type != 3) {
      // Not cast: a type far past an int's range has no int.
      Refuse(column, "the type is " + row_.cells[column] + ": 1 expense, 2 revenue or 3 neither");
      return 0;
    }
    return static_cast<int>(type);
  }

  // The row's number must be the next one.
  void Numbered(long expected, std::string_view noun, long most, std::string_view plural) {
    if (refusal_) return;
    if (expected > most) {
      Refuse(0, "more than " + std::to_string(most) + " " + std::string(plural));
      return;
    }
    const double number = Number(0);
    if (refusal_) return;
    // The expected number is the row's place under the header, so a third row holding 4 is
    // refused, as is a second row that repeats 1.
    if (number != static_cast<double>(expected)) {
      Refuse(0, std::string(noun) + " " + row_.cells[0] + " where " + std::string(noun) + " " +
                    std::to_string(expected) +
                    " belongs: rows are matched by number, 1, 2, 3... in order, and a "
                    "new one takes the next number");
    }
  }

  // Keeps the earliest refusal in reading order. The column comes counted from 0 and is stored
  // from 1; the line is the one the row starts on.
  void Refuse(size_t column, std::string message) {
    if (!refusal_) refusal_ = Refusal{row_.line, static_cast<long>(column) + 1, std::move(message)};
  }

 private:
  const CsvRow& row_;
  std::optional<Refusal>& refusal_;
};

// Splits at commas alone, which is enough because the table headers hold no quotes. After the last
// comma the count, npos - start, reaches past the end and substr cuts it to what is left.
std::vector<std::string> HeaderCells(std::string_view header) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t comma = header.find(',', start);
    cells.emplace_back(header.substr(start, comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

// The header and the number of cells of every row.
std::optional<Refusal> ShapeRefusal(const std::vector<CsvRow>& rows, const TableColumns& table) {
  const std::vector<std::string> header = HeaderCells(table.header);
  if (rows.empty()) return Refusal{1, 1, "no header row: it must be " + std::string(table.header)};
  for (size_t column = 0; column < header.size() || column < rows[0].cells.size(); ++column) {
    if (column >= header.size() || column >= rows[0].cells.size() ||
        rows[0].cells[column] != header[column]) {
      return Refusal{rows[0].line, static_cast<long>(column) + 1,
                     "the header row must be " + std::string(table.header)};
    }
  }
  for (size_t n = 1; n < rows.size(); ++n) {
    const size_t cells = rows[n].cells.size();
    // The column reported is the first missing or the first surplus cell: with 4 expected, 3 cells
    // give column 4 and 6 cells give column 5.
    if (cells != header.size()) {
      return Refusal{
          rows[n].line, static_cast<long>(std::min(cells, header.size())) + 1,
          std::to_string(header.size()) + " columns expected, " + std::to_string(cells) + " given"};
    }
  }
  return std::nullopt;
}

// The line just after the last row, where a row left out would stand.
long LineAfter(const std::vector<CsvRow>& rows) { return rows.empty() ? 1 : rows.back().line + 1; }

std::optional<Refusal> LeftOut(const std::vector<CsvRow>& rows, size_t given, size_t existing,
                               std::string_view noun, std::string_view file) {
  // With 2 rows given and 5 existing, row 3 is named. The given numbers have already been checked
  // to run from 1 without a gap, so a shorter list can only lack rows at the end.
  if (given >= existing) return std::nullopt;
  return Refusal{LineAfter(rows), 1,
                 std::string(noun) + " " + std::to_string(given + 1) + " of " + std::string(file) +
                     " is left out: rows of the table are never taken away or renumbered"};
}

// What changed, one line each; empty when nothing did.
template <typename Row, typename Name>
std::vector<std::string> Changes(const std::vector<Row>& old_rows, const std::vector<Row>& new_rows,
                                 std::string_view noun, Name name) {
  std::vector<std::string> lines;
  // Walks the new rows only, so LeftOut must have passed first: an old row missing from new_rows
  // would go unmentioned.
  for (size_t n = 0; n < new_rows.size(); ++n) {
    const bool added = n >= old_rows.size();
    if (!added && old_rows[n] == new_rows[n]) continue;
    lines.push_back(std::string(added ? "added " : "changed ") + std::string(noun) + " " +
                    std::to_string(n + 1) + ": " + utf8_from_cp437(name(new_rows[n])));
  }
  return lines;
}

// Either refusal is set and the other fields stay empty, or they describe the table to write; look
// at refusal before using the rest.
struct Outcome {
  std::optional<Refusal> refusal;
  std::vector<std::string> changes;
  bool write = false;  // the file is to be written (changed, or missing)
  std::string bytes;
  std::vector<ClassRow> classes;  // CLASS: for the class menu of a folder without one
};

// The names a numbered table's rows go by in its refusals and changes.
struct TableWords {
  std::string_view noun;
  std::string_view plural;
  std::string_view file;
};

// The outcome of a numbered table's rows, each read by read_row after its
// number; the rows read stand in kept.
template <typename Row, typename ReadRow, typename Encode>
Outcome TableOutcome(const std::vector<CsvRow>& rows, const std::vector<Row>& old_rows, bool exists,
                     const TableWords& words, long most, ReadRow read_row, Encode encode,
                     std::vector<Row>& kept) {
  Outcome outcome;
  // Row 0 is the header, so n is also the number the row must carry. The reader sets
  // outcome.refusal, which ends the loop.
  for (size_t n = 1; n < rows.size() && !outcome.refusal; ++n) {
    RowReader cells(rows[n], outcome.refusal);
    cells.Numbered(static_cast<long>(n), words.noun, most, words.plural);
    // A refused row is still pushed, perhaps half filled; the return on a refusal below keeps it
    // from being compared or encoded.
    kept.push_back(read_row(cells));
  }
  if (!outcome.refusal) outcome.refusal = LeftOut(rows, kept.size(), old_rows.size(), words.noun, words.file);
  if (outcome.refusal) return outcome;
  outcome.changes = Changes(old_rows, kept, words.noun, [](const Row& row) { return row.name; });
  // A missing file is written even when the CSV holds only its header, which gives no changes.
  outcome.write = !exists || !outcome.changes.empty();
  outcome.bytes = encode(kept);
  return outcome;
}

// The rows are handed back because ImportTable may lay out a class menu from them. On a refusal
// they are dropped, as the last one may be half read.
Outcome ClassOutcome(const std::vector<CsvRow>& rows, const std::vector<ClassRow>& old_rows, bool exists) {
  std::vector<ClassRow> classes;
  Outcome outcome = TableOutcome(
      rows, old_rows, exists, {"class", "classes", kClassFile}, kLargestTableNumber,
      [](RowReader& cells) {
        ClassRow row;
        row.name = cells.Text(1, kMaxTextColumns);
        row.type = cells.TypeCode(2);
        row.extra = cells.Number(3);
        return row;
      },
      EncodeClassTable, classes);
  if (!outcome.refusal) outcome.classes = std::move(classes);
  return outcome;
}

Outcome BankOutcome(const std::vector<CsvRow>& rows, const std::vector<BankRow>& old_rows, bool exists) {
  std::vector<BankRow> banks;
  return TableOutcome(
      rows, old_rows, exists, {"bank", "banks", kBankFile}, kMaxBanks,
      [](RowReader& cells) {
        BankRow row;
        row.name = cells.Text(1, kMaxTextColumns);
        row.number_1 = cells.Number(2);
        row.number_2 = cells.Number(3);
        return row;
      },
      EncodeBankTable, banks);
}

Outcome ScreenOutcome(const std::vector<CsvRow>& rows, const std::optional<ClassMenuRows>& old_lines) {
  Outcome outcome;
  ClassMenuRows lines{};
  for (size_t n = 1; n < rows.size() && !outcome.refusal; ++n) {
    RowReader cells(rows[n], outcome.refusal);
    cells.Numbered(static_cast<long>(n), "line", kClassMenuLines, "lines");
    // Numbered refuses a row past the last line but does not leave this loop body, so the test
    // keeps the index inside the array.
    if (n <= lines.size()) lines[n - 1] = cells.Text(1, kClassMenuWidth);
  }
  // The header makes rows.size() one more than the lines given: 10 lines give 11, which is also
  // the number of the first missing line. ShapeRefusal has ruled out empty rows, where size() - 1
  // would wrap around.
  if (!outcome.refusal && rows.size() - 1 < lines.size()) {
    outcome.refusal =
        Refusal{LineAfter(rows), 1,
                "line " + std::to_string(rows.size()) + " is missing: the class menu has 12 lines"};
  }
  if (outcome.refusal) return outcome;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (!old_lines || (*old_lines)[n] != lines[n]) {
      outcome.changes.push_back((old_lines ? "changed line " : "added line ") + std::to_string(n + 1) + ": " +
                                utf8_from_cp437(lines[n]));
    }
  }
  outcome.write = !outcome.changes.empty();
  outcome.bytes = EncodeClassMenu(lines);
  return outcome;
}

// This is the one table whose rows carry no number: a cell's position picks its line, and the
// header's names label the changes.
Outcome CompanyOutcome(const std::vector<CsvRow>& rows, const std::optional<CompanyLines>& old_lines,
                       const TableColumns& table) {
  Outcome outcome;
  if (rows.size() != 2) {
    outcome.refusal = Refusal{rows.size() < 2 ? LineAfter(rows) : rows[2].line, 1,
                              "company takes one row, under the header row"};
    return outcome;
  }
  RowReader cells(rows[1], outcome.refusal);
  CompanyLines lines{};
  for (size_t n = 0; n < lines.size(); ++n) lines[n] = cells.Text(n, kMaxTextColumns);
  if (outcome.refusal) return outcome;
  const std::vector<std::string> names = HeaderCells(table.header);
  for (size_t n = 0; n < lines.size(); ++n) {
    if (!old_lines || (*old_lines)[n] != lines[n])
      outcome.changes.push_back((old_lines ? "changed " : "added ") + names[n] + ": " +
                                utf8_from_cp437(lines[n]));
  }
  outcome.write = !outcome.changes.empty();
  outcome.bytes = EncodeCompany(lines);
  return outcome;
}

// A hand-written table may hold more rows than the programs keep; written
// again from the rows kept, it would lose the rest.
std::string RowsPastTheLimit(TableKind kind, long long announced, size_t kept) {
  const bool classes = kind == TableKind::kClass;
  const std::string noun = classes ? "class" : "bank";
  const std::string plural = classes ? "classes" : "banks";
  // With 100 kept, 101 announced gives "class 101", 102 gives "classes 101 and 102", and 105 gives
  // "classes 101 to 105".
  const long long first = static_cast<long long>(kept) + 1;
  std::string lost = first == announced
                         ? noun + " " + std::to_string(first)
                         : plural + " " + std::to_string(first) +
                               (first + 1 == announced ? " and " : " to ") + std::to_string(announced);
  return "holds " + std::to_string(announced) + " " + plural + ", more than the " + std::to_string(kept) +
         " it can keep: writing it would lose " + lost + "; nothing written";
}

void Report(BooksRun& run, const std::string& csv_path, const Refusal& refusal) {
  run.err << "tallybook: " << csv_path << ":" << refusal.line << ":" << refusal.column << ": "
          << refusal.message << "\n";
}

void PrintChanges(BooksRun& run, std::string_view file, const std::vector<std::string>& changes) {
  for (const std::string& line : changes) run.out << file << ": " << line << "\n";
}

// CONTRACT: the records read and written under the record lock, as the
// ledger writes them; total_paid stays as the file holds it.
int ImportContractors(BooksRun& run, const std::string& csv_path, const std::vector<CsvRow>& rows,
                      bool dry_run) {
  namespace f = contract_layout;
  // The four fields an import may change. total_paid is left out, so it plays no part in whether a
  // contractor has changed.
  struct Texts {
    std::string name, street, city_state_zip, id_number;
    bool operator==(const Texts&) const = default;
  };
  // A record's texts are padded with blanks: a cell's trailing blanks are
  // that padding, so that a cell given with them is no change.
  const auto padding_cut = [](std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
  };
  std::optional<Refusal> refusal;
  std::vector<Texts> given;
  // The CSV is read to its end before CONTRACT is opened, so a refused row touches neither the
  // file nor its lock. Cell 5, total_paid, must be present for the column count, but its value is
  // not read.
  for (size_t n = 1; n < rows.size() && !refusal; ++n) {
    RowReader cells(rows[n], refusal);
    cells.Numbered(static_cast<long>(n), "contractor", kLargestTableNumber, "contractors");
    Texts row;
    row.name = padding_cut(cells.Text(1, static_cast<size_t>(f::name.width)));
    row.street = padding_cut(cells.Text(2, static_cast<size_t>(f::street.width)));
    row.city_state_zip = padding_cut(cells.Text(3, static_cast<size_t>(f::city_state_zip.width)));
    row.id_number = padding_cut(cells.Text(4, static_cast<size_t>(f::id_number.width)));
    given.push_back(row);
  }
  if (refusal) {
    Report(run, csv_path, *refusal);
    return 1;
  }
  const auto texts_of = [&](const Record& record) {
    return Texts{padding_cut(record.GetText(f::name)), padding_cut(record.GetText(f::street)),
                 padding_cut(record.GetText(f::city_state_zip)), padding_cut(record.GetText(f::id_number))};
  };
  const bool exists = DataFileExists(run.access, run.settings, "CONTRACT");
  std::optional<RecordFile> file;
  // Declared after file so that it is destroyed first: the lock goes while the file it was taken
  // on still exists.
  std::optional<FileLock> lock;
  long count = 0;
  std::vector<Texts> old_rows;
  if (dry_run) {
    // Read only, under a shared lock, as the reading commands read: a dry
    // run works on a share it may not write.
    if (exists) {
      BookFile book(run.access, DataFilePath(run.settings, "CONTRACT"), f::kLength);
      count = book.RecordCount();
      for (long n = 1; n <= count; ++n) old_rows.push_back(texts_of(book.Read(n)));
    }
  } else {
    file = RecordFile::Open(run.access, run.settings, "CONTRACT", f::kLength);
    // Taken before the count and the records are read, and held until the return, so the rows
    // compared are the rows written over.
    lock.emplace(*file, LockKind::kExclusive);
    count = file->RecordCount();
    for (long n = 1; n <= count; ++n) old_rows.push_back(texts_of(file->Read(n)));
  }
  if (auto left_out = LeftOut(rows, given.size(), old_rows.size(), "contractor", "CONTRACT")) {
    Report(run, csv_path, *left_out);
    return 1;
  }
  const auto changes = Changes(old_rows, given, "contractor", [](const Texts& row) { return row.name; });
  PrintChanges(run, "CONTRACT", changes);
  if (changes.empty()) {
    run.out << "CONTRACT: nothing to change\n";
    return 0;
  }
  if (dry_run) {
    run.out << "CONTRACT: dry run, nothing written\n";
    return 0;
  }
  for (size_t n = 0; n < given.size(); ++n) {
    if (n < old_rows.size() && old_rows[n] == given[n]) continue;
    const long number = static_cast<long>(n) + 1;
    Record& record = file->Read(number);
    record.SetText(f::name, given[n].name);
    record.SetText(f::street, given[n].street);
    record.SetText(f::city_state_zip, given[n].city_state_zip);
    record.SetText(f::id_number, given[n].id_number);
    // An existing total keeps its very bytes: read and encoded again, one
    // a damaged record holds could overflow and end the import half done.
    if (number > count) record.SetDouble(f::total_paid, 0);
    file->Write(number);
  }
  file->Sync();
  run.out << "CONTRACT written (" << given.size() << (given.size() == 1 ? " contractor" : " contractors")
          << ")\n";
  return 0;
}

}  // namespace

// Status 2 means the CSV could not be read as a file, 1 that its content was refused or the table
// would lose rows, and 0 anything else, including nothing to change.
int ImportTable(BooksRun& run, const std::string& csv_path, const TableColumns& table, bool dry_run) {
  const std::optional<std::string> text = ReadTableCsv(run, csv_path);
  if (!text) return kUnreadable;
  std::optional<CsvProblem> problem;
  const std::vector<CsvRow> rows = ReadCsvRows(*text, problem);
  if (problem) {
    Report(run, csv_path, {problem->line, problem->column, problem->message});
    return 1;
  }
  if (auto refusal = ShapeRefusal(rows, table)) {
    Report(run, csv_path, *refusal);
    return 1;
  }
  if (table.kind == TableKind::kContract) return ImportContractors(run, csv_path, rows, dry_run);

  const std::string name(table.name);
  run.file = name;
  // The rows are matched against the table as it is; a write does so under
  // the table's lock, so that another program's change made meanwhile is
  // the one matched, never undone unseen. announced: the rows the table's
  // count announces; kept: those read of them.
  long long announced = 0;
  size_t kept = 0;
  const auto outcome_of = [&](bool exists) {
    // SCREEN and company leave both counts at 0, so the later tests for announced above kept
    // cannot hold for them.
    announced = 0;
    kept = 0;
    switch (table.kind) {
      case TableKind::kClass: {
        const auto classes =
            exists ? ReadClassTable(run.access, run.settings, name, &announced) : std::vector<ClassRow>{};
        kept = classes.size();
        return ClassOutcome(rows, classes, exists);
      }
      case TableKind::kBank: {
        const auto banks =
            exists ? ReadBankTable(run.access, run.settings, name, &announced) : std::vector<BankRow>{};
        kept = banks.size();
        return BankOutcome(rows, banks, exists);
      }
      case TableKind::kScreen:
        return ScreenOutcome(rows,
                             exists ? std::optional(ReadClassMenu(run.access, run.settings)) : std::nullopt);
      case TableKind::kCompany:
        return CompanyOutcome(
            rows, exists ? std::optional(ReadCompany(run.access, run.settings)) : std::nullopt, table);
      case TableKind::kContract: break;
    }
    return Outcome{};
  };
  Outcome outcome;
  if (dry_run) {
    outcome = outcome_of(DataFileExists(run.access, run.settings, name));
  } else {
    ChangeTextTable(run.access, run.settings, name, [&](bool exists) -> std::optional<std::string> {
      outcome = outcome_of(exists);
      // Returning nothing leaves the file as it is. The reason is worked out after the call, from
      // outcome and the two counts, so that dry runs and writes share the same reports.
      if (outcome.refusal || !outcome.write || announced > static_cast<long long>(kept)) return std::nullopt;
      return outcome.bytes;
    });
  }
  if (outcome.refusal) {
    Report(run, csv_path, *outcome.refusal);
    return 1;
  }
  // Only a table due to be written is refused: with 103 classes announced, 100 kept and no change
  // among those, this test does not hold.
  if (outcome.write && announced > static_cast<long long>(kept)) {
    run.err << "tallybook: " << name << ": " << RowsPastTheLimit(table.kind, announced, kept) << "\n";
    return 1;
  }
  PrintChanges(run, name, outcome.changes);
  // Asked even when CLASS itself is unchanged, so importing the same CSV again still makes a menu
  // that is missing.
  const bool make_menu =
      table.kind == TableKind::kClass && !DataFileExists(run.access, run.settings, kScreenFile);
  if (!outcome.write && !make_menu) {
    run.out << name << ": nothing to change\n";
    return 0;
  }
  if (dry_run) {
    run.out << name << ": dry run, nothing written" << (make_menu ? " (nor the class menu SCREEN)" : "")
            << "\n";
    return 0;
  }
  if (outcome.write) run.out << name << " written\n";
  if (make_menu) {
    // The layout sets this to how many classes the menu lists; at 20 of 30, the message names
    // classes 1 to 20.
    size_t shown = 0;
    const ClassMenuRows menu = lay_out_class_menu_that_fits(outcome.classes, shown);
    run.file = kScreenFile;
    bool made = false;
    // Made only where no other program made a class menu meanwhile.
    ChangeTextTable(run.access, run.settings, kScreenFile, [&](bool exists) -> std::optional<std::string> {
      // The earlier look at SCREEN was made outside this call, so the answer here decides. If a
      // menu has appeared since, made is false, no line about it is printed, and the status is
      // still 0.
      made = !exists;
      if (exists) return std::nullopt;
      return EncodeClassMenu(menu);
    });
    if (made) {
      run.out << "SCREEN written: the class menu made from CLASS";
      if (shown < outcome.classes.size())
        run.out << ", listing classes 1 to " << shown << " (the rest do not fit)";
      run.out << "\n";
    }
  }
  return 0;
}

}  // namespace tb::books
