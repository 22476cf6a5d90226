// The class menu (SCREEN) made from the classes: a heading, the numbers and
// names in columns, and a line saying which numbers are revenue, expense
// and neither, in 12 lines that fit the screen.
#pragma once

#include <optional>
#include <span>

#include "formats/text_table_writer.h"

namespace tb {

// The widest line the ledger shows whole (it cuts at 79 columns).
inline constexpr size_t kClassMenuWidth = 79;

// The menu of the classes, or nothing when they do not fit in 12 lines of
// kClassMenuWidth characters.
std::optional<ClassMenuRows> lay_out_class_menu(std::span<const ClassRow> classes);
// The menu of as many of the first classes as fit, all of them when they
// do; `shown` tells how many it lists.
ClassMenuRows lay_out_class_menu_that_fits(std::span<const ClassRow> classes, size_t& shown);

}  // namespace tb
