// A menu as one table: a choice a row, its key the letter of its place (A
// for the first, B next), the lines it shows and what it does.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.h"
#include "console/readers.h"

namespace tb {

// Action is what the program does with the choice: a function to run, or
// what to start.
template <typename Action>
struct MenuChoice {
  // One row, or rows separated by newlines; a final newline leaves a blank
  // row after them.
  std::string_view lines;
  Action action;
};

// Each row of the text on its own line.
void ShowMenuRows(Console& con, std::string_view rows);

template <typename Action, size_t N>
void ShowChoices(Console& con, const std::array<MenuChoice<Action>, N>& choices) {
  for (const MenuChoice<Action>& choice : choices) ShowMenuRows(con, choice.lines);
}

// MenuKey until 0 or a listed letter; 0 gives no choice.
template <typename Action, size_t N>
const MenuChoice<Action>* AskChoice(Console& con, const std::array<MenuChoice<Action>, N>& choices,
                                    MenuWait wait = MenuWait::kEndsPrintout) {
  const int key = MenuKeyInRange(con, 0, static_cast<int>(N), wait);
  return key == 0 ? nullptr : &choices[static_cast<size_t>(key - 1)];
}

}  // namespace tb
