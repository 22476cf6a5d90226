/*
 * Corrects single fields of a stored transaction through the view's C screen, then checks both the
 * bytes of TRANSACT and the redrawn rows. The first test compares the whole file with a patched
 * copy of the original, so a stray write elsewhere in either record fails it; the others read the
 * screen and the current record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/transaction_view.h"
#include "tests/ledger/view_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;
using view_test::Deposit;
using view_test::RentCheck;
using view_test::Row1;
using view_test::ViewRun;

// Each correction rewrites only its own bytes. The fixture's amount and
// balances carry MBF mantissa bits below double precision, which must
// survive the rewrite.
TEST(TransactionCorrectionTest, EachChangeRewritesOnlyItsField) {
  // The bytes expected at a file offset inside record 1. Empty bytes replace nothing, so those
  // cases expect the file unchanged. Where keys hold several answers, the last one taken is what
  // gets stored: after 0, 10001 and -40000, the answer 456 is 0x01C8, stored low byte first as C8
  // 01.
  struct Case {
    const char* keys;
    size_t offset;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"1<ret>Lease<ret>", 2, Padded("Lease", 25)},
      {"1<ret><ret>", 2, ""},
      {"2<ret>Acme Co<ret>", 27, Padded("Acme Co", 23)},
      {"2<ret><ret>", 27, ""},
      {"3<ret>2<ret>", 58, "\x02"},
      {"4<ret>0<ret>10001<ret>-40000<ret>456<ret>", 60, "\xC8\x01"},
      {"4<ret>10000<ret>", 60, "\x10\x27"},
      {"5<ret>2<ret>", 59, "\x02"},
      {"5<ret>-1<ret>b<ret>", 59, "\x02"},
      {"5<ret>0<ret>", 59, std::string(1, '\0')},
      {"6<ret>0<ret>32<ret>31<ret>", 1, "\x1F"},
      {"7<ret>13<ret>12<ret>", 0, "\x0C"},
      {"8<ret>y", 62, "Y"},
      {"9<ret>0<ret>", 0, ""},
  };
  for (const Case& c : cases) {
    // The closing 0 leaves the correction list, so a result of 0 also shows that the answers were
    // used up as intended.
    Session s(std::string("1<ret>C") + c.keys + "0");
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, {RentCheck(), Deposit()});
    std::string original = s.dir.Read("TRANSACT");
    original[50] = static_cast<char>(original[50] | 0x05);
    original[64] = static_cast<char>(original[64] | 0x03);
    original[72] = static_cast<char>(original[72] | 0x06);
    test::OpenBook(ledger, s, original);
    int result = s.Run([&](Console&) {
      view_transactions(ledger);
      return 0;
    });
    EXPECT_EQ(result, 0) << c.keys;
    std::string expected = original;
    expected.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_EQ(s.dir.Read("TRANSACT"), expected) << c.keys;
  }
}

TEST(TransactionCorrectionTest, EnterAloneKeepsTheTextOnScreen) {
  ViewRun description("1<ret>C1<ret><ret>", {RentCheck()});
  EXPECT_EQ(description.s.Row(1), Row1("1 Office rent", "Mar 5 ", 1));
  EXPECT_EQ(description.ledger.book.current_transaction.description, Padded("Office rent", 25));

  ViewRun payee("1<ret>C2<ret><ret>", {RentCheck()});
  EXPECT_EQ(payee.s.Row(2), "2 Paid To: Landlord Ltd");
  EXPECT_EQ(payee.ledger.book.current_transaction.payee, Padded("Landlord Ltd", 23));
}

TEST(TransactionCorrectionTest, CheckAndClearedRedrawTheRecord) {
  // No closing 0 here: the keys run out on the redrawn record. Renumbering the check leaves both
  // balances as they were.
  ViewRun check("1<ret>C4<ret>77<ret>", {RentCheck()});
  EXPECT_EQ(check.s.Row(6), "Check Number  77 Not Cleared  Bank Balances     $600.00      $20.00");
  ViewRun cleared("1<ret>C8<ret>Y", {RentCheck()});
  EXPECT_EQ(cleared.s.Row(6), "Check Number  123 Check Cleared Bank Balances     $600.00      $20.00");
  ViewRun month("1<ret>C7<ret>11<ret>", {RentCheck()});
  EXPECT_EQ(month.s.Row(1), Row1("Office rent", "Nov 5 ", 1));
}

}  // namespace
}  // namespace tb
