// A menu of the ledger as one table: each choice's line and what it does.
#pragma once

#include <span>
#include <string_view>

#include "console/readers.h"
#include "ledger/ledger.h"

namespace tb {

// The choice's key is the letter of its place: A for the first, B next.
struct MenuChoice {
  std::string_view line;
  void (*run)(Ledger&);
};

inline void show_choices(Console& con, std::span<const MenuChoice> choices) {
  for (const MenuChoice& choice : choices) ShowLine(con, choice.line);
}

// MenuKey until 0 or a listed letter; 0 gives nothing to run.
inline const MenuChoice* ask_choice(Console& con, std::span<const MenuChoice> choices) {
  const int key = MenuKeyInRange(con, 0, static_cast<int>(choices.size()));
  return key == 0 ? nullptr : &choices[static_cast<size_t>(key - 1)];
}

}  // namespace tb
