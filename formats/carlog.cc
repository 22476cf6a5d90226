/*
 * Copies a trip's text and mileage between a record and a CarTripRecord; the two fields cover
 * bytes 0 to 63.
 */
#include "formats/carlog.h"

namespace tb {

CarTripRecord decode_car_trip(const Record& record) {
  return CarTripRecord{record.GetText(car_log_layout::trip_text), record.GetSingle(car_log_layout::mileage)};
}

void encode_car_trip(const CarTripRecord& trip, Record& record) {
  record.SetText(car_log_layout::trip_text, trip.trip_text);
  record.SetSingle(car_log_layout::mileage, trip.mileage);
}

}  // namespace tb
