// tallybook import and what it is given to read: only a plain file no
// larger than a table's CSV, a dry run that takes no write lock, a table
// that holds more rows than it keeps, and the CSVs spreadsheets save.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "books/tables/table_csv_file.h"
#include "formats/contract.h"
#include "formats/text_table_writer.h"
#include "tests/books/books_fixture.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"
#include "tests/support/without_permission_override.h"

namespace tb {
namespace {

using books::kLargestTableCsv;
using test::RunBooks;

// A CLASS table has no class numbers of its own: a row's place gives its number. The CSV puts that
// number in a first column, so "Sales,2,0" below is "1,Sales,2,0" in a CSV.
const std::string kClassHeader = "class,name,type,extra\r\n";
const std::string kClass = "3\r\nSales,2,0\r\nRent,1,0\r\nOwner Draw,3,0\r\n";

// One fixed-length CONTRACT record. Address, id number and total are the same for every name, so
// records made here differ only in the name field, and their strings can be joined to make a whole
// table.
std::string ContractRecord(const std::string& name) {
  Record record(contract_layout::kLength);
  record.SetText(contract_layout::name, name);
  record.SetText(contract_layout::street, "1 Main St");
  record.SetText(contract_layout::city_state_zip, "Springfield, IL 62704");
  record.SetText(contract_layout::id_number, "900-55-0101");
  record.SetDouble(contract_layout::total_paid, 250.5);
  return test::Bytes(record);
}

// A CLASS table of any count, numbered from "Class 1". The count is not held to the 100 rows the
// programs keep, so that an overlong table can be made.
std::string Classes(int count) {
  std::vector<ClassRow> rows;
  for (int n = 1; n <= count; ++n) rows.push_back({"Class " + std::to_string(n), 1, 0});
  return EncodeClassTable(rows);
}

std::string Banks(int count) {
  std::vector<BankRow> rows;
  for (int n = 1; n <= count; ++n) rows.push_back({"Bank " + std::to_string(n), 0, 0});
  return EncodeBankTable(rows);
}

// Runs the import on the tables in dir. The file is a path of its own and may lie outside dir, as
// the read-only folder test needs.
test::BooksResult Import(const test::TempDir& dir, const std::string& file, const std::string& kind,
                         bool dry_run = false) {
  std::vector<std::string> args{"--dir", dir.path(), "import", file, "--as", kind};
  if (dry_run) args.push_back("--dry-run");
  return RunBooks(args);
}

TEST(TableImportInputTest, WhatIsNoPlainFileOrTooLargeIsRefusedBeforeItIsRead) {
  test::TempDir dir;
  dir.Write("CLASS", kClass);
  // Nobody writes to this FIFO, so an import that opened it for plain reading would wait for ever.
  // It has to be turned down by its kind, as does /dev/zero below, which has no end.
  ASSERT_EQ(::mkfifo(dir.File("fifo.csv").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(dir.File("folder.csv").c_str(), 0755), 0);
  // Past the bound by one byte, and at it: the size alone refuses.
  dir.Write("large.csv", kClassHeader + std::string(kLargestTableCsv + 1 - kClassHeader.size(), '\n'));
  // The header counts towards the size, so the line feeds fill only what is left of
  // kLargestTableCsv and the file is exactly as long as allowed.
  dir.Write("at_bound.csv", kClassHeader + std::string(kLargestTableCsv - kClassHeader.size(), '\n'));
  const struct {
    std::string file;
    std::string message;  // after "tallybook: FILE: "
  } cases[] = {
      {dir.File("none.csv"), "FILE NOT FOUND (code 53)"},
      {dir.File("folder.csv"), "PATH/FILE ACCESS ERROR (code 75)"},
      {dir.File("fifo.csv"), "PATH/FILE ACCESS ERROR (code 75)"},
      {"/dev/zero", "PATH/FILE ACCESS ERROR (code 75)"},
      {dir.File("large.csv"), "is larger than any table's CSV (" + std::to_string(kLargestTableCsv + 1) +
                                  " bytes, at most " + std::to_string(kLargestTableCsv) + ")"},
  };
  for (const auto& c : cases) {
    const auto result = Import(dir, c.file, "CLASS");
    // Status 2 is for a file that is not taken at all; a file that is read and then found wrong
    // gives 1, as at_bound.csv does below.
    EXPECT_EQ(result.status, 2) << c.file;
    EXPECT_EQ(result.err, "tallybook: " + c.file + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "") << c.file;
    EXPECT_EQ(dir.Read("CLASS"), kClass) << c.file;
    // The folder starts without the class menu SCREEN, so finding one here would mean that the
    // import had gone on to write.
    EXPECT_FALSE(dir.Exists("SCREEN")) << c.file;
  }
  // At the bound the file is read. Its blank lines hold no rows, so the complaint is now about
  // content: the table has class 1 and the CSV leaves it out.
  const auto at_bound = Import(dir, dir.File("at_bound.csv"), "CLASS");
  EXPECT_EQ(at_bound.status, 1);
  EXPECT_EQ(at_bound.err, "tallybook: " + dir.File("at_bound.csv") +
                              ":2:1: class 1 of CLASS is left out: rows of the table are never taken away "
                              "or renumbered\n");
}

// The bound holds the largest tables there are: every text as long as its
// field, in characters that take three bytes in UTF-8.
TEST(TableImportInputTest, TheLargestTablesDumpedAreImportedAgain) {
  test::TempDir dir;
  const std::string wide(kMaxTextColumns, '\xB0');  // a shade, U+2591
  std::vector<ClassRow> classes;
  // Seventeen digits, a sign and a three-digit exponent make the number long as text too, so that
  // the row comes out near its widest in the dump.
  for (int n = 1; n <= kLargestTableNumber; ++n) classes.push_back({wide, 3, -1.2345678901234567e+300});
  dir.Write("CLASS", EncodeClassTable(classes));
  dir.Write("SCREEN", "");
  CompanyLines company;
  company.fill(wide);
  dir.Write("company", EncodeCompany(company));
  std::string contract;
  for (int n = 1; n <= kLargestTableNumber; ++n) {
    Record record(contract_layout::kLength);
    for (const Field& field : {contract_layout::name, contract_layout::street,
                               contract_layout::city_state_zip, contract_layout::id_number}) {
      // As many bytes as the field is wide, so no padding is left. Each byte becomes three in the
      // dump, which makes a field of width w take 3 * w bytes there.
      record.SetText(field, std::string(static_cast<size_t>(field.width), '\xB0'));
    }
    record.SetDouble(contract_layout::total_paid, -1.2345678901234567e+37);
    contract += test::Bytes(record);
  }
  dir.Write("CONTRACT", contract);
  for (const char* name : {"CLASS", "company", "CONTRACT"}) {
    const auto dump = RunBooks({"--dir", dir.path(), "dump", name});
    ASSERT_EQ(dump.status, 0) << name << dump.err;
    // A dump over the bound would be refused by the import that follows, so a table could no
    // longer be taken back from its own CSV.
    EXPECT_LE(static_cast<long long>(dump.out.size()), kLargestTableCsv) << name;
    dir.Write("dump.csv", dump.out);
    const auto imported = Import(dir, dir.File("dump.csv"), name);
    EXPECT_EQ(imported.status, 0) << name << imported.err;
    // The dump must read back as the very rows it came from: a text cut short or a number that
    // lost digits would be reported as a change.
    EXPECT_EQ(imported.out, std::string(name) + ": nothing to change\n") << name;
  }
}

// A dry run only reads: on a share it may not write, CONTRACT's goes as
// CLASS's does.
TEST(TableImportInputTest, ADryRunWorksInAFolderItMayNotWrite) {
  test::WithoutPermissionOverride guard;
  // Where permission bits do not bind the process, as for root, the modes set below would stop no
  // write and the test would prove nothing.
  if (!guard.Effective()) GTEST_SKIP() << "permission checks cannot be enforced here";
  test::TempDir dir;
  dir.Write("CLASS", kClass);
  dir.Write("CONTRACT", ContractRecord("Dale Hendricks Plumbing"));
  test::TempDir csv;
  csv.Write("class.csv", kClassHeader + "1,Sales,2,0\r\n2,Rent,1,0\r\n3,Owner Draw,3,0\r\n4,Fuel,1,0\r\n");
  csv.Write("contract.csv",
            "record,name,street,city_state_zip,id_number,total_paid\r\n"
            "1,Dale Hendricks Plumbing,1 Main St,\"Springfield, IL 62704\",900-55-0101,250.5\r\n"
            "2,Rosa Alvarez Electric,14 Oak St,\"Chatham, IL 62629\",37-5550142,0\r\n");
  const std::string contract_before = dir.Read("CONTRACT");
  // Mode 0444 keeps the tables themselves from being written, and 0555 on the folder keeps files
  // from being created, renamed or removed in it. Both are needed to shut out a lock file or a
  // replaced table.
  for (const char* name : {"CLASS", "CONTRACT", "SCREEN"}) {
    if (dir.Exists(name)) ::chmod(dir.File(name).c_str(), 0444);
  }
  ::chmod(dir.path().c_str(), 0555);
  // The three runs are only collected here. They are checked after the folder has its old mode
  // back, so a failed check does not leave it read-only.
  const auto classes = Import(dir, csv.File("class.csv"), "CLASS", /*dry_run=*/true);
  const auto contractors = Import(dir, csv.File("contract.csv"), "CONTRACT", /*dry_run=*/true);
  // The same file and table as the run before, without the dry run: the flag alone makes the
  // difference between status 0 and 1.
  const auto written = Import(dir, csv.File("contract.csv"), "CONTRACT");
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(classes.status, 0) << classes.err;
  EXPECT_EQ(classes.out,
            "CLASS: added class 4: Fuel\nCLASS: dry run, nothing written (nor the class menu SCREEN)\n");
  EXPECT_EQ(contractors.status, 0) << contractors.err;
  EXPECT_EQ(contractors.err, "");
  EXPECT_EQ(contractors.out,
            "CONTRACT: added contractor 2: Rosa Alvarez Electric\nCONTRACT: dry run, nothing written\n");
  // The import itself still needs to write, and says so.
  EXPECT_EQ(written.status, 1);
  EXPECT_NE(written.err.find("(code 70)"), std::string::npos) << written.err;
  EXPECT_EQ(dir.Read("CONTRACT"), contract_before);
  EXPECT_EQ(dir.Read("CLASS"), kClass);
}

// A contractor's total is kept byte for byte, whatever it holds: one that
// reads as past any amount is not written again.
TEST(TableImportInputTest, AContractorsTotalKeepsItsBytes) {
  test::TempDir dir;
  std::string record = ContractRecord("Dale Hendricks Plumbing");
  // The eight bytes at offset 110 are the record's total_paid. Replacing eight by eight keeps the
  // record's length, so the second record still starts where it should.
  record.replace(110, 8, std::string(8, '\xFF'));
  dir.Write("CONTRACT", record + ContractRecord("Rosa Alvarez Electric"));
  // Row 1 changes the name and gives 0 for the total that cannot be read as an amount. Row 2
  // differs from its record only by the blank after the name.
  dir.Write("in.csv",
            "record,name,street,city_state_zip,id_number,total_paid\r\n"
            "1,Dale Hendricks Plumbing & Heat,1 Main St,\"Springfield, IL 62704\",900-55-0101,0\r\n"
            "2,Rosa Alvarez Electric ,1 Main St,\"Springfield, IL 62704\",900-55-0101,250.5\r\n");
  const auto result = Import(dir, dir.File("in.csv"), "CONTRACT");
  EXPECT_EQ(result.status, 0) << result.err;
  // A trailing blank is the record's padding: no change.
  EXPECT_EQ(
      result.out,
      "CONTRACT: changed contractor 1: Dale Hendricks Plumbing & Heat\nCONTRACT written (2 contractors)\n");
  // Only the name may differ: the 0 from the CSV must not reach the total, whose eight 0xFF bytes
  // are put back into the expected record.
  std::string expected = ContractRecord("Dale Hendricks Plumbing & Heat");
  expected.replace(110, 8, std::string(8, '\xFF'));
  EXPECT_EQ(dir.Read("CONTRACT"), expected + ContractRecord("Rosa Alvarez Electric"));
}

// A hand-written table of more rows than the programs keep is not written
// again from the rows kept: the rest would be lost.
TEST(TableImportInputTest, ATableHoldingMoreRowsThanItKeepsIsNotCutShort) {
  // The three cases cover the wordings of what would be lost: 120 - 100 = 20 rows give a range,
  // "101 to 120"; 7 - 5 = 2 give "6 and 7"; 6 - 5 = 1 gives "bank 6" alone.
  const struct {
    std::string kind;
    std::string table;
    std::string message;  // after "tallybook: KIND: "
  } cases[] = {
      {"CLASS", Classes(120),
       "holds 120 classes, more than the 100 it can keep: writing it would lose classes 101 to 120; nothing "
       "written"},
      {"BANK", Banks(7),
       "holds 7 banks, more than the 5 it can keep: writing it would lose banks 6 and 7; nothing written"},
      {"BANK", Banks(6),
       "holds 6 banks, more than the 5 it can keep: writing it would lose bank 6; nothing written"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.Write(c.kind, c.table);
    dir.Write("SCREEN", "");
    const auto dump = RunBooks({"--dir", dir.path(), "dump", c.kind});
    ASSERT_EQ(dump.status, 0) << c.kind << dump.err;
    dir.Write("same.csv", dump.out);
    // A CSV without changes needs no write, so the overlong table is no error here; the refusal
    // comes only once a row differs.
    const auto same = Import(dir, dir.File("same.csv"), c.kind);
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, c.kind + ": nothing to change\n");
    // One row changed: the first row's name.
    std::string changed = dump.out;
    // The match starts at the CR LF ending the header, and the 4 skips CR, LF, "1" and the comma.
    // The name then runs to the next comma, so "1,Class 1,1,0" becomes "1,Renamed,1,0".
    const size_t name = changed.find("\r\n1,") + 4;
    changed.replace(name, changed.find(',', name) - name, "Renamed");
    dir.Write("changed.csv", changed);
    // A dry run must refuse as the import does, rather than promise a change that could not be
    // made. Neither run writes, so both start from the same table.
    for (bool dry_run : {false, true}) {
      const auto result = Import(dir, dir.File("changed.csv"), c.kind, dry_run);
      EXPECT_EQ(result.status, 1) << c.message;
      EXPECT_EQ(result.err, "tallybook: " + c.kind + ": " + c.message + "\n");
      EXPECT_EQ(result.out, "") << c.message;
      EXPECT_EQ(dir.Read(c.kind), c.table) << c.message;
    }
  }
}

// What spreadsheets and editors save: a UTF-16 file, a line break typed
// into a cell, a blank line left at the end.
TEST(TableImportInputTest, SpreadsheetsCsvsGetWhatTheyAre) {
  const auto utf16 = [](const std::string& text, bool big_endian) {
    std::string bytes;
    // Enough for ASCII text only, where the other byte of each unit is zero. The braces matter:
    // they list two characters, while std::string('\0', c) would mean zero copies of c.
    for (char c : text) bytes += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
  };
  // The rows of kClass with their numbers added, so a CSV that is accepted has nothing to change.
  const std::string rows = "1,Sales,2,0\r\n2,Rent,1,0\r\n3,Owner Draw,3,0\r\n";
  const std::string utf16_message = "1:1: the file is UTF-16 text: save it as CSV in UTF-8 and import that";
  const std::string break_message = "3:2: the text holds a line break, which the tables cannot hold";
  const struct {
    const char* what;
    std::string csv;
    int status;
    std::string message;  // after "tallybook: PATH:"; empty: accepted
  } cases[] = {
      {"UTF-16, little-endian, with its mark", "\xFF\xFE" + utf16(kClassHeader + rows, false), 1,
       utf16_message},
      {"UTF-16, big-endian, with its mark", "\xFE\xFF" + utf16(kClassHeader + rows, true), 1, utf16_message},
      {"UTF-16 without a mark", utf16(kClassHeader + rows, false), 1, utf16_message},
      {"a line break in a quoted cell", kClassHeader + "1,Sales,2,0\r\n2,\"Rent\nOffice\",1,0\r\n", 1,
       break_message},
      {"a CR LF in a quoted cell", kClassHeader + "1,Sales,2,0\r\n2,\"Rent\r\nOffice\",1,0\r\n", 1,
       break_message},
      {"one blank line at the end", kClassHeader + rows + "\r\n", 0, ""},
      {"blank lines at the end, LF", kClassHeader + rows + "\n\n", 0, ""},
      {"a blank line between rows", kClassHeader + "1,Sales,2,0\r\n\r\n2,Rent,1,0\r\n3,Owner Draw,3,0\r\n", 1,
       "3:2: 4 columns expected, 1 given"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.Write("CLASS", kClass);
    dir.Write("SCREEN", "");
    dir.Write("in.csv", c.csv);
    const auto result = Import(dir, dir.File("in.csv"), "CLASS");
    EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.err;
    if (c.message.empty()) {
      EXPECT_EQ(result.out, "CLASS: nothing to change\n") << c.what;
      EXPECT_EQ(result.err, "") << c.what;
    } else {
      EXPECT_EQ(result.err, "tallybook: " + dir.File("in.csv") + ":" + c.message + "\n") << c.what;
    }
    // Holds for the accepted files as well, since they bring no change.
    EXPECT_EQ(dir.Read("CLASS"), kClass) << c.what;
  }
}

}  // namespace
}  // namespace tb
