/*
 * Checks how payroll checks are counted, read and marked cleared in Payck. PayckFile writes the
 * bytes and opens the file through the ledger, which keeps it in ledger.payck; reading needs it
 * open. A check is marked by storing its number negated, and the tests compare the whole file to
 * see that nothing else moved.
 */
#include "ledger/payroll_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "book/record_changes.h"
#include "storage/failure.h"
#include "tests/ledger/payck_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::PayrollCheck;

// The session is declared before the ledger because the ledger is built on its console.
struct PayckFile {
  explicit PayckFile(const std::string& bytes) {
    // The bytes must be there before the opening, which would otherwise create an empty file.
    s.dir.Write("Payck", bytes);
    count = open_payroll_checks(ledger);
  }
  test::Session s;
  Ledger ledger{s.con};
  long count = 0;
};

// Months beyond 12, a negative amount and both ends of a 16-bit check number must pass through
// unchanged. The amounts are exact in binary, so they can be compared for equality.
const std::vector<PayrollCheck> kChecks{
    {2, 5, 400.25, 501},
    {12, 31, 1234567.5, -32768},
    {255, 0, -17, 32767},
};

TEST(PayrollChecks, ReadsTheFourFieldsOfEachRecord) {
  PayckFile f(test::EncodePayck(kChecks));
  ASSERT_EQ(f.count, 3);
  for (size_t i = 0; i < kChecks.size(); ++i) {
    // Records count from 1, the vector from 0.
    PayrollCheckRecord check = read_payroll_check(f.ledger, static_cast<long>(i + 1));
    EXPECT_EQ(check.month, kChecks[i].month) << i;
    EXPECT_EQ(check.day, kChecks[i].day) << i;
    EXPECT_EQ(check.check_amount, kChecks[i].check_amount) << i;
    EXPECT_EQ(check.check_number, kChecks[i].check_number) << i;
  }
}

// A record has 90 bytes: 179 bytes are one record and a remainder that is not counted.
TEST(PayrollChecks, CountsWholeRecordsOnly) {
  struct Case {
    size_t length;
    long count;
  };
  for (Case c : {Case{0, 0}, Case{89, 0}, Case{90, 1}, Case{179, 1}, Case{270, 3}}) {
    PayckFile f(std::string(c.length, '\x07'));
    EXPECT_EQ(f.count, c.count) << c.length;
  }
}

TEST(PayrollChecks, MissingFileIsCreatedEmpty) {
  test::Session s;
  Ledger ledger(s.con);
  EXPECT_EQ(open_payroll_checks(ledger), 0);
  EXPECT_TRUE(s.dir.Exists("Payck"));
  ASSERT_TRUE(ledger.payck.has_value());
  EXPECT_TRUE(ledger.payck->IsOpen());
  // Closing empties the optional as well as closing the file.
  ledger.close_all();
  EXPECT_FALSE(ledger.payck.has_value());
}

// The ledger's reconciliation marks a payroll check cleared through the
// open Payck.
TEST(PayrollChecks, AMarkChangesOnlyTheCheckNumberBytes) {
  // A trailing piece of a record must stay as well.
  const std::string original = test::EncodePayck(kChecks) + "tail-bytes";
  PayckFile f(original);
  // Read another record first, so the buffer holds other bytes.
  read_payroll_check(f.ledger, 3);
  // The number and amount given are those stored in the record.
  EXPECT_EQ(mark_payroll_cleared(*f.ledger.payck, 1, 501, 400.25), MarkResult::kMarked);
  EXPECT_EQ(mark_payroll_cleared(*f.ledger.payck, 3, 32767, -17), MarkResult::kMarked);

  // 501 becomes -501 and 32767 becomes -32767; the ten tail bytes stay.
  std::string expected = test::WithCheckNumber(test::WithCheckNumber(original, 1, -501), 3, -32767);
  EXPECT_EQ(f.s.dir.Read("Payck"), expected);
  EXPECT_EQ(read_payroll_check(f.ledger, 1).check_number, -501);
  EXPECT_EQ(read_payroll_check(f.ledger, 3).check_number, -32767);
}

// With three records, 0 and 4 lie just outside: marking returns a result, reading throws.
TEST(PayrollChecks, RecordsOutsideTheFileAreRefused) {
  const std::string original = test::EncodePayck(kChecks);
  PayckFile f(original);
  for (long n : {0L, 4L}) {
    EXPECT_EQ(mark_payroll_cleared(*f.ledger.payck, n, 501, 400.25), MarkResult::kNoSuchRecord) << n;
  }
  EXPECT_THROW(read_payroll_check(f.ledger, 0), Failure);
  EXPECT_EQ(f.s.dir.Read("Payck"), original);
}

TEST(PayrollChecks, UseWithoutOpenFileFails) {
  test::Session s;
  Ledger ledger(s.con);
  try {
    read_payroll_check(ledger, 1);
    // Reached only if the read did not throw.
    ADD_FAILURE();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kBadFileNumber);
  }
}

}  // namespace
}  // namespace tb
