/*
 * Cuts over-long texts and turns announced counts into loop limits.
 */
#include "formats/text_file_rules.h"

#include <climits>
#include <cmath>

namespace tb {

std::string cut_to_row(std::string text) {
  if (text.size() > kMaxTextColumns) text.resize(kMaxTextColumns);
  return text;
}

long long announced_count(double announced) {
  if (!(announced >= 1)) return 0;  // also NaN
  // Casting a value this large would be undefined, so it saturates; 3.7 gives 3.
  if (announced >= static_cast<double>(LLONG_MAX)) return LLONG_MAX;
  return static_cast<long long>(std::floor(announced));
}

}  // namespace tb
