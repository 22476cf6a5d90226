// The demo's readable descriptions: text files of lines whose cells are
// separated by '|', with comment lines (#), blank lines and [section]
// headers. Each program's demo is written from one of them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tb::demo {

// A fault in a description or in writing the demo; its text names the file
// and line.
struct DemoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DescriptionLine {
  std::string section;             // the last [section] header above it, else empty
  int number = 0;                  // line number in the file, from 1
  std::vector<std::string> cells;  // split at '|', blanks around each cut
};

struct Description {
  std::string path;
  std::vector<DescriptionLine> lines;

  // "PATH:LINE: MESSAGE" as a DemoError.
  [[noreturn]] void Fail(const DescriptionLine& line, const std::string& message) const;
};

// Reads a description file; a missing file is a DemoError.
Description ReadDescription(const std::string& path);

struct MonthDay {
  int month = 0;
  int day = 0;
  auto operator<=>(const MonthDay&) const = default;
};

// "M/D", a day that can be in a year's calendar (29 February included).
MonthDay ParseMonthDay(const Description& d, const DescriptionLine& line, std::string_view cell);
// An amount in dollars, thousands commas allowed: "1,284.50", "-45".
double ParseAmount(const Description& d, const DescriptionLine& line, std::string_view cell);
// A whole number; an empty cell is 0.
int ParseWhole(const Description& d, const DescriptionLine& line, std::string_view cell);

// The text as bytes of the PC character set; a character it lacks fails.
std::string Cp437Text(const Description& d, const DescriptionLine& line, std::string_view utf8);
// The same for texts that come from no description line.
std::string Cp437Text(std::string_view utf8);

// The one entry of names whose text starts with key (case ignored, blanks
// at either end ignored), numbered from 1; an empty key is 0. No entry or
// more than one is a DemoError.
int FindByStart(const Description& d, const DescriptionLine& line, const std::vector<std::string>& names,
                std::string_view key, std::string_view what);

}  // namespace tb::demo
