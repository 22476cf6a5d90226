// The bracketed field editors: numbers into entered_value, text into
// entered_text. A program's numeric fields may edit a fixed number of cells
// whatever the drawn width, and take the space bar as Delete
// (con.number_fields).
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace tb {

// Draws a numeric field of width 2, 8, 10 or 20 at the cursor, edits it and
// sets con.entered_value and con.field_typed; returns entered_value. The
// cursor ends hidden at column 1 of the next row.
double InputField(Console& con, int width);

// Draws a text field of the given length from column 1 of the current row,
// edits it and sets con.entered_text; returns it.
const std::string& TextField(Console& con, int length,
                             std::optional<std::string_view> initial_text = std::nullopt);

}  // namespace tb
