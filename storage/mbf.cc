#include "storage/mbf.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "storage/failure.h"

namespace tb {
namespace {

// MBF holds a value as 0.1mmm... (binary) x 2^(E-128), so E is the exponent
// frexp gives plus 128. E = 0 is reserved for zero.
constexpr int kExponentBias = 128;

struct Parts {
  bool negative = false;
  uint64_t mantissa = 0;  // `bits` significant bits, top one set
  int exponent = 0;       // MBF exponent byte, 1..255 when the value fits
  bool zero = false;
};

// Splits a finite non-zero value into sign, mantissa rounded to `bits`
// significant bits (to nearest, ties to even) and MBF exponent. Rounding
// comes first, so a value just below the smallest MBF number that rounds up
// to it is still written.
Parts Split(double value, int bits, SourceLocation where) {
  if (!std::isfinite(value)) Fail(kOverflow, where);
  Parts parts;
  if (value == 0) {
    parts.zero = true;
    return parts;
  }
  parts.negative = std::signbit(value);
  int exponent = 0;
  double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  // A double's 53 significant bits as an integer in [2^52, 2^53).
  auto full = static_cast<uint64_t>(std::ldexp(fraction, 53));
  uint64_t mantissa = full;
  if (bits < 53) {
    const int dropped = 53 - bits;
    const uint64_t rest = full & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    mantissa = full >> dropped;
    if (rest > half || (rest == half && (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == (uint64_t{1} << bits)) {  // rounded up to the next power of two
      mantissa >>= 1;
      ++exponent;
    }
  }
  const int biased = exponent + kExponentBias;
  if (biased > 255) Fail(kOverflow, where);
  if (biased < 1) {
    parts.zero = true;
    return parts;
  }
  parts.mantissa = mantissa;
  parts.exponent = biased;
  return parts;
}

// Stores `parts` as N bytes: mantissa bytes low first, the sign in place
// of the implied top bit, then the exponent byte.
template <size_t N>
std::array<uint8_t, N> Pack(const Parts& parts) {
  std::array<uint8_t, N> bytes{};
  if (parts.zero) return bytes;
  constexpr int kMantissaBits = static_cast<int>(N - 1) * 8;
  uint64_t stored = parts.mantissa & ~(uint64_t{1} << (kMantissaBits - 1));
  if (parts.negative) stored |= uint64_t{1} << (kMantissaBits - 1);
  for (size_t i = 0; i + 1 < N; ++i) bytes[i] = static_cast<uint8_t>(stored >> (8 * i));
  bytes[N - 1] = static_cast<uint8_t>(parts.exponent);
  return bytes;
}

// The mantissa bytes with the implied one restored, and the sign.
template <size_t N>
uint64_t Unpack(const std::array<uint8_t, N>& bytes, bool& negative) {
  constexpr int kMantissaBits = static_cast<int>(N - 1) * 8;
  uint64_t stored = 0;
  if constexpr (std::endian::native == std::endian::little && N == 8) {
    // One load of the whole number, the exponent byte masked off.
    std::memcpy(&stored, bytes.data(), N);
    stored &= (uint64_t{1} << kMantissaBits) - 1;
  } else {
    for (size_t i = 0; i + 1 < N; ++i) stored |= uint64_t{bytes[i]} << (8 * i);
  }
  const uint64_t top = uint64_t{1} << (kMantissaBits - 1);
  negative = (stored & top) != 0;
  return stored | top;
}

// mantissa x 2^(exponent - 128 - bits) as a double, for a mantissa of
// `bits` significant bits (or 2^bits after a rounding carry) and an MBF
// exponent of 1..255: always a normal double, so its bits are put together
// directly. Same value as ldexp, without its cost on every amount read.
double Compose(bool negative, uint64_t mantissa, int bits, int exponent) {
  int binary = exponent - kExponentBias - 1;  // the value is 1.f x 2^binary
  if (mantissa >> bits != 0) {
    mantissa >>= 1;
    ++binary;
  }
  const uint64_t fraction = (mantissa << (53 - bits)) & ((uint64_t{1} << 52) - 1);
  const uint64_t word = (uint64_t{negative} << 63) | (static_cast<uint64_t>(binary + 1023) << 52) | fraction;
  return std::bit_cast<double>(word);
}

}  // namespace

std::array<uint8_t, 8> EncodeMbfDouble(double value, SourceLocation where) {
  Parts parts = Split(value, 53, where);
  // 53 bits fill the top of the 56 stored bits; the lowest three stay zero.
  parts.mantissa <<= 3;
  return Pack<8>(parts);
}

double DecodeMbfDouble(const std::array<uint8_t, 8>& bytes) {
  if (bytes[7] == 0) return 0.0;
  bool negative = false;
  const uint64_t full = Unpack(bytes, negative);  // 56 bits
  // Round the 56 bits to a double's 53, to nearest with ties to even; a
  // carry to 2^53 is still exact in a double.
  uint64_t mantissa = full >> 3;
  const uint64_t rest = full & 7;
  if (rest > 4 || (rest == 4 && (mantissa & 1) != 0)) ++mantissa;
  return Compose(negative, mantissa, 53, bytes[7]);
}

std::array<uint8_t, 4> EncodeMbfSingle(double value, SourceLocation where) {
  return Pack<4>(Split(value, 24, where));
}

float DecodeMbfSingle(const std::array<uint8_t, 4>& bytes) {
  if (bytes[3] == 0) return 0.0f;
  bool negative = false;
  const uint64_t mantissa = Unpack(bytes, negative);  // 24 bits
  // Exact in a double; the conversion to float is exact too except for the
  // two smallest exponents, which lie below a float's normal range and round
  // to the nearest float there.
  return static_cast<float>(Compose(negative, mantissa, 24, bytes[3]));
}

}  // namespace tb
