/*
 * Runs the 1099 command with its IRIS option on a temporary data folder and checks the CSV it
 * leaves there by parsing it again. Rows turns the file's text into rows, and Returns keys every
 * later row by the names in the first, so most checks ask for a cell by column name whatever the
 * column order. The splitting into numbered files, and one refusal, are checked by handing
 * MakeIrisFiles a filing built in memory, which gives back paths, bytes and problems without a
 * folder to look in. The splitting of names is checked on SplitPersonName alone. Each test builds
 * its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <map>

#include "books/form1099/iris_csv.h"
#include "books/tables/csv_rows.h"
#include "tests/books/form1099_fixture.h"

namespace tb::test {
namespace {

using books::BuiltInIrisHeader;
using books::CsvRow;
using books::ReadCsvRows;

// A parse problem is reported with EXPECT because gtest's ASSERT macros return without a value and
// so need a void function. The test is marked failed but goes on with whatever rows were read,
// which is why callers assert the row count before indexing.
std::vector<CsvRow> Rows(const std::string& text) {
  std::optional<books::CsvProblem> problem;
  std::vector<CsvRow> rows = ReadCsvRows(text, problem);
  EXPECT_FALSE(problem.has_value()) << text;
  return rows;
}

// Each row of the file as a map from its header's names to its cells.
std::vector<std::map<std::string, std::string>> Returns(const std::string& text) {
  const std::vector<CsvRow> rows = Rows(text);
  std::vector<std::map<std::string, std::string>> returns;
  // Row 0 is the header, so the returns start at 1. An empty text has no rows, the loop never runs
  // and rows[0] is not touched.
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].cells.size(), rows[0].cells.size()) << r;
    std::map<std::string, std::string> cells;
    // Bounded by both sizes, so a row longer or shorter than the header is reported above but
    // never read past its end. Two columns of the same name would share one map entry, and the
    // later cell would win.
    for (size_t c = 0; c < rows[r].cells.size() && c < rows[0].cells.size(); ++c)
      cells[rows[0].cells[c]] = rows[r].cells[c];
    returns.push_back(cells);
  }
  return returns;
}

// Contractors 1 to 4 of the fixture: sound, three due for 2025.
Form1099Books SoundBooks() {
  // The cut to four drops Eve Stone, who has no street or TIN, and Fay Glass, whose total is
  // negative. The first six payments are just those to contractors 1 to 4. Contractor 4 is paid
  // 599.99, a cent under the 2025 threshold, hence three due of four. Reordering the fixture's
  // lists would change what is kept here.
  std::vector<ContractRecord> contractors = Form1099Contractors();
  contractors.resize(4);
  std::vector<TransactionRecord> book = Form1099Book();
  book.resize(6);
  return Form1099Books(contractors, book);
}

TEST(Form1099Iris, TheBuiltInHeaderHasTheTemplatesColumns) {
  const auto header = BuiltInIrisHeader();
  // Asserted, not expected, since the lines below index up to 53. The letters give the count: A to
  // Z and AA to AZ are 52 columns, BA and BB the last two.
  ASSERT_EQ(header.size(), 54u);  // A to BB
  EXPECT_EQ(header[0], "Form Type");
  EXPECT_EQ(header[1], "Tax Year");
  EXPECT_EQ(header[2], "Payer TIN Type");
  EXPECT_EQ(header[17], "Recipient TIN Type");
  EXPECT_EQ(header[35], "Box 1 - Nonemployee Compensation");
  EXPECT_EQ(header[53], "State 2 - Locality");
}

TEST(Form1099Iris, EachDueReturnARowUnderTheBuiltInHeader) {
  Form1099Books books = SoundBooks();
  const std::string path = books.dir.File("copy-a.csv");
  const BooksResult r = books.Run({"--year", "2025", "--iris", path});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Wrote " + path + ": 3 returns for the IRIS portal (Copy A).\n"), std::string::npos)
      << r.out;
  const std::string text = books.dir.Read("copy-a.csv");
  EXPECT_TRUE(text.starts_with("Form Type,Tax Year,Payer TIN Type,Payer Taxpayer ID Number,")) << text;
  const std::vector<CsvRow> rows = Rows(text);
  // The header and three returns. Asserted because the loop below indexes returns up to 2.
  ASSERT_EQ(rows.size(), 4u);
  // The range's begin and end come from separate calls, so both calls must refer to the same
  // storage.
  EXPECT_EQ(rows[0].cells, std::vector<std::string>(BuiltInIrisHeader().begin(), BuiltInIrisHeader().end()));
  const auto returns = Returns(text);
  struct Expected {
    const char* tin_type;
    const char* tin;
    const char* name_type;
    const char* business;
    const char* first;
    const char* last;
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
    const char* box1;
  };
  const Expected expected[] = {
      {"EIN", "36-1234567", "B", "Ace Plumbing", "", "", "12 Oak Lane", "Peoria", "IL", "61602", "2000.00"},
      {"SSN", "123-45-6789", "I", "", "Bea", "Smith", "9 Pipe Road", "Peoria", "IL", "61602-1234", "1999.99"},
      {"ITIN", "912-70-1234", "I", "", "Cal", "Ortiz", "1 Brush Way", "Washington, D.C.", "DC", "20001",
       "600.00"},
  };
  for (size_t i = 0; i < 3; ++i) {
    // Cells are read with at(), which throws when a column is absent, so a renamed column fails
    // the test and cannot pass for an empty cell.
    const auto& row = returns[i];
    const Expected& e = expected[i];
    EXPECT_EQ(row.at("Form Type"), "1099-NEC");
    EXPECT_EQ(row.at("Tax Year"), "2025");
    EXPECT_EQ(row.at("Payer TIN Type"), "EIN");
    EXPECT_EQ(row.at("Payer Taxpayer ID Number"), "37-1234567");
    EXPECT_EQ(row.at("Payer Name Type"), "B");
    EXPECT_EQ(row.at("Payer Business or Entity Name Line 1"), "Prairie Hardware Co");
    EXPECT_EQ(row.at("Payer Address Line 1"), "100 Main Street");
    EXPECT_EQ(row.at("Payer City/Town"), "Peoria");
    EXPECT_EQ(row.at("Payer State/Province/Territory"), "IL");
    EXPECT_EQ(row.at("Payer ZIP/Postal Code"), "61602");
    EXPECT_EQ(row.at("Payer Country"), "US");
    EXPECT_EQ(row.at("Recipient TIN Type"), e.tin_type) << i;
    EXPECT_EQ(row.at("Recipient Taxpayer ID Number"), e.tin) << i;
    EXPECT_EQ(row.at("Recipient Name Type"), e.name_type) << i;
    EXPECT_EQ(row.at("Recipient Business or Entity Name Line 1"), e.business) << i;
    EXPECT_EQ(row.at("Recipient First Name"), e.first) << i;
    EXPECT_EQ(row.at("Recipient Last Name (Surname)"), e.last) << i;
    EXPECT_EQ(row.at("Recipient Address Line 1"), e.street) << i;
    EXPECT_EQ(row.at("Recipient City/Town"), e.city) << i;
    EXPECT_EQ(row.at("Recipient State/Province/Territory"), e.state) << i;
    EXPECT_EQ(row.at("Recipient ZIP/Postal Code"), e.zip) << i;
    EXPECT_EQ(row.at("Box 1 - Nonemployee Compensation"), e.box1) << i;
    // The book has no figure for withholding or state, so these cells must be empty, not zero.
    EXPECT_EQ(row.at("Box 4 - Federal Income Tax Withheld"), "") << i;
    EXPECT_EQ(row.at("State 1"), "") << i;
  }
  // The city with a comma is quoted.
  EXPECT_NE(text.find(",\"Washington, D.C.\",DC,20001,US,"), std::string::npos);
}

TEST(Form1099Iris, ATemplatesColumnsAreFilledByTheirNamesInTheirOrder) {
  Form1099Books books = SoundBooks();
  // The template's columns reversed, box 1 renamed as the 2026 form has
  // it, a new box added and one column no form has.
  std::vector<std::string> header(BuiltInIrisHeader().begin(), BuiltInIrisHeader().end());
  // Form Type, first of the 54 columns, is now last, at index 53.
  std::reverse(header.begin(), header.end());
  for (std::string& name : header) {
    if (name == "Box 1 - Nonemployee Compensation") name = "Box 1a - Nonemployee compensation";
  }
  // Put in at index 3, this moves the later columns up by one, so Form Type goes from index 53 to
  // 54. The column appended next has index 55, which the warning, counting from one, calls column
  // 56.
  header.insert(header.begin() + 3, "Box 1b - Cash Tips");
  header.emplace_back("Favourite Colour");
  std::string header_line;
  // Names are joined without quoting, so none may hold a comma or a quote. The comparison of
  // rows[0] with header below would show it if one did.
  for (const std::string& name : header) header_line += (header_line.empty() ? "" : ",") + name;
  // The template starts with a UTF-8 byte order mark, as spreadsheets often write. It must not
  // become part of the first column's name, and the header compared below has none.
  books.dir.Write("template.csv", "\xEF\xBB\xBF" + header_line + "\r\n");
  const std::string path = books.dir.File("copy-a.csv");
  const BooksResult r =
      books.Run({"--year", "2025", "--iris", path, "--template", books.dir.File("template.csv")});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("IRIS warning: column 56 'Favourite Colour' is not one tallybook fills: left empty\n"),
            std::string::npos)
      << r.out;
  // The tips column is left empty as well, but it is a known one, so it must raise no warning.
  EXPECT_EQ(r.out.find("Cash Tips"), std::string::npos) << r.out;
  const std::string text = books.dir.Read("copy-a.csv");
  const std::vector<CsvRow> rows = Rows(text);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].cells, header);
  const auto returns = Returns(text);
  // Row 1 is Bea Smith. Her amount has to arrive under the renamed box 1a, and not in box 1b,
  // whose name is much like it.
  EXPECT_EQ(returns[1].at("Box 1a - Nonemployee compensation"), "1999.99");
  EXPECT_EQ(returns[1].at("Recipient Taxpayer ID Number"), "123-45-6789");
  EXPECT_EQ(returns[1].at("Payer Taxpayer ID Number"), "37-1234567");
  EXPECT_EQ(returns[1].at("Box 1b - Cash Tips"), "");
  EXPECT_EQ(returns[1].at("Favourite Colour"), "");
  EXPECT_EQ(returns[1].at("Form Type"), "1099-NEC");
  // The last cell of a row is the unknown column's, empty; the one before
  // it Form Type's.
  EXPECT_NE(text.find(",1099-NEC,\r\n"), std::string::npos);
  EXPECT_EQ(rows[1].cells[54], "1099-NEC");
}

TEST(Form1099Iris, ATemplateWithoutABoxOneColumnWritesNothing) {
  Form1099Books books = SoundBooks();
  // The columns for the form, year, TINs and name are there under shorter names, so what this
  // header lacks for the message below is box 1. Its line ends in a bare newline, unlike the
  // template of the test before.
  books.dir.Write("template.csv", "Form Type,Tax Year,Payer TIN,Recipient TIN,Recipient Last Name\n");
  const std::string path = books.dir.File("copy-a.csv");
  const BooksResult r =
      books.Run({"--year", "2025", "--iris", path, "--template", books.dir.File("template.csv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("IRIS: the header has no column for box 1's nonemployee compensation\nNo IRIS file "
                       "written.\n"),
            std::string::npos)
      << r.out;
  // The refusal must come before the file is opened, or an empty one would be left behind.
  EXPECT_FALSE(books.dir.Exists("copy-a.csv"));
}

TEST(Form1099Iris, TextsAreCutToTheColumnsLengthsWithAWarningNamingTheContractor) {
  // Maximiliana-Josephina has 21 characters and loses one; Featherstonehaugh-Whitley has 25 and
  // loses five. Both contractors are paid 2500, over the 2026 threshold, so both get a row.
  Form1099Books books({{"Maximiliana-Josephina Q Ortiz", "1 Long Road", "Peoria, IL 61602", "123-45-6789", 0},
                       {"Al Featherstonehaugh-Whitley", "2 Long Road", "Peoria, IL 61602", "123-45-6780", 0}},
                      {Payment(1, 2500), Payment(2, 2500)});
  const std::string path = books.dir.File("copy-a.csv");
  const BooksResult r = books.Run({"--year", "2026", "--iris", path});
  // A cut text is only a warning: the status stays 0 and the file is written.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(
      r.out.find("IRIS warning: contractor 1 Maximiliana-Josephina Q Ortiz: first name cut to 20 "
                 "characters, 'Maximiliana-Josephin'\n"
                 "IRIS warning: contractor 2 Al Featherstonehaugh-Whitley: last name cut to 20 characters, "
                 "'Featherstonehaugh-Wh'\n"),
      std::string::npos)
      << r.out;
  const auto returns = Returns(books.dir.Read("copy-a.csv"));
  ASSERT_EQ(returns.size(), 2u);
  EXPECT_EQ(returns[0].at("Recipient First Name"), "Maximiliana-Josephin");
  EXPECT_EQ(returns[0].at("Recipient Middle Name"), "Q");
  EXPECT_EQ(returns[0].at("Recipient Last Name (Surname)"), "Ortiz");
  EXPECT_EQ(returns[1].at("Recipient First Name"), "Al");
  EXPECT_EQ(returns[1].at("Recipient Last Name (Surname)"), "Featherstonehaugh-Wh");
}

TEST(Form1099Iris, ANegativeTotalIsRefusedByName) {
  // The whole fixture, where contractor 6 gets 100 by check and gives back 150 by deposit: 100 -
  // 150 = -50. Contractor 5, due with no TIN or street, is in the book too, so the status alone
  // would not show that the negative total was noticed.
  Form1099Books books;
  const BooksResult r = books.Run({"--year", "2026", "--iris", books.dir.File("copy-a.csv")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("  contractor 6 Fay Glass: a negative total, -$50.00"), std::string::npos);
  EXPECT_FALSE(books.dir.Exists("copy-a.csv"));

  // The same refusal asked of MakeIrisFiles itself, without the command's own checks before it.
  // The return is not marked due here, and the negative total must be refused all the same.
  books::NecFiling filing;
  filing.year = 2026;
  books::NecReturn refunded;
  refunded.number = 3;
  refunded.recipient.name = "Fay Glass";
  refunded.cents = -5000;
  filing.contractors.push_back(refunded);
  const books::IrisFiles iris = books::MakeIrisFiles(filing, {}, "a.csv");
  EXPECT_EQ(iris.problems,
            std::vector<std::string>{"contractor 3 Fay Glass: a negative total, -$50.00, cannot be "
                                     "filed"});
  EXPECT_TRUE(iris.files.empty());
}

TEST(Form1099Iris, MoreThanAHundredReturnsGoIntoNumberedFiles) {
  books::NecFiling filing;
  filing.year = 2026;
  filing.payer.tin = read_tin("37-1234567");
  // One return more than a file holds. Each has its own amount and TIN: return 1 has 200001 cents,
  // or 2000.01, and return 101 has TIN 36-0000201. Adding 100 to n keeps the TIN's ending at three
  // digits, nine in all.
  for (long n = 1; n <= 101; ++n) {
    books::NecReturn r;
    r.number = n;
    r.recipient.name = "Contractor " + std::to_string(n);
    r.recipient.tin = read_tin("36-0000" + std::to_string(100 + n));
    r.cents = 200000 + n;
    r.due = true;
    filing.contractors.push_back(r);
  }
  // The empty second argument stands for no template, and the built-in column names are used, as
  // the cells read below show. The path has two dots, to check that the number goes before the
  // last one.
  const books::IrisFiles iris = books::MakeIrisFiles(filing, {}, "/tmp/out/copy-a.v2.csv");
  ASSERT_EQ(iris.files.size(), 2u);
  EXPECT_EQ(iris.files[0].path, "/tmp/out/copy-a.v2-1.csv");
  EXPECT_EQ(iris.files[1].path, "/tmp/out/copy-a.v2-2.csv");
  EXPECT_EQ(iris.files[0].returns, 100u);
  EXPECT_EQ(iris.files[1].returns, 1u);
  const auto first = Returns(iris.files[0].bytes);
  const auto second = Returns(iris.files[1].bytes);
  ASSERT_EQ(first.size(), 100u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].at("Box 1 - Nonemployee Compensation"), "2000.01");
  EXPECT_EQ(first[99].at("Recipient Business or Entity Name Line 1"), "Contractor 100");
  EXPECT_EQ(second[0].at("Recipient Business or Entity Name Line 1"), "Contractor 101");
  EXPECT_EQ(second[0].at("Recipient Taxpayer ID Number"), "36-0000201");

  // Exactly 100 returns still fit one file, and its path then gets no number.
  filing.contractors.resize(100);
  const books::IrisFiles one = books::MakeIrisFiles(filing, {}, "copy-a.csv");
  ASSERT_EQ(one.files.size(), 1u);
  EXPECT_EQ(one.files[0].path, "copy-a.csv");
}

TEST(Form1099Iris, AnIndividualsNameInItsParts) {
  struct Case {
    const char* name;
    const char* first;
    const char* middle;
    const char* last;
    const char* suffix;
  };
  // The cases cover a double blank, which must not make an empty part, a suffix with and without a
  // comma before it, a single word, which counts as the last name, and an empty name, which gives
  // four empty parts.
  for (const Case& c : {
           Case{"Bea Smith", "Bea", "", "Smith", ""},
           Case{"Mary Ann  Lee", "Mary", "Ann", "Lee", ""},
           Case{"Robert E. Lee Jr.", "Robert", "E.", "Lee", "Jr."},
           Case{"John Smith, III", "John", "", "Smith", "III"},
           Case{"Cher", "", "", "Cher", ""},
           Case{"", "", "", "", ""},
       }) {
    const books::PersonName person = books::SplitPersonName(c.name);
    EXPECT_EQ(person.first, c.first) << c.name;
    EXPECT_EQ(person.middle, c.middle) << c.name;
    EXPECT_EQ(person.last, c.last) << c.name;
    EXPECT_EQ(person.suffix, c.suffix) << c.name;
  }
}

}  // namespace
}  // namespace tb::test
