#include "books/export/export.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "book/class_subtotals.h"
#include "book/record_year.h"
#include "book/year_end_records.h"
#include "books/export/date_plan.h"
#include "books/transact_book.h"
#include "console/calendar.h"
#include "console/command_line.h"
#include "formats/text_table_names.h"

namespace tb::books {
namespace {

constexpr std::string_view kNonBankAccount = "equity:non-bank";
constexpr std::string_view kOpeningAccount = "equity:opening balances";
constexpr std::string_view kUnclassified = "unclassified";
// hledger's tag of the transactions that close one year and open the next,
// its value the year opened, so that a report over both years can leave
// them out (not:tag:clopen=2027) and still see each bank's balance.
constexpr std::string_view kClopenTag = "clopen";
// Postings are lined up so that the amounts stand in one column.
constexpr size_t kAccountColumn = 44;

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// One part of an account name: hledger ends an account name at two blanks
// and splits it at colons, so blanks are run together and colons become
// dashes; a semicolon could read as a comment.
std::string AccountPart(std::string_view file_text, std::string_view fallback) {
  std::string text;
  for (char c : utf8_from_cp437(file_text)) {
    if (c == ':') c = '-';
    if (c == ';') c = ',';
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? std::string(fallback) : text;
}

// A tag value ends at a comma.
std::string TagValue(std::string_view file_text) {
  std::string text = Trimmed(utf8_from_cp437(file_text));
  std::replace(text.begin(), text.end(), ',', ';');
  return text;
}

// The date a record is exported on, as a day code: its stored date in the
// book's year (place 0) or the next (place 1), a day past the end of its
// month (30 February, which the ledger accepts) taken as the month's last
// day.
int CalendarDay(int month, int day, int year, int place) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return kNoDate;
  return (place * 12 + month) * 32 + std::min(day, DaysInMonth(month, year + place));
}

// A day code's month as stored, 1 to 12, and how many years it lies after
// the book's.
int StoredMonth(int code) { return (code / 32 - 1) % 12 + 1; }
int YearsOn(int code) { return (code / 32 - 1) / 12; }

// Account names for banks and classes. Each bank has an account of its
// own, so that its balance assertions hold even when two banks share a
// name; classes of one name and type share theirs.
class AccountNames {
 public:
  // Every account a journal may name is made here, so that all are
  // declared before the first transaction: those of the tables, then those
  // that records name beyond them (banks and classes as the first pass
  // found them).
  AccountNames(const NameTables& tables, const std::bitset<256>& banks, const std::bitset<256>& classes)
      : tables_(tables) {
    Claim(std::string(kNonBankAccount), "reserved");
    Claim(std::string(kOpeningAccount), "reserved");
    for (int n = 1; n <= tables.bank_count; ++n) Bank(n);
    for (int n = 1; n <= tables.class_count; ++n) Class(n);
    Class(0);
    for (int n = 1; n < 256; ++n) {
      if (banks[static_cast<size_t>(n)]) Bank(n);
    }
    for (int n = 1; n < 256; ++n) {
      if (classes[static_cast<size_t>(n)]) Class(n);
    }
  }

  const std::string& Bank(int n) {
    // Every number the records name was made in the constructor; the rest
    // only asks for them again, once or twice a record.
    if (n >= 0 && n < 256 && bank_names_[static_cast<size_t>(n)] != nullptr)
      return *bank_names_[static_cast<size_t>(n)];
    auto found = banks_.find(n);
    if (found != banks_.end()) return found->second;
    const std::string label = "bank " + std::to_string(n);
    const std::string& file_name = tables_.BankName(n);
    std::string& name = banks_[n] = Claim("assets:bank:" + AccountPart(file_name, label), label);
    if (n >= 0 && n < 256) bank_names_[static_cast<size_t>(n)] = &name;
    return name;
  }

  const std::string& Class(int n) {
    if (n >= 0 && n < 256 && class_names_[static_cast<size_t>(n)] != nullptr)
      return *class_names_[static_cast<size_t>(n)];
    auto found = classes_.find(n);
    if (found != classes_.end()) return found->second;
    const std::string label = "class " + std::to_string(n);
    std::string name;
    if (n == 0) {
      name = kUnclassified;
    } else if (n > tables_.class_count) {
      name = std::string(kUnclassified) + ":" + label;
    } else {
      static constexpr std::string_view kPrefix[4] = {"unclassified:", "expenses:", "revenue:", "equity:"};
      const ClassKind type = tables_.ClassType(n);
      name = std::string(kPrefix[type >= kExpense && type <= kNeitherExpenseNorRevenue ? type : 0]) +
             AccountPart(tables_.ClassName(n), label);
    }
    std::string& account = classes_[n] = Claim(name, "class");
    if (n >= 0 && n < 256) class_names_[static_cast<size_t>(n)] = &account;
    return account;
  }

  const std::vector<std::string>& Declared() const { return order_; }

 private:
  std::string Claim(std::string name, const std::string& owner) {
    for (;;) {
      auto [it, fresh] = owners_.emplace(name, owner);
      if (fresh) {
        order_.push_back(name);
        return name;
      }
      if (it->second == owner) return name;
      name += " - " + owner;
    }
  }

  const NameTables& tables_;
  std::map<int, std::string> banks_;
  std::map<int, std::string> classes_;
  // The map entries by number, which stay where they are.
  std::array<const std::string*, 256> bank_names_{};
  std::array<const std::string*, 256> class_names_{};
  std::map<std::string, std::string> owners_;
  std::vector<std::string> order_;
};

// Characters, not bytes, of a UTF-8 text.
size_t Utf8Length(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The texts of a record for its description line, in strings kept from
// one record to the next.
struct EntryTexts {
  std::string description;
  std::string payee;
  bool cleared = false;
};

// A text field for the description line: without its padding, in UTF-8, a
// semicolon (which would start a comment) made a comma.
void DescriptionInto(std::string& out, const Record& record, const Field& field) {
  // Blanks and zero bytes trimmed from both ends, by plain loops: a search
  // for either of two characters looks each one up in the pair.
  const char* begin = reinterpret_cast<const char*>(record.Bytes().data()) + field.offset;
  const char* end = begin + field.width;
  const auto padding = [](char c) { return c == ' ' || c == '\0'; };
  while (begin < end && padding(*begin)) ++begin;
  while (end > begin && padding(end[-1])) --end;
  out.clear();
  if (begin == end) return;
  append_utf8_from_cp437(out, std::string_view(begin, static_cast<size_t>(end - begin)));
  std::replace(out.begin(), out.end(), ';', ',');
}

void TextsOf(const Record& record, EntryTexts& texts) {
  namespace f = transaction_layout;
  DescriptionInto(texts.description, record, f::description);
  DescriptionInto(texts.payee, record, f::payee);
  std::replace(texts.payee.begin(), texts.payee.end(), '|', '/');
  const uint8_t cleared = record.Bytes()[static_cast<size_t>(f::cleared.offset)];
  texts.cleared = cleared == 'Y' || cleared == 'y';
}

// What the first pass learns of the book: the banks and classes its
// records name, and the first record's date.
struct BookSurvey {
  std::bitset<256> banks;
  std::bitset<256> classes;
  bool year_end_records = false;
};

// The records a year's close writes, and the set-up program's openings,
// are set against the opening balances' equity, never a class.
enum class YearEndKind { kNone, kOpening, kCarriedCheck };

YearEndKind YearEndKindOf(const BookEntry& entry, const Record& record) {
  // Most records name a class or contractor: their texts are not decoded.
  if (entry.class_number != 0 || entry.contractor_number != 0) return YearEndKind::kNone;
  const TransactionRecord t = decode_transaction(record);
  if (is_opening_record(t)) return YearEndKind::kOpening;
  if (is_carried_check(t)) return YearEndKind::kCarriedCheck;
  return YearEndKind::kNone;
}

class JournalWriter {
 public:
  JournalWriter(BooksRun& run, const NameTables& tables, const BookSurvey& survey,
                std::string_view transact_name, const ExportedYear& year, int places)
      : run_(run),
        tables_(tables),
        accounts_(tables, survey.banks, survey.classes),
        transact_name_(transact_name),
        year_(year.year),
        closed_(year.closed),
        clopen_tagged_(survey.year_end_records || year.closed),
        places_(places) {
    dates_.resize(kLastDay + 1);
    for (int code = kFirstDay; code <= kLastDay; ++code) dates_[static_cast<size_t>(code)] = Date(code);
    text_.reserve(kFlushBytes + 4096);
  }

  void Header(long records) {
    std::ostream& out = run_.out;
    out << "; " << transact_name_ << " as an hledger journal, exported by tallybook " << kTallybookVersion
        << ".\n"
        << "; " << records << (records == 1 ? " record" : " records")
        << ". The book keeps month and day only; the year is " << year_ << ".\n"
        << "; Every posting to bank 1 or 2 asserts the balance stored in its record, at the book's\n"
        << "; precision of " << places_ << " decimal places.\n\n"
        << "commodity $\n    format $1000." << std::string(static_cast<size_t>(places_), '0') << "\n\n";
    for (std::string_view tag : {"record", "contractor", "book-date"}) out << "tag " << tag << '\n';
    if (clopen_tagged_) out << "tag " << kClopenTag << '\n';
    out << '\n';
    for (const std::string& account : accounts_.Declared()) out << "account " << account << '\n';
  }

  void Opening(const std::array<long long, 2>& opening, int planned_day) {
    if (opening[0] == 0 && opening[1] == 0) return;
    text_ += '\n' + Date(planned_day) + " opening balances  ; before record 1\n";
    long long total = 0;
    for (int bank = 1; bank <= 2; ++bank) {
      const long long amount = opening[static_cast<size_t>(bank - 1)];
      if (amount == 0) continue;
      BankPosting(bank, amount);
      total += amount;
    }
    Posting(std::string(kOpeningAccount), -total);
  }

  // Every record in order, with its planned day and how many years after
  // the book's its stored date is.
  void Record(const BookEntry& entry, const tb::Record& record, int planned_day, int years_on) {
    const bool exported = entry.amount && !entry.all_zero;
    Unsound(entry, exported, planned_day);
    if (!exported) {
      if (left_out_last_ == 0) left_out_first_ = entry.number;
      left_out_last_ = entry.number;
      left_out_zero_ |= entry.all_zero;
      left_out_amount_ |= !entry.amount;
      return;
    }
    LeftOut();
    TextsOf(record, texts_);
    Transaction(entry, texts_, YearEndKindOf(entry, record), planned_day, years_on);
    if (text_.size() >= kFlushBytes) Flush();
  }

  void Trailer(const TransactBook& book) {
    LeftOut();
    if (closed_) Closing();
    Flush();
    ReportUnsound();
    if (book.TrailingBytes() > 0) {
      run_.err << "tallybook: " << transact_name_ << ": a partial record of " << book.TrailingBytes()
               << (book.TrailingBytes() == 1 ? " byte" : " bytes") << " after record " << book.WholeRecords()
               << " is not exported\n";
      ++unsound_;
    }
    if (moved_records_ > 0) {
      run_.err << "tallybook: " << transact_name_ << ": " << moved_records_
               << (moved_records_ == 1 ? " record is" : " records are")
               << " exported on another date than stored: a day its month lacks, or a date out of the"
                  " book's order (see the book-date tags)\n";
    }
  }

  int Status() const { return unsound_ == 0 ? 0 : 1; }

 private:
  void Transaction(const BookEntry& entry, const EntryTexts& texts, YearEndKind kind, int planned_day,
                   int years_on) {
    const bool moved = StoredMonth(planned_day) != entry.month || planned_day % 32 != entry.day ||
                       YearsOn(planned_day) != years_on;
    if (moved && entry.problems == 0) ++moved_records_;

    std::string& out = text_;
    out += '\n';
    out += dates_[static_cast<size_t>(planned_day)];
    if (texts.cleared) out += " *";
    const std::string& payee = texts.payee;
    const std::string& description = texts.description;
    const bool has_text = !payee.empty() || !description.empty();
    const char lead = !payee.empty() ? payee[0] : description.empty() ? ' ' : description[0];
    if (entry.check_number != 0) {
      out += " (";
      AppendNumber(entry.check_number);
      out += ')';
    } else if (lead == '(' || lead == '*' || lead == '!') {
      out += " ()";  // so that the text is not read as a code or a mark
    }
    if (has_text) {
      out += ' ';
      if (!payee.empty()) {
        out += payee;
        out += description.empty() ? " |" : " | ";
      }
      out += description;
    }
    out += "  ; record: ";
    AppendNumber(entry.number);
    out += '\n';
    if (entry.contractor_number > 0) {
      const std::string& name = tables_.ContractorName(entry.contractor_number);
      const std::string value = TagValue(name);
      out += "    ; contractor: ";
      out += value.empty() ? "no. " + std::to_string(entry.contractor_number) : value;
      out += '\n';
    }
    if (moved) {
      out += "    ; book-date: " + TwoDigits(entry.month) + '-' + TwoDigits(entry.day) + '\n';
    }
    if (kind != YearEndKind::kNone) ClopenTag(year_);

    const long long amount = *entry.amount;
    const int bank = entry.bank_number;
    const auto assertion = [&](int b) -> std::optional<long long> {
      if (b < 1 || b > 2) return std::nullopt;
      return entry.balance[static_cast<size_t>(b - 1)];
    };
    const bool moves_bank = moves_bank_money(bank, entry.check_number);
    if (kind != YearEndKind::kNone) {
      // A carried check the old book found cleared later keeps its place
      // but moves nothing: only its bank's balance is asserted.
      const long long moved_amount = moves_bank ? balance_direction(entry.check_number) * amount : 0;
      Posting(opening_, -moved_amount);
      if (moves_bank) {
        BankPosting(bank, moved_amount, assertion(bank));
      } else if (assertion(bank)) {
        Posting(accounts_.Bank(bank), 0, assertion(bank));
      }
      return;
    }
    const std::string& class_account = accounts_.Class(entry.class_number);
    const int charge = class_charge_sign(tables_.ClassType(entry.class_number), bank, entry.check_number);
    Posting(class_account, charge * amount);
    if (moves_bank) {
      BankPosting(bank, -charge * amount, assertion(bank));
    } else {
      // No bank moves: the class is set against the non-bank account.
      Posting(non_bank_, -charge * amount);
      // Still a record of bank 1 or 2: its stored balance is asserted.
      if (assertion(bank)) Posting(accounts_.Bank(bank), 0, assertion(bank));
    }
  }

  // A transaction of the year's end: "    ; clopen: 2027".
  void ClopenTag(int year_opened) {
    text_ += "    ; ";
    text_ += kClopenTag;
    text_ += ": ";
    AppendNumber(year_opened);
    text_ += '\n';
  }

  // A closed year's last transaction, as hledger's close writes it: each
  // kept bank's balance in the journal taken to the opening balances'
  // equity on the year's last day, asserted zero after it, so that the next
  // year's openings bring it back.
  void Closing() {
    if (running_[0] == 0 && running_[1] == 0) return;
    text_ += '\n';
    text_ += dates_[static_cast<size_t>(kBookYearsLastDay)];
    text_ += " closing balances\n";
    ClopenTag(year_ + 1);
    long long total = 0;
    for (int bank = 1; bank <= 2; ++bank) {
      const long long balance = running_[static_cast<size_t>(bank - 1)];
      if (balance == 0) continue;
      total += balance;
      BankPosting(bank, -balance, 0);
    }
    Posting(opening_, total);
  }

  // A posting to a bank, its money counted in the journal's running
  // balance of banks 1 and 2 for the closing.
  void BankPosting(int bank, long long micros, const std::optional<long long>& assertion = std::nullopt) {
    if (kept_bank(bank) != 0) running_[static_cast<size_t>(bank - 1)] += micros;
    Posting(accounts_.Bank(bank), micros, assertion);
  }

  void AppendNumber(long n) {
    char digits[24];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }

  // The journal is built in a block and written when the block is full.
  void Flush() {
    run_.out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

  // Records left out of the journal in a row are one comment.
  void LeftOut() {
    if (left_out_last_ == 0) return;
    std::ostringstream out;
    const char* why = left_out_zero_ && left_out_amount_ ? "amounts out of range or all bytes zero"
                      : left_out_zero_                   ? "all bytes zero"
                                                         : "amounts out of range";
    if (left_out_first_ == left_out_last_) {
      out << "\n; record " << left_out_first_
          << " not exported: " << (left_out_zero_ ? "all its bytes are zero" : "its amount is out of range")
          << '\n';
    } else {
      out << "\n; records " << left_out_first_ << " to " << left_out_last_ << " not exported ("
          << left_out_last_ - left_out_first_ + 1 << " records): " << why << '\n';
    }
    text_ += out.str();
    left_out_last_ = 0;
    left_out_zero_ = false;
    left_out_amount_ = false;
  }

  // Records that cannot be read soundly in a row are one message.
  void Unsound(const BookEntry& entry, bool exported, int planned_day) {
    if (entry.problems == 0) {
      ReportUnsound();
      return;
    }
    if (run_last_ == 0) {
      run_first_ = entry;
      run_problems_ = 0;
      run_exported_ = 0;
    }
    run_last_ = entry.number;
    run_problems_ |= entry.problems;
    if (exported) {
      if (run_exported_ == 0) run_first_day_ = planned_day;
      run_last_day_ = planned_day;
      ++run_exported_;
    }
  }

  void ReportUnsound() {
    if (run_last_ == 0) return;
    std::ostream& err = run_.err;
    const long count = run_last_ - run_first_.number + 1;
    err << "tallybook: " << transact_name_ << ": ";
    if (count == 1) {
      err << "record " << run_first_.number << ": ";
      WriteProblems(err, run_first_, ", ");
    } else {
      err << "records " << run_first_.number << " to " << run_last_ << " (" << count << " records): ";
      WriteProblemKinds(err, run_problems_);
    }
    err << "; ";
    if (run_exported_ == 0) {
      err << "not exported";
    } else {
      if (run_exported_ < count) err << run_exported_ << " exported ";
      if (run_first_day_ == run_last_day_) {
        err << (run_exported_ < count ? "on " : "exported on ") << Date(run_first_day_);
      } else {
        err << (run_exported_ < count ? "from " : "exported from ") << Date(run_first_day_) << " to "
            << Date(run_last_day_);
      }
      if (run_exported_ < count) err << ", " << count - run_exported_ << " not exported";
    }
    err << '\n';
    unsound_ += count;
    run_last_ = 0;
  }

  void Posting(const std::string& account, long long micros,
               const std::optional<long long>& assertion = std::nullopt) {
    const size_t width = Utf8Length(account);
    text_ += "    ";
    text_ += account;
    text_.append(width + 2 > kAccountColumn ? 2 : kAccountColumn - width, ' ');
    text_ += '$';
    AppendDecimalFromMicros(text_, micros);
    if (assertion) {
      text_ += " = $";
      AppendDecimalFromMicros(text_, *assertion);
    }
    text_ += '\n';
  }

  std::string Date(int code) const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year_ + YearsOn(code), StoredMonth(code), code % 32);
    return text;
  }

  static constexpr size_t kFlushBytes = size_t{64} * 1024;

  BooksRun& run_;
  const NameTables& tables_;
  AccountNames accounts_;
  std::string transact_name_;
  int year_;
  bool closed_;
  bool clopen_tagged_;
  int places_;
  const std::string non_bank_{kNonBankAccount};
  const std::string opening_{kOpeningAccount};
  // Each kept bank's balance as the journal's postings add it up.
  std::array<long long, 2> running_{};
  // Every day code's date, written once.
  std::vector<std::string> dates_;
  std::string text_;
  EntryTexts texts_;
  long unsound_ = 0;
  long moved_records_ = 0;
  // The run of records left out of the journal.
  long left_out_first_ = 0;
  long left_out_last_ = 0;
  bool left_out_zero_ = false;
  bool left_out_amount_ = false;
  // The run of records that cannot be read soundly.
  BookEntry run_first_;
  long run_last_ = 0;
  unsigned run_problems_ = 0;
  long run_exported_ = 0;
  int run_first_day_ = 0;
  int run_last_day_ = 0;
};

}  // namespace

int ExportJournal(BooksRun& run, std::string_view transact_name, const ExportedYear& exported) {
  const int year = exported.year;
  NameTables tables;
  run.file = kBankFile;
  read_bank_file(run.access, run.settings, tables);
  run.file = kClassFile;
  read_class_file(run.access, run.settings, tables);
  run.file = "CONTRACT";
  LoadContractorNames(run.access, run.settings, tables);
  run.file = std::string(transact_name);
  TransactBook book(run.access, run.settings, transact_name);

  // Two passes: the dates are planned and the accounts found over the whole
  // book first, so that every account is declared before it is used.
  DatePlanner planner;
  BookSurvey survey;
  RecordYear planned_years;
  for (long n = 1; n <= book.Records(); ++n) {
    const BookEntry entry = book.Entry(n);
    planner.Add(CalendarDay(entry.month, entry.day, year, planned_years.place(entry.month)));
    if (!entry.amount || entry.all_zero) continue;
    survey.banks[static_cast<size_t>(entry.bank_number)] = true;
    survey.classes[static_cast<size_t>(entry.class_number)] = true;
    if (!survey.year_end_records && YearEndKindOf(entry, book.Read(n)) != YearEndKind::kNone) {
      survey.year_end_records = true;
    }
  }
  DatePlan plan(planner.Steps());

  JournalWriter journal(run, tables, survey, transact_name, exported, book.Places());
  journal.Header(book.Records());
  RecordYear years;
  for (long n = 1; n <= book.Records(); ++n) {
    const BookEntry entry = book.Entry(n);
    const int years_on = years.place(entry.month);
    const int planned_day = plan.Next(CalendarDay(entry.month, entry.day, year, years_on));
    if (n == 1) journal.Opening(OpeningBalances(entry), planned_day);
    journal.Record(entry, book.Read(n), planned_day, years_on);
  }
  journal.Trailer(book);
  return journal.Status();
}

}  // namespace tb::books
