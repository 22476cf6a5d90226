// The keyboard and display behind a Screen: the real terminal, or a script.
#pragma once

#include <optional>

#include "console/key.h"
#include "console/screen.h"

namespace tb {

// Thrown when no more keys can ever come (end of a key script, a closed
// terminal). It ends the program; it is not a failure for the error report.
struct InputClosed {};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // The next waiting key, or nothing; never waits. May mirror the screen
  // (rate-limited) so progress shows during long output.
  virtual std::optional<Key> Poll(const Screen& screen) = 0;
  // Mirrors the screen, then blocks until a key comes. Throws InputClosed.
  virtual Key Wait(const Screen& screen) = 0;
  // Mirrors the screen now (before the program ends or starts another).
  virtual void Flush(const Screen& screen) = 0;
  // Mirrors the screen and gives the terminal back as at program end, so
  // that another program can replace this one with the screen left as is.
  virtual void Release(const Screen& screen) { Flush(screen); }
};

}  // namespace tb
