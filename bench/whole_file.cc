// Whole-file work on the real code paths, driven in-process by a key script,
// and the baselines they are measured against: plain loops that read the
// same files sequentially in large blocks and decode the same fields.
//
// Usage: bench_whole FIGURE FOLDER RUNS [OUT]
//   FIGURE: contractor_totals, scan (to the screen model), scan_paper,
//   reconciliation, journal, each also with the suffix _base for its
//   baseline: the same files read front to back in blocks, the same lines
//   formatted, printed lines written in 64 KiB blocks; journal_read_base
//   only reads and decodes the journal's files; scan_text writes the text a
//   scan shows to OUT (for the terminal benchmark) and measures nothing.
// Prints one line: figure, records, runs, median and fastest time, peak
// memory (the high-water mark of this process before the results are
// checked). Every real run is checked against its baseline's figures.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/book_info.h"
#include "console/console.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "console/scripted_terminal.h"
#include "formats/contract.h"
#include "formats/payck.h"
#include "launcher/journal.h"
#include "launcher/launcher.h"
#include "launcher/launcher_forms.h"
#include "launcher/suite_data.h"
#include "ledger/contractors.h"
#include "ledger/ledger.h"
#include "ledger/reconciliation.h"
#include "ledger/reference_tables.h"
#include "ledger/transaction_file.h"
#include "ledger/transaction_menu.h"
#include "storage/mbf.h"
#include "storage/record.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_whole: %s\n", message.c_str());
  std::exit(1);
}

// Starts the memory high-water mark afresh at the current use.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5\n";
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Baselines: one sequential pass per file in blocks of about 1 MiB.

// The baselines' read buffer, kept from one pass to the next as a plain
// program would keep it; the checks of the real paths give it back.
std::vector<uint8_t>& BlockBuffer() {
  static std::vector<uint8_t> block;
  return block;
}
void ReleaseBlockBuffer() {
  BlockBuffer().clear();
  BlockBuffer().shrink_to_fit();
}

// Calls visit(bytes) for every whole record of the file.
template <typename Visit>
void ForEachRecord(const std::string& path, size_t length, Visit visit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Die("cannot open " + path);
  std::vector<uint8_t>& block = BlockBuffer();
  block.resize((size_t{1} << 20) / length * length);
  size_t held = 0;
  for (;;) {
    ssize_t got = ::read(fd, block.data() + held, block.size() - held);
    if (got < 0) Die("cannot read " + path);
    held += static_cast<size_t>(got);
    size_t whole = held / length * length;
    for (size_t at = 0; at < whole; at += length) visit(block.data() + at);
    std::memmove(block.data(), block.data() + whole, held - whole);
    held -= whole;
    if (got == 0) break;
  }
  ::close(fd);
}

double Double(const uint8_t* p) {
  std::array<uint8_t, 8> bytes;
  std::memcpy(bytes.data(), p, 8);
  return DecodeMbfDouble(bytes);
}
float Single(const uint8_t* p) {
  std::array<uint8_t, 4> bytes;
  std::memcpy(bytes.data(), p, 4);
  return DecodeMbfSingle(bytes);
}
int Int16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); }
void Text(std::string& out, const uint8_t* p, const Field& field) {
  out.assign(reinterpret_cast<const char*>(p) + field.offset, static_cast<size_t>(field.width));
}

// Every field of a TRANSACT record, decoded as the ledger holds it.
struct PlainTransaction {
  int month, day, class_number, contractor_number, check_number, bank_number;
  double amount, bank1_balance, bank2_balance;
  std::string description, payee, cleared;
};

void DecodePlain(const uint8_t* p, PlainTransaction& t) {
  namespace f = transaction_layout;
  t.month = p[f::month.offset];
  t.day = p[f::day.offset];
  Text(t.description, p, f::description);
  Text(t.payee, p, f::payee);
  t.amount = Double(p + f::amount.offset);
  t.class_number = p[f::class_number.offset];
  if (t.class_number > kLargestTableNumber) t.class_number = 0;
  t.contractor_number = p[f::contractor_number.offset];
  if (t.contractor_number > kLargestTableNumber) t.contractor_number = 0;
  t.check_number = Int16(p + f::check_number.offset);
  Text(t.cleared, p, f::cleared);
  t.bank_number = p[f::bank_number.offset];
  t.bank1_balance = Double(p + f::bank1_balance.offset);
  t.bank2_balance = Double(p + f::bank2_balance.offset);
}

std::string PathIn(const std::string& dir, std::string_view name) { return dir + "/" + std::string(name); }

// The baselines' printer: the line in hand, then whole 64 KiB blocks
// written to a file with one write each, NULs printed as blanks as the
// printer prints them.
class BlockFile : public PrintTarget {
 public:
  static constexpr size_t kBlock = 64 * 1024;
  explicit BlockFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Die("cannot open " + path);
    block_.reserve(kBlock);
  }
  ~BlockFile() override {
    Flush();
    ::close(fd_);
  }
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  void Write(std::string_view bytes) override {
    const size_t start = line_.size();
    line_.append(bytes);
    for (size_t i = start; i < line_.size(); ++i) {
      if (line_[i] == '\0') line_[i] = ' ';
    }
  }
  void EndLine() override {
    line_.push_back('\n');
    if (block_.size() + line_.size() > kBlock) Flush();
    block_ += line_;
    line_.clear();
  }
  int Column() const override { return static_cast<int>(line_.size()) + 1; }
  void Flush() {
    if (!block_.empty() &&
        ::write(fd_, block_.data(), block_.size()) != static_cast<ssize_t>(block_.size())) {
      Die("cannot write a block");
    }
    block_.clear();
  }

 private:
  int fd_ = -1;
  std::string line_;
  std::string block_;
};

// The lines the screen model would show, formatted line by line and kept
// only as the last two (a 25-row screen keeps no more of a long scan).
class LineSink : public PrintTarget {
 public:
  void Write(std::string_view bytes) override { line_.append(bytes); }
  void EndLine() override {
    std::swap(before_last_, last_);
    std::swap(last_, line_);
    line_.clear();
    ++lines_;
  }
  int Column() const override { return static_cast<int>(line_.size()) + 1; }
  long lines() const { return lines_; }
  // The last two lines ended.
  const std::string& before_last() const { return before_last_; }
  const std::string& last() const { return last_; }

 private:
  std::string line_, last_, before_last_;
  long lines_ = 0;
};

// Records of a file read front to back in large blocks, asked for by
// number in rising order (as the bench books keep every detail line after
// the one before). Null past the end.
class RecordStream {
 public:
  RecordStream(const std::string& path, size_t length) : length_(length) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Die("cannot open " + path);
    block_.resize((size_t{1} << 20) / length * length);
  }
  ~RecordStream() { ::close(fd_); }
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;
  const uint8_t* At(long record) {
    if (record < first_) Die("a detail line before the one read last: the bench books are in order");
    while (record >= first_ + count_ && !ended_) {
      first_ += count_;
      const ssize_t got = ::read(fd_, block_.data(), block_.size());
      if (got < 0) Die("cannot read a detail file");
      count_ = static_cast<long>(static_cast<size_t>(got) / length_);
      ended_ = got == 0;
    }
    if (record >= first_ + count_) return nullptr;
    return block_.data() + static_cast<size_t>(record - first_) * length_;
  }

 private:
  int fd_ = -1;
  size_t length_;
  std::vector<uint8_t> block_;
  long first_ = 1;
  long count_ = 0;
  bool ended_ = false;
};

// Contractor totals: the contractor number and amount of every record, a
// deposit into a bank (a refund) counted against its contractor.
std::array<double, 101> ContractorTotalsBase(const std::string& dir) {
  namespace f = transaction_layout;
  std::array<double, kLargestTableNumber + 1> totals{};
  ForEachRecord(PathIn(dir, "TRANSACT"), f::kLength, [&](const uint8_t* p) {
    int contractor = p[f::contractor_number.offset];
    if (contractor > kLargestTableNumber) contractor = 0;
    const int check = static_cast<int16_t>(p[f::check_number.offset] | (p[f::check_number.offset + 1] << 8));
    const bool deposit = p[f::bank_number.offset] >= 1 && check == 0;
    const double amount = Double(p + f::amount.offset);
    totals[static_cast<size_t>(contractor)] += deposit ? -amount : amount;
  });
  return totals;
}

// The scan's totals over every field of every record.
struct ScanTotals {
  double running = 0, deposits = 0, checks = 0;
  std::array<double, 101> classes{};
  long shown = 0;
};

// The reconciliation's figures, each file walked once with every check
// answered "not cleared".
struct Reconciliation {
  double computer_balance = 0, checks_not_cashed = 0, deposits_after = 0, checks_after = 0;
  double payroll_not_cashed = 0, payroll_after = 0;
  long asked = 0, payroll_asked = 0;
};

// The statement balance the key script enters.
constexpr double kStatementBalance = 1000;

bool After(int month, int day) {
  return month > kStatementMonth || (month == kStatementMonth && day > kStatementDay);
}

void ReconciliationSummaryLine(PrintTarget& out, std::string_view label, double amount) {
  Out(out).Text(label).Picture(kMoneyPicture, amount).End();
}

// The twelve summary lines, formatted here as the reconciliation formats
// them, with its bracketing of the sums.
void ReconciliationSummary(const Reconciliation& r, PrintTarget& out) {
  const double adjusted = (r.computer_balance + r.checks_not_cashed) + r.payroll_not_cashed;
  const double difference =
      ((r.computer_balance + r.checks_not_cashed) - kStatementBalance) + r.payroll_not_cashed;
  const double current =
      ((((kStatementBalance - r.payroll_after) - r.payroll_not_cashed) - r.checks_not_cashed) -
       r.checks_after) +
      r.deposits_after;
  ReconciliationSummaryLine(out, " Bank Balance on Computer Statement Date", r.computer_balance);
  ReconciliationSummaryLine(out, " + Checks not cashed                    ", r.checks_not_cashed);
  ReconciliationSummaryLine(out, " + Payroll Checks not cashed            ", r.payroll_not_cashed);
  ReconciliationSummaryLine(out, " Adjusted Balance                       ", adjusted);
  Out(out).Text(" ").End();
  ReconciliationSummaryLine(out, " Bank Statement                         ", kStatementBalance);
  ReconciliationSummaryLine(out, " Difference, Should be Zero             ", difference);
  out.EndLine();
  ReconciliationSummaryLine(out, " Deposits after statement date          ", r.deposits_after);
  ReconciliationSummaryLine(out, " Checks withdrawn after statement date  ", r.checks_after);
  ReconciliationSummaryLine(out, " Payroll Checks after statement date    ", r.payroll_after);
  ReconciliationSummaryLine(out, " Current Balance if no difference       ", current);
}

// The reconciliation as a plain program does it: TRANSACT and Payck read
// front to back in blocks, every field of a record up to the statement date
// decoded, the lines the screen shows formatted to a sink and the printed
// lines written in 64 KiB blocks to out_path.
Reconciliation ReconciliationBase(const std::string& dir, const std::string& out_path) {
  namespace f = transaction_layout;
  Reconciliation r;
  LineSink screen;
  BlockFile paper(out_path);
  Out(paper).Text("Checks Not Cleared:").End();
  bool past = false;
  PlainTransaction t{};
  ForEachRecord(PathIn(dir, "TRANSACT"), f::kLength, [&](const uint8_t* p) {
    if (p[f::bank_number.offset] != kBalancedBank) return;
    past = past || After(p[f::month.offset], p[f::day.offset]);
    if (past) {
      // Only bank, check number and amount count after the statement date.
      const int check = Int16(p + f::check_number.offset);
      if (check == 0) r.deposits_after += Double(p + f::amount.offset);
      if (check > 0) r.checks_after += Double(p + f::amount.offset);
      return;
    }
    DecodePlain(p, t);
    if (t.check_number == 0 && t.day == kStatementDay && t.month == kStatementMonth) {
      Out(paper)
          .Text(" Deposit last day of period. Is it on bank statement? ")
          .Picture(kMoneyPicture, t.amount)
          .End();
    }
    r.computer_balance = kBalancedBank == 1 ? t.bank1_balance : t.bank2_balance;
    if (t.cleared == "Y" || t.check_number == 0) return;
    Out(screen)
        .Plain(t.day)
        .Text(MonthName(t.month))
        .Text(" ")
        .Text(t.description)
        .Text(t.payee)
        .Picture(kMoneyPicture, t.amount)
        .End();
    Out(paper)
        .Plain(t.check_number)
        .Plain(t.day)
        .Text(MonthName(t.month))
        .Text(t.description)
        .Text(t.payee)
        .Picture(kMoneyPicture, t.amount)
        .End();
    ++r.asked;
    r.checks_not_cashed += t.amount;
  });
  Out(screen).Text(" Deposits after statement date ").Picture(kMoneyPicture, r.deposits_after).End();
  Out(screen).Text(" Checks after statement date   ").Picture(kMoneyPicture, r.checks_after).End();
  namespace pf = payroll_layout;
  bool payroll_past = false;
  ForEachRecord(PathIn(dir, "Payck"), pf::kLength, [&](const uint8_t* p) {
    const double amount = Double(p + pf::check_amount.offset);
    const int month = p[pf::month.offset];
    const int day = p[pf::day.offset];
    payroll_past = payroll_past || After(month, day);
    if (payroll_past) {
      r.payroll_after += amount;
      return;
    }
    const int check = Int16(p + pf::check_number.offset);
    if (check < 1) return;
    Out(screen)
        .Text("Check Number ")
        .Plain(check)
        .Plain(day)
        .Text(MonthName(month))
        .Picture(kMoneyPicture, amount)
        .End();
    Out(paper)
        .Text("Payroll Check Number ")
        .Plain(check)
        .Plain(day)
        .Text(MonthName(month))
        .Picture("$$######.##", amount)
        .End();
    ++r.payroll_asked;
    r.payroll_not_cashed += amount;
  });
  Out(screen).Text("Payroll Checks Not Cashed ").Picture(kMoneyPicture, r.payroll_not_cashed).End();
  ReconciliationSummary(r, screen);
  paper.EndLine();
  ReconciliationSummary(r, paper);
  return r;
}

// The journal: every field of trans, dbcr and INVENT that it prints, and
// the AR/AP kinds and names.
struct JournalTotals {
  double total = 0, paid = 0, lines = 0, items = 0;
  long transactions = 0;
};

JournalTotals JournalBase(const std::string& dir) {
  JournalTotals totals;
  std::vector<int> arap_kinds;
  std::vector<std::string> arap_names;
  ForEachRecord(PathIn(dir, "arap"), arap_layout::kLength, [&](const uint8_t* p) {
    arap_kinds.push_back(p[arap_layout::kind.offset]);
    arap_names.emplace_back(reinterpret_cast<const char*>(p) + arap_layout::name.offset,
                            arap_layout::name.width);
  });
  TransRecord t;
  long kinds = 0;
  ForEachRecord(PathIn(dir, "trans"), trans_layout::kLength, [&](const uint8_t* p) {
    namespace f = trans_layout;
    t.month = p[f::month.offset];
    t.day = p[f::day.offset];
    t.first_line_record = Single(p + f::first_line_record.offset);
    Text(t.text_1, p, f::text_1);
    Text(t.text_2, p, f::text_2);
    t.contractor = p[f::contractor.offset];
    t.first_item_record = Single(p + f::first_item_record.offset);
    t.arap_account = Single(p + f::arap_account.offset);
    t.amount = Double(p + f::amount.offset);
    t.paid = Double(p + f::paid.offset);
    t.status = p[f::status.offset];
    t.other_value = Single(p + f::other_value.offset);
    Text(t.date_shipped, p, f::date_shipped);
    const auto account = static_cast<long>(t.arap_account);
    if (account >= 1 && account <= static_cast<long>(arap_kinds.size())) {
      kinds += arap_kinds[static_cast<size_t>(account - 1)] + static_cast<long>(arap_names[0].size());
    }
    totals.total += t.amount;
    totals.paid += t.paid;
    ++totals.transactions;
  });
  ForEachRecord(PathIn(dir, "dbcr"), dbcr_layout::kLength, [&](const uint8_t* p) {
    namespace f = dbcr_layout;
    totals.lines += Double(p + f::amount.offset) + p[f::account.offset] + Single(p + f::transaction.offset);
  });
  std::string description;
  ForEachRecord(PathIn(dir, "INVENT"), invent_layout::kLength, [&](const uint8_t* p) {
    namespace f = invent_layout;
    Text(description, p, f::description);
    totals.items += Int16(p + f::item_number.offset) + Double(p + f::unit_price.offset) +
                    Single(p + f::quantity.offset) + Single(p + f::quantity_filled.offset) +
                    Single(p + f::transaction.offset) + static_cast<double>(description.size());
  });
  totals.items += static_cast<double>(kinds);
  return totals;
}

// The journal as a plain program prints it: every file read front to back
// in blocks, each transaction's lines formatted by the journal's own
// layout, and the text written in 64 KiB blocks to out_path. All flags on,
// every transaction selected, as kJournalKeys answers.
double JournalPrintBase(const std::string& dir, const std::string& out_path) {
  ScriptedTerminal terminal;
  Console con(terminal, SettingsForDirectory(dir));
  LauncherSession session(con, [](const std::string&) { return true; });
  fill_status_names(session.status_names);
  read_contractor_names(con, session.data);
  read_account_names(con, session.files, session.data);
  session.files.close_all();

  std::vector<ArApAccount> arap;
  ForEachRecord(PathIn(dir, "arap"), arap_layout::kLength, [&](const uint8_t* p) {
    arap.push_back(ArApAccount{
        p[arap_layout::kind.offset],
        std::string(reinterpret_cast<const char*>(p) + arap_layout::name.offset, arap_layout::name.width)});
  });
  long last_arap = 0;
  for (size_t i = 0; i < arap.size(); ++i) {
    if (arap[i].kind != 0) last_arap = static_cast<long>(i + 1);
  }

  JournalRun run;
  run.show_arap = run.show_contractor = run.show_items = run.show_accounts = true;
  RecordStream dbcr(PathIn(dir, "dbcr"), dbcr_layout::kLength);
  RecordStream invent(PathIn(dir, "INVENT"), invent_layout::kLength);
  BlockFile out(out_path);
  SuiteTransaction t;
  ForEachRecord(PathIn(dir, "trans"), trans_layout::kLength, [&](const uint8_t* p) {
    namespace f = trans_layout;
    ++t.number;
    TransRecord& r = t.record;
    r.month = p[f::month.offset];
    r.day = p[f::day.offset];
    r.first_line_record = Single(p + f::first_line_record.offset);
    Text(r.text_1, p, f::text_1);
    Text(r.text_2, p, f::text_2);
    r.contractor = p[f::contractor.offset];
    r.first_item_record = Single(p + f::first_item_record.offset);
    r.arap_account = Single(p + f::arap_account.offset);
    r.amount = Double(p + f::amount.offset);
    r.paid = Double(p + f::paid.offset);
    r.status = p[f::status.offset];
    r.other_value = Single(p + f::other_value.offset);
    Text(r.date_shipped, p, f::date_shipped);

    t.line_count = 0;
    const long first_line = std::lround(r.first_line_record);
    for (long n = first_line; n >= 1 && t.line_count < kMaxTransactionLines; ++n) {
      const uint8_t* line = dbcr.At(n);
      if (line == nullptr || Single(line + dbcr_layout::transaction.offset) != static_cast<float>(t.number))
        break;
      t.lines[static_cast<size_t>(t.line_count++)] =
          DebitCreditLine{line[dbcr_layout::account.offset], Double(line + dbcr_layout::amount.offset)};
    }
    t.item_count = 0;
    const long first_item = std::lround(r.first_item_record);
    for (long n = first_item; n >= 1 && t.item_count < kMaxTransactionLines; ++n) {
      const uint8_t* item = invent.At(n);
      if (item == nullptr || Single(item + invent_layout::transaction.offset) != static_cast<float>(t.number))
        break;
      ItemLine& into = t.items[static_cast<size_t>(t.item_count++)];
      into.item_number = Int16(item + invent_layout::item_number.offset);
      Text(into.description, item, invent_layout::description);
      into.unit_price = Double(item + invent_layout::unit_price.offset);
      into.quantity = Single(item + invent_layout::quantity.offset);
      into.quantity_filled = Single(item + invent_layout::quantity_filled.offset);
    }

    run.arap_kind = ArApKind::kNone;
    const long account = std::lround(r.arap_account);
    if (r.arap_account >= 1 && r.arap_account <= static_cast<double>(last_arap)) {
      run.arap_kind = static_cast<ArApKind>(arap[static_cast<size_t>(account - 1)].kind);
      run.arap_name = arap[static_cast<size_t>(account - 1)].name;
    }
    print_transaction_block(session, run, t, out);
    run.total += r.amount;
  });
  return run.total;
}

// The two to four lines the scan shows of one transaction, formatted here
// as the scan formats them.
struct ScanNames {
  std::vector<std::string> classes, banks, contractors;
  const std::string& Of(const std::vector<std::string>& names, int n) const {
    static const std::string none;
    return n >= 0 && static_cast<size_t>(n) < names.size() ? names[static_cast<size_t>(n)] : none;
  }
};

ScanNames LoadScanNames(const std::string& dir) {
  ScriptedTerminal terminal;
  Console con(terminal, SettingsForDirectory(dir));
  ReferenceTables tables;
  load_reference_data(con, tables);
  ScanNames names;
  for (int n = 0; n <= kLargestTableNumber; ++n) {
    names.classes.push_back(tables.ClassName(n));
    names.contractors.push_back(tables.ContractorName(n));
  }
  for (int n = 0; n <= 2; ++n) names.banks.push_back(tables.BankName(n));
  return names;
}

const std::array<std::string, 13> kMonthNames{"   ", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void ScanBlock(const ScanNames& names, const PlainTransaction& t, PrintTarget& out) {
  Out(out)
      .Text(kMonthNames[t.month >= 1 && t.month <= 12 ? static_cast<size_t>(t.month) : 0])
      .Plain(t.day)
      .Tab(8)
      .Text(t.description)
      .Text(" Paid To: ")
      .Text(t.payee)
      .Picture("$$######.##", t.amount)
      .End();
  Out line2(out);
  line2.Plain(t.class_number).Tab(5).Text(names.Of(names.classes, t.class_number)).Tab(28).Text(" ");
  if (t.bank_number == 0) {
    line2.Text("NON BANK TRANSACTION ");
  } else {
    line2.Plain(t.bank_number).Text(names.Of(names.banks, t.bank_number));
    if (t.check_number == 0) line2.Text(" Deposit");
    if (t.check_number > 0)
      line2.Text(" Check no.").Plain(t.check_number).Text(t.cleared == "Y" ? "Cleared" : "Not Cleared");
  }
  line2.End();
  if (t.contractor_number > 0) {
    Out(out)
        .Text(" Contractor")
        .Plain(t.contractor_number)
        .Text(" ")
        .Text(names.Of(names.contractors, t.contractor_number))
        .End();
  }
}

// The scan's lines of every record and its totals: to a sink (the screen's
// share of the work) or, on paper, also in 64 KiB blocks to out_path with
// the pause's total line the scan prints.
LineSink& ScanScreenLines() {
  static LineSink lines;
  return lines;
}

ScanTotals ScanLinesBase(const std::string& dir, const std::string* out_path) {
  const ScanNames names = LoadScanNames(dir);
  ScanTotals totals;
  LineSink& screen = ScanScreenLines();
  screen = LineSink();
  std::optional<BlockFile> paper;
  if (out_path != nullptr) paper.emplace(*out_path);
  PlainTransaction t{};
  ForEachRecord(PathIn(dir, "TRANSACT"), transaction_layout::kLength, [&](const uint8_t* p) {
    DecodePlain(p, t);
    ScanBlock(names, t, screen);
    totals.running += t.amount;
    totals.classes[static_cast<size_t>(t.class_number)] += t.amount;
    (t.check_number > 0 ? totals.checks : totals.deposits) += t.amount;
    if (paper) ScanBlock(names, t, *paper);
    ++totals.shown;
  });
  if (paper) Out(*paper).Text("Total: ").Picture(kMoneyPicture, totals.running).End();
  totals.shown += screen.lines();
  return totals;
}

// ---------------------------------------------------------------------------
// The real code paths.

struct LedgerRun {
  explicit LedgerRun(const std::string& dir) : con(terminal, SettingsForDirectory(dir)), ledger(con) {
    load_reference_data(con, ledger.tables);
  }
  ScriptedTerminal terminal;
  Console con;
  Ledger ledger;
};

// Runs the handler on the keys; true when it stopped waiting for a key that
// the script does not hold (where a run is meant to end at a pause).
bool Drive(ScriptedTerminal& terminal, std::string_view keys, const std::function<void()>& handler) {
  terminal.Type(keys);
  try {
    handler();
  } catch (const InputClosed&) {
    return true;
  }
  if (terminal.Remaining() != 0) Die("keys left over: the dialogue went another way");
  return false;
}

bool ScreenHas(const Screen& screen, std::string_view text) {
  for (int row = 1; row <= kRows; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ScreenDump(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += screen.RowTrimmed(row) + "\n";
  return text;
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Repeat(std::string_view key, long count) {
  std::string keys;
  for (long i = 0; i < count; ++i) keys += key;
  return keys;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// When a run's handler returned, and the memory high-water mark then: what
// a run does after that (checking its results) is neither timed nor counted.
struct Timing {
  Clock::time_point stop;
  long peak_kib = 0;
  void Stop() {
    stop = Clock::now();
    peak_kib = PeakKib();
  }
};

// One run of a figure; returns a failure message, empty when it checked out.
using RunOnce = std::function<std::string(Timing&)>;

std::string CheckContractorTotals(const std::string& dir) {
  const auto expected = ContractorTotalsBase(dir);
  namespace f = contract_layout;
  std::string bytes = ReadFile(PathIn(dir, "CONTRACT"));
  for (size_t i = 1; i * f::kLength <= bytes.size() && i <= static_cast<size_t>(kLargestTableNumber); ++i) {
    Record record(f::kLength);
    std::memcpy(record.Bytes().data(), bytes.data() + (i - 1) * f::kLength, f::kLength);
    if (record.GetDouble(f::total_paid) != expected[i]) {
      return "contractor " + std::to_string(i) + " total_paid differs from the baseline's sum";
    }
  }
  return {};
}

RunOnce ContractorTotals(const std::string& dir) {
  return [dir](Timing& timing) -> std::string {
    LedgerRun run(dir);
    Drive(run.terminal, "aax", [&] { contractor_menu(run.ledger); });
    run.ledger.close_all();
    timing.Stop();
    return CheckContractorTotals(dir);
  };
}

// The scan of every record, screen only, running to the end of the file.
constexpr std::string_view kScanKeys = "ac1<ret>n0a";
constexpr std::string_view kScanPaperKeys = "ac1<ret>n0b";

RunOnce Scan(const std::string& dir) {
  return [dir](Timing& timing) -> std::string {
    LedgerRun run(dir);
    const bool paused = Drive(run.terminal, kScanKeys, [&] { transactions(run.ledger); });
    timing.Stop();
    if (!paused) return "the scan did not pause";
    const ScanTotals expected = ScanLinesBase(dir, nullptr);
    const std::string total = "total " + FormatPicture(kMoneyPicture, expected.running);
    if (!ScreenHas(run.con.screen, total) || !ScreenHas(run.con.screen, "A-Continue Scanning")) {
      return "the pause does not show [" + total + "]:\n" + ScreenDump(run.con.screen);
    }
    // The last record's lines, above the total, as the baseline formatted them.
    int total_row = 0;
    for (int row = 1; row <= kRows; ++row) {
      if (run.con.screen.RowText(row).starts_with(total)) total_row = row;
    }
    const LineSink& lines = ScanScreenLines();
    if (total_row < 3 || run.con.screen.RowTrimmed(total_row - 2) != Trimmed(lines.before_last()) ||
        run.con.screen.RowTrimmed(total_row - 1) != Trimmed(lines.last())) {
      return "the last lines differ from the baseline's [" + lines.before_last() + "] [" + lines.last() +
             "]:\n" + ScreenDump(run.con.screen);
    }
    return {};
  };
}

// The same scan on paper: its printout against the baseline's, byte for byte.
RunOnce ScanPaper(const std::string& dir) {
  return [dir](Timing& timing) -> std::string {
    LedgerRun run(dir);
    const bool paused = Drive(run.terminal, kScanPaperKeys, [&] { transactions(run.ledger); });
    run.con.printer.Close();
    timing.Stop();
    if (!paused) return "the scan did not pause";
    const std::string expected_path = PathIn(dir, "scan_check.txt");
    ScanLinesBase(dir, &expected_path);
    const bool same = ReadFile(PathIn(dir, "printer.txt")) == ReadFile(expected_path);
    std::remove(expected_path.c_str());
    if (!same) return "the printout differs from the baseline's";
    return {};
  };
}

// The printout against the baseline's, byte for byte.
std::string CheckReconciliation(const std::string& dir) {
  const std::string expected_path = PathIn(dir, "reconciliation_check.txt");
  ReconciliationBase(dir, expected_path);
  const std::string printed = ReadFile(PathIn(dir, "printer.txt"));
  const std::string expected = ReadFile(expected_path);
  std::remove(expected_path.c_str());
  if (printed.empty()) return "nothing printed";
  if (printed != expected) {
    return "the printout differs from the baseline's:\n" + printed + "\nbaseline:\n" + expected;
  }
  return {};
}

RunOnce Reconcile(const std::string& dir) {
  const BookInfo info = BookInfo::Load(dir);
  const std::string keys = "a" + std::to_string(kStatementMonth) + "<ret>" + std::to_string(kStatementDay) +
                           "<ret>" + std::to_string(static_cast<int>(kStatementBalance)) + "<ret>" +
                           std::to_string(kBalancedBank) + "<ret>x" +
                           Repeat("n", info.Get("uncleared_checks")) + "y" +
                           Repeat("n", info.Get("open_payroll_checks")) + "x";
  return [dir, keys](Timing& timing) -> std::string {
    LedgerRun run(dir);
    // The ledger's start sets today's date; the generated book is one year
    // without YEAR (2024, as the statement figures date it), reconciled on
    // its last day, so that its payroll checks are of the same year.
    run.ledger.today = {.day = 31, .month = 12, .year = 2024};
    const bool paused = Drive(run.terminal, keys, [&] { compare_bank_statement(run.ledger); });
    run.ledger.close_all();
    timing.Stop();
    // The script ends at the summary's last key: a pause before it is a
    // question the baseline does not ask.
    if (paused)
      return "the reconciliation asked more than the script answers:\n" + ScreenDump(run.con.screen);
    return CheckReconciliation(dir);
  };
}

constexpr std::string_view kJournalKeys = "1<ret>yyyy0<ret>x";

RunOnce Journal(const std::string& dir) {
  return [dir](Timing& timing) -> std::string {
    ScriptedTerminal terminal;
    Console con(terminal, SettingsForDirectory(dir));
    con.number_fields = kLauncherNumberFields;
    LauncherSession session(con, [](const std::string&) { return true; });
    fill_status_names(session.status_names);
    Drive(terminal, kJournalKeys, [&] { print_journal(session); });
    session.close_all();
    timing.Stop();
    const JournalTotals expected = JournalBase(dir);
    const std::string total = " Total " + FormatPicture("$$########,.##", expected.total) + "     Paid  " +
                              FormatPicture("$$########,.##", expected.paid);
    if (!ScreenHas(con.screen, total)) return "the end screen does not show [" + total + "]";
    const std::string expected_path = PathIn(dir, "journal_check.txt");
    JournalPrintBase(dir, expected_path);
    const bool same = ReadFile(PathIn(dir, "printer.txt")) == ReadFile(expected_path);
    std::remove(expected_path.c_str());
    if (!same) return "the printed journal differs from the baseline's";
    return {};
  };
}

// The text the scan of the whole book shows, printed alongside.
void WriteScanText(const std::string& dir, const std::string& out) {
  std::remove(PathIn(dir, "printer.txt").c_str());
  LedgerRun run(dir);
  Drive(run.terminal, "ac1<ret>n0b", [&] { transactions(run.ledger); });
  run.ledger.close_all();
  if (std::rename(PathIn(dir, "printer.txt").c_str(), out.c_str()) != 0) Die("cannot write " + out);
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
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FIGURE FOLDER RUNS [OUT]\n", argv[0]);
    return 2;
  }
  // Large blocks (the baselines' 1 MiB) go back to the system when freed,
  // so that a check after one run leaves nothing resident to count in the
  // next run's peak.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  const std::string figure = argv[1];
  const std::string dir = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  const std::string printer = PathIn(dir, "printer.txt");

  try {
    if (figure == "scan_text") {
      if (argc < 5) Die("scan_text needs OUT");
      WriteScanText(dir, argv[4]);
      return 0;
    }
    // A sink the optimiser cannot see through, so that no baseline is
    // reduced to nothing.
    static volatile double sink = 0;
    auto base = [](auto pass) -> RunOnce {
      return [pass](Timing& timing) {
        sink = sink + pass();
        timing.Stop();
        return std::string();
      };
    };
    RunOnce run;
    if (figure == "contractor_totals") {
      run = ContractorTotals(dir);
    } else if (figure == "scan") {
      run = Scan(dir);
    } else if (figure == "reconciliation") {
      run = Reconcile(dir);
    } else if (figure == "journal") {
      run = Journal(dir);
    } else if (figure == "contractor_totals_base") {
      run = base([dir] { return ContractorTotalsBase(dir)[1]; });
    } else if (figure == "scan_paper") {
      run = ScanPaper(dir);
    } else if (figure == "scan_base") {
      run = base([dir] { return ScanLinesBase(dir, nullptr).running; });
    } else if (figure == "scan_paper_base") {
      run = base([dir, printer] { return ScanLinesBase(dir, &printer).running; });
    } else if (figure == "reconciliation_base") {
      run = base([dir, printer] { return ReconciliationBase(dir, printer).checks_after; });
    } else if (figure == "journal_base") {
      run = base([dir, printer] { return JournalPrintBase(dir, printer); });
    } else if (figure == "journal_read_base") {
      run = base([dir] { return JournalBase(dir).total; });
    } else {
      Die("unknown figure " + figure);
    }

    // The first run warms the page cache and is not counted.
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i <= runs; ++i) {
      std::remove(printer.c_str());
      Timing timing;
      ResetPeak();
      const auto start = Clock::now();
      const std::string failure = run(timing);
      if (!failure.empty()) Die(figure + ": " + failure);
      if (!figure.ends_with("_base")) ReleaseBlockBuffer();
      peak = std::max(peak, timing.peak_kib);
      if (i > 0) times.push_back(std::chrono::duration<double, std::milli>(timing.stop - start).count());
    }
    std::remove(printer.c_str());
    if (sink != sink) Die(figure + ": a baseline summed to NaN");
    const BookInfo info = BookInfo::Load(dir);
    std::printf("figure=%s records=%ld runs=%d median_ms=%.3f min_ms=%.3f peak_kib=%ld\n", figure.c_str(),
                info.Get("transactions"), runs, Median(times), *std::min_element(times.begin(), times.end()),
                peak);
  } catch (const std::exception& e) {
    Die(e.what());
  }
  return 0;
}
