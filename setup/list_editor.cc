/*
 * Runs the screen of a numbered list whose data and actions all come from the callbacks in
 * ListEditor. Each round reloads, counts and draws the list, then asks for a number: 0 ends, a
 * positive one goes to edit, and minus the count takes the last entry away. show_row_outcome
 * stands apart from the loop and reports a change that met another program's.
 */
#include "setup/list_editor.h"

#include "console/readers.h"
#include "setup/fields.h"

namespace tb {
namespace {

// Rows 1-10 take the questions; the list stands from row 12 on.
constexpr int kListRow = 12;

// With 3 banks of at most 5 the line offers 4 to add one and -3 to take the last away. A full list
// drops the first offer, an empty one the second.
std::string choices_line(const ListEditor& editor, long count) {
  std::string line = " Number of the " + editor.noun + " to change";
  if (count < editor.most) line += ", " + std::to_string(count + 1) + " to add one";
  if (editor.remove_last && count > 0) line += ", -" + std::to_string(count) + " to take it away";
  return line + ", 0 when done";
}

void remove_last(Console& con, const ListEditor& editor, long count) {
  // A list without used_by is taken as having no uses, and only the question stands before the
  // removal.
  if (const auto record = editor.used_by ? editor.used_by(count) : std::nullopt) {
    ShowLine(con, " Record " + std::to_string(*record) + " of the book uses " + editor.noun + " " +
                      std::to_string(count) + ": it stays.");
    press_any_key(con);
    return;
  }
  if (ask_yes_no(con, " Take " + editor.noun + " " + std::to_string(count) + " away?  Y/N"))
    editor.remove_last();
}

}  // namespace

void show_row_outcome(Console& con, const ListEditor& editor, long typed, RowOutcome outcome, long number) {
  const std::string entry = editor.noun + " " + std::to_string(typed);
  switch (outcome) {
    case RowOutcome::kMade:
      if (number == typed) return;
      ShowLine(con, " Another program added to the list meanwhile: this one is " + editor.noun + " " +
                        std::to_string(number) + ".");
      break;
    case RowOutcome::kChangedMeanwhile:
      ShowLine(con, " Another program changed " + entry + " meanwhile: it stays as it is now.");
      break;
    case RowOutcome::kFull:
      ShowLine(con, " The list is full now (another program added to it): nothing added.");
      break;
    case RowOutcome::kNotLast:
      ShowLine(con, " Another program added to the list meanwhile: " + entry + " stays.");
      break;
  }
  press_any_key(con);
}

void run_list_editor(Console& con, const ListEditor& editor) {
  long around = 1;
  for (;;) {
    // Must come before count, or the numbers offered would belong to the old list.
    if (editor.reload) editor.reload();
    const long count = editor.count();
    con.screen.ClearScreen();
    ShowLine(con, editor.title);
    con.screen.MoveCursor(kListRow, 1);
    editor.draw_list(around);
    con.screen.MoveCursor(3, 1);
    const long lowest = editor.remove_last && count > 0 ? -count : 0;
    const long highest = count < editor.most ? count + 1 : count;
    long n = 0;
    ShowLine(con, choices_line(editor, count));
    for (;;) {
      n = ask_whole_number(con, "", 8, lowest, highest);
      // The range lets -1 and -2 through when there are 3 entries, but only -3 names the last one;
      // the others are asked again.
      if (n >= 0 || n == -count) break;
    }
    if (n == 0) return;
    con.screen.BlankRows(3, 25);
    con.screen.MoveCursor(3, 1);
    if (n < 0) {
      remove_last(con, editor, count);
      around = count > 1 ? count - 1 : 1;
      continue;
    }
    editor.edit(n);
    around = n;
  }
}

}  // namespace tb
