#include "books/statement/statement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"
#include "books/statement/ofx_statement.h"
#include "books/statement/statement_book.h"
#include "formats/payck.h"
#include "formats/transact.h"
#include "storage/record_file.h"

namespace tb::books {
namespace {

// A statement of 10,000 lines is well under a megabyte; a file far past
// that is not a statement.
constexpr std::streamoff kLargestStatement = 256LL << 20;

namespace t = transaction_layout;

constexpr std::string_view kPayck = kPayrollChecksFileName;

// The whole file; nothing and the reason when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& path, std::string& problem) {
  // Only a plain file: a FIFO would wait for a writer for ever, a device
  // never end.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = "is not a plain file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    problem = "cannot be read";
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0) {
    problem = "cannot be read (not a plain file?)";
    return std::nullopt;
  }
  if (size > kLargestStatement) {
    problem = "is larger than any statement (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

int FileProblem(BooksRun& run, const std::string& file, long line, const std::string& problem) {
  run.err << "tallybook: " << file << ": ";
  if (line > 0) run.err << "line " << line << ": ";
  run.err << problem << '\n';
  return 2;
}

std::string ProfilePath(const BooksRun& run, const StatementOptions& options) {
  if (options.profile) return *options.profile;
  return DataFilePath(run.settings, DefaultProfileName(options.bank));
}

int WriteGuess(BooksRun& run, const StatementOptions& options, const std::string& csv) {
  if (LooksLikeOfx(csv)) {
    run.err << "tallybook: " << options.file << ": an OFX statement needs no profile\n";
    return 2;
  }
  std::string problem;
  const std::string draft = GuessProfile(csv, problem);
  if (draft.empty()) return FileProblem(run, options.file, 0, problem);
  const std::string path = ProfilePath(run, options);
  // A profile the user has checked is never replaced by a draft.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    run.err << "tallybook: " << path << ": "
            << (errno == EEXIST ? "is there already; remove it or name another with --profile"
                                : "cannot be written")
            << '\n';
    return 2;
  }
  const bool written =
      ::write(fd, draft.data(), draft.size()) == static_cast<ssize_t>(draft.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    run.err << "tallybook: " << path << ": cannot be written\n";
    return 2;
  }
  run.out << "Wrote a draft profile to " << path << ":\n\n" << draft;
  return 0;
}

std::string MonthDayText(int month, int day) { return std::to_string(month) + "/" + std::to_string(day); }

// Numbers appended without a string of their own: the report says tens of
// thousands of them.
void AppendNumber(std::string& text, long long number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<size_t>(end - digits));
}

void AppendMonthDay(std::string& text, int month, int day) {
  AppendNumber(text, month);
  text += '/';
  AppendNumber(text, day);
}

// "check 3001" / "deposit" / "withdrawal" and the rest of a bank line.
void AppendLineText(std::string& text, const StatementLine& line) {
  if (line.check_number && line.cents < 0) {
    text += "check ";
    AppendNumber(text, *line.check_number);
  } else {
    text += line.cents < 0 ? "withdrawal" : "deposit";
  }
  text += ", ";
  text += DateText(line.date);
  text += ", ";
  text += CentsText(line.cents < 0 ? -line.cents : line.cents);
  if (!line.description.empty()) {
    text += ", \"";
    text += line.description;
    text += '"';
  }
}

struct Report {
  BooksRun& run;
  const StatementOptions& options;
  const BankStatement& statement;
  const StatementBook& book;
  const Matching& matching;
  std::unordered_map<long, RecordText> texts;

  void AppendRecordDetail(std::string& text, long n) const {
    text += "record ";
    AppendNumber(text, n);
    const auto found = texts.find(n);
    if (found == texts.end()) return;
    const RecordText& r = found->second;
    text += " (";
    AppendMonthDay(text, r.month, r.day);
    if (!r.description.empty()) {
      text += ' ';
      text += r.description;
    }
    if (!r.payee.empty()) {
      text += " / ";
      text += r.payee;
    }
    text += ')';
  }

  void AppendItemText(std::string& text, size_t i) const {
    const BookItem& item = book.items[i];
    switch (item.kind) {
      case BookItem::Kind::kCheck: text += "check "; break;
      case BookItem::Kind::kDeposit: text += "deposit"; break;
      case BookItem::Kind::kPayroll: text += "payroll check "; break;
    }
    if (item.kind != BookItem::Kind::kDeposit) AppendNumber(text, item.number);
    text += " of ";
    AppendMonthDay(text, item.month, item.day);
    text += ", ";
    text += CentsText(item.cents);
    text += ": ";
    if (item.kind == BookItem::Kind::kPayroll) {
      text += "Payck record ";
      AppendNumber(text, book.item_record[i].record);
      return;
    }
    const size_t records = book.RecordCount(i);
    for (size_t k = 0; k < records && k < kNamedRecords; ++k) {
      if (k > 0) text += ", ";
      AppendRecordDetail(text, book.RecordAt(i, k).record);
    }
    if (records > kNamedRecords) {
      text += " and ";
      AppendNumber(text, static_cast<long long>(records - kNamedRecords));
      text += " more records of that number";
    }
  }
};

// The deposits of the statement's period that the book has and the
// statement does not show.
bool InTransit(const StatementBook& book, const Matching& matching, size_t i, const StatementDate& end,
               long period_start) {
  const BookItem& item = book.items[i];
  return item.kind == BookItem::Kind::kDeposit && !matching.item_used[i] && book.item_in_walk[i] &&
         BookDayNumber(item.month, item.day, end) >= period_start;
}

// The records the report names, for their texts.
std::vector<long> NamedRecords(const StatementBook& book, const Matching& matching, const StatementDate& end,
                               long period_start) {
  std::vector<long> records;
  for (size_t i = 0; i < book.first_payroll_item; ++i) {
    if (InTransit(book, matching, i, end, period_start)) records.push_back(book.item_record[i].record);
  }
  for (const LineMatch& match : matching.lines) {
    for (const size_t i : match.items) {
      if (book.items[i].kind == BookItem::Kind::kPayroll) continue;
      for (size_t k = 0; k < book.RecordCount(i) && k < kNamedRecords; ++k)
        records.push_back(book.RecordAt(i, k).record);
    }
  }
  std::vector<bool> named(book.items.size(), false);
  for (const OpenCheck& check : book.open_checks) {
    if (!check.item) {
      records.push_back(check.record);
    } else if (!matching.item_used[*check.item] && !named[*check.item]) {
      named[*check.item] = true;
      for (size_t k = 0; k < book.RecordCount(*check.item) && k < kNamedRecords; ++k)
        records.push_back(book.RecordAt(*check.item, k).record);
    }
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

// Marks one matched line's open items, each under its record lock, and
// says each mark once it is synced. False when a record was changed at
// another desk since it was read (it is then left as it is).
bool MarkLine(BooksRun& run, const StatementOptions& options, const StatementBook& book,
              const LineMatch& match, std::optional<RecordFile>& transact, std::optional<RecordFile>& payck) {
  bool sound = true;
  const auto say = [&](MarkResult result, const std::string& what) {
    switch (result) {
      case MarkResult::kMarked: run.out << "      marked cleared: " << what << '\n'; break;
      case MarkResult::kAlreadyMarked: run.out << "      already marked cleared: " << what << '\n'; break;
      case MarkResult::kChanged:
        run.out << "      NOT marked: " << what << " was changed at another desk since it was read\n";
        sound = false;
        break;
    }
  };
  for (const size_t i : match.items) {
    const BookItem& item = book.items[i];
    if (item.cleared) continue;
    if (item.kind == BookItem::Kind::kPayroll) {
      run.file = kPayck;
      if (!payck) payck.emplace(RecordFile::Open(run.access, run.settings, kPayck, payroll_layout::kLength));
      const StatementBook::ItemRecord& r = book.item_record[i];
      say(MarkPayrollCleared(*payck, r.record, item.number, r.amount),
          "Payck record " + std::to_string(r.record));
      continue;
    }
    if (item.kind != BookItem::Kind::kCheck) continue;
    run.file = options.transact;
    if (!transact) transact.emplace(RecordFile::Open(run.access, run.settings, options.transact, t::kLength));
    for (const StatementBook::ItemRecord& r : book.Records(i)) {
      say(MarkCheckCleared(*transact, r.record, book.bank, item.number, r.amount),
          "record " + std::to_string(r.record));
    }
  }
  run.file.clear();
  return sound;
}

const char* kSectionNames[] = {"MATCHED", "AMOUNT DIFFERS (never marked)", "ALREADY CLEARED",
                               "NEEDS A CHOICE (never decided for you)", "ON THE STATEMENT ONLY"};

}  // namespace

std::string DefaultProfileName(int bank) { return "bank" + std::to_string(bank) + ".profile"; }

int RunStatement(BooksRun& run, const StatementOptions& options) {
  std::string problem;
  const std::optional<std::string> bytes = ReadWhole(options.file, problem);
  if (!bytes) return FileProblem(run, options.file, 0, problem);
  if (options.guess) return WriteGuess(run, options, *bytes);

  StatementRead read;
  // A draft's line marked '?' is one it could not decide: the report is
  // made, but nothing is marked until the user has looked at it.
  bool profile_unchecked = false;
  if (LooksLikeOfx(*bytes)) {
    read = ReadOfxStatement(options.file, *bytes);
  } else {
    const std::string profile_path = ProfilePath(run, options);
    const std::optional<std::string> profile_text = ReadWhole(profile_path, problem);
    if (!profile_text) {
      return FileProblem(
          run, profile_path, 0,
          problem + "; a CSV statement is read through its bank's profile (draft one with --guess)");
    }
    const ProfileRead profile = ParseProfile(*profile_text);
    if (!profile.Ok()) return FileProblem(run, profile_path, profile.problem_line, profile.problem);
    for (const UncheckedLine& unchecked : profile.unchecked) {
      run.err << "tallybook: " << profile_path << ": line " << unchecked.line << ": '" << unchecked.key
              << "' is not checked yet: look at it, then take the '?' before it away\n";
    }
    profile_unchecked = !profile.unchecked.empty();
    if (profile_unchecked && options.mark) {
      run.err << "tallybook: nothing is marked while the profile has lines not checked\n";
      return 2;
    }
    read = ReadCsvStatement(*bytes, profile.profile);
  }
  if (!read.Ok()) return FileProblem(run, options.file, read.problem_line, read.problem);
  const BankStatement& statement = read.statement;
  const StatementDate end = *statement.end;

  // Deposits of the period that the statement does not show are in transit.
  const long period_start = statement.start ? DayNumber(*statement.start) : DayNumber(end) - 31;
  StatementBook book = ReadStatementBook(run, options.transact, options.bank, period_start, end,
                                         options.payroll.value_or(true));
  // Payroll checks count when asked, or else when the statement pays one
  // of them: Payck does not say which bank they are drawn on.
  Matching matching = MatchStatement(statement.lines, book.items, end);
  bool payroll = book.has_payroll && options.payroll.value_or(true);
  if (book.has_payroll && !options.payroll) {
    payroll = false;
    for (size_t i = book.first_payroll_item; i < book.items.size(); ++i)
      payroll = payroll || matching.item_used[i];
  }
  if (book.has_payroll && !payroll) {
    book.items.resize(book.first_payroll_item);
    book.item_record.resize(book.first_payroll_item);
    book.item_in_walk.resize(book.first_payroll_item);
    book.open_payroll.clear();
    matching = MatchStatement(statement.lines, book.items, end);
  }

  Report report{
      run,       options,
      statement, book,
      matching,  ReadRecordTexts(run, options.transact, NamedRecords(book, matching, end, period_start))};
  std::ostream& out = run.out;
  out << "Statement of bank " << options.bank;
  if (!statement.account.empty()) out << ", account " << statement.account;
  out << ": " << (statement.start ? DateText(*statement.start) : std::string("?")) << " to " << DateText(end)
      << ", lines: " << statement.lines.size() << "\n";
  out << "Ending balance: "
      << (statement.ending_balance ? CentsText(*statement.ending_balance) : std::string("not in the file"))
      << "\n";

  bool needs_user = profile_unchecked;
  std::string text;
  std::optional<RecordFile> transact_file;
  std::optional<RecordFile> payck_file;
  for (int section = 0; section < 5; ++section) {
    const auto outcome = static_cast<Outcome>(section);
    size_t count = 0;
    for (const LineMatch& match : matching.lines) count += match.outcome == outcome;
    out << "\n" << kSectionNames[section] << ": " << count << "\n";
    if (count > 0 && outcome != Outcome::kMatched && outcome != Outcome::kAlreadyCleared) needs_user = true;
    for (size_t l = 0; l < statement.lines.size(); ++l) {
      const LineMatch& match = matching.lines[l];
      if (match.outcome != outcome) continue;
      // A line and its items are put together in one text, then written.
      text.assign("  ");
      AppendLineText(text, statement.lines[l]);
      text += '\n';
      for (const size_t i : match.items) {
        text += "    ";
        if (outcome == Outcome::kNeedsChoice) text += "fits ";
        report.AppendItemText(text, i);
        text += '\n';
      }
      out << text;
      if (options.mark && outcome == Outcome::kMatched &&
          !MarkLine(run, options, book, match, transact_file, payck_file)) {
        needs_user = true;
      }
    }
  }

  // The lines, each ending in a line end, and their count: the count is
  // said before them.
  std::string book_only;
  size_t book_only_lines = 0;
  // A check of several records is said once, in book order.
  std::vector<bool> listed(book.items.size(), false);
  for (const OpenCheck& check : book.open_checks) {
    if (check.item && (matching.item_used[*check.item] || listed[*check.item])) continue;
    if (check.item) {
      listed[*check.item] = true;
      book_only += "  not paid yet: ";
      report.AppendItemText(book_only, *check.item);
    } else {
      book_only += "  not paid yet: a check numbered below 0, ";
      report.AppendRecordDetail(book_only, check.record);
    }
    book_only += '\n';
    ++book_only_lines;
  }
  for (const OpenPayrollCheck& check : book.open_payroll) {
    if (matching.item_used[check.item]) continue;
    book_only += "  not paid yet: ";
    report.AppendItemText(book_only, check.item);
    book_only += '\n';
    ++book_only_lines;
  }
  for (size_t i = 0; i < book.first_payroll_item; ++i) {
    if (!InTransit(book, matching, i, end, period_start)) continue;
    book_only += "  in transit: ";
    report.AppendItemText(book_only, i);
    book_only += '\n';
    ++book_only_lines;
  }
  out << "\nIN THE BOOK ONLY: " << book_only_lines << "\n" << book_only;

  out << "\nThe reconciliation for " << MonthDayText(end.month, end.day)
      << ", the matched checks counted as cleared" << (payroll ? ", payroll checks included" : "") << ":\n";
  if (!statement.ending_balance) {
    out << "  (not worked out: the statement file gives no ending balance)\n";
    return 1;
  }
  const Summary summary =
      WorkOutSummary(book, matching, payroll, static_cast<double>(*statement.ending_balance) / 100.0);
  WriteSummary(out, summary);
  if (!(std::fabs(reconciliation_difference(summary)) < 0.005)) needs_user = true;
  return needs_user ? 1 : 0;
}

}  // namespace tb::books
