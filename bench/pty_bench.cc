// The programs on a real terminal: each runs on a pseudo-terminal of 80x25
// that this program reads, counting every byte written to it.
//
//   bench_pty startup LEDGER ECHO FOLDER RUNS
//       time from start to the first screen drawn: the ledger's banner, and
//       the curses baseline's full screen
//   bench_pty keys LEDGER ECHO FOLDER KEYS
//       CPU used per key: KEYS keys typed into the scan's start-number field
//       and at the main menu, against the baseline echoing each key
//   bench_pty idle LEDGER FOLDER SECONDS
//       CPU used while waiting at a menu, a yes/no question, a field and an
//       any-key pause
//   bench_pty scan LEDGER FOLDER TEXT RUNS
//       bytes written and wall time for a scan that runs to the end of the
//       book, against cat writing TEXT (the same lines) to a pty. The
//       ledger mirrors its screen at most every 33 ms during long output,
//       so it writes the screens that show rather than every line; each run
//       is checked by its last screen against cat's: the same rows above
//       the total.
//
// Each prints lines of name=value pairs. A key is typed only when the
// program is asleep again with all its output read, so every key is taken
// on its own, as a person types.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/terminal_emulator.h"

namespace {

using tb::bench::TerminalEmulator;

constexpr int kRows = 25;
constexpr int kColumns = 80;

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_pty: %s\n", message.c_str());
  std::exit(1);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// What /proc tells of a process: its state letter, CPU time in clock ticks
// (utime + stime), CPU time in nanoseconds and how often it has run.
struct ProcessStat {
  char state = '?';
  long ticks = 0;
  long long cpu_ns = 0;
  long long runs = 0;
};

// The program's peak resident memory so far, in KiB.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

ProcessStat ReadStat(pid_t pid) {
  ProcessStat stat;
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), {});
  // The command name in parentheses may hold blanks; fields follow the last ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return stat;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  std::vector<std::string> values;
  while (fields >> field) values.push_back(field);
  if (values.size() > 12) {
    stat.state = values[0][0];
    stat.ticks = std::stol(values[11]) + std::stol(values[12]);
  }
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  long long waited = 0;
  sched >> stat.cpu_ns >> waited >> stat.runs;
  return stat;
}

// Whether the program sleeps waiting for input (in read, poll or select),
// not merely for a moment inside a write.
bool WaitingForInput(pid_t pid) {
  if (ReadStat(pid).state != 'S') return false;
#if defined(__x86_64__)
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string call;
  if (!(file >> call)) return true;
  static const std::array<std::string_view, 7> kInputCalls{"0", "7", "23", "232", "270", "271", "281"};
  return std::find(kInputCalls.begin(), kInputCalls.end(), call) != kInputCalls.end();
#else
  return true;
#endif
}

// One program on its own pseudo-terminal.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const std::string& dir) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Die("no pseudo-terminal");
    const std::string slave = ptsname(master_);
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    ioctl(master_, TIOCSWINSZ, &size);
    // Held open here too, so that the terminal never hangs up under the
    // reader before the program has opened it or after it has ended.
    slave_ = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) Die("cannot open " + slave);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) Die("cannot fork");
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(126);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      int log = open((dir + "/stderr.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (log >= 0) dup2(log, 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      // The last day of the generated book's year: on a day in the next
      // year the ledger would first tell of a book not yet closed.
      setenv("TALLYBOOK_DATE", "12-31-2024", 1);
      setenv("TALLYBOOK_PRINTER", (dir + "/printer.txt").c_str(), 1);
      std::vector<char*> args;
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  Clock::time_point LastOutput() const { return last_output_; }
  long long Bytes() const { return bytes_; }
  bool Ended() const { return ended_; }

  // Reads what is waiting, waiting at most timeout for the first byte.
  // False once the program has ended and all it wrote is read.
  bool Read(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) {
      if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        ended_ = true;
      }
      return !ended_;
    }
    std::array<char, 65536> buffer{};
    for (;;) {
      ssize_t got = read(master_, buffer.data(), buffer.size());
      if (got > 0) {
        bytes_ += got;
        last_output_ = Clock::now();
        if (keep_) kept_.append(buffer.data(), static_cast<size_t>(got));
        pollfd more{master_, POLLIN, 0};
        if (poll(&more, 1, 0) <= 0) return true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      ended_ = true;  // EIO: the other side is closed
      return false;
    }
  }

  // Waits until the program has written nothing for quiet_ms and is asleep.
  void WaitQuiet(int quiet_ms, int limit_s = 120) {
    const auto limit = Clock::now() + std::chrono::seconds(limit_s);
    auto quiet_since = Clock::now();
    long long seen = bytes_;
    while (Clock::now() < limit) {
      if (!Read(5)) return;
      if (bytes_ != seen) {
        seen = bytes_;
        quiet_since = Clock::now();
        continue;
      }
      if (Clock::now() - quiet_since >= std::chrono::milliseconds(quiet_ms) && WaitingForInput(pid_)) return;
    }
    Die("the program did not settle");
  }

  // Types one key and waits until the program has taken it and waits for
  // the next, with all it wrote read. It waits for input when this is
  // called, so the key has to wake it: it has run since.
  void TypeSettled(std::string_view key) {
    const long long runs = ReadStat(pid_).runs;
    Type(key);
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < limit) {
      Read(0);
      int unread = 0;
      if (ReadStat(pid_).runs > runs && ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0 &&
          WaitingForInput(pid_)) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, 0) == 0) return;
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    Die("a key was not taken");
  }

  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) Die("cannot type");
  }
  // Types keys one at a time, each answered by a settled screen.
  void Answer(std::string_view keys, int quiet_ms = 100) {
    for (char key : keys) {
      Type(std::string_view(&key, 1));
      WaitQuiet(quiet_ms);
    }
  }
  void Keep(bool keep) { keep_ = keep; }
  const std::string& Kept() const { return kept_; }

  // Reads to the end (for a program that ends by itself).
  void ReadToEnd() {
    while (Read(20)) {
    }
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  Clock::time_point last_output_;
  long long bytes_ = 0;
  bool ended_ = false;
  bool keep_ = false;
  std::string kept_;
};

// The ledger from its start to the main menu: the banner's key, the date.
void LedgerToMenu(PtyProgram& ledger) {
  ledger.WaitQuiet(150);
  ledger.Answer(" y");
}

// From the main menu to the scan's start-number field.
void MenuToScanField(PtyProgram& ledger) { ledger.Answer("aac"); }

int Startup(const std::string& ledger_path, const std::string& echo_path, const std::string& dir, int runs) {
  for (const auto& [name, path] :
       {std::pair{"ledger_banner", ledger_path}, std::pair{"curses_screen", echo_path}}) {
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
      PtyProgram program({path}, dir);
      program.WaitQuiet(200);
      times.push_back(Ms(program.LastOutput() - program.Started()));
      peak = std::max(peak, PeakKib(program.Pid()));
    }
    std::printf("figure=startup_%s runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", name, runs,
                Median(times), *std::min_element(times.begin(), times.end()), peak);
  }
  return 0;
}

// CPU per key over count keys, each typed on its own.
double CpuPerKey(PtyProgram& program, int count, std::string_view first, std::string_view second) {
  const ProcessStat before = ReadStat(program.Pid());
  for (int i = 0; i < count; ++i) program.TypeSettled(i % 2 == 0 ? first : second);
  const ProcessStat after = ReadStat(program.Pid());
  return static_cast<double>(after.cpu_ns - before.cpu_ns) / count / 1000.0;
}

int Keys(const std::string& ledger_path, const std::string& echo_path, const std::string& dir, int count) {
  // Taken several times over, alternating the programs, so that a busy
  // moment of the machine does not decide the figure.
  constexpr int kRounds = 5;
  std::vector<double> echo_us, menu_us, field_us;
  double echo_bytes = 0, menu_bytes = 0, field_bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    PtyProgram echo({echo_path}, dir);
    echo.WaitQuiet(200);
    long long bytes = echo.Bytes();
    echo_us.push_back(CpuPerKey(echo, count, "a", "b"));
    echo_bytes = static_cast<double>(echo.Bytes() - bytes) / count;

    PtyProgram ledger({ledger_path}, dir);
    LedgerToMenu(ledger);
    // A letter the main menu does not offer: read and passed over.
    bytes = ledger.Bytes();
    menu_us.push_back(CpuPerKey(ledger, count, "z", "z"));
    menu_bytes = static_cast<double>(ledger.Bytes() - bytes) / count;
    MenuToScanField(ledger);
    // A digit and its deletion, over and over: every key changes the field.
    bytes = ledger.Bytes();
    field_us.push_back(CpuPerKey(ledger, count, "1", "\x7f"));
    field_bytes = static_cast<double>(ledger.Bytes() - bytes) / count;
  }
  std::printf("figure=key_curses_echo keys=%d rounds=%d cpu_us_per_key=%.2f bytes_per_key=%.1f\n", count,
              kRounds, Median(echo_us), echo_bytes);
  std::printf("figure=key_ledger_menu keys=%d rounds=%d cpu_us_per_key=%.2f bytes_per_key=%.1f\n", count,
              kRounds, Median(menu_us), menu_bytes);
  std::printf("figure=key_ledger_field keys=%d rounds=%d cpu_us_per_key=%.2f bytes_per_key=%.1f\n", count,
              kRounds, Median(field_us), field_bytes);
  return 0;
}

void IdleAt(PtyProgram& program, const char* wait, int seconds) {
  const ProcessStat before = ReadStat(program.Pid());
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  const long long bytes = program.Bytes();
  while (Clock::now() < until) program.Read(100);
  const ProcessStat after = ReadStat(program.Pid());
  std::printf("figure=idle_%s seconds=%d cpu_ticks=%ld cpu_us=%.1f bytes=%lld\n", wait, seconds,
              after.ticks - before.ticks, static_cast<double>(after.cpu_ns - before.cpu_ns) / 1000.0,
              program.Bytes() - bytes);
}

int Idle(const std::string& ledger_path, const std::string& dir, int seconds) {
  PtyProgram ledger({ledger_path}, dir);
  ledger.WaitQuiet(150);
  IdleAt(ledger, "any_key", seconds);  // the banner's "press any key"
  ledger.Answer(" y");
  IdleAt(ledger, "menu", seconds);
  MenuToScanField(ledger);
  IdleAt(ledger, "field", seconds);
  ledger.Answer("1\r");
  IdleAt(ledger, "yes_no", seconds);  // "see bank balance ... Y/N"
  return 0;
}

std::string ScreenDump(const TerminalEmulator& screen) {
  std::string text;
  for (int row = 1; row <= screen.Rows(); ++row) text += screen.RowTrimmed(row) + "\n";
  return text;
}

// The row (1..) whose text starts with prefix, the lowest one; 0 when none.
int RowStarting(const TerminalEmulator& screen, std::string_view prefix) {
  int found = 0;
  for (int row = 1; row <= screen.Rows(); ++row) {
    if (screen.RowTrimmed(row).starts_with(prefix)) found = row;
  }
  return found;
}

// The scan's pause against the end of cat's text: the same total, and the
// rows above it the same as the rows above "Total:" on cat's terminal.
// Empty when they agree; rows holds how many rows were compared.
std::string CheckScanScreen(const std::string& ledger_output, const std::string& cat_output, int& rows) {
  TerminalEmulator ledger(kRows, kColumns);
  TerminalEmulator cat(kRows, kColumns);
  ledger.Feed(ledger_output);
  cat.Feed(cat_output);
  constexpr std::string_view kLedgerTotal = "total ";
  constexpr std::string_view kTextTotal = "Total: ";
  const int ledger_total = RowStarting(ledger, kLedgerTotal);
  const int cat_total = RowStarting(cat, kTextTotal);
  const std::string dumps = "\nledger:\n" + ScreenDump(ledger) + "cat:\n" + ScreenDump(cat);
  if (ledger_total == 0 || cat_total == 0) return "no total on the screen" + dumps;
  if (ledger.RowTrimmed(ledger_total).substr(kLedgerTotal.size()) !=
      cat.RowTrimmed(cat_total).substr(kTextTotal.size())) {
    return "the totals differ" + dumps;
  }
  if (!ledger.RowTrimmed(ledger_total + 1).starts_with("A-Continue Scanning")) return "no pause" + dumps;
  rows = std::min(ledger_total, cat_total) - 1;
  if (rows < 2) return "too few rows above the total" + dumps;
  for (int above = 1; above <= rows; ++above) {
    if (ledger.RowTrimmed(ledger_total - above) != cat.RowTrimmed(cat_total - above)) {
      return "row " + std::to_string(ledger_total - above) + " differs" + dumps;
    }
  }
  return {};
}

int Scan(const std::string& ledger_path, const std::string& dir, const std::string& text, int runs) {
  std::vector<double> ledger_times;
  std::vector<double> cat_times;
  long long ledger_bytes = 0;
  long long cat_bytes = 0;
  long ledger_peak = 0;
  int rows_checked = 0;
  for (int i = 0; i < runs; ++i) {
    PtyProgram ledger({ledger_path}, dir);
    ledger.Keep(true);
    LedgerToMenu(ledger);
    MenuToScanField(ledger);
    ledger.Answer("1\rn0");
    // At "Options: A - Show on Screen Only": from here the scan runs to the
    // end of the book and pauses.
    const long long before = ledger.Bytes();
    const auto start = Clock::now();
    ledger.Type("a");
    ledger.WaitQuiet(300);
    ledger_times.push_back(Ms(ledger.LastOutput() - start));
    ledger_bytes = ledger.Bytes() - before;
    ledger_peak = std::max(ledger_peak, PeakKib(ledger.Pid()));

    PtyProgram cat({"/bin/cat", text}, dir);
    cat.Keep(true);
    cat.ReadToEnd();
    cat_times.push_back(Ms(cat.LastOutput() - cat.Started()));
    cat_bytes = cat.Bytes();

    const std::string failure = CheckScanScreen(ledger.Kept(), cat.Kept(), rows_checked);
    if (!failure.empty()) Die("scan: " + failure);
  }
  std::printf("figure=terminal_scan runs=%d median_ms=%.3f bytes=%lld peak_kib=%ld rows_checked=%d\n", runs,
              Median(ledger_times), ledger_bytes, ledger_peak, rows_checked);
  std::printf("figure=terminal_cat runs=%d median_ms=%.3f bytes=%lld\n", runs, Median(cat_times), cat_bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  // The programs start in the books folder: their paths must not depend on
  // where this one was started.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].find('/') == std::string::npos) continue;
    if (char* full = realpath(args[i].c_str(), nullptr)) {
      args[i] = full;
      std::free(full);
    }
  }
  auto number = [&](size_t i) { return std::max(1, std::atoi(args.at(i).c_str())); };
  try {
    if (args.size() == 5 && args[0] == "startup") return Startup(args[1], args[2], args[3], number(4));
    if (args.size() == 5 && args[0] == "keys") return Keys(args[1], args[2], args[3], number(4));
    if (args.size() == 4 && args[0] == "idle") return Idle(args[1], args[2], number(3));
    if (args.size() == 5 && args[0] == "scan") return Scan(args[1], args[2], args[3], number(4));
  } catch (const std::exception& e) {
    Die(e.what());
  }
  std::fprintf(stderr,
               "usage: bench_pty startup LEDGER ECHO FOLDER RUNS | keys LEDGER ECHO FOLDER KEYS |\n"
               "       idle LEDGER FOLDER SECONDS | scan LEDGER FOLDER TEXT RUNS\n");
  return 2;
}
