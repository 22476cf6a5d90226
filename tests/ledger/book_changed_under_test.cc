// A book changed under a screen that is about to write to it: main menu B
// marks nothing in a book replaced while it asked about a check, and a new
// empty book takes nothing of the book opened before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/reconciliation.h"
#include "tests/ledger/book_fixture.h"
#include "tests/ledger/entry_fixture.h"
#include "tests/ledger/payck_fixture.h"
#include "tests/support/fault_file_system.h"

namespace tb {
namespace {

using test::Session;

// Records 1 to 74 deposits to bank 2, record 75 an open check on bank 1
// dated before the statement.
std::vector<TransactionRecord> CheckAtRecord75() {
  std::vector<TransactionRecord> records;
  BankBalances balances{};
  for (int n = 1; n <= 75; ++n) {
    TransactionRecord t{.month = 2,
                        .day = 1 + n % 20,
                        .description = "Entry " + std::to_string(n),
                        .payee = "Payee",
                        .amount = n == 75 ? 120.0 : 10.0,
                        .class_number = 1,
                        .check_number = n == 75 ? 4711 : 0,
                        .cleared = "N",
                        .bank_number = n == 75 ? 1 : 2};
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
    records.push_back(t);
  }
  return records;
}

struct ChangedCase {
  const char* what;
  const char* file;  // the file put in its place while the check is asked about
  std::string keys;  // up to the answer Y
  std::string notice;
};

TEST(BookChangedUnderTest, MainMenuBMarksNothingInAFileReplacedWhileItAsked) {
  const std::string book = test::EncodeBook(CheckAtRecord75());
  std::vector<TransactionRecord> first40 = CheckAtRecord75();
  first40.resize(40);
  const std::string payck = test::EncodePayck({{2, 3, 55.5, 801}, {2, 9, 66.25, 802}});
  const std::string dialogue = "A2<ret>28<ret>0<ret>1<ret>x";
  const std::vector<ChangedCase> cases{
      {"TRANSACT replaced by a 40-record backup", "TRANSACT", dialogue + "Y",
       " The book changed while this check was shown - nothing was marked"},
      {"Payck replaced by a one-record backup", "Payck", dialogue + "N" + "Y" + "NY",
       " Payck changed while this check was shown - nothing was marked"},
  };
  for (const ChangedCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::FaultFileSystem files;
    Session s(c.keys + "x");
    s.con.files.system = &files;
    Ledger ledger(s.con);
    test::FillTables(ledger.tables, test::kBookTables);
    s.dir.Write("TRANSACT", book);
    s.dir.Write("Payck", payck);
    const bool transact = std::string(c.file) == "TRANSACT";
    const std::string backup =
        transact ? test::EncodeBook(first40) : payck.substr(0, payroll_layout::kLength);
    // The backup is put in place as the mark takes its lock.
    files.on_call = [&](const test::FileEvent& e) {
      if (e.call != test::Call::kLock || e.lock != LockKind::kExclusive) return;
      if (test::BaseName(files.PathOf(e.file)) != c.file || s.dir.Exists("BACKUP")) return;
      s.dir.Write("BACKUP", backup);
      std::filesystem::rename(s.dir.File("BACKUP"), s.dir.File(c.file));
      s.dir.Write("BACKUP", "");
    };
    const int result = s.Run([&](Console&) {
      compare_bank_statement(ledger);
      return 0;
    });
    EXPECT_EQ(result, 0);
    // Nothing written to the file now under the name, nor to the old one.
    EXPECT_EQ(s.dir.Read(c.file), backup);
    EXPECT_EQ(s.dir.Read(transact ? "Payck" : "TRANSACT"), transact ? payck : book);
    const int row = test::RowOf(s, c.notice);
    ASSERT_GT(row, 0) << s.Rows(1, 25);
    EXPECT_EQ(s.Row(row + 1), " PRESS ANY KEY TO CONTINUE");
    // The reconciliation ended there: no summary, shown or printed.
    EXPECT_EQ(test::RowStarting(s, " Bank Balance on Computer Statement Date"), 0);
    EXPECT_EQ(s.Printed().find("Bank Balance on Computer"), std::string::npos);
  }
}

TEST(BookChangedUnderTest, ANewEmptyBookStartsFromZeroAfterAnotherWasOpen) {
  // Drive A and back, then drive B (no TRANSACT there) and a check of $25
  // on bank 1, saved.
  const std::string keys =
      "AA<ret>0"
      "BA"
      "Rent<ret>Landlord<ret>25<ret>2<ret>1<ret>77<ret>0<ret>0<ret>";
  Session s(keys);
  s.dir.Write("TRANSACT", entry_test::RecordBytes(entry_test::OpeningRecord()));
  std::filesystem::create_directory(s.dir.File("B"));
  s.Run([&](Console& con) {
    Ledger ledger(con);
    test::FillTables(ledger.tables, test::kEntryTables);
    ledger.today = entry_test::kToday;
    transactions(ledger);
    transactions(ledger);
    return 0;
  });
  const std::vector<uint8_t> bytes = s.dir.ReadBytes("B/TRANSACT");
  ASSERT_EQ(bytes.size(), 80u);
  const TransactionRecord t = entry_test::RecordAt(bytes, 1);
  EXPECT_EQ(t.check_number, 77);
  EXPECT_EQ(t.bank1_balance, -25);
  EXPECT_EQ(t.bank2_balance, 0);
}

}  // namespace
}  // namespace tb
