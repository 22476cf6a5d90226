// One screen for changing a numbered list (banks, classes, contractors):
// an entry is changed in place or added at the next number, none is ever
// renumbered, and only the last one may be taken away, when no record of
// the book uses it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "setup/row_change.h"

namespace tb {

struct ListEditor {
  std::string title;  // row 1
  // Reads the list again, before each showing; unset for a list that is
  // the screen's own.
  std::function<void()> reload;
  std::string noun;  // "bank", "class", "contractor"
  long most = 0;     // the most entries the file holds
  std::function<long()> count;
  // Draws the list from row 12; `around` is the entry last changed.
  std::function<void(long around)> draw_list;
  // Asks for entry n (count + 1 adds one) from the current row, and keeps it.
  std::function<void(long n)> edit;
  // Takes the last entry away; unset when entries cannot be taken away.
  std::function<void()> remove_last;
  // The record of the book that uses entry n, if any.
  std::function<std::optional<long>(long n)> used_by;
};

// Runs the screen until 0 is typed.
void run_list_editor(Console& con, const ListEditor& editor);

// Says what became of a change to entry `typed` that was not made as
// typed (another program changed the table meanwhile), and waits for a
// key; says nothing of a change made as typed. number: the entry's number
// as made.
void show_row_outcome(Console& con, const ListEditor& editor, long typed, RowOutcome outcome, long number);

}  // namespace tb
