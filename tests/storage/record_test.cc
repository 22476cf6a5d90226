/*
 * Pins down how a Record keeps typed fields in a fixed stretch of bytes: text padded with blanks,
 * rounded bytes and 16-bit integers, and fractional numbers in MBF. A test sets a field through
 * its Field description and often compares the raw bytes as well as the value read back, because
 * matching mistakes in a setter and its getter would cancel out. Values that do not fit must be
 * refused with the field left as it was, and a field must lie wholly inside its record.
 */
#include "storage/record.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/support/kit.h"

namespace tb {
namespace {

using test::FailureCode;
// A small layout with one field of each kind.
constexpr Field kName{"name", 0, 23, Encoding::kText};
constexpr Field kFlag{"flag", 23, 1, Encoding::kFlag};
constexpr Field kDay{"day", 24, 1, Encoding::kByte};
constexpr Field kCheck{"check", 25, 2, Encoding::kInt16};
constexpr Field kMiles{"miles", 27, 4, Encoding::kSingle};
constexpr Field kAmount{"amount", 31, 8, Encoding::kDouble};
constexpr int kLength = 39;
constexpr std::array kFields{kName, kFlag, kDay, kCheck, kMiles, kAmount};
static_assert(LayoutIsSound(kFields, kLength));
// The last field ends at 31 + 8 = 39, exactly kLength. With a length of 40 one byte would belong
// to no field, and the layout is rejected.
static_assert(!LayoutIsSound(kFields, kLength + 1));

// Copies the raw bytes of one field, so that they can be compared without going through a getter.
// The field must lie inside the record, as subspan requires.
std::vector<uint8_t> Slice(const Record& record, const Field& field) {
  auto bytes = record.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
  return {bytes.begin(), bytes.end()};
}

TEST(RecordTest, TextIsPaddedWithBlanksAndCut) {
  Record record(kLength);
  record.SetText(kName, "Smith");
  EXPECT_EQ(record.GetText(kName), "Smith" + std::string(18, ' '));
  EXPECT_EQ(record.GetText(kName).size(), 23u);
  record.SetText(kName, "A name much longer than twenty-three");
  EXPECT_EQ(record.GetText(kName), "A name much longer than");
  record.SetText(kName, "");
  EXPECT_EQ(record.GetText(kName), std::string(23, ' '));
  // The length 4 is given because a string made from the literal alone would stop at the zero
  // byte.
  record.SetText(kName, std::string("\x81\xFE\0z", 4));  // any byte, even 0
  EXPECT_EQ(record.GetText(kName), std::string("\x81\xFE\0z", 4) + std::string(19, ' '));
  EXPECT_EQ(record.GetByte(kFlag), 0);  // the next field is untouched
  record.SetText(kFlag, "Yes");
  EXPECT_EQ(record.GetText(kFlag), "Y");
}

TEST(RecordTest, ByteFieldsRoundHalfAwayFromZero) {
  // Rounding comes before the range check: 255.49 becomes 255 and -0.4 becomes 0, so both fit
  // although they lie outside 0 to 255 or close to its edge.
  const std::pair<double, int> cases[] = {{0, 0},   {255, 255}, {12.4, 12},   {12.5, 13},
                                          {0.5, 1}, {-0.4, 0},  {254.5, 255}, {255.49, 255}};
  for (auto [value, stored] : cases) {
    Record record(kLength);
    record.SetByte(kDay, value);
    EXPECT_EQ(Slice(record, kDay), std::vector<uint8_t>{static_cast<uint8_t>(stored)}) << value;
    EXPECT_EQ(record.GetByte(kDay), stored) << value;
  }
}

TEST(RecordTest, ByteFieldsRefuseWhatDoesNotFit) {
  // 255.5 rounds to 256 and -0.5 rounds away from zero to -1, so both are just out of range.
  for (double value : {256.0, -1.0, 255.5, -0.5, 1e10, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
    Record record(kLength);
    record.SetByte(kDay, 7);
    EXPECT_EQ(FailureCode([&] { record.SetByte(kDay, value); }), kIllegalFunctionCall) << value;
    EXPECT_EQ(record.GetByte(kDay), 7) << value;  // the field keeps its old value
  }
}

TEST(RecordTest, IntegersAreLittleEndianTwosComplement) {
  struct Case {
    double value;
    std::vector<uint8_t> bytes;
    int read;
  };
  // The low byte comes first. For -5 the stored pattern is 65536 - 5 = 65531, or 0xFFFB, which
  // gives FB and then FF. -2.5 rounds away from zero to -3, or 0xFFFD.
  const Case cases[] = {
      {-5, {0xFB, 0xFF}, -5},         {1, {0x01, 0x00}, 1},           {32767, {0xFF, 0x7F}, 32767},
      {-32768, {0x00, 0x80}, -32768}, {258, {0x02, 0x01}, 258},       {2.5, {0x03, 0x00}, 3},
      {-2.5, {0xFD, 0xFF}, -3},       {32767.4, {0xFF, 0x7F}, 32767}, {-32768.4, {0x00, 0x80}, -32768}};
  for (const Case& c : cases) {
    Record record(kLength);
    record.SetInt16(kCheck, c.value);
    EXPECT_EQ(Slice(record, kCheck), c.bytes) << c.value;
    EXPECT_EQ(record.GetInt16(kCheck), c.read) << c.value;
  }
  Record record(kLength);
  // Setting the bytes by hand tests the getter without relying on the setter.
  record.Bytes()[25] = 0xFB;
  record.Bytes()[26] = 0xFF;
  EXPECT_EQ(record.GetInt16(kCheck), -5);
}

TEST(RecordTest, IntegersOutsideSixteenBitsOverflowAtTheCaller) {
  for (double value : {32768.0, -32769.0, 32767.5, -32768.5, 1e300, std::numeric_limits<double>::quiet_NaN(),
                       -std::numeric_limits<double>::infinity()}) {
    Record record(kLength);
    int line = 0;
    try {
      // This is the line number of the call below, which the failure must report as its own. The
      // two statements have to stay on adjacent lines.
      line = __LINE__ + 1;
      record.SetInt16(kCheck, value);
      ADD_FAILURE() << value << " was stored";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kOverflow) << value;
      EXPECT_EQ(failure.line, line) << value;
    }
    EXPECT_EQ(Slice(record, kCheck), (std::vector<uint8_t>{0, 0})) << value;
  }
}

TEST(RecordTest, DoublesAndSinglesUseMbf) {
  Record record(kLength);
  record.SetDouble(kAmount, 0.01);
  // The last byte is the exponent, offset by 128: 0x7A is 122, so the scale is 2 to the power -6,
  // and 0.64 / 64 = 0.01.
  EXPECT_EQ(Slice(record, kAmount), (std::vector<uint8_t>{0xD8, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0x23, 0x7A}));
  EXPECT_EQ(record.GetDouble(kAmount), 0.01);
  record.SetDouble(kAmount, 0.0);
  EXPECT_EQ(Slice(record, kAmount), std::vector<uint8_t>(8, 0));
  record.SetSingle(kMiles, 29.0);
  // 0x85 is 133, giving a scale of 2 to the power 5, and 29 / 32 = 0.90625 is 0xE8 / 256. The top
  // bit is implied and its place holds the sign, so 0xE8 is stored as 0x68.
  EXPECT_EQ(Slice(record, kMiles), (std::vector<uint8_t>{0x00, 0x00, 0x68, 0x85}));
  EXPECT_EQ(record.GetSingle(kMiles), 29.0f);
  record.SetSingle(kMiles, 0.1);
  EXPECT_EQ(record.GetSingle(kMiles), 0.1f);
  EXPECT_EQ(FailureCode([&] { record.SetDouble(kAmount, std::numeric_limits<double>::quiet_NaN()); }),
            kOverflow);
  // The largest MBF number is about 1.7e38, so 1e39 does not fit.
  EXPECT_EQ(FailureCode([&] { record.SetSingle(kMiles, 1e39); }), kOverflow);
  EXPECT_EQ(record.GetSingle(kMiles), 0.1f);
}

TEST(RecordTest, FieldsTouchOnlyTheirOwnBytes) {
  Record record(kLength);
  record.SetText(kName, "Office Rent");
  record.SetText(kFlag, "N");
  record.SetByte(kDay, 31);
  record.SetInt16(kCheck, -1);
  record.SetSingle(kMiles, -1.0);
  record.SetDouble(kAmount, -2.5);
  // The blanks stand for the padding of the name in bytes 11 to 22. The other bytes are all
  // overwritten below.
  std::vector<uint8_t> expected(kLength, ' ');
  const std::string name = "Office Rent";
  std::copy(name.begin(), name.end(), expected.begin());
  expected[23] = 'N';
  expected[24] = 31;
  expected[25] = 0xFF;
  expected[26] = 0xFF;
  const uint8_t single[] = {0x00, 0x00, 0x80, 0x81};
  const uint8_t amount[] = {0, 0, 0, 0, 0, 0, 0xA0, 0x82};
  std::copy(std::begin(single), std::end(single), expected.begin() + 27);
  std::copy(std::begin(amount), std::end(amount), expected.begin() + 31);
  EXPECT_EQ(std::vector<uint8_t>(record.Bytes().begin(), record.Bytes().end()), expected);
  record.Clear();
  EXPECT_EQ(std::vector<uint8_t>(record.Bytes().begin(), record.Bytes().end()),
            std::vector<uint8_t>(kLength, 0));
}

TEST(RecordTest, AFieldOutsideTheRecordIsRefused) {
  Record record(10);
  EXPECT_EQ(FailureCode([&] { record.SetDouble(kAmount, 1.0); }), kInternalError);
  EXPECT_EQ(FailureCode([&] { (void)record.GetText(kName); }), kInternalError);
  EXPECT_EQ(FailureCode([&] { record.SetByte(Field{"x", 10, 1, Encoding::kByte}, 1); }), kInternalError);
  EXPECT_EQ(FailureCode([&] { (void)record.GetInt16(Field{"x", 9, 2, Encoding::kInt16}); }), kInternalError);
  EXPECT_EQ(FailureCode([&] { (void)record.GetByte(Field{"x", -1, 1, Encoding::kByte}); }), kInternalError);
  // Offset 8 plus width 2 ends exactly at 10, so the field fits and FailureCode gives 0. The same
  // field at offset 9 would end at 11 and is refused above.
  EXPECT_EQ(FailureCode([&] { (void)record.GetInt16(Field{"x", 8, 2, Encoding::kInt16}); }), 0);
}

}  // namespace
}  // namespace tb
