// The city, state and ZIP code of a one-line "City, ST 12345" as CONTRACT
// and company keep them, for the boxes of a form.
#pragma once

#include <string>
#include <string_view>

namespace tb {

struct CityStateZip {
  std::string city;
  std::string state;
  // 12345 or 12345-6789.
  std::string zip;
  // Empty when the line split soundly; else why it did not, in words.
  std::string problem;
};

// Splits the line from its end: the ZIP code, the two-letter code of a US
// state, territory or military post office before it, and the rest, less a
// comma, as the city (which may hold commas of its own).
CityStateZip split_city_state_zip(std::string_view line);

// True for the two-letter codes the Postal Service gives states, the
// District of Columbia, territories and military post offices.
bool is_us_state_code(std::string_view code);

}  // namespace tb
