// CARLOG, the car log: 64-byte records, one trip each, numbered from 1.
#pragma once

#include <array>

#include "console/record.h"

namespace tb::car_log_layout {
inline constexpr Field trip_text{"trip_text", 0, 60, Encoding::kText};
inline constexpr Field mileage{"mileage", 60, 4, Encoding::kSingle};
inline constexpr int kLength = 64;
inline constexpr std::array kFields{trip_text, mileage};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace tb::car_log_layout
