// The texts of the stored files are in the PC character set (code page
// 437); tools that read or write them as UTF-8 convert here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

// The UTF-8 form of one code point, appended.
void append_utf8(std::string& out, char32_t c);
// The bytes as UTF-8. A zero byte becomes a blank.
std::string utf8_from_cp437(std::string_view bytes);
void append_utf8_from_cp437(std::string& out, std::string_view bytes);
// All of a text field as UTF-8, with its padding (trailing blanks and zero
// bytes) cut.
std::string field_text(const Record& record, const Field& field);
// The PC character set's bytes for a UTF-8 text; nothing when the text is
// not UTF-8 or has a character the set lacks.
std::optional<std::string> cp437_from_utf8(std::string_view utf8);

}  // namespace tb
