// The set-up program's changes while another program (an import) changes
// the same table: each change is made to the table as it is then, so what
// the other wrote stays, and a row it changed since the screen showed it
// is reported, never overwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "book/class_menu_layout.h"
#include "formats/contract.h"
#include "setup/setup.h"
#include "tests/books/books_fixture.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Call;

const std::string kClass = "3\r\nSales,2,0\r\nRent,1,7\r\nOwner Draw,3,0\r\n";
const std::string kBank = "2\r\nFirst National Bank,0,0\r\nFarmers Savings,0,0\r\n";
const std::string kCompany =
    "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\nSole "
    "proprietor\r\n";
const std::string kScreenByHand = "\"  My own menu\"\r\n" + [] {
  std::string rest;
  for (int i = 0; i < 11; ++i) rest += "\"\"\r\n";
  return rest;
}();

std::string ContractRecord(const std::string& name, double total_paid) {
  Record record(contract_layout::kLength);
  record.SetText(contract_layout::name, name);
  record.SetText(contract_layout::street, "88 Canal Road");
  record.SetText(contract_layout::city_state_zip, "Springfield, IL 62702");
  record.SetText(contract_layout::id_number, "900-55-0101");
  record.SetDouble(contract_layout::total_paid, total_paid);
  return test::Bytes(record);
}

// Whether a row of the screen reads so, whole.
bool ShowsRow(const test::Session& s, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (s.Row(row) == text) return true;
  }
  return false;
}

// A company folder whose set-up runs on the fault layer, so that another
// program's import can be made just as set-up starts its change (when it
// asks for the table's lock, after every key was typed).
struct Meanwhile {
  test::Session s;
  test::FaultFileSystem files;
  std::string other_status;
  explicit Meanwhile(std::string_view keys) : s(keys) {
    s.dir.Write("CLASS", kClass);
    s.dir.Write("BANK", kBank);
    s.dir.Write("company", kCompany);
    s.dir.Write("SCREEN", kScreenByHand);
    s.dir.Write("CONTRACT", ContractRecord("Dale Plumbing", 250.5));
    s.con.files.system = &files;
  }
  // At set-up's first exclusive lock of `file`, imports csv as `kind`.
  void ImportAtLock(const std::string& file, const std::string& kind, const std::string& csv) {
    s.dir.Write("other.csv", csv);
    files.on_call = [this, file, kind](const test::FileEvent& event) {
      if (event.call != Call::kLock || event.lock != LockKind::kExclusive || !other_status.empty() ||
          test::BaseName(event.path) != file)
        return;
      const test::BooksResult r =
          test::RunBooks({"--dir", s.dir.path(), "import", s.dir.File("other.csv"), "--as", kind});
      other_status = std::to_string(r.status) + " " + r.out + r.err;
    };
  }
  int Run() {
    return s.Run([](Console& con) { return run_setup(con); });
  }
};

TEST(SetupMeanwhileTest, AClassImportedMeanwhileStaysWhenSetUpChangesAnother) {
  // Set-up changes class 2 while an import adds class 4.
  Meanwhile m("xC2<ret>Lease<ret>1<ret>0<ret>n0");
  m.ImportAtLock("CLASS", "CLASS",
                 "class,name,type,extra\n1,Sales,2,0\n2,Rent,1,7\n3,Owner Draw,3,0\n4,Fuel,1,0\n");
  EXPECT_EQ(m.Run(), 0);
  EXPECT_EQ(m.other_status, "0 CLASS: added class 4: Fuel\nCLASS written\n");
  EXPECT_EQ(m.s.dir.Read("CLASS"), "4\r\nSales,2,0\r\nLease,1,7\r\nOwner Draw,3,0\r\nFuel,1,0\r\n");
}

TEST(SetupMeanwhileTest, AClassChangedMeanwhileIsReportedAndStays) {
  for (const bool key_after : {false, true}) {
    Meanwhile m(std::string("xC2<ret>Lease<ret>1<ret>") + (key_after ? "x" : ""));
    m.ImportAtLock("CLASS", "CLASS",
                   "class,name,type,extra\n1,Sales,2,0\n2,Office rent,1,7\n3,Owner Draw,3,0\n");
    EXPECT_EQ(m.Run(), -1);
    EXPECT_EQ(m.s.dir.Read("CLASS"), "3\r\nSales,2,0\r\nOffice rent,1,7\r\nOwner Draw,3,0\r\n");
    if (!key_after) {
      EXPECT_TRUE(ShowsRow(m.s, " Another program changed class 2 meanwhile: it stays as it is now."))
          << m.s.Rows(1, 25);
    } else {
      // The next key shows the list as the table holds it now.
      EXPECT_NE(m.s.Rows(12, 23).find("2 Office rent"), std::string::npos) << m.s.Rows(12, 23);
    }
  }
}

TEST(SetupMeanwhileTest, TheClassMenuIsMadeFromTheClassesAsTheyAreWhenItIsWritten) {
  // The menu is shown, and while Y is typed an import adds class 4.
  Meanwhile m("xDy");
  m.ImportAtLock("SCREEN", "CLASS",
                 "class,name,type,extra\n1,Sales,2,0\n2,Rent,1,7\n3,Owner Draw,3,0\n4,Fuel,1,0\n");
  EXPECT_EQ(m.Run(), -1);
  EXPECT_EQ(m.other_status.substr(0, 2), "0 ") << m.other_status;
  size_t shown = 0;
  const std::vector<ClassRow> four{{"Sales", 2, 0}, {"Rent", 1, 7}, {"Owner Draw", 3, 0}, {"Fuel", 1, 0}};
  const std::string menu = m.s.dir.Read("SCREEN");
  EXPECT_EQ(menu, EncodeClassMenu(lay_out_class_menu_that_fits(four, shown)));
  EXPECT_NE(menu.find("4 Fuel"), std::string::npos) << menu;
}

TEST(SetupMeanwhileTest, ABankAddedMeanwhileTakesTheNumberAndSetUpsNewOneTheNext) {
  Meanwhile m("xB3<ret>Prairie Trust<ret>");
  m.ImportAtLock("BANK", "BANK",
                 "bank,name,number_1,number_2\n1,First National Bank,0,0\n2,Farmers Savings,0,0\n"
                 "3,County Credit Union,0,0\n");
  EXPECT_EQ(m.Run(), -1);
  EXPECT_TRUE(ShowsRow(m.s, " Another program added to the list meanwhile: this one is bank 4."))
      << m.s.Rows(1, 25);
  EXPECT_EQ(m.s.dir.Read("BANK"),
            "4\r\nFirst National Bank,0,0\r\nFarmers Savings,0,0\r\nCounty Credit Union,0,0\r\n"
            "Prairie Trust,0,0\r\n");
}

TEST(SetupMeanwhileTest, ABankThatIsNoLongerTheLastIsNotTakenAway) {
  Meanwhile m("xB-2<ret>y");
  m.ImportAtLock("BANK", "BANK",
                 "bank,name,number_1,number_2\n1,First National Bank,0,0\n2,Farmers Savings,0,0\n"
                 "3,County Credit Union,0,0\n");
  EXPECT_EQ(m.Run(), -1);
  EXPECT_TRUE(ShowsRow(m.s, " Another program added to the list meanwhile: bank 2 stays."))
      << m.s.Rows(1, 25);
  EXPECT_EQ(m.s.dir.Read("BANK"),
            "3\r\nFirst National Bank,0,0\r\nFarmers Savings,0,0\r\nCounty Credit Union,0,0\r\n");
}

TEST(SetupMeanwhileTest, ContractorsImportedMeanwhileKeepTheirNumbers) {
  // Set-up adds contractor 2 while an import adds its own contractor 2:
  // set-up's takes number 3, and the imported one stays.
  Meanwhile m("xE2<ret>Rosa<ret>1 Oak<ret>Chatham<ret>37<ret>");
  m.ImportAtLock("CONTRACT", "CONTRACT",
                 "record,name,street,city_state_zip,id_number,total_paid\n"
                 "1,Dale Plumbing,88 Canal Road,\"Springfield, IL 62702\",900-55-0101,250.5\n"
                 "2,Hal Roofing,5 Elm St,\"Decatur, IL 62521\",900-55-0202,0\n");
  EXPECT_EQ(m.Run(), -1);
  EXPECT_EQ(m.other_status.substr(0, 2), "0 ") << m.other_status;
  EXPECT_TRUE(ShowsRow(m.s, " Another program added to the list meanwhile: this one is contractor 3."))
      << m.s.Rows(1, 25);
  const std::string contract = m.s.dir.Read("CONTRACT");
  ASSERT_EQ(contract.size(), 3U * contract_layout::kLength);
  EXPECT_EQ(contract.substr(contract_layout::kLength, 11), "Hal Roofing");
  EXPECT_EQ(contract.substr(2 * contract_layout::kLength, 4), "Rosa");
}

TEST(SetupMeanwhileTest, AContractorChangedMeanwhileIsReportedAndStays) {
  Meanwhile m("xE1<ret>Dale Plumbing & Heat<ret><ret><ret><ret>");
  m.ImportAtLock("CONTRACT", "CONTRACT",
                 "record,name,street,city_state_zip,id_number,total_paid\n"
                 "1,Dale Plumbing Inc,88 Canal Road,\"Springfield, IL 62702\",900-55-0101,250.5\n");
  EXPECT_EQ(m.Run(), -1);
  EXPECT_TRUE(ShowsRow(m.s, " Another program changed contractor 1 meanwhile: it stays as it is now."))
      << m.s.Rows(1, 25);
  EXPECT_EQ(m.s.dir.Read("CONTRACT"), ContractRecord("Dale Plumbing Inc", 250.5));
}

TEST(SetupMeanwhileTest, TheCompanyLinesTypedGoOverTheCompanyAsItIsThen) {
  const std::string header =
      "company_name,company_street,company_city_state_zip,company_id_number,fifth_line\n";
  for (const bool same_line : {false, true}) {
    // Set-up types over the street; the import changes the fifth line, or
    // the street too.
    Meanwhile m("xA<ret>9 Elm St<c-a><c-a><c-a><c-a><c-a><c-a><c-a><c-a><ret><ret><ret><ret>");
    m.ImportAtLock("company", "company",
                   header + "Maple Street Carpentry," + (same_line ? "77 Oak Avenue" : "412 Maple Street") +
                       ",\"Springfield, IL 62704\",37-1234567," +
                       (same_line ? "Sole proprietor" : "Partnership") + "\n");
    EXPECT_EQ(m.Run(), -1);
    const std::string street = same_line ? "77 Oak Avenue" : "9 Elm St";
    const std::string fifth = same_line ? "Sole proprietor" : "Partnership";
    EXPECT_EQ(m.s.dir.Read("company"), "Maple Street Carpentry\r\n" + street +
                                           "\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\n" + fifth + "\r\n")
        << same_line;
    if (same_line) {
      EXPECT_TRUE(ShowsRow(m.s, " Another program changed company line 2 meanwhile: it stays as it is now."))
          << m.s.Rows(1, 25);
    }
  }
}

}  // namespace
}  // namespace tb
