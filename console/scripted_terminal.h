// A terminal driven by a key script, for whole-program tests.
#pragma once

#include <deque>
#include <string_view>

#include "console/terminal.h"

namespace tb {

// Keys of the script are handed out in order. A blocking wait takes the next
// key; a poll sees only keys marked as typed ahead ({...} in the script).
// When the script is used up a wait throws InputClosed.
class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;
  explicit ScriptedTerminal(std::string_view script) { Type(script); }

  // Appends keys to the script.
  void Type(std::string_view script);
  // Keys not yet read.
  size_t Remaining() const { return keys_.size(); }
  int WaitCount() const { return waits_; }

  std::optional<Key> Poll(const Screen& screen) override;
  Key Wait(const Screen& screen) override;
  void Flush(const Screen&) override {}

 private:
  std::deque<ScriptedKey> keys_;
  int waits_ = 0;
};

}  // namespace tb
