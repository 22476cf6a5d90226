// The console context: the screen, the keyboard, the printer and the
// toolkit's result variables, owned by the program and passed by reference.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "console/key.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/settings.h"
#include "console/terminal.h"

namespace tb {

// The two programs' variants of the field editor and the date screen.
enum class ProgramForm { kLedger, kLauncher };

struct Console {
  Console(Terminal& terminal, Settings settings);
  // The settings point at this console's file access.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen screen;
  Terminal& terminal;
  Settings settings;
  Printer printer;
  // The file layer of the program's record files, its lock notice and its
  // count of key waits.
  FileAccess files;
  ProgramForm form = ProgramForm::kLedger;

  // Result variables of the readers and field editors.
  double entered_value = 0;
  std::string entered_text;
  // Whether anything was typed into the last InputField (entered_value is 0
  // both for an untouched field and for a typed 0).
  bool field_typed = false;

  // "Jan".."Dec" by month number; three blanks for 0.
  std::array<std::string, 13> month_names{};

  // The next waiting key, or nothing; never waits. A key pauses the work
  // under way, so what the printer holds goes out.
  std::optional<Key> PollKey() {
    std::optional<Key> key = terminal.Poll(screen);
    if (key) printer.Flush();
    return key;
  }
  // Blocks until a key comes (waiting never spins the CPU). The printer's
  // buffered lines are written first, and a failure reported, before the
  // program waits.
  Key WaitKey() {
    printer.Flush();
    ++files.key_waits;
    return terminal.Wait(screen);
  }
  // Discards keys typed ahead.
  void DiscardTypedAhead() {
    while (PollKey()) {
    }
  }
};

}  // namespace tb
