/*
 * Puts the set-up program's questions to the user and hands back checked answers. The text and
 * whole-number questions loop on a console field until the entry can be used, so their callers
 * need no checks of their own for form or range.
 */
#include "setup/fields.h"

#include <cmath>

#include "console/field_editor.h"
#include "console/readers.h"
#include "formats/text_table_writer.h"

namespace tb {

std::string ask_text(Console& con, std::string_view prompt, int length, std::string_view initial) {
  ShowLine(con, prompt);
  for (;;) {
    // After a refusal the field starts from the initial text again, not from the text just
    // refused.
    std::string text = initial.empty() ? TextField(con, length) : TextField(con, length, initial);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto problem = TextItemProblem(text, static_cast<size_t>(length));
    if (!problem) return text;
    ShowLine(con, " That text holds " + *problem + ": type it again");
  }
}

long ask_whole_number(Console& con, std::string_view prompt, int width, long first, long last) {
  if (!prompt.empty()) ShowLine(con, prompt);
  for (;;) {
    const double value = InputField(con, width);
    // The range is tested before the cast. An entry such as 2.5 fails the floor test, and a
    // refused number brings the field back without a message.
    if (value >= static_cast<double>(first) && value <= static_cast<double>(last) &&
        value == std::floor(value))
      return static_cast<long>(value);
  }
}

double ask_amount(Console& con, std::string_view prompt) {
  ShowLine(con, prompt);
  return InputField(con, 20);
}

bool ask_yes_no(Console& con, std::string_view question) {
  con.screen.PrintText(question);
  const bool yes = YesNoKey(con);
  con.screen.EndLine();
  return yes;
}

void press_any_key(Console& con) {
  ShowLine(con, " Press any key to continue ");
  WaitAnyKey(con);
}

bool looks_like_federal_id(std::string_view text) {
  // A 9 in the form stands for any digit, and any other character for itself. The sizes must
  // agree, so 123456789 without dashes fits neither form. Only the shape is tested.
  const auto matches = [&](std::string_view form) {
    if (text.size() != form.size()) return false;
    for (size_t i = 0; i < form.size(); ++i) {
      const bool digit = text[i] >= '0' && text[i] <= '9';
      if (form[i] == '9' ? !digit : text[i] != form[i]) return false;
    }
    return true;
  };
  return matches("99-9999999") || matches("999-99-9999");
}

}  // namespace tb
