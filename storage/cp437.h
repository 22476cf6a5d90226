// Code page 437, the PC character set the screen cells hold, and Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace tb {

// The Unicode character a byte is shown as. Bytes 1-31 and 127 are their PC
// glyphs (1 is U+263A), not control codes; 0 is U+0000.
char32_t UnicodeFromCp437(unsigned char byte);

// The byte for a Unicode character, or nothing when code page 437 lacks it.
// A few look-alikes (Greek beta for sharp s, micro sign for mu) map too.
std::optional<unsigned char> Cp437FromUnicode(char32_t code_point);

}  // namespace tb
