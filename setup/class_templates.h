// The starting lists of classes a new company chooses from.
#pragma once

#include <span>
#include <string_view>

#include "formats/text_table_writer.h"

namespace tb {

struct ClassTemplate {
  std::string_view menu_line;  // its line on the template menu
  std::span<const ClassRow> classes;
};

// A sole proprietor's business (named after the lines of the federal
// Schedule C, whose line number each class keeps as its further number), a
// household, and no classes.
std::span<const ClassTemplate> class_templates();

}  // namespace tb
