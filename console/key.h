// One keyboard read, and the text form of key scripts used by tests and
// tools ("12<bs>3<ret>", "<left>", "<c-s>").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// A key as the programs see it: a character code 1-255, or code 0 with the
// scan code of an extended key. pasted: the key came in a paste (the
// terminal's bracketed paste), not from a key pressed; only a field takes it.
struct Key {
  int code = 0;
  int scan = 0;
  bool pasted = false;
  bool operator==(const Key&) const = default;
};

inline constexpr int kEnter = 13;
inline constexpr int kBackspace = 8;
inline constexpr int kEscape = 27;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;

inline constexpr Key CharKey(int code) { return Key{code, 0}; }
inline constexpr Key ExtendedKey(int scan) { return Key{0, scan}; }
inline constexpr Key PastedKey(Key key) {
  key.pasted = true;
  return key;
}

// A scripted key and whether it was typed before the program asked for it
// (only typed-ahead keys are seen by a poll that does not wait).
struct ScriptedKey {
  Key key;
  bool typed_ahead = false;
};

// Parses a key script. Plain characters stand for themselves; names in angle
// brackets are keys: <ret> <bs> <esc> <tab> <sp> <left> <right> <ins> <del>
// <up> <down> <home> <end> <f1> <c-a>..<c-z> <lt> <lbrace> <rbrace>, and
// <NNN> for any character code. Keys inside { } count as typed ahead; keys
// between <paste> and </paste> came in a paste ("<paste>abc\rdef</paste>").
// Throws std::invalid_argument on a malformed script.
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);

// The text form of one key, the inverse of ParseKeyScript.
std::string KeyText(const Key& key);

}  // namespace tb
