/*
 * Keeps the opening balances and carried checks of one year's book in step with the closed book of
 * the year before, whose folder lies inside the next book's own. closed_year_folders decides
 * whether a folder is such a closed year, and nothing is touched unless it is.
 * bring_into_agreement then reads the closing balances and open checks of the one book and the
 * opening and carried records of the other, has steps_to_agree compare them, and applies the
 * difference. It is reached from either side when a book is opened, and from the closed side after
 * a change.
 */
#include "book/closed_year_sync.h"

#include <cstring>
#include <utility>
#include <vector>

#include "book/record_changes.h"
#include "book/year_end_records.h"
#include "formats/book_year.h"
#include "storage/settings.h"

namespace tb {
namespace {

namespace f = transaction_layout;

// "a/TRANSACT" gives "a", a bare name gives ".", and "/TRANSACT" keeps its slash, since an empty
// path would not name the root.
std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Compared by device and inode, so that different spellings such as "x/2025/.." and "x" match. A
// path that cannot be examined counts as different.
bool same_directory(FileSystem& system, const std::string& a, const std::string& b) {
  FileInfo first;
  FileInfo second;
  return system.StatPath(a, first) == 0 && system.StatPath(b, second) == 0 && !first.regular &&
         !second.regular && first.device == second.device && first.inode == second.inode;
}

bool is_plain_file(FileSystem& system, const std::string& path) {
  FileInfo info;
  return system.StatPath(path, info) == 0 && info.regular;
}

std::string book_path(const std::string& folder) { return folder + "/" + std::string(kBookFileName); }

RecordFile open_book_in(const FileAccess& files, const std::string& folder) {
  return RecordFile::Open(files, SettingsForDirectory(folder), kBookFileName, f::kLength);
}

BankBalances balances_of(const Record& record) {
  return {record.GetDouble(f::bank1_balance), record.GetDouble(f::bank2_balance)};
}

// A prefix test on the raw field: whatever follows the text is ignored. The text must not be
// longer than the field.
bool description_starts(const uint8_t* record, std::string_view text) {
  return std::memcmp(record + f::description.offset, text.data(), text.size()) == 0;
}

// Every record to `records`, a read-ahead block at a time.
template <typename Visit>
void walk_records(RecordFile& file, long records, Visit&& visit) {
  // `count` is what remains of the block. With a block of 3, records 1 to 3 use it up and record 4
  // fetches the next, before the pointer, by then past the end, is used.
  long count = 0;
  const uint8_t* bytes = nullptr;
  for (long n = 1; n <= records; ++n, bytes += f::kLength, --count) {
    if (count == 0) bytes = file.PeekRun(n, records - n + 1, count);
    visit(n, bytes);
  }
}

void apply(RecordFile& next_book, const AgreementSteps& steps) {
  for (const RecordRewrite& rewrite : steps.rewrites) {
    change_transaction(next_book, rewrite.number, rewrite.changed, rewrite.as_read);
  }
  // The last record is read anew for each append, because the one before has moved the balances:
  // from 500 in bank 1, checks of 20 and 30 store 480, then 450. An empty book starts from zero.
  for (TransactionRecord t : steps.appends) {
    const long last = RecordsInUse(next_book);
    BankBalances before = last > 0 ? balances_of(next_book.Read(last)) : BankBalances{0, 0};
    const BankBalances after = balances_after(before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    append_transaction(next_book, t, before);
  }
}

}  // namespace

std::optional<ClosedYearFolders> closed_year_folders(const FileAccess& files, const std::string& folder) {
  const std::optional<BookYear> year = read_book_year(files, SettingsForDirectory(folder));
  if (!year || !year->closed || year->year >= kLastBookYear) return std::nullopt;
  const std::string company = folder + "/..";
  // The parent must hold this very folder under the closed year's name, so a copy or a renamed
  // folder is not taken for the closed year.
  if (!same_directory(*files.system, company + "/" + closed_year_folder_name(year->year), folder)) {
    return std::nullopt;
  }
  const std::optional<BookYear> next = read_book_year(files, SettingsForDirectory(company));
  if (!next || next->year != year->year + 1) return std::nullopt;
  if (!is_plain_file(*files.system, book_path(company))) return std::nullopt;
  return ClosedYearFolders{year->year, folder, company};
}

ClosedYearFigures read_closed_year_figures(RecordFile& closed_book, int closed_year) {
  // Held over both passes, so the numbers noted in the first still mean the same records in the
  // second.
  const FileLock lock(closed_book, LockKind::kShared);
  ClosedYearFigures figures;
  figures.year = closed_year;
  const long records = RecordsInUse(closed_book);
  // Open means drawn on a kept bank with a cleared byte other than 'Y', blank included. Only these
  // are decoded again with their texts.
  std::vector<long> open_checks;
  walk_records(closed_book, records, [&](long n, const uint8_t* bytes) {
    const TransactionFigures t = decode_transaction_figures(bytes);
    // A record of month 0 is one not in use.
    if (t.month != 0 && t.check_number > 0 && kept_bank(t.bank_number) != 0 &&
        bytes[f::cleared.offset] != 'Y') {
      open_checks.push_back(n);
    }
  });
  for (const long n : open_checks) {
    const TransactionRecord t = decode_transaction(closed_book.Read(n));
    figures.checks.push_back(
        {t.bank_number, t.check_number, t.amount, t.payee, t.month, t.day, carried_from_date(t)});
  }
  if (records > 0) figures.closing = balances_of(closed_book.Read(records));
  return figures;
}

NextYearRecords read_next_year_records(RecordFile& next_book) {
  const FileLock lock(next_book, LockKind::kShared);
  NextYearRecords next;
  std::vector<long> candidates;
  walk_records(next_book, RecordsInUse(next_book), [&](long n, const uint8_t* bytes) {
    const TransactionFigures t = decode_transaction_figures(bytes);
    if (t.class_number != 0 || t.contractor_number != 0) return;
    // Only a cheap filter on the raw bytes; is_carried_check and is_opening_record decide on the
    // whole record below.
    if (description_starts(bytes, kOpeningDescription) || description_starts(bytes, kCarriedFrom)) {
      candidates.push_back(n);
    }
  });
  for (const long n : candidates) {
    TransactionRecord t = decode_transaction(next_book.Read(n));
    if (is_carried_check(t)) {
      next.carried.push_back({n, std::move(t)});
    } else if (is_opening_record(t) && kept_bank(t.bank_number) != 0) {
      // Bank 1 goes to index 0. The first opening record of a bank counts and later ones are
      // passed over, while every carried check is kept.
      auto& opening = next.openings[static_cast<size_t>(t.bank_number - 1)];
      if (!opening) opening = NumberedRecord{n, std::move(t)};
    }
  }
  return next;
}

bool bring_into_agreement(RecordFile& closed_book, int closed_year, RecordFile& next_book) {
  // The closed book is locked first and stays locked until the next book is written, so its
  // figures cannot go stale in between. The readers called below lock again within these locks.
  const FileLock closed_lock(closed_book, LockKind::kShared);
  const ClosedYearFigures closed = read_closed_year_figures(closed_book, closed_year);
  const FileLock next_lock(next_book, LockKind::kExclusive);
  // The next book's balances as a carry cut short would have left them.
  finish_balance_carry(next_book);
  // Read only after the carry is finished, since appended records build on the last stored
  // balances.
  const AgreementSteps steps = steps_to_agree(closed, read_next_year_records(next_book));
  apply(next_book, steps);
  return !steps.empty();
}

void follow_closed_year_change(RecordFile& book) {
  const std::optional<ClosedYearFolders> folders = closed_year_folders(book.Access(), folder_of(book.Path()));
  if (!folders) return;
  RecordFile next_book = open_book_in(book.Access(), folders->next_folder);
  bring_into_agreement(book, folders->closed_year, next_book);
}

void agree_with_closed_year_at_open(RecordFile& book) {
  const FileAccess& files = book.Access();
  const std::string folder = folder_of(book.Path());
  if (const std::optional<ClosedYearFolders> folders = closed_year_folders(files, folder)) {
    RecordFile next_book = open_book_in(files, folders->next_folder);
    if (!next_book.ReadOnly()) bring_into_agreement(book, folders->closed_year, next_book);
    return;
  }
  // The next book of a closed year: the closed year's folder is inside
  // its own, named after the year before its own.
  if (book.ReadOnly()) return;
  const std::optional<BookYear> year = read_book_year(files, SettingsForDirectory(folder));
  // The first book year has no year before it to look for.
  if (!year || year->year <= kFirstBookYear) return;
  const std::string inner = folder + "/" + closed_year_folder_name(year->year - 1);
  if (!is_plain_file(*files.system, book_path(inner))) return;
  const std::optional<ClosedYearFolders> folders = closed_year_folders(files, inner);
  // The inner folder's parent must be this folder: a link to a closed year kept elsewhere would
  // lead to another next book.
  if (!folders || !same_directory(*files.system, folders->next_folder, folder)) return;
  RecordFile closed_book = open_book_in(files, inner);
  // Its figures as a carry cut short would have left them.
  if (!closed_book.ReadOnly()) finish_balance_carry(closed_book);
  bring_into_agreement(closed_book, folders->closed_year, book);
}

}  // namespace tb
