#include "console/value_parse.h"

#include <charconv>
#include <string>

namespace tb {

double ParseEnteredValue(std::string_view typed) {
  std::string whole;
  std::string fraction;  // from the first point on, later points included
  for (char c : typed) {
    bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.') continue;
    if (c == '.' || !fraction.empty()) {
      fraction += c;
    } else {
      whole += c;
    }
  }
  // The fraction counts up to a second point.
  if (auto second = fraction.find('.', 1); second != std::string::npos) fraction.resize(second);

  // Read both parts as one decimal text, so that the sum is rounded once and
  // an amount such as 1234.56 is the double nearest to it.
  std::string number = whole.empty() ? "0" : whole;
  if (fraction.size() > 1) number += fraction;
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);

  if (!typed.empty() && typed.front() == '-') value = -value;
  return value == 0 ? 0.0 : value;
}

}  // namespace tb
