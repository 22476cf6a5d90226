// A year's close of a generated book against copying the same files:
//   bench_close close FOLDER RUNS       the close of the book in FOLDER
//   bench_close close_base FOLDER RUNS  every file of FOLDER copied into a
//                                       folder of its own, in 1 MiB blocks,
//                                       each synced, then the folder
// Each run works on a fresh copy of FOLDER (made before the clock starts).
// Prints one line: figure, records, runs, median and least time, and the
// process's peak memory, which a close reading the book in blocks keeps
// flat whatever the book's size.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/year_close.h"
#include "formats/transact.h"
#include "storage/settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBookYear = 2026;

long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_close: %s\n", message.c_str());
  std::exit(1);
}

// The book's folder as make_books wrote it, copied afresh.
void FreshCopy(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directory(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

// What the close reads and writes at least: every file read whole and
// written whole into a folder of its own, synced.
void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  std::vector<char> block(1 << 20);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const int in = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    const int out =
        ::open((to / entry.path().filename()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) Die("cannot copy " + entry.path().string());
    for (;;) {
      const ssize_t got = ::read(in, block.data(), block.size());
      if (got < 0) Die("cannot read " + entry.path().string());
      if (got == 0) break;
      if (::write(out, block.data(), static_cast<size_t>(got)) != got) Die("cannot write a copy");
    }
    if (::fdatasync(out) != 0) Die("cannot sync a copy");
    ::close(in);
    ::close(out);
  }
  const int folder = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || ::fsync(folder) != 0) Die("cannot sync the copies' folder");
  ::close(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s close|close_base FOLDER RUNS\n", argv[0]);
    return 2;
  }
  const std::string figure = argv[1];
  const fs::path folder = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  if (figure != "close" && figure != "close_base") Die("unknown figure " + figure);
  const long records = static_cast<long>(fs::file_size(folder / "TRANSACT") /
                                         static_cast<uintmax_t>(tb::transaction_layout::kLength));
  const fs::path work = folder.string() + ".close-run";
  std::vector<double> times;
  long peak = 0;
  for (int run = 0; run < runs; ++run) {
    FreshCopy(folder, work);
    const auto start = Clock::now();
    if (figure == "close") {
      const tb::YearCloseOutcome outcome =
          tb::close_year(tb::HostFileAccess(), tb::SettingsForDirectory(work.string()), kBookYear, false);
      if (!outcome.closed)
        Die("the close was refused: " + tb::year_close_refusal_text(outcome) + outcome.finding);
    } else {
      CopyFolder(work, work / "copy");
    }
    const auto stop = Clock::now();
    peak = std::max(peak, PeakKib());
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  fs::remove_all(work);
  std::sort(times.begin(), times.end());
  std::printf("figure=%s records=%ld runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", figure.c_str(),
              records, runs, times[times.size() / 2], times.front(), peak);
  return 0;
}
