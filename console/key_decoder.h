// Turns the bytes a terminal sends for keys into the key codes the programs
// use: Enter 13, Backspace 8, Escape 27, Ctrl-A..Ctrl-Z 1-26, code page 437
// characters, and extended keys (code 0) with their PC scan codes. Keys
// between a bracketed paste's ESC [ 200 ~ and ESC [ 201 ~ are marked pasted.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace tb {

class KeyDecoder {
 public:
  // Adds bytes that arrived together (one read). Keys whose bytes are
  // complete are queued; the start of a longer sequence is held.
  void Feed(std::string_view bytes);
  // No more bytes came within the escape delay: a held lone Escape is the
  // Escape key, any other unfinished sequence is dropped.
  void Expire();
  // True while held bytes may be the start of a longer sequence.
  bool Partial() const { return !held_.empty(); }
  // The next decoded key, in the order typed.
  std::optional<Key> Take();
  // Forgets every key decoded and held. A paste begun stays begun: its end
  // is still to come.
  void Clear();

 private:
  void Push(Key key);
  void Byte(unsigned char byte);
  void Plain(unsigned char byte);
  void EscapeByte(unsigned char byte);
  void Utf8Byte(unsigned char byte);
  void Drop();

  std::deque<Key> keys_;
  // The bytes of an unfinished escape sequence or UTF-8 character.
  std::string held_;
  size_t utf8_missing_ = 0;
  bool sequence_too_long_ = false;
  // A CR just before, in the same read: a CR LF pair is one Enter.
  bool after_cr_ = false;
  // Between the start and the end of a bracketed paste.
  bool in_paste_ = false;
};

// Decodes a whole burst as if the escape delay passed after it.
std::vector<Key> DecodeKeys(std::string_view bytes);

}  // namespace tb
