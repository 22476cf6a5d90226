// The bracketed field editors for numbers and texts. A program's numeric fields may edit a fixed number of
// cells whatever the drawn width, and take the space bar as Delete (con.number_fields).
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace tb {

// A number as typed into a field; typed is false for a field left empty
// (which reads as 0, like a typed 0).
struct TypedNumber {
  double value = 0;
  bool typed = false;
};

// Draws a numeric field of width 2, 8, 10 or 20 at the cursor, edits it and
// returns the number. The cursor ends hidden at column 1 of the next row.
TypedNumber InputNumber(Console& con, int width);
// InputNumber's value.
double InputField(Console& con, int width);

// Draws a text field of the given length from column 1 of the current row,
// edits it and returns the text as typed (empty for Enter alone).
std::string TextField(Console& con, int length, std::optional<std::string_view> initial_text = std::nullopt);

}  // namespace tb
