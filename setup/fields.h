// The set-up program's questions, on the toolkit's fields: a text is asked
// again until its table can hold it.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace tb {

// Prints the prompt line, then a text field of that length holding the
// initial text; a double quote or a control character is refused with a
// line saying why, and the field is asked again. Trailing blanks are cut.
std::string ask_text(Console& con, std::string_view prompt, int length, std::string_view initial = {});
// Prints the prompt line (none when empty), then a numeric field of that width until the
// value is whole and within first..last.
long ask_whole_number(Console& con, std::string_view prompt, int width, long first, long last);
// Prints the prompt line, then a 20-wide amount field.
double ask_amount(Console& con, std::string_view prompt);
// Prints the question and waits for Y or N.
bool ask_yes_no(Console& con, std::string_view question);
// " Press any key to continue " and the key.
void press_any_key(Console& con);

// True for the forms of an EIN (12-3456789) and an SSN (123-45-6789).
bool looks_like_federal_id(std::string_view text);

}  // namespace tb
