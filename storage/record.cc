/*
 * Turns typed values into the bytes of a record buffer and back. Each access first checks that the
 * field lies inside the buffer, then converts: text is copied, whole numbers go low byte first,
 * and floats pass through the MBF functions. Setters convert before they store, so a value that is
 * refused leaves the record unchanged. Setters for numbers report a failure at the caller's
 * statement, getters at their own.
 */
#include "storage/record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "storage/failure.h"
#include "storage/mbf.h"

namespace tb {
namespace {

// A field that does not lie inside the record is a layout used with the
// wrong file; refuse it rather than touch memory outside the buffer.
void CheckBounds(const Field& field, int width, int length, SourceLocation where) {
  // Written as a subtraction so that a huge offset cannot overflow a sum. With length 128 and
  // width 8, the last offset allowed is 120.
  if (field.offset < 0 || width < 0 || field.offset > length - width) Fail(kInternalError, where);
}

// Values given to 1- and 2-byte fields are rounded half away from zero
// (2.5 -> 3, -2.5 -> -3), as the suite's BASIC programs round. A NaN has no
// whole number and fails like a value out of range.
bool RoundToWhole(double value, double low, double high, double& whole) {
  if (std::isnan(value)) return false;
  // Rounding comes before the range test: for a byte 255.4 becomes 255 and fits, while 255.5
  // becomes 256 and is refused. An infinity stays infinite and fails the test too.
  whole = std::round(value);
  return whole >= low && whole <= high;
}

// Does no check of its own, nor does Put; CheckBounds must have passed for N bytes. Copying by
// memcpy lets a field start at any offset, aligned or not.
template <size_t N>
std::array<uint8_t, N> Take(std::span<const uint8_t> bytes, int offset) {
  std::array<uint8_t, N> out{};
  std::memcpy(out.data(), bytes.data() + offset, N);
  return out;
}

template <size_t N>
void Put(std::span<uint8_t> bytes, int offset, const std::array<uint8_t, N>& in) {
  std::memcpy(bytes.data() + offset, in.data(), N);
}

}  // namespace

std::string Record::GetText(const Field& field) const {
  CheckBounds(field, field.width, Length(), SourceLocation::current());
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + field.offset,
                     static_cast<size_t>(field.width));
}

void Record::SetText(const Field& field, std::string_view text) {
  CheckBounds(field, field.width, Length(), SourceLocation::current());
  const size_t width = static_cast<size_t>(field.width);
  const size_t used = std::min(width, text.size());
  uint8_t* out = bytes_.data() + field.offset;
  std::memcpy(out, text.data(), used);
  // Text as long as the field or longer leaves nothing to fill. "AB" in a width of 5 is followed
  // by three blanks.
  std::fill(out + used, out + width, static_cast<uint8_t>(' '));
}

int Record::GetByte(const Field& field) const {
  // The size comes from the type and not from field.width, here and in the other numeric
  // accessors; LayoutIsSound is what ties the two together.
  CheckBounds(field, 1, Length(), SourceLocation::current());
  return bytes_[static_cast<size_t>(field.offset)];
}

void Record::SetByte(const Field& field, double value, SourceLocation where) {
  CheckBounds(field, 1, Length(), where);
  double whole = 0;
  if (!RoundToWhole(value, 0, 255, whole)) Fail(kIllegalFunctionCall, where);
  bytes_[static_cast<size_t>(field.offset)] = static_cast<uint8_t>(whole);
}

int Record::GetInt16(const Field& field) const {
  CheckBounds(field, 2, Length(), SourceLocation::current());
  const auto low = bytes_[static_cast<size_t>(field.offset)];
  const auto high = bytes_[static_cast<size_t>(field.offset) + 1];
  // The cast to int16_t brings the sign back: bytes 18 FC (hex) join to FC18, which is 64536
  // unsigned and -1000 signed.
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void Record::SetInt16(const Field& field, double value, SourceLocation where) {
  CheckBounds(field, 2, Length(), where);
  double whole = 0;
  if (!RoundToWhole(value, -32768, 32767, whole)) Fail(kOverflow, where);
  // The way back from GetInt16: -1000 becomes FC18 (hex), stored as 18, then FC.
  const auto bits = static_cast<uint16_t>(static_cast<int16_t>(whole));
  bytes_[static_cast<size_t>(field.offset)] = static_cast<uint8_t>(bits & 0xFF);
  bytes_[static_cast<size_t>(field.offset) + 1] = static_cast<uint8_t>(bits >> 8);
}

float Record::GetSingle(const Field& field) const {
  CheckBounds(field, 4, Length(), SourceLocation::current());
  return DecodeMbfSingle(Take<4>(bytes_, field.offset));
}

void Record::SetSingle(const Field& field, double value, SourceLocation where) {
  CheckBounds(field, 4, Length(), where);
  Put(bytes_, field.offset, EncodeMbfSingle(value, where));
}

double Record::GetDouble(const Field& field) const {
  CheckBounds(field, 8, Length(), SourceLocation::current());
  return DecodeMbfDouble(Take<8>(bytes_, field.offset));
}

void Record::SetDouble(const Field& field, double value, SourceLocation where) {
  CheckBounds(field, 8, Length(), where);
  Put(bytes_, field.offset, EncodeMbfDouble(value, where));
}

}  // namespace tb
