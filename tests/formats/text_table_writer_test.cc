// The text tables' bytes, read back by the ledger's own readers, and the
// texts the tables refuse.
#include "formats/text_table_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "ledger/reference_tables.h"
#include "storage/sequential_reader.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

TEST(TextTableWriterTest, TheBytesOfEachTable) {
  // A name is quoted when it holds a comma, starts with a blank or is empty; "Rent" needs no
  // quotes. The first line is the number of rows.
  const std::vector<ClassRow> classes{
      {"Rent", 1, 0}, {"Repairs, maintenance", 1, 21}, {" Lead", 2, 1.5}, {"", 3, -2}};
  EXPECT_EQ(EncodeClassTable(classes),
            "4\r\nRent,1,0\r\n\"Repairs, maintenance\",1,21\r\n\" Lead\",2,1.5\r\n\"\",3,-2\r\n");
  const std::vector<BankRow> banks{{"First National Bank", 0, 0}, {"Savings, and Loan", 12345678, 0.25}};
  EXPECT_EQ(EncodeBankTable(banks),
            "2\r\nFirst National Bank,0,0\r\n\"Savings, and Loan\",12345678,0.25\r\n");
  // The company's file has no count: its five texts stand one to a line, and an empty one is still
  // written, as a pair of quotes, so that the lines after it would keep their places.
  EXPECT_EQ(
      EncodeCompany(
          {"Maple Street Carpentry", "412 Maple Street", "Springfield, IL 62704", "37-1234567", ""}),
      "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\n\"\"\r\n");
  ClassMenuRows menu{};
  menu[0] = "  CLASSES";
  menu[1] = "  1 Rent, office";
  // The menu has no count either. All twelve rows are written, so the ten left unset here come out
  // as empty quoted texts.
  EXPECT_EQ(
      EncodeClassMenu(menu), "\"  CLASSES\"\r\n\"  1 Rent, office\"\r\n" + [] {
        std::string rest;
        for (int i = 0; i < 10; ++i) rest += "\"\"\r\n";
        return rest;
      }());
  // A large number is written out in full digits, never with an exponent, and negative zero loses
  // its sign.
  EXPECT_EQ(TableNumber(1e20), "100000000000000000000");
  EXPECT_EQ(TableNumber(-0.0), "0");
}

TEST(TextTableWriterTest, TheLedgerReadsBackWhatWasWritten) {
  test::Session s;
  const std::vector<ClassRow> classes{
      {"Repairs, maintenance", 1, 21}, {"  Leading blanks", 2, 0}, {"", 3, 0}};
  const std::vector<BankRow> banks{{"Knox, County Bank", 1, 2}, {"Prairie Savings", 0, 0}};
  WriteTextTable(s.con.files, s.con.settings, "CLASS", EncodeClassTable(classes));
  WriteTextTable(s.con.files, s.con.settings, "BANK", EncodeBankTable(banks));
  WriteTextTable(
      s.con.files, s.con.settings, "company",
      EncodeCompany({"Prairie Glass Works", "9 Elm Street", "Galesburg, IL 61401", "12-3456789", ""}));
  ClassMenuRows menu{};
  menu[0] = "  CLASSES";
  // The writer's rows count from 0 and the ledger's from 1, so menu[11], the last, is read back
  // below as class_menu_text[12].
  menu[11] = "  last, line";
  WriteTextTable(s.con.files, s.con.settings, "SCREEN", EncodeClassMenu(menu));
  // This empty file is the fifth entry in the folder, beside the four tables written above; the
  // count at the end of the test includes it.
  s.dir.Write("CONTRACT", "");

  ReferenceTables tables;
  load_reference_data(s.con, tables);
  ASSERT_EQ(tables.class_count, 3);
  EXPECT_EQ(tables.ClassName(1), "Repairs, maintenance");
  // Leading blanks survive the round trip only because the writer quoted the name.
  EXPECT_EQ(tables.ClassName(2), "  Leading blanks");
  EXPECT_EQ(tables.ClassName(3), "");
  EXPECT_EQ(tables.ClassType(3), kNeitherExpenseNorRevenue);
  ASSERT_EQ(tables.bank_count, 2);
  EXPECT_EQ(tables.BankName(1), "Knox, County Bank");
  EXPECT_EQ(tables.class_menu_text[1], "  CLASSES");
  EXPECT_EQ(tables.class_menu_text[12], "  last, line");
  const CompanyInfo company = load_company_info(s.con);
  EXPECT_EQ(company.company_city_state_zip, "Galesburg, IL 61401");
  EXPECT_EQ(company.company_id_number, "12-3456789");
  EXPECT_EQ(company.fifth_line, "");
  // Nothing is left beside the tables.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.dir.path()), {}), 5);
}

// The function returns a problem or nothing, so EXPECT_FALSE marks a text that is accepted.
TEST(TextTableWriterTest, TextsTheTablesCannotHold) {
  EXPECT_FALSE(TextItemProblem("Repairs, maintenance"));
  // With no limit given, 79 characters is the longest text accepted and 80 is refused.
  EXPECT_FALSE(TextItemProblem(std::string(79, 'x')));
  EXPECT_TRUE(TextItemProblem(std::string(80, 'x')));
  // A quote inside a text is refused, whereas a comma is not, as the quotes around the item
  // protect it.
  EXPECT_TRUE(TextItemProblem("Joe's \"Best\" Bar"));
  EXPECT_TRUE(TextItemProblem("two\r\nlines"));
  EXPECT_TRUE(TextItemProblem(std::string("end\x1a", 4)));  // Ctrl-Z ends a text file
  // The caller may set a lower limit: this text has 31 characters, one more than the 30 allowed,
  // though it would pass under the usual limit.
  EXPECT_TRUE(TextItemProblem("thirty-one characters, no more.", 30));
}

}  // namespace
}  // namespace tb
