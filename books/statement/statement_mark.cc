/*
 * Goes through the matched lines in statement order and marks the open check and payroll records
 * behind each as cleared. The two record files are held across lines and opened at the first item
 * that needs them. What was said is kept by line index, and a refused mark clears the sound flag
 * without stopping the rest.
 */
#include "books/statement/statement_mark.h"

#include <optional>

#include "book/record_changes.h"
#include "formats/payck.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb::books {
namespace {

constexpr std::string_view kPayck = kPayrollChecksFileName;

// Marks one matched line's open items, each under its record lock, and
// says each mark once it is synced. False when a record was changed at
// another desk since it was read.
bool MarkLine(BooksRun& run, const StatementOptions& options, const StatementBook& book,
              const LineMatch& match, std::optional<RecordFile>& transact, std::optional<RecordFile>& payck,
              std::string& said) {
  bool sound = true;
  const auto say = [&](MarkResult result, const std::string& what) {
    switch (result) {
      case MarkResult::kMarked: said += "      marked cleared: " + what + '\n'; break;
      case MarkResult::kAlreadyMarked: said += "      already marked cleared: " + what + '\n'; break;
      case MarkResult::kNoSuchRecord:
      case MarkResult::kOtherBank:
      case MarkResult::kOtherCheckNumber:
      case MarkResult::kOtherAmount:
        said += "      NOT marked: " + what + " was changed at another desk since it was read\n";
        sound = false;
        break;
    }
  };
  for (const size_t i : match.items) {
    const BookItem& item = book.items[i];
    // A matched line can also carry the check's twin from the other file, cleared before this run;
    // only the open one is marked.
    if (item.cleared) continue;
    if (item.kind == BookItem::Kind::kPayroll) {
      run.file = kPayck;
      if (!payck) payck.emplace(RecordFile::Open(run.access, run.settings, kPayck, payroll_layout::kLength));
      const StatementBook::ItemRecord& r = book.item_record[i];
      say(mark_payroll_cleared(*payck, r.record, item.number, r.amount),
          "Payck record " + std::to_string(r.record));
      continue;
    }
    // A matched deposit gets no mark and no text.
    if (item.kind != BookItem::Kind::kCheck) continue;
    run.file = options.transact;
    if (!transact)
      transact.emplace(
          RecordFile::Open(run.access, run.settings, options.transact, transaction_layout::kLength));
    // An item counts as cleared only when every record of it is, so an open check may hold some
    // marked records; those are said as already marked.
    for (const StatementBook::ItemRecord& r : book.Records(i)) {
      say(mark_check_cleared(*transact, r.record, book.bank, item.number, r.amount),
          "record " + std::to_string(r.record));
    }
  }
  run.file.clear();
  return sound;
}

}  // namespace

StatementMarks MarkMatched(BooksRun& run, const StatementOptions& options, const StatementBook& book,
                           const Matching& matching) {
  StatementMarks marks;
  // One entry for each line, matched or not, since the report reads said[l] for every line it
  // writes.
  marks.said.resize(matching.lines.size());
  std::optional<RecordFile> transact;
  std::optional<RecordFile> payck;
  for (size_t l = 0; l < matching.lines.size(); ++l) {
    const LineMatch& match = matching.lines[l];
    if (match.outcome != Outcome::kMatched) continue;
    if (!MarkLine(run, options, book, match, transact, payck, marks.said[l])) marks.sound = false;
  }
  return marks;
}

}  // namespace tb::books
