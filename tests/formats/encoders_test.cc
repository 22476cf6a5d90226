// Each format's encoder against bytes written out by hand, the second path
// that the test kit's encoders (tests/support/kit.h) are checked by; and
// each decoder gives back what its encoder wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "tests/support/kit.h"

namespace tb {
namespace {

using test::Padded;

// The bytes at an offset that a case pins.
struct Expected {
  // Counted from 0 at the start of the record.
  int offset;
  std::vector<uint8_t> bytes;
};

// One record to encode and the stretches of it to compare. Bytes that no stretch covers are not
// checked, so a new field needs an entry of its own.
struct Case {
  const char* file;
  int length;
  std::function<void(Record&)> encode;
  std::vector<Expected> expected;
};

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Each case encodes known values into a record and compares stretches of it with literal bytes,
// without calling a decoder, so an encoder and decoder that share a mistake cannot hide it here.
// Values that recur must give the same bytes: 29 is at 60 in CARLOG and at 9 in dbcr, and -2.5 is
// at 56 in Payck and at 1 in dbcr.
TEST(EncodersTest, EachFieldLandsAtItsPlaceInItsEncoding) {
  const Case cases[] = {
      {"CONTRACT",
       contract_layout::kLength,
       [](Record& r) {
         // Three texts of 30 bytes and one of 20 put the total at 110.
         encode_contract({"Bob", "1 Oak", "Springfield", "11-1", 100}, r);
       },
       {{0, Text(Padded("Bob", 30))},
        {30, Text(Padded("1 Oak", 30))},
        {60, Text(Padded("Springfield", 30))},
        {90, Text(Padded("11-1", 20))},
        {110, {0, 0, 0, 0, 0, 0, 0x48, 0x87}}}},
      {"CARLOG",
       car_log_layout::kLength,
       [](Record& r) {
         // The mileage takes the four bytes after the 60 of text, which fills the 64-byte record.
         encode_car_trip({"Lumber yard", 29}, r);
       },
       {{0, Text(Padded("Lumber yard", 60))}, {60, {0, 0, 0x68, 0x85}}}},
      {"Payck",
       payroll_layout::kLength,
       [](Record& r) {
         // The 54 bytes between the day and the amount must be zero. The negative number matters,
         // because that is how a cleared payroll check is told from one still out.
         encode_payroll_check({1, 15, -2.5, -5}, r);
       },
       {{0, {1, 15}},
        {2, std::vector<uint8_t>(54, 0)},
        {56, {0, 0, 0, 0, 0, 0, 0xA0, 0x82}},
        {88, {0xFB, 0xFF}}}},
      {"trans",
       trans_layout::kLength,
       [](Record& r) {
         // The expected stretches join up without a gap from 0 to 99, so a field of the wrong
         // width moves all that follow and fails. The amount 0.01 has no exact binary form, so its
         // eight bytes also pin the rounding.
         encode_trans({.month = 3,
                       .day = 9,
                       .first_line_record = 1,
                       .text_1 = "Sale",
                       .text_2 = "Smith",
                       .contractor = 2,
                       .first_item_record = 0.5,
                       .arap_account = -1,
                       .amount = 100,
                       .paid = 0.01,
                       .status = 4,
                       .other_value = 0,
                       .date_shipped = "03-10"},
                      r);
       },
       {{0, {3, 9, 0, 0, 0, 0x81}},
        {6, Text(Padded("Sale", 30))},
        {36, Text(Padded("Smith", 25))},
        {61, {2, 0, 0, 0, 0x80, 0, 0, 0x80, 0x81}},
        {70, {0, 0, 0, 0, 0, 0, 0x48, 0x87, 0xD8, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0x23, 0x7A}},
        {86, {4, 0, 0, 0, 0}},
        {91, Text(Padded("03-10", 9))}}},
      {"dbcr",
       dbcr_layout::kLength,
       [](Record& r) {
         // The transaction number, 29, is an argument of its own beside the line's account and
         // amount, and lands after both.
         encode_debit_credit_line({7, -2.5}, 29, r);
       },
       {{0, {7, 0, 0, 0, 0, 0, 0, 0xA0, 0x82, 0, 0, 0x68, 0x85}}}},
      {"INVENT",
       invent_layout::kLength,
       [](Record& r) {
         // The numbers after the description take 8, 4 and 4 bytes, from 17 to 32. Bytes 33 to 36
         // are not pinned, and the transaction number follows at 37.
         encode_item_line({-5, "Nails", 1, 0.5, -1}, 1, r);
       },
       {{0, {0xFB, 0xFF}},
        {2, Text(Padded("Nails", 15))},
        {17, {0, 0, 0, 0, 0, 0, 0, 0x81, 0, 0, 0, 0x80, 0, 0, 0x80, 0x81}},
        {37, {0, 0, 0, 0x81}}}},
      {"accounts",
       accounts_layout::kLength,
       [](Record& r) { encode_account_name("Cash", r); },
       {{0, Text(Padded("Cash", 12))}}},
      {"arap",
       arap_layout::kLength,
       [](Record& r) {
         encode_arap({2, "Supplier"}, r);
       },
       {{0, {2}}, {1, Text(Padded("Supplier", 25))}}},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps one encoder's bytes out of the next comparison.
    Record record(c.length);
    c.encode(record);
    const std::string bytes = test::Bytes(record);
    for (const Expected& e : c.expected) {
      const std::string want(e.bytes.begin(), e.bytes.end());
      // Were a stretch to run past the record's end, substr would return fewer bytes and the
      // comparison would fail.
      EXPECT_EQ(bytes.substr(static_cast<size_t>(e.offset), want.size()), want)
          << c.file << " at " << e.offset;
    }
  }
}

// Round trips through both directions. Texts come back padded with blanks to the full width of
// their field, so the expected names are padded too.
TEST(EncodersTest, DecodersGiveBackWhatWasEncoded) {
  Record contract(contract_layout::kLength);
  encode_contract({"Bob", "1 Oak", "Springfield", "11-1", 12.34}, contract);
  const ContractRecord c = decode_contract(contract);
  EXPECT_EQ(c.name, Padded("Bob", 30));
  EXPECT_EQ(c.id_number, Padded("11-1", 20));
  // Exact equality is meant: 12.34 has no exact binary form, so losing even the last bit of the
  // double would show.
  EXPECT_EQ(c.total_paid, 12.34);

  Record trip(car_log_layout::kLength);
  // The F keeps both sides in single precision; 0.1 as a double is a different value and would not
  // compare equal.
  encode_car_trip({"Yard", 0.1F}, trip);
  EXPECT_EQ(decode_car_trip(trip).trip_text, Padded("Yard", 60));
  EXPECT_EQ(decode_car_trip(trip).mileage, 0.1F);

  Record check(payroll_layout::kLength);
  encode_payroll_check({2, 28, 805.5, 2003}, check);
  const PayrollCheckRecord p = decode_payroll_check(check);
  EXPECT_EQ(p.month, 2);
  EXPECT_EQ(p.day, 28);
  EXPECT_EQ(p.check_amount, 805.5);
  EXPECT_EQ(p.check_number, 2003);

  Record line(dbcr_layout::kLength);
  encode_debit_credit_line({9, -10.25}, 41, line);
  EXPECT_EQ(decode_debit_credit_line(line).account, 9);
  EXPECT_EQ(decode_debit_credit_line(line).amount, -10.25);
  // The transaction number is read by a function of its own, as it was passed to the encoder apart
  // from the line.
  EXPECT_EQ(line_transaction(line), 41);

  Record item(invent_layout::kLength);
  encode_item_line({12, "Screws", 0.05, 100, 40}, 7, item);
  const ItemLine i = decode_item_line(item);
  EXPECT_EQ(i.item_number, 12);
  EXPECT_EQ(i.description, Padded("Screws", 15));
  // The last of the five values given is the quantity filled, 40, not the 100 before it.
  EXPECT_EQ(i.quantity_filled, 40);
  EXPECT_EQ(item_transaction(item), 7);

  Record arap(arap_layout::kLength);
  encode_arap({1, "Customer"}, arap);
  EXPECT_EQ(decode_arap(arap).kind, 1);
  EXPECT_EQ(decode_arap(arap).name, Padded("Customer", 25));
}

}  // namespace
}  // namespace tb
