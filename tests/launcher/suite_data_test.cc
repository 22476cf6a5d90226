/*
 * Writes small binary data files into a session's directory, runs the suite's readers over them
 * and checks the decoded values. The first tests take the search for the last used record and the
 * name readers one at a time. The fixture further down writes trans, dbcr and INVENT together, so
 * that a transaction can be followed from its first-line and first-item record numbers into the
 * other two files. Record numbers count from 1, and the files have to be on disk before the open
 * calls, which is why a test that replaces them opens them again.
 */
#include "launcher/suite_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/suite_fixture.h"

namespace tb {
namespace {

using test::ItemBytes;
using test::ItemFields;
using test::LineBytes;
using test::LineFields;
using test::Records;
using test::Session;
using test::TransBytes;
using test::TransFields;

// One record of the given length whose first byte is used (or 0) and whose
// other bytes are not zero, so only the first byte decides.
std::string Marked(int length, bool used) {
  std::string record(static_cast<size_t>(length), '\x55');
  record[0] = used ? '\x01' : '\0';
  return record;
}

// Turns a pattern into a file image, one record per character, with an optional cut record at the
// end. "U-" with 99 partial bytes gives two whole records and a 99-byte tail. partial_bytes has to
// stay below length, or substr yields a whole record.
std::string MarkedFile(int length, const std::string& pattern, int partial_bytes = 0,
                       bool partial_used = false) {
  std::string bytes;
  for (char c : pattern) bytes += Marked(length, c == 'U');
  // The cut starts at byte 0, so even a one-byte tail keeps the mark that tells used from unused.
  if (partial_bytes > 0) bytes += Marked(length, partial_used).substr(0, static_cast<size_t>(partial_bytes));
  return bytes;
}

// The expected value is a record number, or 0 when no record is in use. A cut tail counts as a
// record of its own if its first byte is set: "U" plus 50 used bytes gives 2, but 1 when those
// bytes start with 0.
struct LastCase {
  const char* pattern;  // U used, - first byte 0
  int partial_bytes;
  bool partial_used;
  long expected;
};

// A gap before the last used record does not shorten the result: "U-U" gives 3, while "-U-" gives
// 2 because the unused record after it is dropped.
TEST(SuiteDataTest, LastRecordInUseSkipsTrailingUnusedRecordsOnly) {
  const LastCase cases[] = {
      {"", 0, false, 0},   {"-", 0, false, 0},   {"---", 0, false, 0}, {"U", 0, false, 1},
      {"UU", 0, false, 2}, {"U--", 0, false, 1}, {"U-U", 0, false, 3}, {"-U-", 0, false, 2},
      {"U", 50, true, 2},  {"U", 50, false, 1},  {"", 1, true, 1},     {"U-", 99, true, 3},
  };
  for (const LastCase& c : cases) {
    // Both record lengths run through the same table, and a new Session per round means no round
    // sees the previous "f".
    for (int length : {trans_layout::kLength, arap_layout::kLength}) {
      Session s;
      s.dir.Write("f", MarkedFile(length, c.pattern, c.partial_bytes, c.partial_used));
      RecordFile file = RecordFile::Open(s.con.files, s.con.settings, "f", length);
      EXPECT_EQ(last_record_in_use(file), c.expected) << c.pattern << " partial " << c.partial_bytes;
    }
  }
}

TEST(SuiteDataTest, LastRecordInUseFindsTheLastAcrossLongStretches) {
  // Around every multiple of a few hundred records, so that a walk done in
  // stretches is caught where one stretch meets the next.
  for (long used : {1L, 2L, 490L, 491L, 492L, 983L, 1500L, 2999L, 3000L}) {
    Session s;
    // The file holds 3000 unused records in every round, so a small value such as 1 makes the
    // search pass 2999 of them.
    std::string bytes(3000 * 100, '\0');
    // Records count from 1, so record 491 begins at byte 490 * 100 = 49000.
    bytes[static_cast<size_t>((used - 1) * 100)] = 1;
    // Byte 400 begins record 5. Without the guard it would lie after the expected record when used
    // is 1 or 2 and become the right answer itself.
    if (used > 5) bytes[400] = 1;  // an earlier one must not win
    s.dir.Write("trans", bytes);
    RecordFile file = RecordFile::Open(s.con.files, s.con.settings, "trans", 100);
    EXPECT_EQ(last_record_in_use(file), used);
  }
}

TEST(SuiteDataTest, MissingFilesAreCreatedEmptyAndHoldNothing) {
  Session s;
  SuiteData data;
  SuiteFiles files;
  read_contractor_names(s.con, data);
  read_account_names(s.con, files, data);
  open_arap(s.con, files, data);
  open_trans(s.con, files, data);
  open_dbcr(s.con, files);
  open_invent(s.con, files);
  for (const char* name : {"CONTRACT", "accounts", "arap", "trans", "dbcr", "INVENT"}) {
    EXPECT_TRUE(s.dir.Exists(name)) << name;
    EXPECT_EQ(s.dir.Read(name), "") << name;
  }
  EXPECT_EQ(data.contractor_count, 0);
  // Number 0 has a fixed name that needs no file, whereas a number without a record gives an empty
  // string.
  EXPECT_EQ(data.ContractorName(0), "No Contractor");
  EXPECT_EQ(data.ContractorName(1), "");
  // Names that were not read are twelve zero bytes, not spaces, so they differ from a name stored
  // as blanks.
  EXPECT_EQ(data.account_names[1], std::string(12, '\0'));
  EXPECT_EQ(data.account_names[255], std::string(12, '\0'));
  EXPECT_EQ(data.last_arap, 0);
  EXPECT_EQ(data.last_transaction, 0);
  SuiteTransaction t;
  // Asking for transaction 1 of an empty file is allowed and yields a cleared record with no lines
  // or items.
  read_suite_transaction(files, 1, t);
  EXPECT_EQ(t.line_count, 0);
  EXPECT_EQ(t.item_count, 0);
  EXPECT_EQ(t.record.month, 0);
}

// The count and the stored names have different limits. The 103 whole records are counted without
// the 7-byte tail, but names beyond number 100 come back empty.
TEST(SuiteDataTest, ContractorCountCountsEveryWholeRecordAndNamesStopAtOneHundred) {
  Session s;
  std::string bytes;
  // Record 2 has a blank name, to tell a stored blank (30 spaces) from a number with no name (an
  // empty string).
  for (int n = 1; n <= 103; ++n) bytes += test::ContractorBytes(n == 2 ? "" : "Builder " + std::to_string(n));
  bytes += "partial";
  s.dir.Write("CONTRACT", bytes);
  SuiteData data;
  read_contractor_names(s.con, data);
  EXPECT_EQ(data.contractor_count, 103);
  // Names keep their full width of 30: 9 characters and 21 spaces here, 11 and 19 for number 100.
  EXPECT_EQ(data.ContractorName(1), "Builder 1" + std::string(21, ' '));
  EXPECT_EQ(data.ContractorName(2), std::string(30, ' '));
  EXPECT_EQ(data.ContractorName(100), "Builder 100" + std::string(19, ' '));
  EXPECT_EQ(data.ContractorName(101), "");
  EXPECT_EQ(data.ContractorName(255), "");
  EXPECT_EQ(data.ContractorName(-1), "");
}

TEST(SuiteDataTest, AccountNamesAreReadAtFullWidthAndZerosPastTheEnd) {
  Session s;
  // "Receivables!" fills the 12-character field exactly, so a reader that lost the last byte would
  // show up.
  s.dir.Write("accounts", test::AccountBytes("Cash") + test::AccountBytes("Receivables!"));
  SuiteData data;
  SuiteFiles files;
  read_account_names(s.con, files, data);
  EXPECT_EQ(data.account_names[1], "Cash        ");
  EXPECT_EQ(data.account_names[2], "Receivables!");
  EXPECT_EQ(data.account_names[3], std::string(12, '\0'));
  EXPECT_TRUE(files.accounts->IsOpen());
}

TEST(SuiteDataTest, TransRecordDecodesEveryField) {
  Session s;
  s.dir.Write("trans", TransBytes({.month = 12,
                                   .day = 31,
                                   .first_line = 4,
                                   .text_1 = "Invoice 77",
                                   .text_2 = "Net 30",
                                   .contractor = 9,
                                   .first_item = 6,
                                   .arap = 3,
                                   .amount = 1234.56,
                                   .paid = 0.01,
                                   .status = 4,
                                   .shipped = "12/01/87"}));
  RecordFile file = RecordFile::Open(s.con.files, s.con.settings, "trans", trans_layout::kLength);
  TransRecord t = decode_trans(file.Read(1));
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 31);
  // Record numbers are stored as singles, hence the float literals, while the amounts are doubles
  // and compare exactly.
  EXPECT_EQ(t.first_line_record, 4.0f);
  // Texts return padded to their field widths: 30 here, 25 for the second text and 9 for the date.
  EXPECT_EQ(t.text_1, "Invoice 77" + std::string(20, ' '));
  EXPECT_EQ(t.text_2, "Net 30" + std::string(19, ' '));
  EXPECT_EQ(t.contractor, 9);
  EXPECT_EQ(t.first_item_record, 6.0f);
  EXPECT_EQ(t.arap_account, 3.0f);
  EXPECT_EQ(t.amount, 1234.56);
  EXPECT_EQ(t.paid, 0.01);
  EXPECT_EQ(t.status, 4);
  // This value does not come from the row above; TransBytes writes a fixed 7.
  EXPECT_EQ(t.other_value, 7.0f);
  EXPECT_EQ(t.date_shipped, "12/01/87 ");
}

// Padding is part of the names: "Not Paid " carries a space to match the nine characters of the
// next two, while the last two have seven. Codes above 4 give an empty string.
TEST(SuiteDataTest, StatusNamesKeepTheirWidths) {
  StatusNames names;
  fill_status_names(names);
  EXPECT_EQ(status_name(names, 0), "Not Paid ");
  EXPECT_EQ(status_name(names, 1), "Paid Full");
  EXPECT_EQ(status_name(names, 2), "Write Off");
  EXPECT_EQ(status_name(names, 3), "Dispute");
  EXPECT_EQ(status_name(names, 4), "Partial");
  EXPECT_EQ(status_name(names, 5), "");
  EXPECT_EQ(status_name(names, 255), "");
}

// A small book: transactions with their lines laid out as the suite does,
// and the odd pointers that files from elsewhere can hold.
class TransactionWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir.Write("trans", Records<TransFields>(
                             {
                                 {.first_line = 1, .first_item = 1},  // 1: two lines, two items
                                 {.first_line = 3, .first_item = 3},  // 2: one line, one item, at the end
                                 {.first_line = 1, .first_item = 1},  // 3: points at transaction 1's lines
                                 {.first_line = 0, .first_item = 0},  // 4: none
                                 {.first_line = 1e30, .first_item = -3},  // 5: pointers out of range
                                 {.first_line = 99, .first_item = 99},    // 6: past the end
                             },
                             TransBytes));
    s.dir.Write("dbcr", Records<LineFields>({{1, 100.0, 1}, {2, -100.0, 1}, {3, 5.5, 2}}, LineBytes));
    s.dir.Write("INVENT",
                Records<ItemFields>(
                    {{11, "Widget", 2.5, -4, -1, 1}, {12, "Gadget", 1, 3, 3, 1}, {13, "Bolt", 0.1, 10, 0, 2}},
                    ItemBytes));
    Open();
  }
  // Kept apart from SetUp so that a test can rewrite a file and then replace the handles in files.
  void Open() {
    open_trans(s.con, files, data);
    open_dbcr(s.con, files);
    open_invent(s.con, files);
  }
  Session s;
  SuiteData data;
  SuiteFiles files;
  SuiteTransaction t;
};

// The walk starts at record 1, takes records 1 and 2, and stops at record 3 because its owner is
// transaction 2.
TEST_F(TransactionWalkTest, WalkStopsAtAnotherTransactionsRecord) {
  read_suite_transaction(files, 1, t);
  EXPECT_EQ(t.number, 1);
  ASSERT_EQ(t.line_count, 2);
  EXPECT_EQ(t.lines[0].account, 1);
  EXPECT_EQ(t.lines[0].amount, 100.0);
  EXPECT_EQ(t.lines[1].account, 2);
  EXPECT_EQ(t.lines[1].amount, -100.0);
  ASSERT_EQ(t.item_count, 2);
  EXPECT_EQ(t.items[0].item_number, 11);
  EXPECT_EQ(t.items[0].description, "Widget         ");
  EXPECT_EQ(t.items[0].unit_price, 2.5);
  EXPECT_EQ(t.items[0].quantity, -4.0f);
  EXPECT_EQ(t.items[0].quantity_filled, -1.0f);
  EXPECT_EQ(t.items[1].item_number, 12);
}

// Record 3 is the last in both files, so here the walk ends for want of a record, not through a
// change of owner.
TEST_F(TransactionWalkTest, WalkStopsAtTheEndOfTheFile) {
  read_suite_transaction(files, 2, t);
  ASSERT_EQ(t.line_count, 1);
  EXPECT_EQ(t.lines[0].amount, 5.5);
  ASSERT_EQ(t.item_count, 1);
  EXPECT_EQ(t.items[0].item_number, 13);
}

// Transaction 3 points at record 1, which belongs to transaction 1, so the owner check fails at
// once. 4 has zero pointers, 5 has values no record number can take, and 6 points past the end. 7
// and 1000000 are not in trans at all.
TEST_F(TransactionWalkTest, PointersThatLeadNowhereGiveNoLines) {
  for (long n : {3L, 4L, 5L, 6L, 7L, 1000000L}) {
    read_suite_transaction(files, n, t);
    EXPECT_EQ(t.line_count, 0) << n;
    EXPECT_EQ(t.item_count, 0) << n;
  }
}

// The same t is used twice, so the two lines and two items of transaction 1 would remain if the
// counts were not cleared.
TEST_F(TransactionWalkTest, CountsAreResetForEachTransaction) {
  read_suite_transaction(files, 1, t);
  read_suite_transaction(files, 4, t);
  EXPECT_EQ(t.number, 4);
  EXPECT_EQ(t.line_count, 0);
  EXPECT_EQ(t.item_count, 0);
}

TEST_F(TransactionWalkTest, TrailingPartialRecordIsReadPaddedWithZeros) {
  // 13 bytes of a fourth line hold its account, amount and transaction.
  s.dir.Write("dbcr", Records<LineFields>({{3, 5.5, 2}, {4, 1.25, 2}}, LineBytes).substr(0, 22 + 13));
  // The default first row only moves the interesting one to record 2, the owner named in both
  // lines.
  s.dir.Write("trans", Records<TransFields>({{}, {.first_line = 1}}, TransBytes));
  Open();
  read_suite_transaction(files, 2, t);
  ASSERT_EQ(t.line_count, 2);
  EXPECT_EQ(t.lines[1].account, 4);
  EXPECT_EQ(t.lines[1].amount, 1.25);
}

TEST_F(TransactionWalkTest, AtMostFortyLinesOfEachKindAreKept) {
  std::vector<LineFields> lines(45, LineFields{5, 1.0, 1});
  // This is the 41st line. If lines past the limit were written over the last slot, lines[39]
  // would show account 6.
  lines[40].account = 6;
  std::vector<ItemFields> items(41, ItemFields{7, "Nut", 1, 1, 1, 1});
  s.dir.Write("dbcr", Records(lines, LineBytes));
  s.dir.Write("INVENT", Records(items, ItemBytes));
  Open();
  read_suite_transaction(files, 1, t);
  EXPECT_EQ(t.line_count, kMaxTransactionLines);
  EXPECT_EQ(t.item_count, kMaxTransactionLines);
  EXPECT_EQ(t.lines[39].account, 5);
}

TEST_F(TransactionWalkTest, ArApRecordGivesKindAndName) {
  s.dir.Write("arap",
              test::ArApBytes(1, "Acme Supply") + test::ArApBytes(0, "") + test::ArApBytes(2, "Bolt Co"));
  open_arap(s.con, files, data);
  // The middle account has kind 0 and no name, yet it does not end the count, since a used one
  // follows.
  EXPECT_EQ(data.last_arap, 3);
  ArApAccount a = read_arap(files, 3);
  EXPECT_EQ(a.kind, 2);
  EXPECT_EQ(a.name, "Bolt Co" + std::string(18, ' '));
  EXPECT_EQ(read_arap(files, 2).kind, 0);
}

}  // namespace
}  // namespace tb
