// The signals that end a program (Ctrl-C, a closed terminal, a kill) held
// back for the length of a write that must not be left half done. A signal
// sent meanwhile waits, and takes its course once the write is done.
#pragma once

#include <signal.h>

namespace tb {

class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace tb
