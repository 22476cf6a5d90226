#include "console/terminal_ncurses.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/printer.h"
#include "storage/cp437.h"
#include "storage/settings.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace tb {
namespace {

using Clock = std::chrono::steady_clock;
// How long a lone Escape waits for the rest of a sequence.
constexpr auto kEscapeDelay = std::chrono::milliseconds(25);
// A poll during long output redraws no more often than this.
constexpr auto kPollMirrorInterval = std::chrono::milliseconds(33);
// A poll asks the terminal for keys no more often than this. A scan polls
// after every record it shows, and a system call each time cost more than
// the record itself; a key is still taken within a fraction of a millisecond.
constexpr auto kPollInputInterval = std::chrono::microseconds(100);

// Bracketed paste: the terminal marks pasted text, so that a paste can be
// kept to the field it lands in instead of answering every prompt after it.
// A terminal without the mode ignores the request.
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";

// Signals that end the program; the terminal is put back before each takes
// its default action.
constexpr std::array kEndSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// What the signal handlers need. A handler can reach nothing else, so this
// is file-wide; it is filled before the handlers are installed.
struct SignalState {
  termios saved{};
  bool has_saved = false;
  int resize_pipe = -1;
  std::array<char, 128> reset{};
  size_t reset_length = 0;
};
SignalState signal_state;

void RestoreAndReraise(int signal_number) {
  if (signal_state.has_saved) tcsetattr(STDIN_FILENO, TCSANOW, &signal_state.saved);
  if (write(STDOUT_FILENO, signal_state.reset.data(), signal_state.reset_length) < 0) {
    // The terminal is gone; nothing more to put back.
  }
  // The printer's buffered lines are the program's output too: the paper
  // ends on the last whole line printed.
  WritePendingPrinterLines();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  // Still blocked inside the handler: taken with its default action on return.
  raise(signal_number);
}

void NoteResize(int) {
  int saved_errno = errno;
  if (signal_state.resize_pipe >= 0 && write(signal_state.resize_pipe, "r", 1) < 0) {
    // The pipe is full: a redraw is already due.
  }
  errno = saved_errno;
}

// A terminfo string, or nothing when the terminal lacks it.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  // ncurses answers (char*)-1 for a name that is not a string capability.
  const char* not_a_string = reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  return (value == nullptr || value == not_a_string) ? nullptr : value;
}

// The last row with anything on it, 0 for a blank screen.
int LastUsedRow(const Screen& screen) {
  for (int row = kRows; row >= 1; --row) {
    if (!screen.RowTrimmed(row).empty()) return row;
  }
  return 0;
}

class CursesTerminal : public Terminal {
 public:
  CursesTerminal() = default;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;
  ~CursesTerminal() override;

  // Takes over the terminal; false, with a message on stderr, when it cannot.
  bool Start();
  // Mirrors the screen (when given) and gives the terminal back with what
  // it shows left in place. A later Wait or Poll takes it over again.
  // ending: the program ends (a shell prompt follows) rather than hands the
  // terminal to the program that replaces it.
  void Finish(const Screen* screen, bool ending = true);

  std::optional<Key> Poll(const Screen& screen) override;
  Key Wait(const Screen& screen) override;
  void Flush(const Screen& screen) override { Mirror(screen, false); }
  void Release(const Screen& screen) override { Finish(&screen, false); }

 private:
  void InstallSignalHandlers();
  void SetRawMode();
  static void SetPasteMode(bool on);
  void LeaveAlternateScreen();
  void Mirror(const Screen& screen, bool full);
  void ShowSizeNotice();
  void Resized(const Screen& screen);
  void ReadInput();
  std::optional<Key> TakeKey();

  SCREEN* curses_ = nullptr;
  bool active_ = false;  // curses holds the terminal
  std::array<struct sigaction, kEndSignals.size()> previous_end_{};
  struct sigaction previous_resize_ {};
  bool handlers_installed_ = false;
  std::array<int, 2> resize_pipe_{-1, -1};

  std::array<cchar_t, 256> glyphs_{};
  std::array<unsigned char, static_cast<size_t>(kRows) * kColumns> shown_{};
  bool shown_valid_ = false;
  uint64_t shown_version_ = 0;
  bool shown_cursor_ = false;
  bool too_small_ = false;
  bool notice_shown_ = false;
  Clock::time_point last_mirror_{};
  Clock::time_point last_input_poll_{};

  KeyDecoder decoder_;
  Clock::time_point held_since_{};
};

bool CursesTerminal::Start() {
  if (tcgetattr(STDIN_FILENO, &signal_state.saved) != 0) {
    std::fprintf(stderr, "Cannot read the terminal settings: %s\n", std::strerror(errno));
    return false;
  }
  signal_state.has_saved = true;
  // Only the character set follows the user's locale: numbers are parsed and
  // formatted the same everywhere. The screen's glyphs need UTF-8.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  if (pipe2(resize_pipe_.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    std::fprintf(stderr, "Cannot start: %s\n", std::strerror(errno));
    return false;
  }
  // Before newterm, so that curses leaves these signals to us.
  InstallSignalHandlers();

  curses_ = newterm(nullptr, stdout, stdin);
  // The screens need cursor positioning; a terminal without it shows nothing.
  if (curses_ == nullptr || Capability("cup") == nullptr) {
    if (curses_ != nullptr) endwin();
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "Cannot use the terminal type \"%s\".\n", type != nullptr ? type : "");
    return false;
  }
  active_ = true;
  noecho();
  nonl();
  cbreak();
  // Keys are read here, not by curses; pending input must not cut a redraw short.
  typeahead(-1);
  SetRawMode();
  LeaveAlternateScreen();

  std::string reset = "\x18";  // cancels a sequence cut off by the signal
  for (const char* name : {"sgr0", "cnorm"}) {
    if (const char* value = Capability(name)) reset += value;
  }
  reset += kPasteOff;
  reset += "\r\n";
  signal_state.reset_length = std::min(reset.size(), signal_state.reset.size());
  std::memcpy(signal_state.reset.data(), reset.data(), signal_state.reset_length);
  SetPasteMode(true);

  for (int byte = 0; byte < 256; ++byte) {
    char32_t code_point = UnicodeFromCp437(static_cast<unsigned char>(byte));
    std::array<wchar_t, 2> text{static_cast<wchar_t>(code_point == 0 ? U' ' : code_point), L'\0'};
    if (wcwidth(text[0]) != 1) text[0] = L'?';
    setcchar(&glyphs_[static_cast<size_t>(byte)], text.data(), A_NORMAL, 0, nullptr);
  }
  too_small_ = LINES < kRows || COLS < kColumns;
  return true;
}

void CursesTerminal::InstallSignalHandlers() {
  signal_state.resize_pipe = resize_pipe_[1];
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previous_resize_);
  action.sa_handler = RestoreAndReraise;
  action.sa_flags = 0;
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], nullptr, &previous_end_[i]);
    // A signal ignored by whoever started us (nohup) stays ignored, and one
    // already handled (by a sanitizer) keeps its handler.
    if (previous_end_[i].sa_handler == SIG_DFL) sigaction(kEndSignals[i], &action, nullptr);
  }
  handlers_installed_ = true;
}

// The alternate screen would take the last screen away at the end. Curses
// has already queued the switch to it: send that, switch straight back, and
// empty both strings where curses keeps them so that it never switches again.
void CursesTerminal::LeaveAlternateScreen() {
  const char* leave = Capability("rmcup");
  if (leave == nullptr) return;
  std::string back = leave;
  for (const char* name : {"smcup", "rmcup"}) {
    if (const char* value = Capability(name)) const_cast<char*>(value)[0] = '\0';
  }
  wrefresh(stdscr);
  std::fputs(back.c_str(), stdout);
  std::fflush(stdout);
  clearok(curscr, TRUE);
}

// No flow control (Ctrl-S, Ctrl-Q are editing keys), no CR translation
// (Enter is 13), Ctrl-C still a signal, Ctrl-Z a key (26) like the others.
void CursesTerminal::SetRawMode() {
  // On top of what curses set: it relies on its own output settings.
  termios raw{};
  tcgetattr(STDIN_FILENO, &raw);
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK | BRKINT);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  // Curses returns to these settings after an endwin.
  def_prog_mode();
}

void CursesTerminal::SetPasteMode(bool on) {
  const std::string_view mode = on ? kPasteOn : kPasteOff;
  std::fwrite(mode.data(), 1, mode.size(), stdout);
  std::fflush(stdout);
}

CursesTerminal::~CursesTerminal() {
  Finish(nullptr);
  if (curses_ != nullptr) delscreen(curses_);
  if (handlers_installed_) {
    for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &previous_end_[i], nullptr);
    sigaction(SIGWINCH, &previous_resize_, nullptr);
  }
  signal_state.resize_pipe = -1;
  for (int fd : resize_pipe_) {
    if (fd >= 0) close(fd);
  }
}

void CursesTerminal::Finish(const Screen* screen, bool ending) {
  if (!active_) return;
  if (screen != nullptr) Mirror(*screen, false);
  endwin();
  active_ = false;
  tcsetattr(STDIN_FILENO, TCSANOW, &signal_state.saved);
  // The shell or the program started after us did not ask for it.
  SetPasteMode(false);
  // Leave the cursor under what the program showed, so that the next prompt
  // of the shell does not cover it.
  const char* move_to = Capability("cup");
  if (screen != nullptr && !too_small_ && move_to != nullptr) {
    int row = LastUsedRow(*screen);
    if (row < LINES) {
      std::fputs(tiparm(move_to, row, 0), stdout);
    } else if (!ending) {
      // The started program gets the screen as it was: no scrolling.
      std::fputs(tiparm(move_to, LINES - 1, 0), stdout);
    } else {
      std::fputs(tiparm(move_to, LINES - 1, 0), stdout);
      std::fputs("\n", stdout);
    }
  }
  std::fflush(stdout);
}

void CursesTerminal::Mirror(const Screen& screen, bool full) {
  if (!active_) {
    // Taken back after a Release: curses restores its settings on refresh.
    active_ = true;
    full = true;
    SetPasteMode(true);
  }
  last_mirror_ = Clock::now();
  if (too_small_) {
    if (full || !notice_shown_) ShowSizeNotice();
    return;
  }
  notice_shown_ = false;
  bool cursor = screen.CursorVisible();
  full = full || !shown_valid_;
  if (!full && screen.Version() == shown_version_ && cursor == shown_cursor_) return;
  if (full) {
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  for (int row = 1; row <= kRows; ++row) {
    const unsigned char* cells = screen.RowCells(row);
    unsigned char* shown = shown_.data() + static_cast<size_t>((row - 1) * kColumns);
    // A key typed into a field changes one row: the others are passed over whole.
    if (!full && std::memcmp(cells, shown, kColumns) == 0) continue;
    for (int column = 1; column <= kColumns; ++column) {
      unsigned char byte = cells[column - 1];
      if (!full && shown[column - 1] == byte) continue;
      // The bottom right cell reports an error (the cursor cannot advance)
      // but is drawn all the same.
      mvwadd_wch(stdscr, row - 1, column - 1, &glyphs_[byte]);
      shown[column - 1] = byte;
    }
  }
  if (!cursor && (full || shown_cursor_)) curs_set(0);
  wmove(stdscr, screen.Row() - 1, screen.Column() - 1);
  wrefresh(stdscr);
  if (cursor && (full || !shown_cursor_)) curs_set(1);
  shown_version_ = screen.Version();
  shown_cursor_ = cursor;
  shown_valid_ = true;
}

void CursesTerminal::ShowSizeNotice() {
  werase(stdscr);
  clearok(curscr, TRUE);
  std::string notice = "Please make the terminal at least 80x25 (it is " + std::to_string(COLS) + "x" +
                       std::to_string(LINES) + ").";
  mvwaddstr(stdscr, 0, 0, notice.c_str());
  curs_set(0);
  wrefresh(stdscr);
  shown_valid_ = false;
  notice_shown_ = true;
}

void CursesTerminal::Resized(const Screen& screen) {
  std::array<char, 64> drain{};
  while (read(resize_pipe_[0], drain.data(), drain.size()) > 0) {
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  too_small_ = LINES < kRows || COLS < kColumns;
  if (active_) Mirror(screen, true);
}

void CursesTerminal::ReadInput() {
  std::array<char, 256> buffer{};
  ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count > 0) {
    decoder_.Feed(std::string_view(buffer.data(), static_cast<size_t>(count)));
    // Keys typed while the screen cannot be seen answer nothing; they are
    // decoded all the same, so that the end of a paste is seen.
    if (too_small_) {
      decoder_.Clear();
      return;
    }
    if (decoder_.Partial()) held_since_ = Clock::now();
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or a hang-up: no key can ever come.
  throw InputClosed{};
}

std::optional<Key> CursesTerminal::TakeKey() {
  if (too_small_) {
    decoder_.Clear();
    return std::nullopt;
  }
  if (decoder_.Partial() && Clock::now() - held_since_ >= kEscapeDelay) decoder_.Expire();
  return decoder_.Take();
}

std::optional<Key> CursesTerminal::Poll(const Screen& screen) {
  // After a Release the terminal is taken back at once: keys need raw mode.
  const auto now = Clock::now();
  if (!active_ || now - last_mirror_ >= kPollMirrorInterval) Mirror(screen, false);
  if (auto key = TakeKey()) return key;
  if (now - last_input_poll_ < kPollInputInterval) return std::nullopt;
  last_input_poll_ = now;
  std::array<pollfd, 2> ready{{{STDIN_FILENO, POLLIN, 0}, {resize_pipe_[0], POLLIN, 0}}};
  if (poll(ready.data(), ready.size(), 0) > 0) {
    // Keys first: they were typed at the size the terminal had until now.
    if (ready[0].revents != 0) ReadInput();
    if (ready[1].revents & POLLIN) Resized(screen);
  }
  return TakeKey();
}

Key CursesTerminal::Wait(const Screen& screen) {
  Mirror(screen, false);
  for (;;) {
    if (auto key = TakeKey()) return *key;
    int timeout_ms = -1;
    if (decoder_.Partial()) {
      auto left = kEscapeDelay - (Clock::now() - held_since_);
      timeout_ms =
          static_cast<int>(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    std::array<pollfd, 2> ready{{{STDIN_FILENO, POLLIN, 0}, {resize_pipe_[0], POLLIN, 0}}};
    int count = poll(ready.data(), ready.size(), timeout_ms);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw InputClosed{};
    }
    if (ready[0].revents != 0) ReadInput();
    if (ready[1].revents & POLLIN) Resized(screen);
  }
}

}  // namespace

int RunOnTerminal(const std::function<int(Console&)>& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("This program needs a terminal: run it with its input and output on a terminal.\n", stderr);
    return 2;
  }
  CursesTerminal terminal;
  if (!terminal.Start()) return 2;
  Console con(terminal, SettingsFromEnvironment());
  try {
    int status = program(con);
    terminal.Finish(&con.screen);
    return status;
  } catch (const InputClosed&) {
    terminal.Finish(&con.screen);
    return 1;
  } catch (...) {
    // Not handled here; only the terminal is put back first.
    terminal.Finish(&con.screen);
    throw;
  }
}

}  // namespace tb
