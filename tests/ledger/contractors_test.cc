/*
 * Drives the contractor sub menu with scripted keys and checks what it leaves in the CONTRACT
 * file, on the screen and on the printer. A test turns plain contractors into file bytes, and
 * ContractorRun writes them beside a book and a company file, fills the contractor table and runs
 * the menu at once. Totals are then read back from the file as raw doubles, while printed forms
 * are compared line by line with an expected layout. The result is 0 when the menu returns, and -1
 * when the keys run out while it still waits for one.
 */
#include "ledger/contractors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;
using Lines = std::vector<std::string>;

struct Contractor {
  std::string name;
  std::string street;
  std::string city_state_zip;
  std::string id_number;
  double total_paid = 0;
};

// One Record serves for the whole list, so a field added here must be set on every pass or it
// keeps the previous contractor's value.
std::string EncodeContracts(const std::vector<Contractor>& contractors) {
  namespace f = contract_layout;
  std::string bytes;
  Record record(f::kLength);
  for (const Contractor& c : contractors) {
    record.SetText(f::name, c.name);
    record.SetText(f::street, c.street);
    record.SetText(f::city_state_zip, c.city_state_zip);
    record.SetText(f::id_number, c.id_number);
    record.SetDouble(f::total_paid, c.total_paid);
    bytes.append(reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size());
  }
  return bytes;
}

// total_paid of each whole record of the bytes.
std::vector<double> TotalsPaid(const std::string& bytes) {
  std::vector<double> totals;
  Record record(contract_layout::kLength);
  const size_t length = contract_layout::kLength;
  // The bound takes whole records only, so a partial record at the end of the file is skipped
  // instead of read past its end.
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    std::copy_n(bytes.begin() + static_cast<long>(at), length, record.Bytes().begin());
    totals.push_back(record.GetDouble(contract_layout::total_paid));
  }
  return totals;
}

// The bytes with every total_paid field blanked out, to compare the rest.
std::string WithoutTotals(std::string bytes) {
  const size_t length = contract_layout::kLength;
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    // Eight bytes, the width of the stored double, give way to eight others, so the length and the
    // position of every other byte stay the same.
    bytes.replace(at + contract_layout::total_paid.offset, 8, 8, '#');
  }
  return bytes;
}

// The defaults make a check on bank 1, which adds to the contractor's total. Passing check 0 with
// a bank makes a deposit, which takes the amount off.
TransactionRecord Paid(int contractor, double amount, int bank = 1, int check = 100) {
  TransactionRecord t;
  t.month = 3;
  t.day = 4;
  t.description = "Work";
  t.amount = amount;
  t.contractor_number = contractor;
  t.bank_number = bank;
  t.check_number = check;
  return t;
}

const std::vector<Contractor> kThree{
    {"Bob Builder", "12 Oak Lane", "Springfield IL 62701", "123-45-6789", 0},
    {"Ann Plumber", "9 Pipe Road", "Shelbyville IL 62565", "98-7654321", 0},
    {"Cy Painter", "1 Brush Way", "Capital City IL 62702", "555-55-5555", 0},
};

// A form uses the first four lines: name, street, city and tax number. The fifth must not show up
// in print.
const char* const kCompany = "Acme Books\n100 Main Street\nSpringfield IL 62701\n36-1234567\nunused line\n";

// The contractor menu on a session with CONTRACT, TRANSACT and company
// written from the fixtures; the contractor table holds their names.
struct ContractorRun {
  // The menu has already run when the constructor ends, so a test only looks at the outcome. An
  // empty contract string gives a book with no contractors.
  ContractorRun(std::string_view keys, const std::string& contract,
                const std::vector<TransactionRecord>& book = {})
      : s(keys) {
    s.dir.Write("CONTRACT", contract);
    s.dir.Write("TRANSACT", test::EncodeBook(book));
    s.dir.Write("company", kCompany);
    const size_t count = contract.size() / contract_layout::kLength;
    Record record(contract_layout::kLength);
    // Contractor numbers start at 1, so number n lies at record n - 1 of the file. Names stop at
    // the table's limit, but contractor_count below takes the full count, such as 102.
    for (size_t n = 1; n <= count && n <= kLargestTableNumber; ++n) {
      const size_t at = (n - 1) * contract_layout::kLength;
      std::copy_n(contract.begin() + static_cast<long>(at), contract_layout::kLength, record.Bytes().begin());
      ledger.tables.contractor_names[n] = record.GetText(contract_layout::name);
    }
    ledger.tables.contractor_count = static_cast<int>(count);
    Run();
  }
  // A further call works on the files and ledger as the last run left them; its keys must be typed
  // into the session first.
  void Run() {
    result = s.Run([this](Console&) {
      contractor_menu(ledger);
      return 0;
    });
  }
  std::string Contract() const { return s.dir.Read("CONTRACT"); }
  // The session must stay declared before the ledger, which is built from its console.
  Session s;
  Ledger ledger{s.con};
  int result = 0;
};

// The form of contractor c of kThree as printed, amount as the picture
// writes it.
Lines Form(const Contractor& c, const std::string& amount) {
  // A form is 22 lines, blank ones included, so that forms printed in a row keep their places. The
  // amount starts after 38 columns and must come already aligned to 11 characters, as in "
  // $10.00".
  return {"",
          "",
          "",
          "",
          "",
          "   Acme Books",
          "   100 Main Street",
          "   Springfield IL 62701",
          "",
          "",
          Padded("   36-1234567", 22) + Padded(c.id_number, 20),
          "",
          "   " + Padded(c.name, 30),
          "",
          "",
          Padded("   " + Padded(c.street, 30), 38) + amount,
          "",
          "   " + Padded(c.city_state_zip, 30),
          "",
          "",
          "",
          ""};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ContractorsTest, SubMenuAndZeroReturns) {
  ContractorRun run("", EncodeContracts(kThree));
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.s.Rows(1, 6),
            " Contractor Sub Menu\n\n  0 - Return\n  A - Total payments to each contractor\n"
            "  B - Print 1099 Tax Forms\n");
  // C is no choice of this menu and is passed over; the 0 after it returns.
  ContractorRun back("C0", EncodeContracts(kThree));
  EXPECT_EQ(back.result, 0);
}

TEST(ContractorsTest, TotalsCountEachTransactionOnceUnderItsContractor) {
  std::vector<Contractor> two{kThree[0], kThree[1]};
  two[0].total_paid = 9999;  // whatever an earlier run left
  // Contractor 1 gets 100 - 50.25 = 49.75 and contractor 2 gets 10 - 4 = 6. The stored 9999 plays
  // no part, since totals start from zero.
  std::vector<TransactionRecord> book{
      Paid(1, 100),         Paid(2, 10, 0, 0),  // a non-bank entry counts too
      Paid(0, 999),         Paid(3, 777),       // no contractor; one past contractor_count
      Paid(1, 50.25, 2, 0), Paid(200, 555),     // a refund by deposit; a byte above 100 names nobody
      Paid(2, -4),
  };
  // The first A picks the totals, the second answers the drive question, and x leaves the finished
  // list.
  ContractorRun run("AAx", EncodeContracts(two), book);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(TotalsPaid(run.Contract()), (std::vector<double>{49.75, 6}));
  // The list follows the drive question on the same screen.
  EXPECT_EQ(run.s.Row(1), " Which Disk Drive is the TRANSACT file on");
  EXPECT_EQ(run.s.Rows(6, 8), Padded("Bob Builder", 42) + "      $49.75\n" + Padded("Ann Plumber", 42) +
                                  "       $6.00\n Press any key to continue");
}

TEST(ContractorsTest, TotalsTwiceGiveTheSameFileAndLeaveTheOtherBytes) {
  std::string contract = EncodeContracts(kThree);
  // Odd bytes in the texts and a partial record at the end must survive.
  contract[29] = '\0';
  contract[118 + 100] = static_cast<char>(0xFF);
  contract += std::string(50, 'z');
  const std::vector<TransactionRecord> book{Paid(3, 12.5), Paid(1, 0.1), Paid(1, 0.2)};
  ContractorRun run("AAx", contract, book);
  const std::string first = run.Contract();
  EXPECT_EQ(WithoutTotals(first), WithoutTotals(contract));
  EXPECT_EQ(first.size(), contract.size());
  // Written as a sum because the doubles are compared exactly, and 0.1 + 0.2 is not the same
  // double as 0.3.
  EXPECT_EQ(TotalsPaid(first), (std::vector<double>{0.1 + 0.2, 0, 12.5}));
  // Adding to the stored totals instead of replacing them would now give contractor 3 a total of
  // 25.
  run.s.Type("AAx");
  run.Run();
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.Contract(), first);
}

TEST(ContractorsTest, ContractorsPastTheTableOfHundredGetNothing) {
  std::vector<Contractor> many;
  for (int i = 1; i <= 102; ++i) many.push_back({"C" + std::to_string(i), "", "", "", 5});
  // All 102 records start with 5 stored. Those past 100 are still rewritten, to zero, and the 8
  // paid to number 101 is dropped.
  ContractorRun run("AAx", EncodeContracts(many), {Paid(100, 7), Paid(101, 8), Paid(1, 1)});
  EXPECT_EQ(run.result, 0);
  std::vector<double> expected(102, 0);
  expected[0] = 1;
  expected[99] = 7;
  EXPECT_EQ(TotalsPaid(run.Contract()), expected);
}

TEST(ContractorsTest, FormsBeforeTotalsPrintTheStoredField) {
  std::vector<Contractor> three = kThree;
  three[1].total_paid = 1234.5;
  // The totals are not worked out in this run, so the form shows the 1234.5 already in the file.
  ContractorRun run("B2<ret>0<ret>", EncodeContracts(three));
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(test::Lines(run.s.Printed()), Form(three[1], "   $1234.50"));
}

TEST(ContractorsTest, FormsScreenListsTheContractors) {
  ContractorRun run("B", EncodeContracts(kThree));
  EXPECT_EQ(run.s.Rows(1, 6),
            " Print 1099 Forms  Make Sure Your Printer is ready with the forms in place.\n\n" +
                Padded(" 1 Bob Builder", 39) +
                " 2 Ann Plumber\n 3 Cy Painter\n"
                " Enter the number of the Contractor do you want to print  0-Exit  -1 All\n>________<");
}

TEST(ContractorsTest, NoContractorsAcceptOnlyAllAndZero) {
  // With no contractors, 1 is out of range: the refused text stays on row 5 and a new field opens
  // below it.
  ContractorRun refused("B1<ret>", "");
  EXPECT_EQ(refused.s.Rows(5, 7), ">1_______<\n>________<\n");

  // -1 prints nothing and draws the screen afresh: a clean field, no second one.
  ContractorRun all("B-1<ret>", "");
  EXPECT_EQ(all.result, -1);
  EXPECT_EQ(all.s.Rows(1, 5),
            " Print 1099 Forms  Make Sure Your Printer is ready with the forms in place.\n\n\n"
            " Enter the number of the Contractor do you want to print  0-Exit  -1 All\n>________<");
  EXPECT_EQ(all.s.Row(6), "");

  ContractorRun run("B1<ret>-1<ret>0<ret>", "");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.s.Printed(), "");
}

// A key in braces arrives while forms are printing and brings up the pause question after the
// current form; a plain key, like the 0 in the first case, waits for the next prompt. In the third
// case 0 stops after form 1, the second -1 starts again from form 1, A lets form 2 through, and
// the next 0 stops there. The last 0 leaves the number prompt.
TEST(ContractorsTest, AllFormsInNumberOrderAndAKeyPausesAfterTheForm) {
  std::vector<Contractor> three = kThree;
  three[0].total_paid = 10;
  three[2].total_paid = 0.5;
  const Lines f1 = Form(three[0], "     $10.00");
  const Lines f2 = Form(three[1], "      $0.00");
  const Lines f3 = Form(three[2], "      $0.50");
  struct Case {
    const char* keys;
    Lines printed;
  };
  for (const Case& c : {
           Case{"B-1<ret>0<ret>", Join({f1, f2, f3})},
           Case{"B-1<ret>{x}A0<ret>", Join({f1, f2, f3})},
           Case{"B-1<ret>{x}0-1<ret>{x}{y}A{x}0"
                "0<ret>",
                Join({f1, f1, f2})},
       }) {
    ContractorRun run(c.keys, EncodeContracts(three));
    EXPECT_EQ(run.result, 0) << c.keys;
    EXPECT_EQ(test::Lines(run.s.Printed()), c.printed) << c.keys;
  }
}

TEST(ContractorsTest, PauseAsksWhetherToGoOn) {
  // The keys end at the pause question, so just the first form has been printed.
  ContractorRun run("B-1<ret>{x}", EncodeContracts(kThree));
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(test::Lines(run.s.Printed()), Form(kThree[0], "      $0.00"));
  EXPECT_EQ(run.s.Rows(6, 7), ">-1______<\n A - Continue Printing  0 - Stop Printing");
}

TEST(ContractorsTest, MissingCompanyFileIsReported) {
  // ContractorRun would write the company file, so the session is set up by hand. The only key is
  // B, so the failure must come before a contractor number is typed.
  Session s("B");
  Ledger ledger{s.con};
  s.dir.Write("CONTRACT", EncodeContracts(kThree));
  try {
    s.Run([&](Console&) {
      contractor_menu(ledger);
      return 0;
    });
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kFileNotFound);
  }
}

}  // namespace
}  // namespace tb
