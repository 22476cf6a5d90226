// The books tool as its users run it, a separate process on a generated
// book, against the floors it is measured by: a plain program that reads
// TRANSACT sequentially in 1 MiB blocks and recomputes both banks' running
// balances (what check must do at the least), and one that writes the
// journal's bytes in 64 KiB blocks (what an export adds to it). hledger and
// ledger-cli on the same journal are set against check, when installed.
//
// Usage: bench_books FIGURE FOLDER RUNS TALLYBOOK
//   FIGURE: books_check, books_read_base, books_export, books_write_base,
//   hledger_check, ledger_balance, books_statement, books_statement_ofx,
//   ofxdump_base, books_version, books_version_base.
// books_statement matches a 10,000-line CSV statement of bank 1 against the
// whole book (set against books_read_base, one read of it): the lines are
// December deposits whose amount no other deposit has within 4 days, so
// every one must be MATCHED, which each run checks. books_statement_ofx
// reads the same lines as an OFX statement, set against ofxdump (libofx's
// own reader) on that file. books_version is the tool's start, `tallybook
// --version`, set against a minimal C++ program that prints the same line
// (books_version_base): the libraries only a command or two needs are not
// mapped at every start.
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
#include "formats/transact.h"
#include "storage/mbf.h"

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

// Whether the file holds the text, read a block at a time: the measured
// processes start with this one's high-water mark, so it never holds a
// whole report.
bool FileHolds(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string window;
  char buffer[65536];
  size_t got;
  bool found = false;
  while (!found && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    window.append(buffer, got);
    found = window.find(text) != std::string::npos;
    // Keep only what could begin a match across the next block's edge.
    if (window.size() > text.size()) window.erase(0, window.size() - text.size());
  }
  std::fclose(file);
  return found;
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

// The statement of the books_statement figure: up to 10,000 of December's
// bank 1 deposits, each the only deposit of its amount within 4 days.
// Returns how many lines it has.
long WriteStatement(const std::string& dir) {
  namespace f = transaction_layout;
  constexpr size_t kLength = f::kLength;
  constexpr long kLines = 10000;
  constexpr int kMonthStart[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  struct Deposit {
    long long cents;
    int day_of_year;
    int month;
    int day;
  };
  std::vector<Deposit> deposits;
  const std::string bytes = ReadText(dir + "/TRANSACT");
  for (size_t at = 0; at + kLength <= bytes.size(); at += kLength) {
    const auto* r = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    const auto check = static_cast<int16_t>(r[f::check_number.offset] | (r[f::check_number.offset + 1] << 8));
    const int month = r[f::month.offset];
    const int day = r[f::day.offset];
    if (r[f::bank_number.offset] != 1 || check != 0 || month < 1 || month > 12) continue;
    deposits.push_back(
        {std::llround(Double(r + f::amount.offset) * 100), kMonthStart[month - 1] + day, month, day});
  }
  std::vector<size_t> order(deposits.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return deposits[a].cents != deposits[b].cents ? deposits[a].cents < deposits[b].cents
                                                  : deposits[a].day_of_year < deposits[b].day_of_year;
  });
  std::vector<bool> alone(deposits.size(), false);
  for (size_t k = 0; k < order.size(); ++k) {
    const Deposit& d = deposits[order[k]];
    const bool before = k > 0 && deposits[order[k - 1]].cents == d.cents &&
                        d.day_of_year - deposits[order[k - 1]].day_of_year <= 8;
    const bool after = k + 1 < order.size() && deposits[order[k + 1]].cents == d.cents &&
                       deposits[order[k + 1]].day_of_year - d.day_of_year <= 8;
    alone[order[k]] = !before && !after;
  }
  // Each line's running balance follows from the one before, as the
  // reader checks.
  std::string csv = "Date,Amount,Balance\n";
  long lines = 0;
  long long balance = 0;
  for (size_t i = 0; i < deposits.size() && lines < kLines; ++i) {
    const Deposit& d = deposits[i];
    if (d.month != 12 || d.day > 27 || !alone[i]) continue;
    balance += d.cents;
    char line[96];
    std::snprintf(line, sizeof line, "12/%02d/2024,%lld.%02lld,%lld.%02lld\n", d.day, d.cents / 100,
                  d.cents % 100, balance / 100, balance % 100);
    csv += line;
    ++lines;
  }
  // The same lines as OFX, one transaction a line.
  std::string ofx =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0"
      "<SEVERITY>INFO</STATUS><DTSERVER>20241231<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\n"
      "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1"
      "<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>1"
      "<ACCTTYPE>CHECKING</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20241201<DTEND>20241231\n";
  for (size_t at = csv.find('\n') + 1; at < csv.size();) {
    const size_t end = csv.find('\n', at);
    const std::string row = csv.substr(at, end - at);
    at = end + 1;
    const size_t comma = row.find(',');
    const std::string amount = row.substr(comma + 1, row.find(',', comma + 1) - comma - 1);
    ofx += "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>2024" + row.substr(0, 2) + row.substr(3, 2) + "<TRNAMT>" +
           amount + "<FITID>" + std::to_string(at) + "<NAME>DEPOSIT</STMTTRN>\n";
  }
  char closing[160];
  std::snprintf(closing, sizeof closing,
                "</BANKTRANLIST><LEDGERBAL><BALAMT>%lld.%02lld<DTASOF>20241231</LEDGERBAL></STMTRS>"
                "</STMTTRNRS></BANKMSGSRSV1></OFX>\n",
                balance / 100, balance % 100);
  ofx += closing;
  std::FILE* ofx_out = std::fopen((dir + "/bench-statement.ofx").c_str(), "wb");
  if (ofx_out == nullptr) Die("cannot write the statement in " + dir);
  std::fwrite(ofx.data(), 1, ofx.size(), ofx_out);
  std::fclose(ofx_out);
  std::FILE* out = std::fopen((dir + "/bench-statement.csv").c_str(), "wb");
  std::FILE* profile = std::fopen((dir + "/bench.profile").c_str(), "wb");
  if (out == nullptr || profile == nullptr) Die("cannot write the statement in " + dir);
  std::fwrite(csv.data(), 1, csv.size(), out);
  std::fputs("date = Date\ndate format = MM/DD/YYYY\namount = Amount\nbalance = Balance\n", profile);
  std::fclose(out);
  std::fclose(profile);
  return lines;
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
  // The statement is made by a process of its own, so that the book it
  // reads to choose the lines does not count in the measured processes'
  // peak memory (a spawned child starts with its parent's high-water mark).
  if (argc == 3 && std::string(argv[1]) == "--write-statement") {
    std::printf("%ld\n", WriteStatement(argv[2]));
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
  } else if (figure == "books_statement") {
    command = {tallybook,
               "--dir",
               dir,
               "statement",
               dir + "/bench-statement.csv",
               "--bank",
               "1",
               "--profile",
               dir + "/bench.profile",
               "--payroll",
               "no"};
  } else if (figure == "books_statement_ofx") {
    command = {tallybook, "--dir", dir,         "statement", dir + "/bench-statement.ofx",
               "--bank",  "1",     "--payroll", "no"};
  } else if (figure == "ofxdump_base") {
    command = {"ofxdump", dir + "/bench-statement.ofx"};
  } else if (figure == "books_version") {
    command = {tallybook, "--version"};
  } else if (figure == "books_version_base") {
    command = {self.substr(0, self.rfind('/') + 1) + "bench_version_base"};
  } else {
    Die("unknown figure " + figure);
  }
  const bool start = figure == "books_version" || figure == "books_version_base";
  // The journal the export figures and the peers read, made once.
  if (!start && figure != "books_check" && figure != "books_read_base" && figure != "books_export") {
    // Looked at, not read: a spawned child starts with its parent's
    // high-water mark, so a journal read here would count in every
    // measured process's peak memory.
    struct stat journal_info {};
    if (::stat(journal.c_str(), &journal_info) != 0 || journal_info.st_size == 0) {
      const Measured made = Spawn({tallybook, "--dir", dir, "export", "--year", "2024"}, journal, err);
      if (made.status != 0) Die("the export failed: " + ReadText(err));
    }
  }

  long statement_lines = 0;
  const bool statement =
      figure == "books_statement" || figure == "books_statement_ofx" || figure == "ofxdump_base";
  if (statement) {
    const Measured made = Spawn({self, "--write-statement", dir}, out, err);
    if (made.status != 0) Die("cannot write the statement: " + ReadText(err));
    statement_lines = std::atol(ReadText(out).c_str());
  }
  const std::string matched = "\nMATCHED: " + std::to_string(statement_lines) + "\n";

  std::vector<double> times;
  long peak = 0;
  // The first run warms the page cache and is not counted.
  for (int i = 0; i <= runs; ++i) {
    const Measured m = Spawn(command, out, err);
    // A statement of deposits only leaves the book's checks outstanding:
    // status 1, something for the user.
    const bool statement_status = statement && figure != "ofxdump_base" && m.status == 1;
    if (m.status != 0 && !statement_status)
      Die(figure + " exited with " + std::to_string(m.status) + ": " + ReadText(err).substr(0, 500));
    if (figure == "books_check" &&
        ReadText(out).find("\nconsistent: every stored balance agrees\n") == std::string::npos) {
      Die("check did not find the book consistent");
    }
    if (figure == "books_read_base" && ReadText(out) != "0\n") Die("the baseline found differing balances");
    if (start && !ReadText(out).starts_with("tallybook (TALLYBOOK-PRO) "))
      Die(figure + " did not print the version line");
    if (statement && figure != "ofxdump_base" && !FileHolds(out, matched)) {
      Die("the statement's " + std::to_string(statement_lines) + " lines did not all match");
    }
    if (figure == "books_export" && i == 0) {
      std::rename(out.c_str(), journal.c_str());
    }
    peak = std::max(peak, m.peak_kib);
    if (i > 0) times.push_back(m.ms);
  }
  std::remove(out.c_str());
  std::remove(err.c_str());
  std::remove((dir + "/bench-statement.csv").c_str());
  std::remove((dir + "/bench-statement.ofx").c_str());
  std::remove((dir + "/bench.profile").c_str());
  if (start) {
    // The start is the same for any book: no records.
    std::printf("figure=%s runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", figure.c_str(), runs,
                Median(times), *std::min_element(times.begin(), times.end()), peak);
    return 0;
  }
  const BookInfo info = BookInfo::Load(dir);
  std::printf("figure=%s records=%ld runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", figure.c_str(),
              info.Get("transactions"), runs, Median(times), *std::min_element(times.begin(), times.end()),
              peak);
  return 0;
}
