// Turning the typed text of a numeric field into its value.
#pragma once

#include <string_view>

namespace tb {

// Digits and points count, everything else is skipped; the fraction is read
// up to a second point; a "-" in the first cell negates. Never -0.
double ParseEnteredValue(std::string_view typed);

}  // namespace tb
