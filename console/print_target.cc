#include "console/print_target.h"

#include "console/formats.h"

namespace tb {

void TabTo(PrintTarget& target, int column) {
  if (target.Column() > column) target.EndLine();
  int blanks = column - target.Column();
  if (blanks > 0) target.Write(std::string(static_cast<size_t>(blanks), ' '));
}

void NextZone(PrintTarget& target) {
  int zone_start = ((target.Column() - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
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
