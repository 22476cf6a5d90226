// Numbers as printed on the screen and the printer.
#pragma once

#include <string>
#include <string_view>

namespace tb {

// Plain form: sign place (blank or "-"), shortest digits with no zero before
// the point, one trailing blank. Singles keep 7 significant digits, doubles 16.
std::string FormatNumber(int value);
std::string FormatNumber(long long value);
std::string FormatNumber(float value);
std::string FormatNumber(double value);

// Money as the programs show and print an amount, a balance or a total:
// a floating dollar sign, eight places before the point, two after.
inline constexpr std::string_view kMoneyPicture = "$$#######.##";

// A number through a picture such as "$$#######.##", "**$#######.##",
// "$$#######,.##" or "#####"; "%" in front when it does not fit.
std::string FormatPicture(std::string_view picture, double value);

}  // namespace tb
