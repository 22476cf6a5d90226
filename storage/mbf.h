// Microsoft Binary Format numbers, the encoding of every float in the files.
#pragma once

#include <array>
#include <cstdint>

#include "storage/source_location.h"

namespace tb {

// 8-byte MBF double. Fails with "OVERFLOW" when the magnitude is too large;
// a magnitude too small is written as zero.
std::array<uint8_t, 8> EncodeMbfDouble(double value, SourceLocation where = SourceLocation::current());
double DecodeMbfDouble(const std::array<uint8_t, 8>& bytes);

// 4-byte MBF single; the value is rounded to the nearest single first.
std::array<uint8_t, 4> EncodeMbfSingle(double value, SourceLocation where = SourceLocation::current());
float DecodeMbfSingle(const std::array<uint8_t, 4>& bytes);

}  // namespace tb
