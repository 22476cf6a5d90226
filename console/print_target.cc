#include "console/print_target.h"

#include <algorithm>

#include "console/number_pictures.h"

namespace tb {
namespace {
// Zones start in columns 1, 15, 29, 43 and 57.
constexpr int kLastPrintZone = 57;
}  // namespace

void TabTo(PrintTarget& target, int column) {
  column = std::max(column, 1);
  if (target.Column() > column) target.EndLine();
  // Column() is asked again because EndLine may just have moved the position back to column 1.
  int blanks = column - target.Column();
  if (blanks > 0) target.Write(std::string(static_cast<size_t>(blanks), ' '));
}

void NextZone(PrintTarget& target) {
  // Column 14 gives 15, but column 15 gives 29: at a zone's start the whole zone is skipped.
  // Column 57 gives 71, past the last zone.
  int zone_start = ((target.Column() - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
  // Past the last zone the next item starts the first zone of a new line.
  if (zone_start > kLastPrintZone) {
    target.EndLine();
    return;
  }
  TabTo(target, zone_start);
}

Out& Out::Text(std::string_view text) {
  target_.Write(text);
  return *this;
}
Out& Out::Plain(int value) { return Text(FormatNumber(value)); }
Out& Out::Plain(long value) { return Text(FormatNumber(static_cast<long long>(value))); }
Out& Out::Plain(long long value) { return Text(FormatNumber(value)); }
Out& Out::Plain(float value) { return Text(FormatNumber(value)); }
Out& Out::Plain(double value) { return Text(FormatNumber(value)); }
Out& Out::Picture(std::string_view picture, double value) { return Text(FormatPicture(picture, value)); }
Out& Out::Tab(int column) {
  TabTo(target_, column);
  return *this;
}
Out& Out::Zone() {
  NextZone(target_);
  return *this;
}
void Out::End() { target_.EndLine(); }

}  // namespace tb
