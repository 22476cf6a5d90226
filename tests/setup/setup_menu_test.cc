// The set-up program in a folder with a company: the menu's changes are
// written at once, the class menu follows the classes unless it was
// written by hand, and a bank or class that the book uses stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/contract.h"
#include "formats/transact.h"
#include "setup/setup.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

// The first line counts the rows. The middle number of a row is its type: kMadeMenu lists type 2
// under Revenue, 1 under Expense and 3 under Neither.
const std::string kClass = "3\r\nSales,2,0\r\nRent,1,7\r\nOwner Draw,3,0\r\n";
const std::string kBank = "2\r\nFirst National Bank,0,0\r\nFarmers Savings,0,0\r\n";
// The city line is in quotes because it holds a comma; the tests expect set-up to write it back
// that way.
const std::string kCompany =
    "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\nSole "
    "proprietor\r\n";

// An empty menu line is stored as a pair of quotes. The callers use this to fill a menu to its 12
// lines: 4 made lines and 8 empty, or 1 by hand and 11 empty.
std::string EmptyLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "\"\"\r\n";
  return lines;
}

// The class menu laid out from kClass.
const std::string kMadeMenu =
    "\"  CLASSES\"\r\n\"  1 Sales               2 Rent                3 Owner Draw\"\r\n\"\"\r\n"
    "\"  Revenue 1   Expense 2   Neither 3\"\r\n" +
    EmptyLines(8);

// The keys are fixed up front and the four tables written at once, so a test that wants another
// table, or other contents, writes it between construction and Run.
struct Company {
  test::Session s;
  explicit Company(std::string_view keys, const std::string& screen = kMadeMenu) : s(keys) {
    s.dir.Write("CLASS", kClass);
    s.dir.Write("BANK", kBank);
    s.dir.Write("company", kCompany);
    s.dir.Write("SCREEN", screen);
  }
  // Gives 0 when the keys leave through the menu's 0, and -1 when they run out first. Tests that
  // inspect a screen stop their keys there on purpose, so that it is still showing.
  int Run() {
    return s.Run([](Console& con) { return run_setup(con); });
  }
};

// Counts records from 1, so record 2 starts at byte kLength. The copy does not check the size:
// `bytes` must hold at least n whole records.
Record ContractAt(const std::string& bytes, size_t n) {
  Record record(contract_layout::kLength);
  const auto at = static_cast<long>((n - 1) * contract_layout::kLength);
  std::copy(bytes.begin() + at, bytes.begin() + at + contract_layout::kLength, record.Bytes().begin());
  return record;
}

TEST(SetupMenuTest, AClassChangedInPlaceRemakesTheClassMenuMadeFromTheClasses) {
  // The banner, C, class 2 typed over as Lease (its further number kept),
  // an expense, then a class 4 added, and out.
  Company company("xC2<ret>Lease<ret>1<ret>4<ret>Fuel<ret>1<ret>0<ret>0");
  // After Fuel's type, 0 with Enter leaves the class list and the last 0 leaves the menu, hence
  // the status 0.
  EXPECT_EQ(company.Run(), 0);
  // Lease keeps the 7 of the row it replaced, while the new class starts with 0, and the count
  // line goes from 3 to 4.
  EXPECT_EQ(company.s.dir.Read("CLASS"), "4\r\nSales,2,0\r\nLease,1,7\r\nOwner Draw,3,0\r\nFuel,1,0\r\n");
  // Both changes reach the menu: Lease stands in Rent's place, and Fuel joins the names and the
  // expense numbers. It still fits one line of names, so 8 empty lines follow as before.
  EXPECT_EQ(
      company.s.dir.Read("SCREEN"),
      "\"  CLASSES\"\r\n\"  1 Sales               2 Lease               3 Owner Draw          4 Fuel\"\r\n"
      "\"\"\r\n\"  Revenue 1   Expense 2, 4   Neither 3\"\r\n" +
          EmptyLines(8));
  EXPECT_EQ(company.s.Row(1), " -BYE, Have a nice day");
}

TEST(SetupMenuTest, AClassMenuWrittenByHandIsReplacedOnlyWhenConfirmed) {
  const std::string by_hand = "\"  My own menu\"\r\n" + EmptyLines(11);
  for (const bool replace : {false, true}) {
    // The question comes on leaving the class list with 0 and Enter; y or n answers it, and the
    // last 0 ends the program.
    Company company(std::string("xC2<ret>Lease<ret>1<ret>0<ret>") + (replace ? "y" : "n") + "0", by_hand);
    EXPECT_EQ(company.Run(), 0);
    // The answer concerns the menu alone: the class is stored either way.
    EXPECT_EQ(company.s.dir.Read("CLASS"), "3\r\nSales,2,0\r\nLease,1,7\r\nOwner Draw,3,0\r\n");
    EXPECT_EQ(company.s.dir.Read("SCREEN") == by_hand, !replace) << replace;
  }
}

TEST(SetupMenuTest, ABankTheBookUsesStaysAndOneUnusedGoesAfterTheQuestion) {
  {
    // A minus before the number asks to take the bank away. Bank 2 is the last one, so its place
    // in the list is no obstacle and only the book can keep it.
    Company company("xB-2<ret>");
    company.s.dir.Write("TRANSACT", test::EncodeBook({TransactionRecord{.month = 1,
                                                                        .day = 2,
                                                                        .description = "Savings",
                                                                        .payee = "",
                                                                        .amount = 50,
                                                                        .class_number = 3,
                                                                        .bank_number = 2,
                                                                        .bank1_balance = 0,
                                                                        .bank2_balance = 50}}));
    // The refusal comes in place of the question, and the keys end there, which gives -1.
    EXPECT_EQ(company.Run(), -1);
    EXPECT_EQ(company.s.Row(3), " Record 1 of the book uses bank 2: it stays.");
    EXPECT_EQ(company.s.dir.Read("BANK"), kBank);
  }
  // No TRANSACT is written this time, so nothing uses bank 2 and y takes it away.
  Company company("xB-2<ret>y0<ret>0");
  EXPECT_EQ(company.Run(), 0);
  EXPECT_EQ(company.s.dir.Read("BANK"), "1\r\nFirst National Bank,0,0\r\n");
}

TEST(SetupMenuTest, TheCompanyLinesKeepTheirCommaAndAQuoteIsRefusedAtTheField) {
  // Each line is shown for editing, Enter keeps it; the street is typed
  // over, first with a double quote.
  Company company(
      "xA<ret>9 Elm \"St\"<ret>9 Elm St<c-a><c-a><c-a><c-a><c-a><c-a><c-a><c-a><ret><ret><ret><ret>0");
  // The refused street is asked for again. The 8 characters of 9 Elm St cover half of the 16 in
  // 412 Maple Street, and the eight <c-a> clear the other half. Of the four Enters, the first
  // takes the street and the rest keep the lines after it.
  EXPECT_EQ(company.Run(), 0);
  EXPECT_EQ(
      company.s.dir.Read("company"),
      "Maple Street Carpentry\r\n9 Elm St\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\nSole proprietor\r\n");
}

TEST(SetupMenuTest, AContractorIsChangedInPlaceWithItsTotalKept) {
  Company company(
      // Rosa's lines make no valid 1099-NEC: a key after the warning.
      "xE1<ret>Dale Plumbing & Heat<ret><ret><ret><ret>2<ret>Rosa<ret>1 Oak<ret>Chatham<ret>37<ret>x0<ret>0");
  // Contractor 1 has to exist before the run, so that the bare Enters have a street, city and
  // number to keep.
  Record record(contract_layout::kLength);
  record.SetText(contract_layout::name, "Dale Plumbing");
  record.SetText(contract_layout::street, "88 Canal Road");
  record.SetText(contract_layout::city_state_zip, "Springfield, IL 62702");
  record.SetText(contract_layout::id_number, "900-55-0101");
  record.SetDouble(contract_layout::total_paid, 250.5);
  company.s.dir.Write("CONTRACT", test::Bytes(record));
  EXPECT_EQ(company.Run(), 0);
  const std::string contract = company.s.dir.Read("CONTRACT");
  // Must stop the test on failure, since ContractAt would otherwise read past the end for record
  // 2.
  ASSERT_EQ(contract.size(), 2U * contract_layout::kLength);
  const Record first = ContractAt(contract, 1);
  // GetText gives the whole fixed-width field, so the expected text is padded to the same width.
  EXPECT_EQ(first.GetText(contract_layout::name), test::Padded("Dale Plumbing & Heat", 30));
  EXPECT_EQ(first.GetText(contract_layout::street), test::Padded("88 Canal Road", 30));
  // The total is not among the four lines asked for, so it has to survive the rewriting of the
  // record.
  EXPECT_EQ(first.GetDouble(contract_layout::total_paid), 250.5);
  const Record second = ContractAt(contract, 2);
  EXPECT_EQ(second.GetText(contract_layout::name), test::Padded("Rosa", 30));
  EXPECT_EQ(second.GetDouble(contract_layout::total_paid), 0);
}

TEST(SetupMenuTest, AContractorWhoseLinesMakeNoValidFormIsWarnedOfOnceStored) {
  // There is no CONTRACT file yet, so contractor 1 is a new one. The keys end at the warning to
  // leave it on the screen.
  Company bad("xE1<ret>Rosa<ret>1 Oak<ret>Chatham<ret>37<ret>");
  EXPECT_EQ(bad.Run(), -1);
  const std::string rows = bad.s.Rows(1, 25);
  EXPECT_NE(rows.find("\n Contractor 1 will not make a valid Form 1099-NEC:\n"
                      "   - address: 'Chatham' ends in no ZIP code (12345 or 12345-6789): a foreign\n"
                      "     address, or one that cannot be split into city, state and ZIP\n"
                      "   - TIN has 2 digits, not 9\n"),
            std::string::npos)
      << rows;
  // Stored as typed all the same.
  EXPECT_EQ(ContractAt(bad.s.dir.Read("CONTRACT"), 1).GetText(contract_layout::id_number),
            test::Padded("37", 20));

  // The counterpart: a ZIP at the end of the address and nine digits once the dash is left out, so
  // no warning may appear.
  Company good(
      "xE1<ret>Rosa Alvarez Electric<ret>1430 Lincoln Avenue<ret>Chatham, IL 62629<ret>37-5550142<ret>");
  EXPECT_EQ(good.Run(), -1);
  EXPECT_EQ(good.s.Rows(1, 25).find("Form 1099-NEC"), std::string::npos) << good.s.Rows(1, 25);
}

TEST(SetupMenuTest, MoreClassesThanTheMenuHoldsAreListedAPageAtATime) {
  std::string classes = "40\r\n";
  for (int n = 1; n <= 40; ++n) classes += "Class number " + std::to_string(n) + ",1,0\r\n";
  Company company("xC41<ret>Fuel<ret>1<ret>");
  // Replaces the three classes the constructor wrote.
  company.s.dir.Write("CLASS", classes);
  EXPECT_EQ(company.Run(), -1);
  EXPECT_EQ(company.s.Row(11), " More classes than the class menu's 12 lines hold: it lists the first ones.");
  // The page on show starts with class 37 on row 12, so the class just added is four rows further
  // down, on row 16.
  EXPECT_EQ(company.s.Row(12), " 37 Class number 37");
  EXPECT_EQ(company.s.Row(16), " 41 Fuel");
  // The new class raises the count line and goes after the old rows, which keep their numbers.
  EXPECT_TRUE(company.s.dir.Read("CLASS").starts_with("41\r\n"));
  EXPECT_TRUE(company.s.dir.Read("CLASS").ends_with("Class number 40,1,0\r\nFuel,1,0\r\n"));
}

// The menu names the tables the folder lacks, in the menu's own order.
TEST(SetupMenuTest, TheMenuNamesTheTablesNotYetInTheFolder) {
  struct Case {
    std::vector<std::string> present;
    const char* line;  // "" for none
  };
  const Case cases[] = {
      {{"CLASS"}, " Not in this folder yet: company, BANK, SCREEN (written when changed here)"},
      {{"company", "SCREEN"}, " Not in this folder yet: BANK, CLASS (written when changed here)"},
      {{"company", "BANK", "CLASS"}, " Not in this folder yet: SCREEN (written when changed here)"},
      {{"company", "BANK", "CLASS", "SCREEN"}, ""},
  };
  for (const Case& c : cases) {
    test::Session s("x");
    // Only the presence of the other tables matters here, so one small row does for each.
    for (const std::string& name : c.present) s.dir.Write(name, name == "CLASS" ? kClass : "1\r\nA,0,0\r\n");
    EXPECT_EQ(s.Run([](Console& con) { return run_setup(con); }), -1);
    // Stays empty when no row names a lacking table, which is what the last case expects.
    std::string found;
    for (int row = 1; row <= 25; ++row) {
      if (s.Row(row).starts_with(" Not in this folder yet")) found = s.Row(row);
    }
    EXPECT_EQ(found, c.line) << c.present.size();
    // An empty `found` would also come from a screen that never got as far as the menu, so this
    // looks for a line the menu shows instead.
    if (*c.line == 0) {
      EXPECT_NE(s.Rows(1, 25).find(" Each change is written at once"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tb
