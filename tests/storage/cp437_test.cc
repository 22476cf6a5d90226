/*
 * Checks the mapping between the bytes of code page 437 and Unicode in both directions: no two
 * bytes share a character, known glyphs sit at their bytes, and characters outside the page give
 * no byte, save two Greek letters taken for their look-alikes.
 */
#include "storage/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace tb {
namespace {

TEST(Cp437Test, EveryByteRoundTrips) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t code_point = UnicodeFromCp437(static_cast<unsigned char>(byte));
    // A shared character could lead back to only one of its bytes.
    EXPECT_TRUE(seen.insert(code_point).second) << "byte " << byte << " shares its character";
    EXPECT_EQ(Cp437FromUnicode(code_point), static_cast<unsigned char>(byte)) << "byte " << byte;
  }
}

TEST(Cp437Test, KnownGlyphs) {
  const std::vector<std::pair<int, char32_t>> cases{
      {0x01, 0x263A}, {0x0F, 0x263C}, {0x14, 0x00B6}, {0x15, 0x00A7}, {0x1F, 0x25BC}, {'A', 'A'},
      {0x7F, 0x2302}, {0x80, 0x00C7}, {0x82, 0x00E9}, {0x9B, 0x00A2}, {0xB3, 0x2502}, {0xC4, 0x2500},
      {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xF8, 0x00B0}, {0xFF, 0x00A0},
  };
  for (const auto& [byte, code_point] : cases) {
    EXPECT_EQ(UnicodeFromCp437(static_cast<unsigned char>(byte)), code_point) << byte;
  }
}

TEST(Cp437Test, CharactersOutsideTheCodePageHaveNoByte) {
  for (char32_t code_point : {0x20AC, 0x00E3, 0x4E2D, 0x1F600, 0x110000}) {
    EXPECT_FALSE(Cp437FromUnicode(code_point)) << static_cast<uint32_t>(code_point);
  }
  // One way only: byte E1 itself reads as U+00DF, as the glyph table above has it.
  EXPECT_EQ(Cp437FromUnicode(0x03B2), 0xE1);  // beta typed for the sharp s glyph
  EXPECT_EQ(Cp437FromUnicode(0x03BC), 0xE6);  // mu for the micro sign
}

}  // namespace
}  // namespace tb
