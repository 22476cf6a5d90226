// tallybook import and the dumps of the text tables: what each accepted CSV
// changes, each refusal (its line and column, status 1, nothing written),
// and dump then import changing no byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/contract.h"
#include "tests/books/books_fixture.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::RunBooks;

// The first line holds the row count, so a class added by an import must also raise it from 3 to
// 4. The refusal cases rely on there being exactly three classes here: a CSV with classes 1 and 2
// leaves one out, and one with classes 1 to 3 makes 4 the next free number.
const std::string kClass = "3\r\nSales,2,0\r\nRent,1,0\r\nOwner Draw,3,0\r\n";
const std::string kBank = "2\r\nFirst National Bank,0,0\r\nFarmers Savings,0,0\r\n";
// Unlike CLASS and BANK this table has no count line: it is five lines, one for each column of its
// CSV row. The city line is quoted because of its comma.
const std::string kCompany =
    "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\n"
    "Sole proprietor\r\n";

// One contractor as the bytes of a single fixed-length record. CONTRACT is such records end to end
// with no count line, so tests join the results with + to make a longer file. Street, city and
// identification number are the same on each call, and a CSV row repeating them changes nothing
// but the name.
std::string ContractRecord(const std::string& name, double total_paid) {
  Record record(contract_layout::kLength);
  record.SetText(contract_layout::name, name);
  record.SetText(contract_layout::street, "1 Main St");
  record.SetText(contract_layout::city_state_zip, "Springfield, IL 62704");
  record.SetText(contract_layout::id_number, "900-55-0101");
  record.SetDouble(contract_layout::total_paid, total_paid);
  return test::Bytes(record);
}

// A folder with four tables in a known state and, on purpose, no SCREEN. Since an accepted import
// of CLASS makes SCREEN, its absence afterwards shows that nothing was written.
struct Folder {
  test::TempDir dir;
  Folder() {
    dir.Write("CLASS", kClass);
    dir.Write("BANK", kBank);
    dir.Write("company", kCompany);
    dir.Write("CONTRACT", ContractRecord("Dale Hendricks Plumbing", 250.5));
  }
  // Puts the CSV in the same folder as the tables and imports it from there. A refusal names the
  // input by its path, which is why the refusal test rebuilds dir.File("in.csv") to compare the
  // message.
  test::BooksResult Import(const std::string& kind, const std::string& csv, bool dry_run = false) {
    dir.Write("in.csv", csv);
    std::vector<std::string> args{"--dir", dir.path(), "import", dir.File("in.csv"), "--as", kind};
    if (dry_run) args.push_back("--dry-run");
    return RunBooks(args);
  }
};

TEST(TableImportTest, AcceptedChanges) {
  // The cases also pin down how cells become table text. The name with a comma comes back quoted
  // while plain Sales stays bare; the apostrophe before -First National is dropped, in the file
  // and in the report; and a CSV with bare LF line ends still gives a table with CRLF.
  const struct {
    const char* what;
    std::string kind;
    std::string csv;
    std::string file;
    std::string bytes;  // the file after
    std::string out;
  } cases[] = {
      {"a class changed in place and one added", "CLASS",
       "class,name,type,extra\r\n1,Sales,2,0\r\n2,\"Rent, office\",1,0\r\n3,Owner Draw,3,0\r\n4,Fuel,1,9\r\n",
       "CLASS", "4\r\nSales,2,0\r\n\"Rent, office\",1,0\r\nOwner Draw,3,0\r\nFuel,1,9\r\n",
       "CLASS: changed class 2: Rent, office\nCLASS: added class 4: Fuel\nCLASS written\n"
       "SCREEN written: the class menu made from CLASS\n"},
      {"LF line ends and a guarded text", "BANK",
       "bank,name,number_1,number_2\n1,'-First National,0,0\n2,Farmers Savings,1.5,-2\n", "BANK",
       "2\r\n-First National,0,0\r\nFarmers Savings,1.5,-2\r\n",
       "BANK: changed bank 1: -First National\nBANK: changed bank 2: Farmers Savings\nBANK written\n"},
      {"the company's city line keeps its comma", "company",
       "company_name,company_street,company_city_state_zip,company_id_number,fifth_line\r\n"
       "Prairie Glass Works,9 Elm Street,\"Galesburg, IL 61401\",12-3456789,Stained glass\r\n",
       "company",
       "Prairie Glass Works\r\n9 Elm Street\r\n\"Galesburg, IL 61401\"\r\n12-3456789\r\nStained glass\r\n",
       "company: changed company_name: Prairie Glass Works\ncompany: changed company_street: 9 Elm Street\n"
       "company: changed company_city_state_zip: Galesburg, IL 61401\ncompany: changed company_id_number: "
       "12-3456789\n"
       "company: changed fifth_line: Stained glass\ncompany written\n"},
      {"a contractor changed keeps his total; a new one starts at 0", "CONTRACT",
       "record,name,street,city_state_zip,id_number,total_paid\r\n"
       "1,Dale Hendricks Plumbing & Heat,1 Main St,\"Springfield, IL 62704\",900-55-0101,999\r\n"
       "2,Rosa Alvarez Electric,14 Oak St,\"Chatham, IL 62629\",37-5550142,5\r\n",
       "CONTRACT",
       ContractRecord("Dale Hendricks Plumbing & Heat", 250.5) +
           [] {
             // Built by hand because ContractRecord fixes the address and number. total_paid is
             // left unset although the CSV row says 5, just as the 999 given for contractor 1 must
             // leave his 250.5 alone: the import does not take totals from the CSV.
             Record record(contract_layout::kLength);
             record.SetText(contract_layout::name, "Rosa Alvarez Electric");
             record.SetText(contract_layout::street, "14 Oak St");
             record.SetText(contract_layout::city_state_zip, "Chatham, IL 62629");
             record.SetText(contract_layout::id_number, "37-5550142");
             return test::Bytes(record);
           }(),
       "CONTRACT: changed contractor 1: Dale Hendricks Plumbing & Heat\nCONTRACT: added contractor 2: Rosa "
       "Alvarez "
       "Electric\nCONTRACT written (2 contractors)\n"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no case starts from tables an earlier one has changed.
    Folder folder;
    const auto result = folder.Import(c.kind, c.csv);
    EXPECT_EQ(result.status, 0) << c.what << "\n" << result.err;
    // The whole output is compared, so a row equal to the table's own, such as class 1 in the
    // first case, must not be reported.
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(folder.dir.Read(c.file), c.bytes) << c.what;
  }
}

// Starts from a bare TempDir rather than Folder: with no CLASS to match against, both rows count
// as added.
TEST(TableImportTest, ClassesIntoAFolderWithoutAClassMenuMakeOne) {
  test::TempDir dir;
  dir.Write("in.csv", "class,name,type,extra\r\n1,Sales,2,0\r\n2,Rent,1,0\r\n");
  const auto result = RunBooks({"--dir", dir.path(), "import", dir.File("in.csv"), "--as", "CLASS"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dir.Read("CLASS"), "2\r\nSales,2,0\r\nRent,1,0\r\n");
  EXPECT_EQ(result.out,
            "CLASS: added class 1: Sales\nCLASS: added class 2: Rent\nCLASS written\nSCREEN written: the "
            "class menu "
            "made from CLASS\n");
  const std::vector<std::string> lines = test::Lines(dir.Read("SCREEN"));
  // An assertion that stops the test, because the lines below are read by index and would run past
  // the end of a shorter menu.
  ASSERT_EQ(lines.size(), 12U);
  // The lines keep their CR here, so the check covers the CRLF ends as well as the quotes around
  // each line.
  EXPECT_EQ(lines[0], "\"  CLASSES\"\r");
  EXPECT_EQ(lines[1], "\"  1 Sales               2 Rent\"\r");
  EXPECT_EQ(lines[3], "\"  Revenue 1   Expense 2\"\r");
}

// Classes 1 to 3 repeat kClass exactly, so class 4 is the one change to list. The closing line
// differs from that of a real import and speaks of the class menu too.
TEST(TableImportTest, ADryRunListsTheChangesAndWritesNothing) {
  Folder folder;
  const auto result = folder.Import(
      "CLASS", "class,name,type,extra\r\n1,Sales,2,0\r\n2,Rent,1,0\r\n3,Owner Draw,3,0\r\n4,Fuel,1,0\r\n",
      /*dry_run=*/true);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "CLASS: added class 4: Fuel\nCLASS: dry run, nothing written (nor the class menu SCREEN)\n");
  EXPECT_EQ(folder.dir.Read("CLASS"), kClass);
  EXPECT_FALSE(folder.dir.Exists("SCREEN"));
}

TEST(TableImportTest, RowsThatDoNotFitAreRefusedWithTheirLineAndColumn) {
  const std::string class_header = "class,name,type,extra\r\n";
  const std::string contract_header = "record,name,street,city_state_zip,id_number,total_paid\r\n";
  const auto classes = [](int count) {
    std::string rows;
    for (int n = 1; n <= count; ++n) rows += std::to_string(n) + ",Class " + std::to_string(n) + ",1,0\r\n";
    return rows;
  };
  const struct {
    const char* what;
    std::string kind;
    std::string csv;
    std::string message;  // after "tallybook: PATH:"
  } cases[] = {
      {"a name too long for the table", "CLASS",
       class_header + classes(2) + "3," + std::string(80, 'x') + ",3,0\r\n",
       "4:2: the text holds more than 79 characters"},
      {"a contractor's name longer than its 30 characters", "CONTRACT",
       contract_header + "1," + std::string(31, 'n') + ",1 Main St,Springfield,900,0\r\n",
       "2:2: the text holds more than 30 characters"},
      {"an identification number longer than 20", "CONTRACT",
       contract_header + "1,Dale,1 Main St,Springfield," + std::string(21, '9') + ",0\r\n",
       "2:5: the text holds more than 20 characters"},
      {"a type code that is not 1, 2 or 3", "CLASS",
       class_header + "1,Sales,2,0\r\n2,Rent,4,0\r\n3,Draw,3,0\r\n",
       "3:3: the type is 4: 1 expense, 2 revenue or 3 neither"},
      {"a type code past any whole number's range", "CLASS", class_header + "1,Sales,1e30,0\r\n",
       "2:3: the type is 1e30: 1 expense, 2 revenue or 3 neither"},
      {"more than 100 classes", "CLASS", class_header + classes(101), "102:1: more than 100 classes"},
      {"more than 5 banks", "BANK",
       "bank,name,number_1,number_2\r\n1,A,0,0\r\n2,B,0,0\r\n3,C,0,0\r\n4,D,0,0\r\n5,E,0,0\r\n6,F,0,0\r\n",
       "7:1: more than 5 banks"},
      {"more than 100 contractors", "CONTRACT",
       contract_header +
           [] {
             std::string rows;
             for (int n = 1; n <= 101; ++n) rows += std::to_string(n) + ",C,S,Z,I,0\r\n";
             return rows;
           }(),
       "102:1: more than 100 contractors"},
      {"a double quote", "CLASS",
       class_header + "1,Sales,2,0\r\n2,\"Joe's \"\"Best\"\" Bar\",1,0\r\n3,Draw,3,0\r\n",
       "3:2: the text holds a double quote, which the tables cannot hold"},
      {"a double quote in a contractor's street", "CONTRACT",
       contract_header + "1,Dale,\"1 \"\"Main\"\" St\",Springfield,900,0\r\n",
       "2:3: the text holds a double quote, which the tables cannot hold"},
      {"an existing class left out", "CLASS", class_header + classes(2),
       "4:1: class 3 of CLASS is left out: rows of the table are never taken away or renumbered"},
      {"an existing contractor left out", "CONTRACT", contract_header,
       "2:1: contractor 1 of CONTRACT is left out: rows of the table are never taken away or renumbered"},
      {"classes renumbered", "CLASS", class_header + "1,Sales,2,0\r\n3,Rent,1,0\r\n2,Draw,3,0\r\n",
       "3:1: class 3 where class 2 belongs: rows are matched by number, 1, 2, 3... in order, and a new one "
       "takes "
       "the next number"},
      {"a new class past the next number", "CLASS", class_header + classes(3) + "5,Fuel,1,0\r\n",
       "5:1: class 5 where class 4 belongs: rows are matched by number, 1, 2, 3... in order, and a new one "
       "takes "
       "the next number"},
      {"a further number that is no number", "CLASS", class_header + "1,Sales,2,zero\r\n",
       "2:4: 'zero' is not a number"},
      {"a wrong header", "CLASS", "class,name,kind,extra\r\n" + classes(3),
       "1:3: the header row must be class,name,type,extra"},
      {"an empty file", "BANK", "", "1:1: no header row: it must be bank,name,number_1,number_2"},
      {"a row with a column too few", "BANK", "bank,name,number_1,number_2\r\n1,First National,0\r\n",
       "2:4: 4 columns expected, 3 given"},
      {"a quoted cell never closed", "BANK", "bank,name,number_1,number_2\r\n1,\"First National,0,0\r\n",
       "2:2: a quoted cell is not closed"},
      {"company in two rows", "company",
       "company_name,company_street,company_city_state_zip,company_id_number,fifth_line\r\na,b,c,d,e\r\na,b,"
       "c,d,e\r\n",
       "3:1: company takes one row, under the header row"},
      {"a class menu of 11 lines", "SCREEN",
       "line,text\r\n1,a\r\n2,b\r\n3,c\r\n4,d\r\n5,e\r\n6,f\r\n7,g\r\n8,h\r\n9,i\r\n10,j\r\n11,k\r\n",
       "13:1: line 12 is missing: the class menu has 12 lines"},
      {"a character the PC character set lacks", "BANK",
       "bank,name,number_1,number_2\r\n1,Bank \xE2\x82\xAC,0,0\r\n",
       "2:2: a character the PC character set (code page 437) cannot hold"},
  };
  for (const auto& c : cases) {
    Folder folder;
    // Read back before the import because, unlike the other three tables, its starting bytes have
    // no constant to compare with.
    const std::string contract_before = folder.dir.Read("CONTRACT");
    const auto result = folder.Import(c.kind, c.csv);
    // Status 1 is for a CSV that was read and refused; wrong usage and a missing input file give
    // 2, as UsageErrors checks.
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.err, "tallybook: " + folder.dir.File("in.csv") + ":" + c.message + "\n") << c.what;
    // Changes found in the rows before the bad one must not be listed, since they are not made.
    EXPECT_EQ(result.out, "") << c.what;
    // All four tables are checked whatever the kind, so an import that touched a table other than
    // its own would show up here.
    EXPECT_EQ(folder.dir.Read("CLASS"), kClass) << c.what;
    EXPECT_EQ(folder.dir.Read("BANK"), kBank) << c.what;
    EXPECT_EQ(folder.dir.Read("company"), kCompany) << c.what;
    EXPECT_EQ(folder.dir.Read("CONTRACT"), contract_before) << c.what;
    EXPECT_FALSE(folder.dir.Exists("SCREEN")) << c.what;
  }
}

TEST(TableImportTest, DumpThenImportChangesNoByte) {
  // The demo company's hand-made tables, and CONTRACT with zero bytes
  // where a text was never padded.
  test::TempDir dir;
  for (const char* name : {"CLASS", "BANK", "SCREEN", "company"}) {
    std::ifstream in(std::string(TALLYBOOK_SOURCE_DIR) + "/demo/" + name, std::ios::binary);
    dir.Write(name, std::string((std::istreambuf_iterator<char>(in)), {}));
  }
  std::string contract = ContractRecord("Dale Hendricks Plumbing", 250.5);
  // The name is 23 characters long in a field of 30, so the 7 bytes replaced are its padding. The
  // length stays the same, which keeps the second record at its right offset.
  contract.replace(23, 7, std::string(7, '\0'));
  // The second name starts with an equals sign, which a spreadsheet would take for a formula. It
  // has to come back from the dump and the import exactly as it was.
  dir.Write("CONTRACT", contract + ContractRecord("=SUM(A1)", 0));
  for (const char* name : {"CLASS", "BANK", "SCREEN", "company", "CONTRACT"}) {
    const std::string before = dir.Read(name);
    const auto dump = RunBooks({"--dir", dir.path(), "dump", name});
    // Stops the test here, since importing the output of a failed dump would tell nothing.
    ASSERT_EQ(dump.status, 0) << name << dump.err;
    dir.Write("dump.csv", dump.out);
    const auto imported = RunBooks({"--dir", dir.path(), "import", dir.File("dump.csv"), "--as", name});
    EXPECT_EQ(imported.status, 0) << name << imported.err;
    // Stricter than comparing the bytes alone: a table rewritten with equal bytes would pass that
    // check but not this one. For CONTRACT it means that a name ended by zero bytes is not taken
    // for a changed one.
    EXPECT_EQ(imported.out, std::string(name) + ": nothing to change\n") << name;
    EXPECT_EQ(dir.Read(name), before) << name;
  }
  // The dumps of the text tables, as a spreadsheet gets them.
  EXPECT_EQ(
      RunBooks({"--dir", dir.path(), "dump", "company"}).out,
      "company_name,company_street,company_city_state_zip,company_id_number,fifth_line\r\n"
      "Maple Street Carpentry,412 Maple Street,\"Springfield, IL 62704\",37-1234567,Sole proprietor\r\n");
  const auto screen = RunBooks({"--dir", dir.path(), "dump", "SCREEN"});
  // The header row and the 12 lines of the class menu.
  EXPECT_EQ(test::Lines(screen.out).size(), 13U);
  // The blanks that begin a menu line must survive in its cell, as they set its place on the
  // screen.
  EXPECT_TRUE(screen.out.starts_with("line,text\r\n1,  CLASSES\r\n2,  1 Sales ")) << screen.out;
  EXPECT_TRUE(RunBooks({"--dir", dir.path(), "dump", "CLASS"})
                  .out.starts_with("class,name,type,extra\r\n1,Sales,2,0\r\n"));
}

// In turn: an import without --as, a table that import does not take, and --dry-run given to
// another command. The folder stays empty throughout.
TEST(TableImportTest, UsageErrors) {
  test::TempDir dir;
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "import", "x.csv"}).status, 2);
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "import", "x.csv", "--as", "TRANSACT"}).status, 2);
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "check", "--dry-run"}).status, 2);
  const auto missing = RunBooks({"--dir", dir.path(), "import", dir.File("none.csv"), "--as", "BANK"});
  EXPECT_EQ(missing.status, 2);
  // A file that cannot be found has no line or column, so the message goes straight from the path
  // to the error's text and code.
  EXPECT_EQ(missing.err, "tallybook: " + dir.File("none.csv") + ": FILE NOT FOUND (code 53)\n");
}

}  // namespace
}  // namespace tb
