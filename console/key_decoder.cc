#include "console/key_decoder.h"

#include <array>

#include "storage/cp437.h"

namespace tb {
namespace {

constexpr unsigned char kEsc = 27;
// Longer sequences are no key anyone sends; they are read to their end and
// dropped so that held input stays small.
constexpr size_t kMaxSequence = 16;

constexpr int kScanUp = 72, kScanDown = 80, kScanHome = 71, kScanEnd = 79;
constexpr int kScanPageUp = 73, kScanPageDown = 81, kScanF1 = 59, kScanShiftTab = 15;

struct Code {
  int code;
  int scan;
};

// The final byte of ESC [ ... or ESC O ... for the keys named by a letter.
std::optional<Key> LetterKey(unsigned char final_byte) {
  static constexpr std::array<Code, 11> kLetters{{
      {'A', kScanUp},
      {'B', kScanDown},
      {'C', kScanRight},
      {'D', kScanLeft},
      {'H', kScanHome},
      {'F', kScanEnd},
      {'P', kScanF1},
      {'Q', kScanF1 + 1},
      {'R', kScanF1 + 2},
      {'S', kScanF1 + 3},
      {'Z', kScanShiftTab},
  }};
  for (const auto& letter : kLetters) {
    if (letter.code == final_byte) return ExtendedKey(letter.scan);
  }
  return std::nullopt;
}

// ESC [ n ~ by its number n.
std::optional<Key> TildeKey(int number) {
  static constexpr std::array<Code, 20> kNumbers{{
      {1, kScanHome},     {2, kScanInsert}, {3, kScanDelete}, {4, kScanEnd}, {5, kScanPageUp},
      {6, kScanPageDown}, {7, kScanHome},   {8, kScanEnd},    {11, 59},      {12, 60},
      {13, 61},           {14, 62},         {15, 63},         {17, 64},      {18, 65},
      {19, 66},           {20, 67},         {21, 68},         {23, 133},     {24, 134},
  }};
  for (const auto& entry : kNumbers) {
    if (entry.code == number) return ExtendedKey(entry.scan);
  }
  return std::nullopt;
}

// The keypad in application mode (ESC O letter) sends its own characters.
std::optional<Key> KeypadKey(unsigned char final_byte) {
  if (final_byte == 'M') return CharKey(kEnter);
  if (final_byte >= 'j' && final_byte <= 'y') {
    static constexpr std::string_view kChars = "*+,-./0123456789";
    return CharKey(kChars[final_byte - 'j']);
  }
  return std::nullopt;
}

// A complete sequence: held = ESC, introducer, parameters; then the final.
std::optional<Key> SequenceKey(std::string_view held, unsigned char final_byte) {
  char introducer = held[1];
  std::string_view params = held.substr(2);
  if (introducer == 'O') {
    if (auto key = KeypadKey(final_byte)) return key;
    return LetterKey(final_byte);
  }
  if (params.starts_with('[')) {  // Linux console F1-F5: ESC [ [ A..E
    if (params.size() == 1 && final_byte >= 'A' && final_byte <= 'E')
      return ExtendedKey(kScanF1 + final_byte - 'A');
    return std::nullopt;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return std::nullopt;  // private replies
  int first = 0;
  bool has_first = false;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    first = first * 10 + (c - '0');
    has_first = true;
  }
  if (final_byte == '~') return has_first ? TildeKey(first) : std::nullopt;
  // With a first parameter other than 1 these letters are replies (a cursor
  // position report ends in R), not keys. Modifiers after ';' are ignored:
  // Shift-Left is Left.
  if (has_first && first != 1) return std::nullopt;
  return LetterKey(final_byte);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  after_cr_ = false;
  for (char c : bytes) Byte(static_cast<unsigned char>(c));
}

void KeyDecoder::Expire() {
  if (held_.size() == 1 && static_cast<unsigned char>(held_[0]) == kEsc) Push(CharKey(kEscape));
  Drop();
}

std::optional<Key> KeyDecoder::Take() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  Drop();
}

void KeyDecoder::Push(Key key) {
  key.pasted = in_paste_;
  keys_.push_back(key);
}

void KeyDecoder::Drop() {
  held_.clear();
  utf8_missing_ = 0;
  sequence_too_long_ = false;
}

void KeyDecoder::Byte(unsigned char byte) {
  if (held_.empty()) {
    Plain(byte);
  } else if (utf8_missing_ > 0) {
    Utf8Byte(byte);
  } else {
    EscapeByte(byte);
  }
  if (byte != '\r') after_cr_ = false;
}

void KeyDecoder::Plain(unsigned char byte) {
  if (byte == '\r') {
    Push(CharKey(kEnter));
    after_cr_ = true;
  } else if (byte == '\n') {
    if (!after_cr_) Push(CharKey(kEnter));
  } else if (byte == 127 || byte == 8) {
    Push(CharKey(kBackspace));
  } else if (byte == kEsc) {
    held_.push_back(static_cast<char>(byte));
  } else if (byte >= 1 && byte < 127) {
    Push(CharKey(byte));
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    held_.push_back(static_cast<char>(byte));
    utf8_missing_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
  }
  // NUL (Ctrl-Space) and bytes that cannot begin a UTF-8 character are no key.
}

void KeyDecoder::Utf8Byte(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    Drop();
    Plain(byte);
    return;
  }
  held_.push_back(static_cast<char>(byte));
  if (--utf8_missing_ > 0) return;
  auto lead = static_cast<unsigned char>(held_[0]);
  size_t length = held_.size();
  char32_t code_point = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < length; ++i)
    code_point = (code_point << 6) | (static_cast<unsigned char>(held_[i]) & 0x3F);
  Drop();
  static constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
  if (code_point < kLeast[length] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    return;
  // Only characters beyond ASCII: a typed smiley must not act as Ctrl-A.
  auto byte_437 = Cp437FromUnicode(code_point);
  if (byte_437 && *byte_437 >= 128) Push(CharKey(*byte_437));
}

void KeyDecoder::EscapeByte(unsigned char byte) {
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_.push_back(static_cast<char>(byte));
      return;
    }
    // Escape followed by something that starts no sequence: the Escape key,
    // then the byte as itself (another Escape, or Alt with a key).
    Push(CharKey(kEscape));
    Drop();
    Plain(byte);
    return;
  }
  if (byte == '[' && held_ == "\x1b[") {
    held_.push_back(static_cast<char>(byte));
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    if (held_.size() < kMaxSequence) {
      held_.push_back(static_cast<char>(byte));
    } else {
      sequence_too_long_ = true;
    }
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    if (byte == '~' && (held_ == "\x1b[200" || held_ == "\x1b[201")) {
      in_paste_ = held_.back() == '0';
      Drop();
      return;
    }
    std::optional<Key> key;
    if (!sequence_too_long_) key = SequenceKey(held_, byte);
    Drop();
    if (key) Push(*key);
    return;
  }
  // A control byte or a non-ASCII byte breaks the sequence; it counts itself.
  Drop();
  Plain(byte);
}

std::vector<Key> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Expire();
  std::vector<Key> keys;
  while (auto key = decoder.Take()) keys.push_back(*key);
  return keys;
}

}  // namespace tb
