#include "book/class_menu_layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tb {
namespace {

// Line 1 the heading; then the rows of classes, an empty line and the line
// of kinds, as the demo company's menu stands.
constexpr int kMostRows = kClassMenuLines - 3;
// A column is at least this wide, so that short names still line up.
constexpr size_t kNarrowestColumn = 22;

// The number right-aligned in three places, a blank, the name.
std::string Entry(size_t number, const ClassRow& row) {
  std::string text = std::to_string(number);
  text.insert(0, text.size() < 3 ? 3 - text.size() : 0, ' ');
  return text + " " + row.name;
}

// "4-10, 13-17" for the numbers of a kind; empty when there are none.
std::string Ranges(std::span<const ClassRow> classes, int type) {
  std::string text;
  size_t n = 0;
  while (n < classes.size()) {
    if (classes[n].type != type) {
      ++n;
      continue;
    }
    size_t last = n;
    while (last + 1 < classes.size() && classes[last + 1].type == type) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(n + 1);
    if (last > n) text += "-" + std::to_string(last + 1);
    n = last + 1;
  }
  return text;
}

std::string KindsLine(std::span<const ClassRow> classes) {
  std::string line;
  for (const auto& [type, word] :
       {std::pair{2, "Revenue"}, std::pair{1, "Expense"}, std::pair{3, "Neither"}}) {
    const std::string ranges = Ranges(classes, type);
    if (ranges.empty()) continue;
    line += (line.empty() ? "  " : "   ") + std::string(word) + " " + ranges;
  }
  return line;
}

// The rows of the classes in columns of `rows` entries, numbers going down
// each column; nothing when a row is too wide.
std::optional<std::vector<std::string>> InColumns(std::span<const ClassRow> classes, size_t rows) {
  const size_t columns = (classes.size() + rows - 1) / rows;
  std::vector<std::string> lines(rows);
  for (size_t column = 0; column < columns; ++column) {
    const size_t first = column * rows;
    const size_t end = std::min(classes.size(), first + rows);
    size_t width = kNarrowestColumn;
    for (size_t n = first; n < end; ++n) width = std::max(width, Entry(n + 1, classes[n]).size());
    for (size_t n = first; n < end; ++n) {
      std::string& line = lines[n - first];
      line += Entry(n + 1, classes[n]);
      if (column + 1 < columns) line.resize(line.size() + (width - Entry(n + 1, classes[n]).size()), ' ');
    }
  }
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.size() > kClassMenuWidth) return std::nullopt;
  }
  return lines;
}

}  // namespace

std::optional<ClassMenuRows> lay_out_class_menu(std::span<const ClassRow> classes) {
  ClassMenuRows menu{};
  menu[0] = "  CLASSES";
  if (classes.empty()) return menu;
  const std::string kinds = KindsLine(classes);
  if (kinds.size() > kClassMenuWidth) return std::nullopt;
  // The fewest rows whose columns fit the width.
  for (size_t rows = 1; rows <= static_cast<size_t>(kMostRows); ++rows) {
    const auto lines = InColumns(classes, rows);
    if (!lines) continue;
    for (size_t i = 0; i < lines->size(); ++i) menu[i + 1] = (*lines)[i];
    menu[lines->size() + 2] = kinds;
    return menu;
  }
  return std::nullopt;
}

ClassMenuRows lay_out_class_menu_that_fits(std::span<const ClassRow> classes, size_t& shown) {
  // No classes always fit: the loop ends at the latest there.
  for (size_t count = classes.size();; --count) {
    if (auto menu = lay_out_class_menu(classes.first(count))) {
      shown = count;
      return *menu;
    }
  }
}

}  // namespace tb
