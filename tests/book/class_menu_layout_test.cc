// The class menu made from CLASS: the demo company's menu from its classes,
// and the limits of 12 lines and the screen's width.
#include "book/class_menu_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/text_table_writer.h"

namespace tb {
namespace {

// Names run from stem1 to stemN, so a longer stem widens the columns and a larger count adds rows;
// every class gets the same type.
std::vector<ClassRow> Numbered(int count, int type, const std::string& stem) {
  std::vector<ClassRow> classes;
  for (int n = 1; n <= count; ++n) classes.push_back({stem + std::to_string(n), type, 0});
  return classes;
}

// A class's place in this list is its number in the menu, so reordering the list breaks the byte
// comparison. Type 1 is listed as Expense, 2 as Revenue and 3 as Neither.
std::vector<ClassRow> DemoClasses() {
  const std::vector<std::pair<const char*, int>> demo{
      {"Sales", 2},          {"Service Income", 2},      {"Interest Income", 2},
      {"Rent", 1},           {"Utilities", 1},           {"Office Supplies", 1},
      {"Contract Labor", 1}, {"Car Expense", 1},         {"Insurance", 1},
      {"Advertising", 1},    {"Owner Draw", 3},          {"Transfer", 3},
      {"Materials", 1},      {"Tools and Equipment", 1}, {"Wages", 1},
      {"Bank Charges", 1},   {"Licenses and Taxes", 1},  {"Loan Received", 3},
      {"Loan Payment", 3}};
  std::vector<ClassRow> classes;
  for (const auto& [name, type] : demo) classes.push_back({name, type, 0});
  return classes;
}

TEST(ClassMenuLayoutTest, TheDemoCompanysClassesGiveItsMenuByteForByte) {
  const auto menu = lay_out_class_menu(DemoClasses());
  ASSERT_TRUE(menu);
  // Binary mode keeps the line ends as stored. A file that cannot be opened reads as empty text.
  std::ifstream screen(std::string(TALLYBOOK_SOURCE_DIR) + "/demo/SCREEN", std::ios::binary);
  const std::string demo((std::istreambuf_iterator<char>(screen)), {});
  EXPECT_EQ(EncodeClassMenu(*menu), demo);
}

TEST(ClassMenuLayoutTest, LinesAndLimits) {
  const struct {
    const char* what;
    std::vector<ClassRow> classes;
    bool fits;
    std::vector<std::pair<int, std::string>> lines;  // line number (1-12), text
  } cases[] = {
      {"no classes: the heading alone", {}, true, {{1, "  CLASSES"}, {2, ""}, {10, ""}}},
      {"three short classes stand in one row",
       {{"Sales", 2, 0}, {"Rent", 1, 0}, {"Draw", 3, 0}},
       true,
       {{2, "  1 Sales               2 Rent                3 Draw"},
        {3, ""},
        {4, "  Revenue 1   Expense 2   Neither 3"}}},
      {"27 classes fill nine rows of three columns",
       Numbered(27, 1, "Expense number "),
       true,
       {{2, "  1 Expense number 1   10 Expense number 10  19 Expense number 19"},
        {10, "  9 Expense number 9   18 Expense number 18  27 Expense number 27"},
        {11, ""},
        {12, "  Expense 1-27"}}},
      {"28 such classes do not fit", Numbered(28, 1, "Expense number "), false, {}},
      {"a name as wide as the screen shows",
       {{std::string(75, 'x'), 1, 0}},
       true,
       {{2, "  1 " + std::string(75, 'x')}}},
      {"a name wider than the screen shows", {{std::string(76, 'x'), 1, 0}}, false, {}},
      {"alternating kinds make a line of kinds too long",
       [] {
         std::vector<ClassRow> classes = Numbered(26, 1, "C");
         // Index 0 is class 1, so the odd-numbered classes become revenue and no two neighbours
         // share a kind. No range such as 1-27 can shorten the list, and all 26 numbers must be
         // written out. The names stay short so that only the line of kinds is too long.
         for (size_t n = 0; n < classes.size(); n += 2) classes[n].type = 2;
         return classes;
       }(),
       false,
       {}},
  };
  for (const auto& c : cases) {
    const auto menu = lay_out_class_menu(c.classes);
    ASSERT_EQ(menu.has_value(), c.fits) << c.what;
    // A case that is rightly refused has no lines to compare.
    if (!menu) continue;
    for (const auto& [line, text] : c.lines)
      EXPECT_EQ((*menu)[static_cast<size_t>(line - 1)], text) << c.what;
    // The width is checked on all lines of the menu, including those the case does not list.
    for (const std::string& line : *menu) EXPECT_LE(line.size(), kClassMenuWidth) << c.what;
  }
}

}  // namespace
}  // namespace tb
