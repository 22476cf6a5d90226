/*
 * Parses the '|'-separated description files and converts their cells. ReadDescription turns a
 * file into lines that remember their section and line number; callers then pass single cells to
 * the Parse functions, Cp437Text or FindByStart. These report a bad cell through
 * Description::Fail, which throws with the file and line, so a caller that gets a value back needs
 * no further check of its form.
 */
#include "demo/tool/description.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>

#include "formats/cp437_text.h"

namespace tb::demo {
namespace {

// The carriage return is among the blanks because ReadDescription opens files in binary mode,
// where a CRLF line still ends in one.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Empty cells are kept, also at the end: "a||b" gives three cells and "a|" gives two. There is
// always at least one cell, so callers may look at cells[0] without a check.
std::vector<std::string> SplitCells(std::string_view text) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const auto bar = text.find('|', start);
    cells.push_back(
        Trim(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) return cells;
    start = bar + 1;
  }
}

}  // namespace

void Description::Fail(const DescriptionLine& line, const std::string& message) const {
  throw DemoError(path + ":" + std::to_string(line.number) + ": " + message);
}

Description ReadDescription(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DemoError(path + ": cannot be read");
  Description d{path, {}};
  std::string section;
  std::string text;
  // The count goes up for skipped lines too, so error messages show the line an editor shows.
  for (int number = 1; std::getline(in, text); ++number) {
    const std::string trimmed = Trim(text);
    // A '#' starts a comment only at the beginning of a line; within a cell it is ordinary text.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      section = Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
      continue;
    }
    d.lines.push_back({section, number, SplitCells(trimmed)});
  }
  return d;
}

MonthDay ParseMonthDay(const Description& d, const DescriptionLine& line, std::string_view cell) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  MonthDay date;
  const char* end = cell.data() + cell.size();
  auto month = std::from_chars(cell.data(), end, date.month);
  if (month.ec == std::errc() && month.ptr < end && *month.ptr == '/') {
    auto day = std::from_chars(month.ptr + 1, end, date.day);
    // The month's range is tested before it indexes kDays. "2/29" passes and "2/30" fails, and so
    // does anything after the day, since the whole cell must be used up.
    if (day.ec == std::errc() && day.ptr == end && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
        date.day <= kDays[date.month - 1]) {
      return date;
    }
  }
  d.Fail(line, "'" + std::string(cell) + "' is not a date (month/day)");
}

// Commas are dropped wherever they stand, so "1,284.50" is read as 1284.50. An empty cell fails
// here, unlike in ParseWhole, so a zero has to be written out.
double ParseAmount(const Description& d, const DescriptionLine& line, std::string_view cell) {
  std::string digits;
  for (char c : cell) {
    if (c != ',') digits += c;
  }
  double value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    d.Fail(line, "'" + std::string(cell) + "' is not an amount");
  }
  return value;
}

int ParseWhole(const Description& d, const DescriptionLine& line, std::string_view cell) {
  if (cell.empty()) return 0;
  int value = 0;
  const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // A number too large for int sets ec and fails here, as does a rest such as the ".5" of "2.5".
  if (result.ec != std::errc() || result.ptr != cell.data() + cell.size()) {
    d.Fail(line, "'" + std::string(cell) + "' is not a whole number");
  }
  return value;
}

std::string Cp437Text(const Description& d, const DescriptionLine& line, std::string_view utf8) {
  auto bytes = cp437_from_utf8(utf8);
  if (!bytes) d.Fail(line, "'" + std::string(utf8) + "' has a character the PC character set lacks");
  // Fail does not return, so the optional holds a value here.
  return *bytes;
}

std::string Cp437Text(std::string_view utf8) {
  auto bytes = cp437_from_utf8(utf8);
  if (!bytes) throw DemoError("'" + std::string(utf8) + "' has a character the PC character set lacks");
  return *bytes;
}

// With the names Cash on Hand and Cash, the key "cash" gives 2 by the exact match, although the
// first also starts with it; "cas" fits both and fails. Callers use the result as a record number,
// with 0 for none.
int FindByStart(const Description& d, const DescriptionLine& line, const std::vector<std::string>& names,
                std::string_view key, std::string_view what) {
  const std::string wanted = Lower(Trim(key));
  if (wanted.empty()) return 0;
  int found = 0;
  int matches = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = Lower(Trim(names[i]));
    if (name == wanted) return static_cast<int>(i) + 1;  // an exact name wins over longer ones
    if (name.starts_with(wanted)) {
      found = static_cast<int>(i) + 1;
      ++matches;
    }
  }
  if (matches == 1) return found;
  d.Fail(line, std::string(matches == 0 ? "no " : "more than one ") + std::string(what) + " starts with '" +
                   std::string(key) + "'");
}

}  // namespace tb::demo
