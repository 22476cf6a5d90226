/*
 * Cuts the text at its newlines and hands each piece to ShowLine, even an empty one.
 */
#include "console/menu_table.h"

namespace tb {

void ShowMenuRows(Console& con, std::string_view rows) {
  for (;;) {
    const size_t end = rows.find('\n');
    ShowLine(con, rows.substr(0, end));
    if (end == std::string_view::npos) return;
    rows.remove_prefix(end + 1);
  }
}

}  // namespace tb
