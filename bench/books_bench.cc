// The books tool as its users run it, a separate process on a generated
// book, against the floors it is measured by: a plain program that reads
// TRANSACT sequentially in 1 MiB blocks and recomputes both banks' running
// balances (what check must do at the least), and one that writes the
// journal's bytes in 64 KiB blocks (what an export adds to it). hledger and
// ledger-cli on the same journal are set against check, when installed.
//
// Usage: bench_books FIGURE FOLDER RUNS TALLYBOOK
//   FIGURE: books_check, books_read_base, books_export, books_write_base,
//   hledger_check, ledger_balance.
// Prints one line like bench_whole: figure, records, runs, median and
// fastest time, peak memory of the measured process (ru_maxrss). Every run
// is checked: check finds the book consistent as the baseline does, the
// export is the journal that the peers then read, and the peers accept it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/book_info.h"
#include "console/mbf.h"
#include "formats/transact.h"

extern char** environ;

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_books: %s\n", message.c_str());
  std::exit(1);
}

struct Measured {
  int status = -1;
  double ms = 0;
  long peak_kib = 0;
};

// Runs a program with its output to out_path and its messages to err_path.
Measured Spawn(const std::vector<std::string>& args, const std::string& out_path,
               const std::string& err_path) {
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Measured measured;
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) Die("cannot run " + args[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  measured.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  measured.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  measured.peak_kib = usage.ru_maxrss;
  return measured;
}

std::string ReadText(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

double Double(const uint8_t* p) {
  std::array<uint8_t, 8> bytes;
  std::memcpy(bytes.data(), p, 8);
  return DecodeMbfDouble(bytes);
}

// The read floor: one pass in 1 MiB blocks, both running balances in cents
// recomputed and compared. Returns the records whose stored balance differs.
long ReadPass(const std::string& path) {
  namespace f = transaction_layout;
  constexpr size_t kLength = f::kLength;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Die("cannot open " + path);
  std::vector<uint8_t> block((size_t{1} << 20) / kLength * kLength);
  std::array<long long, 3> running{};
  long differing = 0;
  bool first = true;
  const auto cents = [](double dollars) { return std::llround(dollars * 100); };
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    if (got < 0) Die("cannot read " + path);
    if (got == 0) break;
    for (size_t at = 0; at + kLength <= static_cast<size_t>(got); at += kLength) {
      const uint8_t* r = block.data() + at;
      const long long amount = cents(Double(r + f::amount.offset));
      const int bank = kept_bank(r[f::bank_number.offset]);
      const long long effect = balance_direction(transaction_bytes::check_number_of(r)) * amount;
      const std::array<long long, 2> stored{cents(Double(r + f::bank1_balance.offset)),
                                            cents(Double(r + f::bank2_balance.offset))};
      if (first) {
        for (int b = 1; b <= 2; ++b) running[b] = stored[b - 1] - (bank == b ? effect : 0);
        first = false;
      }
      if (bank != 0) running[static_cast<size_t>(bank)] += effect;
      if (running[1] != stored[0] || running[2] != stored[1]) ++differing;
    }
  }
  ::close(fd);
  return differing;
}

// The write floor: the journal's bytes written in 64 KiB blocks, straight
// from the page cache (mapped, so that they are not read first).
void WritePass(const std::string& from, const std::string& path) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Die("cannot open " + from);
  struct stat info {};
  if (::fstat(in, &info) != 0) Die("cannot open " + from);
  const auto size = static_cast<size_t>(info.st_size);
  void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, in, 0) : nullptr;
  if (mapped == MAP_FAILED) Die("cannot map " + from);
  const auto* text = static_cast<const char*>(mapped);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Die("cannot write " + path);
  for (size_t at = 0; at < size; at += 65536) {
    const size_t part = std::min<size_t>(65536, size - at);
    if (::write(fd, text + at, part) != static_cast<ssize_t>(part)) Die("cannot write " + path);
  }
  ::close(fd);
  if (size > 0) ::munmap(mapped, size);
  ::close(in);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace
}  // namespace tb::bench

int main(int argc, char** argv) {
  using namespace tb::bench;
  // The floors run as processes of their own too, so that every figure
  // counts a process start.
  if (argc == 3 && std::string(argv[1]) == "--read-pass") {
    std::printf("%ld\n", ReadPass(argv[2]));
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--write-pass") {
    WritePass(argv[2], argv[3]);
    return 0;
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FIGURE FOLDER RUNS TALLYBOOK\n", argv[0]);
    return 2;
  }
  const std::string figure = argv[1];
  const std::string dir = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  const std::string tallybook = argv[4];
  const std::string self = argv[0];
  const std::string out = dir + "/bench-out.txt";
  const std::string err = dir + "/bench-err.txt";
  const std::string journal = dir + "/bench.journal";

  std::vector<std::string> command;
  if (figure == "books_check") {
    command = {tallybook, "--dir", dir, "check"};
  } else if (figure == "books_read_base") {
    command = {self, "--read-pass", dir + "/TRANSACT"};
  } else if (figure == "books_export") {
    command = {tallybook, "--dir", dir, "export", "--year", "2024"};
  } else if (figure == "books_write_base") {
    command = {self, "--write-pass", journal, out};
  } else if (figure == "hledger_check") {
    command = {"hledger", "-f", journal, "check", "--strict"};
  } else if (figure == "ledger_balance") {
    command = {"ledger", "-f", journal, "--pedantic", "balance"};
  } else {
    Die("unknown figure " + figure);
  }
  // The journal the export figures and the peers read, made once.
  if (figure != "books_check" && figure != "books_read_base" && figure != "books_export") {
    if (ReadText(journal).empty()) {
      const Measured made = Spawn({tallybook, "--dir", dir, "export", "--year", "2024"}, journal, err);
      if (made.status != 0) Die("the export failed: " + ReadText(err));
    }
  }

  std::vector<double> times;
  long peak = 0;
  // The first run warms the page cache and is not counted.
  for (int i = 0; i <= runs; ++i) {
    const Measured m = Spawn(command, out, err);
    if (m.status != 0)
      Die(figure + " exited with " + std::to_string(m.status) + ": " + ReadText(err).substr(0, 500));
    if (figure == "books_check" &&
        ReadText(out).find("\nconsistent: every stored balance agrees\n") == std::string::npos) {
      Die("check did not find the book consistent");
    }
    if (figure == "books_read_base" && ReadText(out) != "0\n") Die("the baseline found differing balances");
    if (figure == "books_export" && i == 0) {
      std::rename(out.c_str(), journal.c_str());
    }
    peak = std::max(peak, m.peak_kib);
    if (i > 0) times.push_back(m.ms);
  }
  std::remove(out.c_str());
  std::remove(err.c_str());
  const BookInfo info = BookInfo::Load(dir);
  std::printf("figure=%s records=%ld runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", figure.c_str(),
              info.Get("transactions"), runs, Median(times), *std::min_element(times.begin(), times.end()),
              peak);
  return 0;
}
