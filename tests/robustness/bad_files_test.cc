// Damaged data files met by the toolkit and the loaders: each fixture gives
// the documented report or a sound reading, and nothing reads past a table.
// (Whole programs over the same fixtures are in damaged_books_test.cc.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

#include "book/record_changes.h"
#include "launcher/suite_data.h"
#include "ledger/ledger.h"
#include "ledger/payroll_checks.h"
#include "ledger/reference_tables.h"
#include "ledger/transaction_file.h"
#include "storage/failure.h"
#include "storage/record_file.h"
#include "storage/sequential_reader.h"
#include "tests/robustness/corrupt_fixtures.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Fixture;
using test::Session;

// The failure code of the action, or nothing when it ran through.
template <typename Action>
std::optional<int> FailureOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return std::nullopt;
}

void ExpectTablesBounded(const ReferenceTables& tables, const std::string& label) {
  EXPECT_GE(tables.contractor_count, 0) << label;
  EXPECT_LE(tables.bank_count, kMaxBanks) << label;
  EXPECT_LE(tables.class_count, kLargestTableNumber) << label;
  for (long n = -1; n <= 300; ++n) {
    ASSERT_LE(tables.ContractorName(n).size(), 30u) << label;
    ASSERT_LE(tables.BankName(n).size(), 79u) << label;
    ASSERT_LE(tables.ClassName(n).size(), 79u) << label;
    ASSERT_TRUE(tables.ClassType(n) >= 0 && tables.ClassType(n) <= 3) << label;
  }
  for (size_t line = 1; line <= 12; ++line) ASSERT_LE(tables.class_menu_text[line].size(), 79u) << label;
}

struct Loaded {
  std::optional<int> failure;
  ReferenceTables tables;
};

Loaded LoadTables(Session& s) {
  Loaded loaded;
  loaded.failure = FailureOf([&] { load_reference_data(s.con, loaded.tables); });
  return loaded;
}

// Every damaged version of each text file loads or stops with "INPUT PAST
// END "; the tables stay within their limits either way.
TEST(BadTextFilesTest, EveryVariantLoadsOrReportsInputPastEnd) {
  const std::pair<const char*, std::string> files[] = {
      {"SCREEN", test::GoodScreen()}, {"BANK", test::kGoodBank}, {"CLASS", test::kGoodClass}};
  int tried = 0;
  for (const auto& [name, good] : files) {
    std::vector<Fixture> variants = test::TextVariants(good);
    if (std::string_view(name) != "SCREEN") {
      for (Fixture& f : test::CountVariants(good.substr(good.find('\n') + 1)))
        variants.push_back(std::move(f));
    }
    for (const Fixture& variant : variants) {
      const std::string label = std::string(name) + ": " + variant.name;
      Session s;
      test::WriteGoodFiles(s.dir);
      s.dir.Write(name, variant.bytes);
      Loaded loaded = LoadTables(s);
      if (loaded.failure) {
        EXPECT_EQ(*loaded.failure, kInputPastEnd) << label;
      }
      ExpectTablesBounded(loaded.tables, label);
      ++tried;
    }
  }
  // Cuts at every length and the rest: over a thousand fixtures in all.
  RecordProperty("fixtures", tried);
  EXPECT_GT(tried, 1000);
}

TEST(BadTextFilesTest, CompanyVariantsLoadOrReportInputPastEnd) {
  for (const Fixture& variant : test::TextVariants(test::kGoodCompany)) {
    Session s;
    s.dir.Write("company", variant.bytes);
    std::optional<CompanyInfo> info;
    auto failure = FailureOf([&] { info = load_company_info(s.con); });
    if (failure) {
      EXPECT_EQ(*failure, kInputPastEnd) << variant.name;
      continue;
    }
    for (const std::string* line : {&info->company_name, &info->company_street, &info->company_city_state_zip,
                                    &info->company_id_number, &info->fifth_line}) {
      EXPECT_LE(line->size(), 79u) << variant.name;
      EXPECT_EQ(line->find_first_of("\r\n"), std::string::npos) << variant.name;
    }
  }
}

// The counts in CLASS and BANK, case by case: no count, a negative or a
// text reads as none; a count the file cannot fill is "INPUT PAST END ".
TEST(BadTextFilesTest, CountsReadAsTheirWholePart) {
  const struct {
    const char* count;
    std::optional<int> failure;
    int entries;
  } cases[] = {
      {"0", std::nullopt, 0},
      {"-1", std::nullopt, 0},
      {"abc", std::nullopt, 0},
      {"", std::nullopt, 0},
      {"-0", std::nullopt, 0},
      {"1", std::nullopt, 1},
      {"2.7", std::nullopt, 2},
      {"1e9", std::nullopt, 1},
      {"1000000000", kInputPastEnd, 0},
      {"5", kInputPastEnd, 0},
      {"99999999999999999999999", kInputPastEnd, 0},
  };
  for (const auto& c : cases) {
    for (const char* file : {"CLASS", "BANK"}) {
      Session s;
      test::WriteGoodFiles(s.dir);
      const std::string& good = std::string_view(file) == "CLASS" ? test::kGoodClass : test::kGoodBank;
      // Two entries after the count line.
      std::string two = good.substr(good.find('\n') + 1);
      two = two.substr(0, two.find('\n', two.find('\n') + 1) + 1);
      s.dir.Write(file, std::string(c.count) + "\r\n" + two);
      Loaded loaded = LoadTables(s);
      EXPECT_EQ(loaded.failure, c.failure) << file << " count " << c.count;
      if (c.failure) continue;
      const int count =
          std::string_view(file) == "CLASS" ? loaded.tables.class_count : loaded.tables.bank_count;
      EXPECT_EQ(count, c.entries) << file << " count " << c.count;
    }
  }
}

TEST(BadTextFilesTest, LongLineIsCutAndTheItemsAfterItStillRead) {
  Session s;
  test::WriteGoodFiles(s.dir);
  s.dir.Write("CLASS", "2\r\n" + std::string(100000, 'x') + ",1,0\r\nSales,2,0\r\n");
  std::string screen = std::string(100000, 'z') + "\r\n" + test::GoodScreen();
  s.dir.Write("SCREEN", screen);
  Loaded loaded = LoadTables(s);
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.tables.ClassName(1), std::string(79, 'x'));
  EXPECT_EQ(loaded.tables.ClassType(1), 1);
  EXPECT_EQ(loaded.tables.ClassName(2), "Sales");
  EXPECT_EQ(loaded.tables.class_menu_text[1], std::string(79, 'z'));
  EXPECT_EQ(loaded.tables.class_menu_text[2], "  1 Class menu line, 1");
}

TEST(BadTextFilesTest, ZeroByteIsKeptAndCtrlZEndsTheFile) {
  Session s;
  test::WriteGoodFiles(s.dir);
  static constexpr char kBank[] = "2\r\nFirst\0National,0,0\r\nSavings,0,0\r\n";
  s.dir.Write("BANK", std::string(kBank, sizeof kBank - 1));
  Loaded loaded = LoadTables(s);
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.tables.BankName(1), std::string("First\0National", 14));
  EXPECT_EQ(loaded.tables.BankName(2), "Savings");
  // A DOS end-of-file mark before the second bank: the file ends there.
  s.dir.Write("BANK", "2\r\nFirst National,0,0\r\n\x1aSavings,0,0\r\n");
  EXPECT_EQ(LoadTables(s).failure, kInputPastEnd);
}

TEST(BadTextFilesTest, MissingTextFileIsFileNotFoundAndADirectoryIsRefused) {
  for (const char* name : {"SCREEN", "BANK", "CLASS"}) {
    Session s;
    test::WriteGoodFiles(s.dir);
    std::filesystem::remove(s.dir.File(name));
    EXPECT_EQ(LoadTables(s).failure, kFileNotFound) << name;
    std::filesystem::create_directory(s.dir.File(name));
    EXPECT_EQ(LoadTables(s).failure, kPathFileAccessError) << name;
  }
}

// A text file far larger than any the suite writes: only its first 4 MiB
// are read, so a huge file costs neither the memory nor the time.
TEST(BadTextFilesTest, HugeTextFileReadsOnlyItsHead) {
  Session s;
  test::WriteGoodFiles(s.dir);
  {
    std::ofstream out(s.dir.File("SCREEN"), std::ios::binary);
    out << test::GoodScreen();
  }
  std::filesystem::resize_file(s.dir.File("SCREEN"), 8ull << 30);  // sparse: 8 GiB of zero bytes
  Loaded loaded = LoadTables(s);
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.tables.class_menu_text[12], "  12 Class menu line, 12");
}

// ---- Record files ----

void ExpectTransactionSound(const TransactionRecord& t, const std::string& label) {
  EXPECT_TRUE(t.class_number >= 0 && t.class_number <= 100) << label;
  EXPECT_TRUE(t.contractor_number >= 0 && t.contractor_number <= 100) << label;
  EXPECT_EQ(t.description.size(), 25u) << label;
  EXPECT_EQ(t.payee.size(), 23u) << label;
  EXPECT_TRUE(std::isfinite(t.amount) && std::isfinite(t.bank1_balance) && std::isfinite(t.bank2_balance))
      << label;
}

// TRANSACT variants: the count is the whole records less a last one of
// month 0; every record reads soundly, and a record read and written back
// unchanged keeps every byte.
TEST(BadRecordFilesTest, TransactCountsReadsAndRewritesInPlace) {
  const std::string good = test::GoodTransact();
  int tried = 0;
  for (const Fixture& variant :
       test::RecordVariants(good, transaction_layout::kLength, transaction_layout::kFields)) {
    Session s("A");
    s.dir.Write("TRANSACT", variant.bytes);
    Book book;
    ASSERT_EQ(s.Run([&](Console& con) {
      open_transaction_file(con, book);
      return 0;
    }),
              0)
        << variant.name;
    long expected = static_cast<long>(variant.bytes.size() / 80);
    if (expected > 0 && variant.bytes[static_cast<size_t>(expected - 1) * 80] == '\0') --expected;
    EXPECT_EQ(book.max_record, expected) << variant.name;
    for (long n = 1; n <= book.max_record + 1; ++n) {
      load_transaction(book, n);
      ExpectTransactionSound(book.current_transaction, variant.name);
      if (n > book.file->RecordCount()) continue;
      const std::string before = s.dir.Read("TRANSACT");
      auto failure = FailureOf([&] { write_transaction(book, n); });
      // Only an amount that rounds to 2^127 cannot be encoded again, and
      // then the file is left as it was.
      if (failure) {
        EXPECT_EQ(*failure, kOverflow) << variant.name;
      }
      ASSERT_EQ(s.dir.Read("TRANSACT"), before) << variant.name << " record " << n;
    }
    ++tried;
  }
  RecordProperty("fixtures", tried);
  EXPECT_GT(tried, 600);
}

TEST(BadRecordFilesTest, ContractVariantsGiveWholeRecordCountsAndStoredNames) {
  for (const Fixture& variant :
       test::RecordVariants(test::GoodContract(), contract_layout::kLength, contract_layout::kFields)) {
    Session s;
    test::WriteGoodFiles(s.dir);
    s.dir.Write("CONTRACT", variant.bytes);
    Loaded loaded = LoadTables(s);
    ASSERT_FALSE(loaded.failure) << variant.name;
    const long count = static_cast<long>(variant.bytes.size() / contract_layout::kLength);
    EXPECT_EQ(loaded.tables.contractor_count, count) << variant.name;
    for (long n = 1; n <= std::min(count, 100L); ++n) {
      EXPECT_EQ(loaded.tables.ContractorName(n), variant.bytes.substr(static_cast<size_t>(n - 1) * 118, 30))
          << variant.name;
    }
    ExpectTablesBounded(loaded.tables, variant.name);
  }
}

// A CONTRACT far past the table's 100 entries (a sparse file of a million
// records): the count is the records, the names stop at 100.
TEST(BadRecordFilesTest, HugeContractKeepsOnlyTheTable) {
  Session s;
  test::WriteGoodFiles(s.dir);
  std::filesystem::resize_file(s.dir.File("CONTRACT"), 118ull * 1000000);
  Loaded loaded = LoadTables(s);
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.tables.contractor_count, 1000000);
  EXPECT_EQ(loaded.tables.ContractorName(1), std::string("Bob Builder").append(19, ' '));
  EXPECT_EQ(loaded.tables.ContractorName(101), "");
  list_contractors(loaded.tables, s.con.screen);
  // The list ends with contractors 99 and 100 and the closing blank line.
  EXPECT_EQ(s.con.screen.RowText(23).substr(0, 4), " 99 ");
  EXPECT_EQ(s.con.screen.RowText(23).substr(39, 5), " 100 ");
  EXPECT_EQ(s.con.screen.RowText(24).substr(0, 2), "  ");
}

TEST(BadRecordFilesTest, PayckVariantsChangeOnlyTheCheckNumber) {
  for (const Fixture& variant :
       test::RecordVariants(test::GoodPayck(), payroll_layout::kLength, payroll_layout::kFields)) {
    Session s;
    s.dir.Write("Payck", variant.bytes);
    Ledger ledger(s.con);
    const long count = open_payroll_checks(ledger);
    EXPECT_EQ(count, static_cast<long>(variant.bytes.size() / 90)) << variant.name;
    for (long n = 1; n <= count; ++n) {
      const PayrollCheckRecord check = read_payroll_check(ledger, n);
      EXPECT_TRUE(std::isfinite(check.check_amount)) << variant.name;
      if (check.check_number < 1) continue;
      std::string expected = s.dir.Read("Payck");
      ASSERT_EQ(mark_payroll_cleared(*ledger.payck, n, check.check_number, check.check_amount),
                MarkResult::kMarked)
          << variant.name << " record " << n;
      const auto stored = static_cast<uint16_t>(static_cast<int16_t>(-check.check_number));
      expected[static_cast<size_t>(n - 1) * 90 + 88] = static_cast<char>(stored & 0xFF);
      expected[static_cast<size_t>(n - 1) * 90 + 89] = static_cast<char>(stored >> 8);
      ASSERT_EQ(s.dir.Read("Payck"), expected) << variant.name << " record " << n;
    }
  }
}

// Each of the launcher's six files damaged in turn, the others sound: the
// loading never fails, the last-record scans stay within count + 1, and
// every transaction gathers at most 40 lines of each kind.
TEST(BadRecordFilesTest, SuiteFilesLoadAndEveryTransactionReads) {
  const struct {
    std::string_view name;
    std::string good;
    int length;
    std::span<const Field> fields;
  } files[] = {
      {kTransFileName, test::GoodTrans(), trans_layout::kLength, trans_layout::kFields},
      {kDebitCreditFileName, test::GoodDbcr(), dbcr_layout::kLength, dbcr_layout::kFields},
      {kInventFileName, test::GoodInvent(), invent_layout::kLength, invent_layout::kFields},
      {kAccountsFileName, test::GoodAccounts(), accounts_layout::kLength, accounts_layout::kFields},
      {kArApFileName, test::GoodArap(), arap_layout::kLength, arap_layout::kFields},
      {kContractFileName, test::GoodContract(), contract_layout::kLength, contract_layout::kFields},
  };
  int tried = 0;
  for (const auto& file : files) {
    for (const Fixture& variant :
         test::RecordVariants(file.good, file.length, file.fields, /*every_cut=*/false)) {
      const std::string label = std::string(file.name) + ": " + variant.name;
      Session s;
      test::WriteGoodFiles(s.dir);
      s.dir.Write(file.name, variant.bytes);
      SuiteData data;
      SuiteFiles open;
      auto failure = FailureOf([&] {
        read_contractor_names(s.con, data);
        read_account_names(s.con, open, data);
        open_arap(s.con, open, data);
        open_trans(s.con, open, data);
        open_dbcr(s.con, open);
        open_invent(s.con, open);
      });
      ASSERT_FALSE(failure) << label;
      EXPECT_LE(data.last_transaction, open.trans->RecordCount() + 1) << label;
      EXPECT_LE(data.last_arap, open.arap->RecordCount() + 1) << label;
      SuiteTransaction t;
      for (long n = 1; n <= data.last_transaction + 1; ++n) {
        read_suite_transaction(open, n, t);
        ASSERT_TRUE(t.line_count >= 0 && t.line_count <= kMaxTransactionLines) << label;
        ASSERT_TRUE(t.item_count >= 0 && t.item_count <= kMaxTransactionLines) << label;
      }
      for (long n = 1; n <= data.last_arap; ++n) EXPECT_EQ(read_arap(open, n).name.size(), 25u) << label;
      ++tried;
    }
  }
  RecordProperty("fixtures", tried);
  EXPECT_GT(tried, 200);
}

// Record files cut at every length count only their whole records, and
// the record one past them reads as zeros.
TEST(BadRecordFilesTest, EveryLengthCountsWholeRecords) {
  for (int length : {22, 40, 41, 64, 80, 90, 100, 118, 253}) {
    Session s;
    RecordFile file = RecordFile::Open(s.con.files, s.con.settings, "FILE", length);
    std::string bytes;
    for (int size = 0; size <= 3 * length + 1; ++size) {
      s.dir.Write("FILE", std::string(static_cast<size_t>(size), '\x5a'));
      // The file was replaced under the open handle's name: open it afresh.
      file = RecordFile::Open(s.con.files, s.con.settings, "FILE", length);
      const long count = file.RecordCount();
      ASSERT_EQ(count, size / length) << length << " " << size;
      const Record& past = file.Read(count + 1);
      const int partial = size - static_cast<int>(count) * length;
      for (int i = 0; i < length; ++i)
        ASSERT_EQ(past.Bytes()[static_cast<size_t>(i)], i < partial ? 0x5a : 0);
    }
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Books far larger than any desk keeps (sparse files of a million records,
// all zero bytes): the ledger counts them and appends after them, and the
// launcher's last-record scan walks down through them, both in good time.
TEST(HugeFilesTest, MillionRecordBooksOpenAndTakeANewRecord) {
  test::FixedDate date;
  test::ProgramRun run(test::Program::kLedger);
  test::WriteGoodFiles(run.dir);
  std::filesystem::resize_file(run.dir.File("TRANSACT"), 80ull * 1000000);
  run.terminal.Type(
      "xYAAA"
      "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>0<ret>"
      "<ret>");
  run.Run();
  EXPECT_TRUE(run.terminal.reports.empty());
  // The last record was unused (month 0): the new one took its place.
  EXPECT_EQ(run.Row(1), "Transaction Sub Menu                       Maximum Record Number 1000000");
  const std::string book = run.dir.Read("TRANSACT");
  ASSERT_EQ(book.size(), 80ull * 1000000);
  EXPECT_EQ(book.substr(80ull * 999999 + 2, 4), "Rent");
}

TEST(HugeFilesTest, LauncherLoadsAMillionUnusedRecords) {
  test::FixedDate date;
  test::ProgramRun run(test::Program::kLauncher);
  test::WriteGoodFiles(run.dir);
  for (const char* name : {"trans", "arap"}) {
    std::filesystem::resize_file(run.dir.File(name),
                                 std::filesystem::file_size(run.dir.File(name)) + 100ull * 1000000);
  }
  run.terminal.Type("YF");
  run.Run();
  EXPECT_TRUE(run.terminal.reports.empty());
  EXPECT_NE(run.FindRow("Maximum Transaction Number"), 0) << run.con.screen.RowText(1);
  const std::string trans = run.dir.Read("trans");
  EXPECT_EQ(trans.size(), test::GoodTrans().size() + 100ull * 1000000);
}

}  // namespace
}  // namespace tb
