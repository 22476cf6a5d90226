// Whole programs on a scripted keyboard, watched: every error report shown
// is noted, and a program that stops taking keys (a loop that neither waits
// nor polls, or polls for ever with nothing typed) aborts the test with the
// screen and the last keys instead of hanging it.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/scripted_terminal.h"
#include "launcher/launcher.h"
#include "ledger/ledger.h"
#include "tests/support/session.h"

namespace tb::test {

struct ShownReport {
  int code = 0;
  int location = 0;
  std::string message_row;
  // The row above the message (the asterisk row when the report began on
  // a row of its own), and the whole screen, a row to a line.
  std::string row_above;
  std::string screen;
};

// The error report at the cursor, if the screen is waiting on one. The
// report is printed over whatever the rows held, so text may follow it; a
// line naming a table may stand below it.
inline std::optional<ShownReport> ReportOnScreen(const Screen& screen) {
  int row = screen.Row();
  if (row >= 4 && !screen.RowText(row - 1).starts_with(" PRESS ANY KEY TO CONTINUE")) --row;
  if (row < 3 || !screen.RowText(row - 1).starts_with(" PRESS ANY KEY TO CONTINUE")) return std::nullopt;
  static const std::regex kLine(R"(^(.*?) (\d+)  ON LINE  (\d+) )");
  std::smatch match;
  const std::string text = screen.RowText(row - 2);
  if (!std::regex_search(text, match, kLine)) return std::nullopt;
  std::string rows;
  for (int r = 1; r <= kRows; ++r) rows += screen.RowTrimmed(r) + "\n";
  return ShownReport{std::stoi(match[2]), std::stoi(match[3]), text, row > 3 ? screen.RowText(row - 3) : "",
                     rows};
}

// A scripted terminal that notes reports and lets a watchdog see progress.
class WatchedTerminal : public ScriptedTerminal {
 public:
  // Polls in a row without a key before the program counts as spinning.
  static constexpr long kMaxIdlePolls = 20'000'000;

  std::function<void(long wait_number, const Screen&)> on_wait;
  std::vector<ShownReport> reports;
  std::atomic<long> progress{0};
  long waits = 0;
  long keys_taken = 0;

  Key Wait(const Screen& screen) override {
    ++progress;
    ++waits;
    idle_polls_ = 0;
    if (auto report = ReportOnScreen(screen)) reports.push_back(*report);
    if (on_wait) on_wait(waits, screen);
    Key key = ScriptedTerminal::Wait(screen);
    Remember(key);
    return key;
  }
  std::optional<Key> Poll(const Screen& screen) override {
    ++progress;
    std::optional<Key> key = ScriptedTerminal::Poll(screen);
    if (key) {
      idle_polls_ = 0;
      Remember(*key);
    } else if (++idle_polls_ > kMaxIdlePolls) {
      Die(screen, "the program polled the keyboard for ever without stopping");
    }
    return key;
  }
  // The keys last taken, newest last, as script text.
  std::string RecentKeys() const {
    std::string text;
    for (size_t i = 0; i < recent_.size(); ++i) text += KeyText(recent_[(next_ + i) % recent_.size()]);
    return text;
  }
  [[noreturn]] void Die(const Screen& screen, std::string_view why) const {
    std::fprintf(stderr, "\n%.*s\nlast keys: %s\nscreen:\n", static_cast<int>(why.size()), why.data(),
                 RecentKeys().c_str());
    for (int row = 1; row <= kRows; ++row) std::fprintf(stderr, "|%s\n", screen.RowText(row).c_str());
    std::fflush(stderr);
    std::abort();
  }

 private:
  void Remember(const Key& key) {
    ++keys_taken;
    recent_[next_] = key;
    next_ = (next_ + 1) % recent_.size();
  }
  long idle_polls_ = 0;
  std::array<Key, 60> recent_{};
  size_t next_ = 0;
};

// Aborts the process when the terminal shows no progress for the period:
// a program stuck in a loop that neither waits nor polls.
class Watchdog {
 public:
  Watchdog(const WatchedTerminal& terminal, const Screen& screen, std::chrono::seconds limit)
      : thread_([this, &terminal, &screen, limit] {
          std::unique_lock lock(mutex_);
          long seen = terminal.progress.load();
          auto last_change = std::chrono::steady_clock::now();
          while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(200));
            long now_seen = terminal.progress.load();
            if (now_seen != seen) {
              seen = now_seen;
              last_change = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last_change > limit) {
              terminal.Die(screen, "the program took no key and polled nothing for " +
                                       std::to_string(limit.count()) + " s");
            }
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

enum class Program { kLedger, kLauncher };

// One program on watched scripted keys with its files in a fresh directory.
// Run() goes round the program until the keys are used up: leaving it (the
// goodbye, or a suite program started) starts it again, as a user would.
struct ProgramRun {
  explicit ProgramRun(Program program, std::string_view keys = "")
      : program(program), con(terminal, SettingsForDirectory(dir.path())) {
    terminal.Type(keys);
  }
  Program program;
  TempDir dir;
  WatchedTerminal terminal;
  Console con;
  std::vector<std::string> started;  // suite programs the launcher started
  int ends = 0;                      // normal ends of the program

  // Runs until the keys run out; returns how often the program ended.
  int Run(std::chrono::seconds watchdog_limit = std::chrono::seconds(30)) {
    Watchdog watchdog(terminal, con.screen, watchdog_limit);
    try {
      for (;;) {
        if (program == Program::kLedger) {
          run_ledger(con);
        } else {
          run_launcher(con, [this](const std::string& path) {
            started.push_back(path);
            return true;
          });
        }
        ++ends;
        // A program that ends without taking a key would loop here for ever.
        if (terminal.Remaining() == 0) break;
      }
    } catch (const InputClosed&) {
    }
    return ends;
  }
  std::string Row(int row) const { return con.screen.RowTrimmed(row); }
  // The first row holding the text, or 0.
  int FindRow(std::string_view text) const {
    for (int row = 1; row <= kRows; ++row) {
      if (con.screen.RowText(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  std::string Printed() const { return dir.Exists("printer.txt") ? dir.Read("printer.txt") : ""; }
  std::vector<int> ReportCodes() const {
    std::vector<int> codes;
    for (const ShownReport& r : terminal.reports) codes.push_back(r.code);
    return codes;
  }
};

// TALLYBOOK_DATE set for a test and put back after it.
class FixedDate {
 public:
  explicit FixedDate(const char* date = "03-15-1991") {
    if (const char* old = std::getenv("TALLYBOOK_DATE")) old_ = old;
    ::setenv("TALLYBOOK_DATE", date, 1);
  }
  ~FixedDate() {
    if (old_) {
      ::setenv("TALLYBOOK_DATE", old_->c_str(), 1);
    } else {
      ::unsetenv("TALLYBOOK_DATE");
    }
  }
  FixedDate(const FixedDate&) = delete;
  FixedDate& operator=(const FixedDate&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace tb::test
