#include "books/export.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "books/transact_book.h"
#include "console/command_line.h"

namespace tb::books {
namespace {

constexpr std::string_view kNonBankAccount = "equity:non-bank";
constexpr std::string_view kOpeningAccount = "equity:opening balances";
constexpr std::string_view kUnclassified = "unclassified";
// Postings are lined up so that the amounts stand in one column.
constexpr size_t kAccountColumn = 44;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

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
  for (char c : Utf8FromCp437(file_text)) {
    if (c == ':') c = '-';
    if (c == ';') c = ',';
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? std::string(fallback) : text;
}

// A text for the description line, where a semicolon would start a comment.
std::string DescriptionText(std::string_view file_text) {
  std::string text = Trimmed(Utf8FromCp437(file_text));
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

// A tag value ends at a comma.
std::string TagValue(std::string_view file_text) {
  std::string text = Trimmed(Utf8FromCp437(file_text));
  std::replace(text.begin(), text.end(), ',', ';');
  return text;
}

std::string Dollars(long long micros) { return "$" + DecimalFromMicros(micros); }

// A day of the year as month x 32 + day; kNoDate for a record without a
// sound date.
constexpr int kNoDate = -1;
constexpr int kFirstDay = 1 * 32 + 1;
constexpr int kLastDay = 12 * 32 + 31;

// The date a record is exported on, as a day code: its stored date, a day
// past the end of its month (30 February, which the ledger accepts) taken
// as the month's last day.
int CalendarDay(const TransactionRecord& t, int year) {
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return kNoDate;
  return t.month * 32 + std::min(t.day, DaysInMonth(t.month, year));
}

// hledger checks balance assertions in date order, the book holds its
// balances in record order, so the exported dates must not go backwards.
// The longest run of records already in date order keeps its dates; every
// other record (and one without a sound date) takes the nearest date that
// fits between its neighbours, so that one mistyped date moves one record.
std::vector<int> PlanDates(const std::vector<int>& days) {
  const size_t n = days.size();
  std::vector<long> parent(n, -1);
  std::vector<size_t> tails;  // index of the last record of the best run of each length
  for (size_t i = 0; i < n; ++i) {
    if (days[i] == kNoDate) continue;
    const auto at = std::upper_bound(tails.begin(), tails.end(), days[i],
                                     [&](int day, size_t index) { return day < days[index]; });
    if (at != tails.begin()) parent[i] = static_cast<long>(*(at - 1));
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> keep(n, false);
  for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = parent[static_cast<size_t>(i)]) {
    keep[static_cast<size_t>(i)] = true;
  }
  std::vector<int> next_kept(n + 1, kLastDay);
  for (size_t i = n; i > 0; --i) next_kept[i - 1] = keep[i - 1] ? days[i - 1] : next_kept[i];
  std::vector<int> planned(n);
  int before = kFirstDay;
  for (size_t i = 0; i < n; ++i) {
    const int own = days[i] == kNoDate ? before : days[i];
    planned[i] = keep[i] ? own : std::max(before, std::min(own, next_kept[i + 1]));
    before = planned[i];
  }
  return planned;
}

// Account names for banks and classes. Each bank has an account of its
// own, so that its balance assertions hold even when two banks share a
// name; classes of one name and type share theirs.
class AccountNames {
 public:
  explicit AccountNames(const ReferenceTables& tables) : tables_(tables) {
    Claim(std::string(kNonBankAccount), "reserved");
    Claim(std::string(kOpeningAccount), "reserved");
    for (int n = 1; n <= tables.bank_count; ++n) Bank(n);
    for (int n = 1; n <= tables.class_count; ++n) Class(n);
    Class(0);
    declared_ = order_.size();
  }

  const std::string& Bank(int n) {
    auto found = banks_.find(n);
    if (found != banks_.end()) return found->second;
    const std::string label = "bank " + std::to_string(n);
    const std::string& file_name = tables_.BankName(n);
    return banks_[n] = Claim("assets:bank:" + AccountPart(file_name, label), label);
  }

  const std::string& Class(int n) {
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
      const int type = tables_.ClassType(n);
      name = std::string(kPrefix[type >= 1 && type <= 3 ? type : 0]) + AccountPart(tables_.ClassName(n), label);
    }
    return classes_[n] = Claim(name, "class");
  }

  // Accounts named by the tables (before any record is read), then those
  // that records named beyond them.
  std::vector<std::string> Declared() const { return {order_.begin(), order_.begin() + static_cast<long>(declared_)}; }
  std::vector<std::string> Extra() const { return {order_.begin() + static_cast<long>(declared_), order_.end()}; }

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

  const ReferenceTables& tables_;
  std::map<int, std::string> banks_;
  std::map<int, std::string> classes_;
  std::map<std::string, std::string> owners_;
  std::vector<std::string> order_;
  size_t declared_ = 0;
};

// Characters, not bytes, of a UTF-8 text.
size_t Utf8Length(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void Posting(std::ostream& out, const std::string& account, long long micros,
             const std::optional<long long>& assertion = std::nullopt) {
  const size_t width = Utf8Length(account);
  out << "    " << account << std::string(width + 2 > kAccountColumn ? 2 : kAccountColumn - width, ' ');
  out << Dollars(micros);
  if (assertion) out << " = " << Dollars(*assertion);
  out << '\n';
}

class JournalWriter {
 public:
  JournalWriter(BooksRun& run, const ReferenceTables& tables, std::string_view transact_name, int year)
      : run_(run), tables_(tables), accounts_(tables), transact_name_(transact_name), year_(year) {}

  void Header(long records) {
    std::ostream& out = run_.out;
    out << "; " << transact_name_ << " as an hledger journal, exported by tallybook " << kTallybookVersion << ".\n"
        << "; " << records << (records == 1 ? " record" : " records")
        << ". The book keeps month and day only; the year is " << year_ << ".\n"
        << "; Every posting to bank 1 or 2 asserts the balance stored in its record.\n\n"
        << "commodity $1000.00\n\n";
    for (const std::string& account : accounts_.Declared()) out << "account " << account << '\n';
  }

  void Opening(const std::array<long long, 2>& opening, int planned_day) {
    if (opening[0] == 0 && opening[1] == 0) return;
    std::ostream& out = run_.out;
    out << '\n' << Date(planned_day / 32, planned_day % 32) << " opening balances  ; before record 1\n";
    long long total = 0;
    for (int bank = 1; bank <= 2; ++bank) {
      const long long amount = opening[static_cast<size_t>(bank - 1)];
      if (amount == 0) continue;
      Posting(out, accounts_.Bank(bank), amount);
      total += amount;
    }
    Posting(out, std::string(kOpeningAccount), -total);
  }

  void Transaction(const BookEntry& entry, int planned_day) {
    std::ostream& out = run_.out;
    const TransactionRecord& t = entry.t;
    if (!entry.amount) {
      out << "\n; record " << entry.number << " not exported: its amount is out of range\n";
      Warn(entry, "not exported");
      return;
    }
    const int month = planned_day / 32;
    const int day = planned_day % 32;
    const bool moved = month != t.month || day != t.day;
    if (!entry.problems.empty()) {
      Warn(entry, "exported on " + Date(month, day));
    } else if (moved) {
      ++moved_records_;
    }

    out << '\n' << Date(month, day);
    if (t.cleared == "Y" || t.cleared == "y") out << " *";
    const std::string description = DescriptionText(t.description);
    std::string payee = DescriptionText(t.payee);
    std::replace(payee.begin(), payee.end(), '|', '/');
    std::string text = payee.empty() ? description : description.empty() ? payee + " |" : payee + " | " + description;
    if (t.check_number != 0) {
      out << " (" << t.check_number << ")";
    } else if (!text.empty() && (text[0] == '(' || text[0] == '*' || text[0] == '!')) {
      out << " ()";  // so that the text is not read as a code or a mark
    }
    if (!text.empty()) out << ' ' << text;
    out << "  ; record: " << entry.number << '\n';
    if (t.contractor_number > 0) {
      const std::string& name = tables_.ContractorName(t.contractor_number);
      const std::string value = TagValue(name);
      out << "    ; contractor: " << (value.empty() ? "no. " + std::to_string(t.contractor_number) : value) << '\n';
    }
    if (moved) out << "    ; book-date: " << TwoDigits(t.month) << '-' << TwoDigits(t.day) << '\n';

    const long long amount = *entry.amount;
    const std::string& class_account = accounts_.Class(t.class_number);
    const int bank = t.bank_number;
    const auto assertion = [&](int b) -> std::optional<long long> {
      if (b < 1 || b > 2) return std::nullopt;
      return entry.balance[static_cast<size_t>(b - 1)];
    };
    if (bank >= 1 && t.check_number > 0) {
      Posting(out, class_account, amount);
      Posting(out, accounts_.Bank(bank), -amount, assertion(bank));
    } else if (bank >= 1 && t.check_number == 0) {
      Posting(out, class_account, -amount);
      Posting(out, accounts_.Bank(bank), amount, assertion(bank));
    } else {
      // No bank moves: the class is set against the non-bank account, an
      // expense as a cost and a revenue as an income, anything else by
      // whether it carries a check number.
      const int type = tables_.ClassType(t.class_number);
      const bool cost = type == 1 || (type != 2 && t.check_number > 0);
      Posting(out, class_account, cost ? amount : -amount);
      Posting(out, std::string(kNonBankAccount), cost ? -amount : amount);
      // Still a record of bank 1 or 2: its stored balance is asserted.
      if (assertion(bank)) Posting(out, accounts_.Bank(bank), 0, assertion(bank));
    }
  }

  void Trailer(const TransactBook& book) {
    const std::vector<std::string> extra = accounts_.Extra();
    if (!extra.empty()) run_.out << '\n';
    for (const std::string& account : extra) run_.out << "account " << account << '\n';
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
  std::string Date(int month, int day) const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year_, month, day);
    return text;
  }

  void Warn(const BookEntry& entry, const std::string& what) {
    run_.err << "tallybook: " << transact_name_ << ": record " << entry.number << ": ";
    for (size_t i = 0; i < entry.problems.size(); ++i) run_.err << (i > 0 ? ", " : "") << entry.problems[i];
    run_.err << "; " << what << '\n';
    ++unsound_;
  }

  BooksRun& run_;
  const ReferenceTables& tables_;
  AccountNames accounts_;
  std::string transact_name_;
  int year_;
  long unsound_ = 0;
  long moved_records_ = 0;
};

}  // namespace

int export_journal(BooksRun& run, std::string_view transact_name, int year) {
  ReferenceTables tables;
  run.file = "BANK";
  load_bank_table(run.settings, tables);
  run.file = "CLASS";
  load_class_table(run.settings, tables);
  run.file = "CONTRACT";
  LoadContractorNames(run.settings, tables);
  run.file = std::string(transact_name);
  TransactBook book(run.settings, transact_name);

  // Two passes: the dates are planned over the whole book first.
  std::vector<int> days;
  days.reserve(static_cast<size_t>(book.Records()));
  for (long n = 1; n <= book.Records(); ++n) days.push_back(CalendarDay(book.Entry(n).t, year));
  const std::vector<int> planned = PlanDates(days);

  JournalWriter journal(run, tables, transact_name, year);
  journal.Header(book.Records());
  for (long n = 1; n <= book.Records(); ++n) {
    const BookEntry entry = book.Entry(n);
    const int planned_day = planned[static_cast<size_t>(n - 1)];
    if (n == 1) journal.Opening(OpeningBalances(entry), planned_day);
    journal.Transaction(entry, planned_day);
  }
  journal.Trailer(book);
  return journal.Status();
}

}  // namespace tb::books
