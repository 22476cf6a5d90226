/*
 * Checks how the bytes a terminal sends become key codes, first with whole strings through
 * DecodeKeys, then with a KeyDecoder fed in pieces. Feed takes bytes in, Take hands out the next
 * finished key or nothing, and bytes that could still grow into a longer sequence are held back.
 * DecodeKeys treats the end of its string as the end of input, so a lone escape byte is a key
 * there, while a KeyDecoder holds it until Expire. Whether a paste is open is remembered across
 * calls as well.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The bytes are a view built from a literal, which ends at the first zero byte, so a row with a
// zero byte in it must give its length explicitly.
struct Case {
  std::string_view bytes;
  std::vector<Key> keys;
};

// Joins the script form of the keys, so that a failing row prints readable names.
std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (const auto& key : keys) text += KeyText(key);
  return text;
}

// Arrow and editing keys arrive in several spellings, with [ or O after the escape and with or
// without modifiers, and all must give the same scan code. Other characters go from UTF-8 to their
// code page 437 number: C3 A9 is é, which is 130. The smiley has number 1 there, the same as
// Ctrl-A, so it must give nothing. A control byte inside a sequence breaks it off and still counts
// itself, which is why Enter survives in "\x1b[\ry".
TEST(KeyDecoderTest, ByteSequencesGiveTheProgramsKeyCodes) {
  const Key left = ExtendedKey(kScanLeft), right = ExtendedKey(kScanRight);
  const std::vector<Case> cases{
      {"a", {CharKey('a')}},
      {"Z0 ~", {CharKey('Z'), CharKey('0'), CharKey(' '), CharKey('~')}},
      {"\r", {CharKey(kEnter)}},
      {"\n", {CharKey(kEnter)}},
      {"\r\n", {CharKey(kEnter)}},  // one Enter from a terminal sending CR LF
      {"\r\r", {CharKey(kEnter), CharKey(kEnter)}},
      {"\n\n", {CharKey(kEnter), CharKey(kEnter)}},
      {"\x7f", {CharKey(kBackspace)}},
      {"\x08", {CharKey(kBackspace)}},
      {"\x01\x04\x06\x11\x13\x1a",
       {CharKey(1), CharKey(4), CharKey(6), CharKey(17), CharKey(19), CharKey(26)}},
      {"\t", {CharKey(9)}},
      {"\x1b", {CharKey(kEscape)}},
      {"\x1b\x1b", {CharKey(kEscape), CharKey(kEscape)}},
      {"\x1bx", {CharKey(kEscape), CharKey('x')}},
      {"\x1b[D", {left}},
      {"\x1bOD", {left}},
      {"\x1b[C", {right}},
      {"\x1bOC", {right}},
      {"\x1b[A\x1b[B\x1bOA\x1bOB", {ExtendedKey(72), ExtendedKey(80), ExtendedKey(72), ExtendedKey(80)}},
      {"\x1b[1;5D\x1b[1;2C", {left, right}},  // modifiers are ignored
      {"\x1b[2~", {ExtendedKey(kScanInsert)}},
      {"\x1b[3~", {ExtendedKey(kScanDelete)}},
      {"\x1b[3;5~", {ExtendedKey(kScanDelete)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {ExtendedKey(71), ExtendedKey(79), ExtendedKey(71), ExtendedKey(79)}},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {ExtendedKey(71), ExtendedKey(79), ExtendedKey(71), ExtendedKey(79)}},
      {"\x1b[5~\x1b[6~", {ExtendedKey(73), ExtendedKey(81)}},
      {"\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[24~",
       {ExtendedKey(59), ExtendedKey(62), ExtendedKey(63), ExtendedKey(68), ExtendedKey(134)}},
      {"\x1b[[A\x1b[[E", {ExtendedKey(59), ExtendedKey(63)}},
      {"\x1bOM\x1bOp\x1bOy", {CharKey(kEnter), CharKey('0'), CharKey('9')}},
      {"\x1b[Z", {ExtendedKey(15)}},
      {"\xc3\xa9", {CharKey(130)}},                        // é
      {"\xc3\x87\xc3\xbc", {CharKey(128), CharKey(129)}},  // Çü
      {"\xe2\x94\x80", {CharKey(0xC4)}},                   // box drawing ─
      {"\xc2\xa3", {CharKey(156)}},                        // £
      {"\xce\xb2", {CharKey(0xE1)}},                       // Greek beta, shown as ß
      // Unknown or broken input gives no key, and what follows still counts.
      {"\x1b[99~x", {CharKey('x')}},
      {"\x1b[12;40Rx", {CharKey('x')}},
      {"\x1b[?1;2cx", {CharKey('x')}},
      {"\x1b[1111111111111111111111111111111111~x", {CharKey('x')}},
      {"\x1b[\ry", {CharKey(kEnter), CharKey('y')}},
      {"\xe2\x98\xba", {}},  // a smiley is no Ctrl-A
      {"\xe4\xb8\xad", {}},  // CJK: not in the code page
      {"\xc3", {}},          // cut short
      {"\xc3x", {CharKey('x')}},
      {"\xa9x", {CharKey('x')}},  // stray continuation byte
      {"\xc0\xa9", {}},           // overlong form
      {"\xed\xa0\x80", {}},       // surrogate
      {std::string_view("\0a", 2), {CharKey('a')}},
      {"\x1b[", {}},
      {"\x1bO", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(DecodeKeys(c.bytes)), Describe(c.keys))
        << "bytes: " << testing::PrintToString(std::string(c.bytes));
    // Compares the keys themselves too, in case two different keys share one text.
    EXPECT_EQ(DecodeKeys(c.bytes), c.keys);
  }
}

// The brackets ESC[200~ and ESC[201~ give no keys of their own; they only switch the mark on and
// off. A second start changes nothing, and one end closes the paste however many starts came
// before.
TEST(KeyDecoderTest, BracketedPasteMarksTheKeysBetweenItsBrackets) {
  const Key a = CharKey('a'), b = CharKey('b'), x = CharKey('x'), y = CharKey('y');
  const Key enter = CharKey(kEnter);
  const std::vector<Case> cases{
      {"\x1b[200~ab\x1b[201~", {PastedKey(a), PastedKey(b)}},
      {"x\x1b[200~a\x1b[201~y", {x, PastedKey(a), y}},
      // Line ends are keys of the paste like any other: CR LF is one Enter.
      {"\x1b[200~a\r\nb\rx\ny\x1b[201~",
       {PastedKey(a), PastedKey(enter), PastedKey(b), PastedKey(enter), PastedKey(x), PastedKey(enter),
        PastedKey(y)}},
      {"\x1b[200~\xc3\xa9\t\x1b[D\x1b[201~",
       {PastedKey(CharKey(130)), PastedKey(CharKey(9)), PastedKey(ExtendedKey(kScanLeft))}},
      {"\x1b[200~\x1b[201~x", {x}},                                         // an empty paste
      {"\x1b[201~x", {x}},                                                  // an end with no start
      {"\x1b[200~a\x1b[200~b\x1b[201~x", {PastedKey(a), PastedKey(b), x}},  // a start within
      {"\x1b[200~ab", {PastedKey(a), PastedKey(b)}},                        // not ended yet
      {"\x1b[2000~x\x1b[20~y", {x, ExtendedKey(67), y}},                    // other numbers are no brackets
  };
  // The text is enough to catch a lost mark, because KeyText writes a pasted key between paste
  // tags.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(DecodeKeys(c.bytes)), Describe(c.keys))
        << "bytes: " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoderTest, PasteSplitAcrossReadsAndAClearStaysAPaste) {
  KeyDecoder decoder;
  // The opening bracket is cut in the middle of its number, so it must be put together from two
  // reads before the a counts as pasted.
  decoder.Feed("\x1b[20");
  decoder.Feed("0~a");
  decoder.Feed("\r");
  EXPECT_EQ(decoder.Take(), PastedKey(CharKey('a')));
  EXPECT_EQ(decoder.Take(), PastedKey(CharKey(kEnter)));
  // Keys dropped while the screen cannot be seen: the paste goes on.
  decoder.Feed("b\x1b[");
  decoder.Clear();
  // Clear has dropped the held "\x1b[" along with b. Had it stayed, c would have ended that
  // sequence instead of being a key.
  decoder.Feed("c\x1b[201");
  EXPECT_EQ(decoder.Take(), PastedKey(CharKey('c')));
  // The closing bracket still lacks its last byte, so nothing comes out and the paste is still
  // open.
  EXPECT_FALSE(decoder.Take());
  decoder.Feed("~d");
  EXPECT_EQ(decoder.Take(), CharKey('d'));
  EXPECT_FALSE(decoder.Take());
}

// Partial must stay true after every unfinished prefix, since it is the only sign that bytes are
// waiting while Take gives nothing.
TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsHeldUntilComplete) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.Partial());
  EXPECT_FALSE(decoder.Take());
  decoder.Feed("[");
  EXPECT_TRUE(decoder.Partial());
  decoder.Feed("3");
  EXPECT_FALSE(decoder.Take());
  decoder.Feed("~");
  // Partial speaks of held bytes only: it is false here although a finished key is still queued.
  EXPECT_FALSE(decoder.Partial());
  EXPECT_EQ(decoder.Take(), ExtendedKey(kScanDelete));
  // The first byte of a UTF-8 character is held in the same way, where DecodeKeys would drop it at
  // the end of its string.
  decoder.Feed("\xc3");
  EXPECT_TRUE(decoder.Partial());
  decoder.Feed("\xa9");
  EXPECT_EQ(decoder.Take(), CharKey(130));
  EXPECT_FALSE(decoder.Take());
}

TEST(KeyDecoderTest, LoneEscapeWaitsForTheDelay) {
  KeyDecoder decoder;
  decoder.Feed("a\x1b");
  EXPECT_EQ(decoder.Take(), CharKey('a'));
  EXPECT_FALSE(decoder.Take());  // may still become an arrow key
  // Expire stands for the end of the delay, so the test needs no clock. It turns the held byte
  // into Escape, and the "[D" that follows is then two plain characters and not a left arrow.
  decoder.Expire();
  EXPECT_FALSE(decoder.Partial());
  EXPECT_EQ(decoder.Take(), CharKey(kEscape));
  // After the delay the next bytes start afresh.
  decoder.Feed("[D");
  EXPECT_EQ(decoder.Take(), CharKey('['));
  EXPECT_EQ(decoder.Take(), CharKey('D'));
}

// CR and LF merge into one Enter only when both come in the same Feed.
TEST(KeyDecoderTest, LineFeedInALaterReadIsItsOwnEnter) {
  KeyDecoder decoder;
  decoder.Feed("\r");
  decoder.Feed("\n");
  EXPECT_EQ(decoder.Take(), CharKey(kEnter));
  EXPECT_EQ(decoder.Take(), CharKey(kEnter));
  EXPECT_FALSE(decoder.Take());
}

TEST(KeyDecoderTest, ClearForgetsQueuedAndHeldBytes) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[");
  decoder.Clear();
  EXPECT_FALSE(decoder.Partial());
  EXPECT_FALSE(decoder.Take());
  // If the held "\x1b[" had survived, this D would complete a left arrow.
  decoder.Feed("D");
  EXPECT_EQ(decoder.Take(), CharKey('D'));
}

TEST(KeyDecoderTest, EveryByteValueAloneDecodesSafely) {
  for (int byte = 0; byte < 256; ++byte) {
    // The count form of the constructor keeps byte 0 as a string of length one.
    std::string input(1, static_cast<char>(byte));
    auto keys = DecodeKeys(input);
    ASSERT_LE(keys.size(), 1u) << byte;
    // 127 is left out because it decodes to Backspace.
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(keys, std::vector<Key>{CharKey(byte)}) << byte;
    }
    if (byte >= 128) {
      EXPECT_TRUE(keys.empty()) << byte;  // a lone non-ASCII byte is not a character
    }
  }
}

}  // namespace
}  // namespace tb
