// CARLOG, the car log: 64-byte records, one trip each, numbered from 1.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kCarLogFileName = "CARLOG";

namespace car_log_layout {
inline constexpr Field trip_text{"trip_text", 0, 60, Encoding::kText};
inline constexpr Field mileage{"mileage", 60, 4, Encoding::kSingle};
inline constexpr int kLength = 64;
inline constexpr std::array kFields{trip_text, mileage};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace car_log_layout

struct CarTripRecord {
  std::string trip_text;  // padded as stored
  float mileage = 0;
};
CarTripRecord decode_car_trip(const Record& record);
// Both fields together fill the whole record.
void encode_car_trip(const CarTripRecord& trip, Record& record);

}  // namespace tb
