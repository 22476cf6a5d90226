/*
 * Closes a company's book for a year: the old year goes whole into a folder of its own, and fresh
 * files for the next year take the places of the current ones. close_year locks the files,
 * finishes interrupted work, and refuses or goes on; a dry run stops at a plan, a real one enters
 * make_close. There everything is built under temporary names and synced, then a mark listing the
 * renames is written, and only then are the renames made. The walk over the old book supplies the
 * figures for both the new book and the plan, which year_close_plan_lines turns into text.
 */
#include "book/year_close.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

#include "book/carry_mark.h"
#include "book/record_changes.h"
#include "book/stored_balance_check.h"
#include "book/year_close_mark.h"
#include "book/year_end_records.h"
#include "formats/book_year.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/payck.h"
#include "storage/failure.h"
#include "storage/mbf.h"
#include "storage/record_file.h"

namespace tb {
namespace {

constexpr std::string_view kTransactName = "TRANSACT";
constexpr std::string_view kYearName = "YEAR";

std::string base_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists(FileSystem& system, const std::string& path) {
  FileInfo info;
  // A failed stat of whatever cause counts as not there.
  return system.StatPath(path, info) == 0;
}

std::string temporary_prefix(const std::string& folder, std::string_view name) {
  // The folder being built for the old year bears the same prefix, so the close's unfinished work
  // shares one mark in its names.
  return path_in(folder, std::string(kYearCloseTemporaryPrefix) + std::string(name) + ".");
}

void sync_folder(FileSystem& system, const std::string& folder) {
  if (const int error = system.SyncDirectory(folder); error != 0) fail_for_errno(error, true);
}

void write_text(NewFile& file, const std::string& text) {
  file.WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// The record files the close reads or replaces, each open only when it is
// there (the close makes none of them where there was none), locked in
// this order.
struct CloseFiles {
  RecordFile transact;
  std::optional<RecordFile> contract;
  // This file and payck are not read through these handles; they are open so that CloseLocks can
  // hold them during the close.
  std::optional<RecordFile> carlog;
  std::optional<RecordFile> payck;
};

std::optional<RecordFile> open_if_there(const FileAccess& files, const Settings& settings,
                                        std::string_view name, int length) {
  if (!exists(*files.system, HostPath(settings, name))) return std::nullopt;
  return RecordFile::Open(files, settings, name, length);
}

// Holds a lock on each open file until it goes.
class CloseLocks {
 public:
  CloseLocks(CloseFiles& files, LockKind kind) {
    take(files.transact, kind);
    // One fixed order, with TRANSACT first, keeps two closes from each holding a file the other
    // waits for.
    for (std::optional<RecordFile>* file : {&files.contract, &files.carlog, &files.payck}) {
      if (*file) take(**file, kind);
    }
  }
  // A copy would unlock the same files a second time.
  CloseLocks(const CloseLocks&) = delete;
  CloseLocks& operator=(const CloseLocks&) = delete;
  ~CloseLocks() {
    for (auto file = held_.rbegin(); file != held_.rend(); ++file) (*file)->Unlock();
  }

 private:
  void take(RecordFile& file, LockKind kind) {
    file.Lock(kind);
    held_.push_back(&file);
  }
  // Points into the CloseFiles given to the constructor, which must therefore outlive the locks;
  // close_year declares it before them for that.
  std::vector<RecordFile*> held_;
};

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::vector<ZeroedContractor> contractors_with_totals(RecordFile& contract) {
  std::vector<ZeroedContractor> found;
  const long records = contract.RecordCount();
  for (long n = 1; n <= records; ++n) {
    const ContractRecord c = decode_contract(contract.Read(n));
    // Tests for other than zero, so a negative total is listed too. The record number goes along
    // because names need not be unique.
    if (c.total_paid != 0) found.push_back({n, trimmed(c.name), c.total_paid});
  }
  return found;
}

// CONTRACT with every record kept and each total at zero.
void write_zeroed_contract(RecordFile& contract, NewFile& out) {
  BlockWriter writer(out, 0);
  const auto zero = EncodeMbfDouble(0);
  std::vector<uint8_t> record(static_cast<size_t>(contract_layout::kLength));
  const long records = contract.RecordCount();
  long count = 0;
  const uint8_t* bytes = nullptr;
  for (long n = 1; n <= records; ++n, bytes += contract_layout::kLength, --count) {
    // PeekRun sets count to the records readable from bytes on, and the loop steps through them
    // before it asks again: with 5 records and a first run of 3, the next call is at n = 4 for the
    // 2 left.
    if (count == 0) bytes = contract.PeekRun(n, records - n + 1, count);
    // The record is copied out before its total is overwritten, so the bytes lent by the old file
    // stay as they are.
    std::memcpy(record.data(), bytes, record.size());
    std::memcpy(record.data() + contract_layout::total_paid.offset, zero.data(), zero.size());
    writer.Add(record);
  }
  writer.Flush();
}

// The files of the company folder copied whole into the old year's folder:
// every plain file but the book and YEAR, which the close writes, and the
// names starting with a dot, which are the programs' passing files.
void copy_company_files(FileSystem& system, const std::string& folder, const std::string& into) {
  std::vector<FolderEntry> entries;
  if (const int error = system.ListDirectory(folder, entries); error != 0) fail_for_errno(error, false);
  for (const FolderEntry& entry : entries) {
    // The old year's folder is being built inside this one; being a directory, it is passed over
    // and not copied into itself.
    if (entry.directory || entry.name.starts_with('.')) continue;
    if (entry.name == kTransactName || entry.name == kYearName) continue;
    const std::string from = path_in(folder, entry.name);
    FileInfo info;
    // A file that went away after the listing, or is no plain file, is skipped without failing the
    // close.
    if (system.StatPath(from, info) != 0 || !info.regular) continue;
    NewFile copy(system, path_in(into, "." + entry.name + "."), info.mode);
    copy_file_bytes(system, from, copy);
    // The bytes are synced before the rename, so the final name is not given to a copy still being
    // written.
    copy.Sync();
    if (const int error = system.Rename(copy.Path(), path_in(into, entry.name)); error != 0) {
      fail_for_errno(error, true);
    }
  }
}

// A file of the old year's folder under its own name, its bytes written
// by `write`.
template <typename Write>
void add_to_old_folder(FileSystem& system, const std::string& into, std::string_view name,
                       std::optional<unsigned> mode, Write write) {
  // Written under a dotted name and renamed once synced, as in copy_company_files; `write` need
  // not sync.
  NewFile file(system, path_in(into, "." + std::string(name) + "."), mode);
  write(file);
  file.Sync();
  if (const int error = system.Rename(file.Path(), path_in(into, std::string(name))); error != 0) {
    fail_for_errno(error, true);
  }
}

YearClosePlan plan_of(int year, const OldBookWalk& walk) {
  YearClosePlan plan;
  plan.year = year;
  plan.closing = walk.closing;
  plan.outstanding = walk.outstanding;
  // Banks are numbered 1 and 2 but stored at 0 and 1, as in the plan's other per-bank figures.
  plan.opening = {opening_of(walk, 1), opening_of(walk, 2)};
  plan.carried_count = walk.carried_checks;
  plan.carried_checks = walk.listed;
  plan.moved_entries = walk.moved_entries;
  return plan;
}

void make_close(const FileAccess& files, const Settings& settings, CloseFiles& open, int year,
                YearCloseOutcome& outcome) {
  FileSystem& system = *files.system;
  const std::string& folder = settings.data_dir;
  const std::string old_name = closed_year_folder_name(year);
  const std::string building = std::string(kYearCloseTemporaryPrefix) + old_name;
  const std::string into = path_in(folder, building);

  // The old year's folder, whole, under its name of its own.
  const std::optional<unsigned> folder_mode = permissions_of(system, folder);
  // Fails if the folder cannot be made, before anything else is written. The company folder's own
  // permissions are used, or 0755 when they cannot be had.
  if (const int error = system.MakeDirectory(into, folder_mode.value_or(0755)); error != 0) {
    fail_for_errno(error, true);
  }
  copy_company_files(system, folder, into);
  const std::string transact_path = HostPath(settings, kTransactName);
  const std::optional<unsigned> book_mode = permissions_of(system, transact_path);
  OldBookWalk walk;
  add_to_old_folder(system, into, kTransactName, book_mode, [&](NewFile& file) {
    BlockWriter writer(file, 0);
    // The same pass that copies the book fills `walk`, which write_next_book and plan_of need, so
    // this step must come before both.
    walk = walk_old_book(open.transact, &writer, false);
    writer.Flush();
  });
  add_to_old_folder(system, into, kYearName, permissions_of(system, path_in(folder, std::string(kYearName))),
                    [&](NewFile& file) {
                      // Marked closed, so that a close run on the old folder itself is refused as
                      // kAlreadyClosed.
                      write_text(file, EncodeBookYear({year, true}));
                    });
  // Puts the names made by the renames above on disk before the mark can call for this folder to
  // take its final name.
  sync_folder(system, into);

  // The next year's files beside the ones they replace.
  std::vector<YearCloseRename> renames{{building, old_name}};
  NewFile book(system, temporary_prefix(folder, kTransactName), book_mode);
  // Reads the old book again through the open handle; TRANSACT is still in its place, as the new
  // book has only a temporary name.
  write_next_book(open.transact, walk, year, book);
  book.Sync();
  renames.push_back({base_name(book.Path()), std::string(kTransactName)});
  std::optional<NewFile> contract;
  if (open.contract) {
    // Made only when there is a CONTRACT to copy, so a company without one gets neither a file nor
    // a rename.
    contract.emplace(system, temporary_prefix(folder, kContractFileName),
                     permissions_of(system, HostPath(settings, kContractFileName)));
    write_zeroed_contract(*open.contract, *contract);
    contract->Sync();
    renames.push_back({base_name(contract->Path()), std::string(kContractFileName)});
  }
  NewFile carlog(system, temporary_prefix(folder, kCarLogFileName),
                 permissions_of(system, HostPath(settings, kCarLogFileName)));
  // Nothing is written to it: the new year's car log starts empty, while the old one was copied
  // with the company's files.
  carlog.Sync();
  renames.push_back({base_name(carlog.Path()), std::string(kCarLogFileName)});
  NewFile year_file(system, temporary_prefix(folder, kYearName),
                    permissions_of(system, path_in(folder, std::string(kYearName))));
  // The next year begins open, so a later close of year + 1 passes the year checks in close_year.
  write_text(year_file, EncodeBookYear({year + 1, false}));
  year_file.Sync();
  renames.push_back({base_name(year_file.Path()), std::string(kYearName)});
  // The temporary files must be on disk under their names before the mark lists them, or a close
  // resumed after a crash could look for files that are not there.
  sync_folder(system, folder);

  // From the mark on, the close is made: what remains is the renames.
  write_year_close_mark(system, folder, renames);
  // Until the mark was written the current files stood untouched under their own names; from here
  // a failure leaves a close to be finished, not undone. The outcome says closed only once this
  // returns.
  finish_year_close(system, folder);
  outcome.plan = plan_of(year, walk);
  outcome.closed = true;
}

}  // namespace

// Refusals come back in the outcome, while file errors leave through the failure calls. Each check
// relies on those before it: the locks come before any reading, and recovery before the year is
// read.
YearCloseOutcome close_year(const FileAccess& files, const Settings& settings, int year, bool dry_run) {
  FileSystem& system = *files.system;
  const std::string& folder = settings.data_dir;
  YearCloseOutcome outcome;
  if (!exists(system, HostPath(settings, kTransactName))) {
    outcome.refusal = YearCloseRefusal::kNoBook;
    return outcome;
  }
  CloseFiles open{RecordFile::Open(files, settings, kTransactName, transaction_layout::kLength),
                  open_if_there(files, settings, kContractFileName, contract_layout::kLength),
                  open_if_there(files, settings, kCarLogFileName, car_log_layout::kLength),
                  open_if_there(files, settings, kPayrollChecksFileName, payroll_layout::kLength)};
  // A dry run only reads, so it shares the files with other readers; a real close shuts them out
  // until it returns.
  CloseLocks locks(open, dry_run ? LockKind::kShared : LockKind::kExclusive);

  if (!dry_run) {
    // A close cut short is finished, or its leftovers taken away, first.
    if (!recover_year_close(system, folder)) {
      outcome.refusal = YearCloseRefusal::kCloseMarkUnreadable;
      return outcome;
    }
    // An unfinished carry of balances is completed here, so that the check and the walk below read
    // the book after it.
    if (read_carry_mark(open.transact).present) finish_balance_carry(open.transact);
  }

  const std::optional<BookYear> book_year = read_book_year(files, settings);
  // 0 stands for a book with no recorded year.
  outcome.book_year = book_year ? book_year->year : 0;
  // Must come before the comparison of years. Once 1997 is closed, YEAR holds 1998 and is open, so
  // asking for 1997 again is caught by its folder; the test below would call it the wrong year. A
  // close just finished by the recovery above ends here too.
  if (exists(system, path_in(folder, closed_year_folder_name(year))) || (book_year && book_year->closed)) {
    outcome.refusal = YearCloseRefusal::kAlreadyClosed;
    return outcome;
  }
  // With no recorded year there is nothing to compare, and the year asked is taken as the book's.
  if (book_year && book_year->year != year) {
    outcome.refusal = YearCloseRefusal::kNotTheBooksYear;
    return outcome;
  }

  // A book whose stored balances are wrong would carry them into the next
  // year: it is refused with the check's finding.
  std::ostringstream finding;
  // The report is gathered in a string, and handed on only when the check fails.
  if (check_stored_balances(open.transact, kTransactName, finding) != 0) {
    outcome.refusal = YearCloseRefusal::kStoredBalancesWrong;
    outcome.finding = finding.str();
    return outcome;
  }

  if (dry_run) {
    // With no writer the walk only works out the figures, and nothing is written.
    outcome.plan = plan_of(year, walk_old_book(open.transact, nullptr, true));
  } else {
    make_close(files, settings, open, year, outcome);
  }
  // After a real close CONTRACT under its own name is already zeroed, so the list depends on this
  // handle still reading the old file.
  if (open.contract) outcome.plan.contractors = contractors_with_totals(*open.contract);
  return outcome;
}

std::string year_close_refusal_text(const YearCloseOutcome& outcome) {
  switch (outcome.refusal) {
    case YearCloseRefusal::kNone: return "";
    case YearCloseRefusal::kNoBook: return "no book here: TRANSACT is not in the folder";
    case YearCloseRefusal::kAlreadyClosed: return "the year is closed already; nothing changed";
    case YearCloseRefusal::kNotTheBooksYear: {
      char text[80];
      // The buffer holds the longest case: the fixed words take 52 characters and an int at most
      // 11.
      std::snprintf(text, sizeof text, "the book is of %04d, not the year asked; nothing changed",
                    outcome.book_year);
      return text;
    }
    case YearCloseRefusal::kStoredBalancesWrong:
      // The details are not in this text; they stand in the outcome's finding.
      return "the book's stored balances are wrong, as the check finds; nothing changed";
    case YearCloseRefusal::kCloseMarkUnreadable:
      return std::string(kYearCloseMarkFileName) + " cannot be read; nothing changed";
  }
  // Reached only for a value outside the enumeration, since every case above returns.
  return "";
}

namespace {

std::string amount_text(double amount) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

}  // namespace

std::vector<std::string> year_close_plan_lines(const YearClosePlan& plan) {
  std::vector<std::string> lines;
  char text[160];
  for (int bank = 1; bank <= 2; ++bank) {
    const auto b = static_cast<size_t>(bank - 1);
    const long checks = plan.carried_count[b];
    // A line longer than the buffer is cut, not overrun. The count picks the noun: 1 gives
    // "check", 0 or 2 "checks".
    std::snprintf(text, sizeof text, "Bank %d: closing balance %s, %ld %s not cleared %s, opening %s", bank,
                  amount_text(plan.closing[b]).c_str(), checks, checks == 1 ? "check" : "checks",
                  amount_text(plan.outstanding[b]).c_str(), amount_text(plan.opening[b]).c_str());
    lines.emplace_back(text);
    for (const CarriedCheck& check : plan.carried_checks) {
      // The list mixes both banks, so it is gone through once for each, which puts every check
      // under its own bank's line.
      if (check.bank != bank) continue;
      // Month and day come from the check but the year from the plan, so a check of March 7 in a
      // close of 1997 shows 03/07/1997.
      std::snprintf(text, sizeof text, "  check %5d  %02d/%02d/%04d  %-23s %12s", check.check_number,
                    check.month, check.day, plan.year, check.payee.c_str(),
                    amount_text(check.amount).c_str());
      lines.emplace_back(text);
    }
  }
  // The moved entries belong to the year after the one closed, hence the 1 added.
  std::snprintf(text, sizeof text, "Entries of %04d moved to the new book: %ld", plan.year + 1,
                plan.moved_entries);
  lines.emplace_back(text);
  std::snprintf(text, sizeof text, "Contractors whose totals go to zero: %zu", plan.contractors.size());
  lines.emplace_back(text);
  for (const ZeroedContractor& c : plan.contractors) {
    // The widths pad short values to line up the columns; they do not cut long ones.
    std::snprintf(text, sizeof text, "  %3ld %-30s %12s", c.number, c.name.c_str(),
                  amount_text(c.total_paid).c_str());
    lines.emplace_back(text);
  }
  return lines;
}

}  // namespace tb
