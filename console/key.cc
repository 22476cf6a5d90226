/*
 * Translates key script text into keys and a key back into text, both through one table of names.
 * Parsing walks the script once, carrying two independent states, typed ahead and pasted, and
 * stamps them on each key it reads. Printing tries the table first and only then builds a form
 * from the code.
 */
#include "console/key.h"

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace tb {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{"ret", CharKey(kEnter)},
    NamedKey{"bs", CharKey(kBackspace)},
    NamedKey{"esc", CharKey(kEscape)},
    NamedKey{"tab", CharKey(9)},
    NamedKey{"sp", CharKey(' ')},
    NamedKey{"lt", CharKey('<')},
    NamedKey{"lbrace", CharKey('{')},
    NamedKey{"rbrace", CharKey('}')},
    NamedKey{"left", ExtendedKey(kScanLeft)},
    NamedKey{"right", ExtendedKey(kScanRight)},
    NamedKey{"ins", ExtendedKey(kScanInsert)},
    NamedKey{"del", ExtendedKey(kScanDelete)},
    NamedKey{"up", ExtendedKey(72)},
    NamedKey{"down", ExtendedKey(80)},
    NamedKey{"home", ExtendedKey(71)},
    NamedKey{"end", ExtendedKey(79)},
    NamedKey{"pgup", ExtendedKey(73)},
    NamedKey{"pgdn", ExtendedKey(81)},
    NamedKey{"f1", ExtendedKey(59)},
};

std::optional<Key> KeyByName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // Control letters count from 1, so "c-s" gives 's' - 'a' + 1 = 19; an upper-case letter is
  // refused.
  if (name.size() == 3 && name.substr(0, 2) == "c-" && std::islower(static_cast<unsigned char>(name[2]))) {
    return CharKey(name[2] - 'a' + 1);
  }
  int code = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
  // The number must use up the whole name, so "12x" is refused. Zero is refused too, since code 0
  // marks an extended key.
  if (ec == std::errc() && end == name.data() + name.size() && code >= 1 && code <= 255) {
    return CharKey(code);
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  bool ahead = false;
  bool pasted = false;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '{') {
      if (ahead) throw std::invalid_argument("nested { in key script");
      ahead = true;
    } else if (c == '}') {
      if (!ahead) throw std::invalid_argument("} without { in key script");
      ahead = false;
    } else if (c == '<') {
      size_t close = script.find('>', i);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed < in key script");
      std::string_view name = script.substr(i + 1, close - i - 1);
      i = close;
      if (name == "paste" || name == "/paste") {
        // Throws on a second <paste> inside an open one as well as on </paste> with none open.
        if (pasted == (name == "paste")) throw std::invalid_argument("unpaired <" + std::string(name) + ">");
        pasted = name == "paste";
        continue;
      }
      auto key = KeyByName(name);
      if (!key) throw std::invalid_argument("unknown key <" + std::string(name) + ">");
      key->pasted = pasted;
      keys.push_back({*key, ahead});
    } else {
      // Without the cast, a byte above 127 would give a negative code where char is signed.
      Key key = CharKey(static_cast<unsigned char>(c));
      key.pasted = pasted;
      keys.push_back({key, ahead});
    }
  }
  if (ahead) throw std::invalid_argument("unclosed { in key script");
  if (pasted) throw std::invalid_argument("unclosed <paste> in key script");
  return keys;
}

std::string KeyText(const Key& key) {
  // The inner key is rebuilt with pasted false, which ends the recursion and lets it equal a table
  // entry.
  if (key.pasted) return "<paste>" + KeyText(Key{key.code, key.scan}) + "</paste>";
  for (const auto& named : kNamedKeys) {
    // Runs before the control-letter form, so 13 prints as <ret>, not <c-m>. A space is left to
    // print as itself.
    if (named.key == key && named.name != "sp") return "<" + std::string(named.name) + ">";
  }
  if (key.code == 0) return "<scan" + std::to_string(key.scan) + ">";
  if (key.code >= 1 && key.code <= 26)
    return std::string("<c-") + static_cast<char>('a' + key.code - 1) + ">";
  if (key.code < 32 || key.code > 126) return "<" + std::to_string(key.code) + ">";
  // The table has already caught '<', '{' and '}', so none of them comes out bare here.
  return std::string(1, static_cast<char>(key.code));
}

}  // namespace tb
