// The MBF codecs on any bytes: decoding never fails and lands in the range
// the exponent byte allows; encoding refuses only what MBF cannot hold and
// gives back what it was given.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "storage/failure.h"
#include "storage/mbf.h"

namespace {

template <size_t N>
std::array<uint8_t, N> Take(const uint8_t* data) {
  std::array<uint8_t, N> bytes{};
  std::memcpy(bytes.data(), data, N);
  return bytes;
}

// A decoded value against its exponent byte and sign bit.
template <size_t N>
void CheckDecoded(const std::array<uint8_t, N>& bytes, double value) {
  const int exponent = bytes[N - 1];
  TB_FUZZ_CHECK(std::isfinite(value));
  if (exponent == 0) {
    TB_FUZZ_CHECK(value == 0 && !std::signbit(value));
    return;
  }
  const bool negative = (bytes[N - 2] & 0x80) != 0;
  TB_FUZZ_CHECK(std::signbit(value) == negative);
  // 0.1mmm (binary) x 2^(E-128): at least 2^(E-129), at most 2^(E-128)
  // (reached only when rounding carries). Singles of the two lowest
  // exponents lie below a float's normal range and may round to zero.
  const double magnitude = std::fabs(value);
  if (N == 4 && exponent <= 2) {
    TB_FUZZ_CHECK(magnitude <= std::ldexp(1.0, exponent - 128));
    return;
  }
  TB_FUZZ_CHECK(magnitude >= std::ldexp(1.0, exponent - 129));
  TB_FUZZ_CHECK(magnitude <= std::ldexp(1.0, exponent - 128));
}

void CheckDouble(const std::array<uint8_t, 8>& bytes) {
  const double value = tb::DecodeMbfDouble(bytes);
  CheckDecoded(bytes, value);
  // Writing a read value back keeps it, unless rounding the 56 bits to 53
  // carried it to 2^127, which MBF cannot hold.
  try {
    const auto again = tb::EncodeMbfDouble(value);
    TB_FUZZ_CHECK(tb::DecodeMbfDouble(again) == value);
    if (bytes[7] != 0 && (bytes[0] & 7) == 0) TB_FUZZ_CHECK(again == bytes);
  } catch (const tb::Failure& failure) {
    TB_FUZZ_CHECK(failure.code == tb::kOverflow);
    TB_FUZZ_CHECK(std::fabs(value) == std::ldexp(1.0, 127));
  }
}

void CheckSingle(const std::array<uint8_t, 4>& bytes) {
  const float value = tb::DecodeMbfSingle(bytes);
  CheckDecoded(bytes, value);
  if (bytes[3] >= 3) {
    // Inside a float's normal range a single is exact both ways.
    const auto again = tb::EncodeMbfSingle(value);
    TB_FUZZ_CHECK(again == bytes);
  }
}

// Any double: refused exactly when it is not finite or at least 2^127;
// written as zero when below 2^-128; otherwise read back unchanged.
void CheckEncodeDouble(double value) {
  const double magnitude = std::fabs(value);
  try {
    const auto bytes = tb::EncodeMbfDouble(value);
    TB_FUZZ_CHECK(std::isfinite(value) && magnitude < std::ldexp(1.0, 127));
    const double back = tb::DecodeMbfDouble(bytes);
    if (magnitude >= std::ldexp(1.0, -128)) {
      TB_FUZZ_CHECK(back == value);
      TB_FUZZ_CHECK((bytes[0] & 7) == 0);
    } else {
      TB_FUZZ_CHECK(bytes == (std::array<uint8_t, 8>{}));
    }
  } catch (const tb::Failure& failure) {
    TB_FUZZ_CHECK(failure.code == tb::kOverflow);
    TB_FUZZ_CHECK(!std::isfinite(value) || magnitude >= std::ldexp(1.0, 127));
  }
}

// Any double as a single: the nearest float, as the machine rounds it,
// where that float is a normal one.
void CheckEncodeSingle(double value) {
  const double magnitude = std::fabs(value);
  try {
    const auto bytes = tb::EncodeMbfSingle(value);
    TB_FUZZ_CHECK(std::isfinite(value) && magnitude < std::ldexp(1.0, 127) * (1 - std::ldexp(1.0, -25)));
    const float nearest = static_cast<float>(value);
    if (std::isfinite(nearest) && std::fabs(nearest) >= std::ldexp(1.0f, -126) &&
        std::fabs(static_cast<double>(nearest)) < std::ldexp(1.0, 127)) {
      TB_FUZZ_CHECK(tb::DecodeMbfSingle(bytes) == nearest);
    }
  } catch (const tb::Failure& failure) {
    TB_FUZZ_CHECK(failure.code == tb::kOverflow);
    TB_FUZZ_CHECK(!std::isfinite(value) || magnitude >= std::ldexp(1.0, 127) * (1 - std::ldexp(1.0, -25)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 8 <= size; at += 8) {
    CheckDouble(Take<8>(data + at));
    CheckSingle(Take<4>(data + at));
    CheckSingle(Take<4>(data + at + 4));
    double as_double = 0;
    std::memcpy(&as_double, data + at, sizeof as_double);
    CheckEncodeDouble(as_double);
    CheckEncodeSingle(as_double);
  }
  return 0;
}
