/*
 * Checks the text notation for key presses in both directions: ParseKeyScript reads a script into
 * keys, and KeyText writes one key back. Names stand in angle brackets, and curly braces mark the
 * keys within as typed ahead.
 */
#include "console/key.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tb {
namespace {

// A number in brackets is a character code, so <65> is A. <c-s> is 19 because S is the nineteenth
// letter, and a plain < must be written <lt> since it opens a name.
TEST(KeyScriptTest, ParsesNamesCharactersAndTypedAhead) {
  auto keys = ParseKeyScript("1<bs>{<left>x}<c-s><65><lt>");
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].key, CharKey('1'));
  EXPECT_EQ(keys[1].key, CharKey(8));
  EXPECT_EQ(keys[2].key, ExtendedKey(kScanLeft));
  EXPECT_TRUE(keys[2].typed_ahead);
  EXPECT_TRUE(keys[3].typed_ahead);
  EXPECT_FALSE(keys[4].typed_ahead);
  EXPECT_EQ(keys[4].key, CharKey(19));
  EXPECT_EQ(keys[5].key, CharKey('A'));
  EXPECT_EQ(keys[6].key, CharKey('<'));
}

TEST(KeyScriptTest, PasteMarksItsKeysWithinAndAcrossTypedAhead) {
  auto keys = ParseKeyScript("a<paste>b\r<left></paste>c{<paste>d</paste>}");
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[0].key, CharKey('a'));
  EXPECT_EQ(keys[1].key, PastedKey(CharKey('b')));
  EXPECT_EQ(keys[2].key, PastedKey(CharKey(kEnter)));
  EXPECT_EQ(keys[3].key, PastedKey(ExtendedKey(kScanLeft)));
  EXPECT_EQ(keys[4].key, CharKey('c'));
  EXPECT_EQ(keys[5].key, PastedKey(CharKey('d')));
  EXPECT_TRUE(keys[5].typed_ahead);
  EXPECT_FALSE(keys[4].typed_ahead);
  EXPECT_NE(keys[1].key, CharKey('b'));  // a pasted key is not the key pressed
}

TEST(KeyScriptTest, RejectsMalformedScripts) {
  // Unknown names, unclosed brackets, stray ends and nesting must all throw.
  for (const char* bad : {"<nope>", "<ret", "{a", "a}", "{{a}}", "<paste>a", "a</paste>",
                          "<paste><paste>a</paste></paste>", "<paste"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

TEST(KeyScriptTest, TextFormRoundTrips) {
  // Each script must already be in the form KeyText prefers, or the comparison fails.
  for (const char* script : {"<ret>", "<bs>", "<left>", "<ins>", "<del>", "<c-q>", "a", "<lt>", "<200>",
                             "<paste>a</paste>", "<paste><ret></paste>", "<paste><left></paste>"}) {
    auto keys = ParseKeyScript(script);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(KeyText(keys[0].key), script);
  }
}

}  // namespace
}  // namespace tb
