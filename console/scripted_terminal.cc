/*
 * Poll and Wait drain one queue of parsed script keys from the front.
 */
#include "console/scripted_terminal.h"

namespace tb {

void ScriptedTerminal::Type(std::string_view script) {
  for (const auto& key : ParseKeyScript(script)) keys_.push_back(key);
}

std::optional<Key> ScriptedTerminal::Poll(const Screen&) {
  // A front key not typed ahead hides any typed-ahead keys behind it.
  if (keys_.empty() || !keys_.front().typed_ahead) return std::nullopt;
  Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

Key ScriptedTerminal::Wait(const Screen&) {
  ++waits_;
  if (keys_.empty()) throw InputClosed{};
  Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

}  // namespace tb
