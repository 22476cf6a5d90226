// The console context: the screen, the keyboard, the printer, the settings
// and the file layer, with the program's own form of numeric fields and its
// error-location table; owned by the program and passed by reference. It
// holds no reader's result: the readers return what they read.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include "console/key.h"
#include "console/print_notice.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "storage/failure.h"
#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

// How a program's numeric fields edit: the cells they take and what the
// space bar does. Each program sets its own.
struct NumberFieldForm {
  int cells = 0;               // 0: as many as the field is wide
  bool space_deletes = false;  // the space bar deletes at the cursor
  bool operator==(const NumberFieldForm&) const = default;
};

struct Console {
  Console(Terminal& terminal, Settings settings);
  // The printer and the lock notice point at this console's own members.
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen screen;
  Terminal& terminal;
  Settings settings;
  Printer printer;
  // The file layer of the program's record files, its lock notice and its
  // count of key waits: passed with the settings wherever a file opens.
  FileAccess files;
  // Row 25 as it was before the lock notice covered it.
  std::string row_under_lock_notice;
  // Row 25 as it was before the print command's notice covered it, and
  // whether the stopped notice is to go at the next key.
  std::string row_under_print_notice;
  bool print_stopped_shown = false;
  NumberFieldForm number_fields;
  // The program's source files by number, for its error reports.
  SourceFileTable source_files;

  // The printer's buffered lines written, or its printout ended, before the
  // screen moves on. A failure is reported from the start of a row, never
  // after the text on the cursor's row.
  void FlushPrinter();
  void EndPrintout();

  // A paste fills only the field it lands in: it never answers a menu, a
  // question or a pause, and its line ends never finish the field.

  // The next waiting key, or nothing; never waits. Pasted keys are dropped.
  // A key pauses the work under way, so what the printer holds goes out.
  std::optional<Key> PollKey() {
    while (auto key = terminal.Poll(screen)) {
      if (key->pasted) continue;
      FlushPrinter();
      return key;
    }
    return std::nullopt;
  }
  // Blocks until a key comes (waiting never spins the CPU). The printer's
  // buffered lines are written first, and a failure reported, before the
  // program waits. Pasted keys are dropped.
  Key WaitKey() {
    FlushPrinter();
    for (;;) {
      ++files.key_waits;
      Key key = terminal.Wait(screen);
      if (key.pasted) continue;
      PutBackRowUnderStoppedNotice(*this);
      return key;
    }
  }
  // WaitKey for a field: pasted keys count, but for their line ends.
  Key WaitFieldKey() {
    FlushPrinter();
    for (;;) {
      ++files.key_waits;
      Key key = terminal.Wait(screen);
      if (key.pasted && (key.code == kEnter || key.code == '\n')) continue;
      PutBackRowUnderStoppedNotice(*this);
      return key;
    }
  }
  // Discards keys typed ahead.
  void DiscardTypedAhead() {
    while (PollKey()) {
    }
  }
};

}  // namespace tb
