/*
 * Converts text between code page 437 bytes and UTF-8. Towards UTF-8, each byte is looked up in a
 * table built once with append_utf8, with plain ASCII copied in runs. The other way, the text is
 * first decoded to code points and each is then mapped to one byte; a failure in either step gives
 * no result at all.
 */
#include "formats/cp437_text.h"

#include <array>

#include "storage/cp437.h"

namespace tb {
namespace {

// The code points of a UTF-8 text, or nothing when it is not UTF-8.
std::optional<std::u32string> code_points(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    char32_t code = lead;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07;
    } else if (lead >= 0x80) {
      // A lead byte that fits no pattern: a continuation byte out of place, or 0xF8 and above.
      return std::nullopt;
    }
    // The last continuation byte sits at i + extra, so a text cut off in mid-character is refused
    // before the loop can read past its end.
    if (i + extra >= utf8.size() && extra > 0) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six low bits: C3 A9 starts as 0x03 and becomes 0xC0 | 0x29 =
      // 0xE9.
      code = (code << 6) | (next & 0x3F);
    }
    out += code;
    i += extra + 1;
  }
  return out;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void append_utf8_from_cp437(std::string& out, std::string_view bytes) {
  // Each byte's UTF-8 form, worked out once.
  static const std::array<std::string, 256> kGlyphs = [] {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
      append_utf8(glyphs[static_cast<size_t>(byte)],
                  byte == 0 ? U' ' : UnicodeFromCp437(static_cast<uint8_t>(byte)));
    }
    return glyphs;
  }();
  // Runs of plain ASCII, the most of any text, are appended whole.
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    const char* run = at;
    // The run leaves out 0x7F and the codes below 0x20, so these go through the table just as the
    // high bytes do.
    while (at < end && static_cast<unsigned char>(*at) >= 0x20 && static_cast<unsigned char>(*at) < 0x7F)
      ++at;
    out.append(run, static_cast<size_t>(at - run));
    // The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative
    // index.
    if (at < end) out += kGlyphs[static_cast<unsigned char>(*at++)];
  }
}

std::string utf8_from_cp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_utf8_from_cp437(out, bytes);
  return out;
}

std::string field_text(const Record& record, const Field& field) {
  // The padding is cut from the stored bytes; a zero byte inside the text stays and becomes a
  // blank in the conversion.
  std::string bytes = record.GetText(field);
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.pop_back();
  return utf8_from_cp437(bytes);
}

std::optional<std::string> cp437_from_utf8(std::string_view utf8) {
  const auto points = code_points(utf8);
  if (!points) return std::nullopt;
  std::string bytes;
  for (char32_t code : *points) {
    const auto byte = Cp437FromUnicode(code);
    // One character without a byte fails the whole text, so nothing is silently dropped or
    // replaced.
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

}  // namespace tb
