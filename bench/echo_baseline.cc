// The terminal baseline: a minimal curses program that draws one full
// 80x25 screen, then echoes each key it reads, until the input ends.
#include <curses.h>

int main() {
  initscr();
  raw();
  noecho();
  nonl();
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column)
      mvaddch(row, column, static_cast<chtype>('A' + (row + column) % 26));
  }
  move(12, 0);
  refresh();
  int column = 0;
  for (;;) {
    const int key = getch();
    if (key == ERR) break;
    // Each key shown where the last one was, on one row.
    mvaddch(12, column, static_cast<chtype>(key >= ' ' && key < 127 ? key : '?'));
    column = (column + 1) % 80;
    refresh();
  }
  endwin();
  return 0;
}
