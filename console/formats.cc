#include "console/formats.h"

#include <cstdio>

namespace tb {

// Placeholder forms until the printed formats are built.
std::string FormatNumber(int value) { return FormatNumber(static_cast<long long>(value)); }
std::string FormatNumber(long long value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}
std::string FormatNumber(float value) { return FormatNumber(static_cast<double>(value)); }
std::string FormatNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%.16g ", value < 0 ? "" : " ", value);
  return buffer;
}
std::string FormatPicture(std::string_view, double value) { return FormatNumber(value); }

}  // namespace tb
