// Writes a whole company's books of a given size into a folder: the ledger's
// TRANSACT, CONTRACT, CARLOG, Payck and its text tables, and the launcher's
// trans, dbcr, INVENT, accounts and arap. Records go through the real
// layouts and encoders; the contents are deterministic, so every run of the
// benchmarks reads the same bytes.
//
// Usage: make_books FOLDER TRANSACTIONS
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "bench/book_info.h"
#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "formats/transact.h"
#include "storage/record.h"

namespace tb::bench {
namespace {

// A small fixed generator: the books must not change between machines.
class Random {
 public:
  uint32_t Next() {
    // The multiplication wraps modulo 2^64, which unsigned arithmetic defines, so the sequence is
    // the same on every platform.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Dropping the low 33 bits leaves 31, so results run from 0 to 2^31 - 1. The high bits of such
    // a generator vary better than the low ones, which matters because Range takes a remainder.
    return static_cast<uint32_t>(state_ >> 33);
  }
  // lo..hi inclusive.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  // An amount in whole cents from lo to hi dollars.
  double Cents(int lo, int hi) { return Range(lo * 100, hi * 100) / 100.0; }

 private:
  // The seed is fixed and main passes one generator through the writers, so an added, removed or
  // reordered draw changes all the values drawn after it, in later files too.
  uint64_t state_ = 0x5DEECE66DULL;
};

// Buffers whole records and writes them in large blocks.
class RecordWriter {
 public:
  explicit RecordWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")), path_(path) {
    if (file_ == nullptr) throw std::runtime_error("cannot create " + path);
    // Add drains after appending, so the buffer can pass kBlock by less than one record. The spare
    // 512 bytes avoid a reallocation for records up to that size.
    buffer_.reserve(kBlock + 512);
  }
  // Closes the file when an exception skips Close. Records still in the buffer are not written
  // here, so a complete file needs an explicit Close.
  ~RecordWriter() {
    if (file_ != nullptr) std::fclose(file_);
  }
  // A copy would share the FILE pointer, and both destructors would close it.
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // The bytes are copied into the buffer at once, so callers can refill and add the same Record
  // again and again.
  void Add(const Record& record) {
    auto bytes = record.Bytes();
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    ++count_;
    if (buffer_.size() >= kBlock) Drain();
  }
  // Counts records added, including those still in the buffer. Count() + 1 is therefore the
  // 1-based number of the next record, which WriteSuiteTransactions uses for its links.
  long Count() const { return count_; }
  void Close() {
    Drain();
    // stdio may hold back the last bytes until fclose, so a full disk can show up only here.
    if (std::fclose(file_) != 0) throw std::runtime_error("cannot write " + path_);
    file_ = nullptr;
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  void Drain() {
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      throw std::runtime_error("cannot write " + path_);
    }
    // clear keeps the capacity, so the next block fills the same memory.
    buffer_.clear();
  }
  std::FILE* file_;
  std::string path_;
  std::vector<uint8_t> buffer_;
  long count_ = 0;
};

// Binary mode keeps the \r\n line ends exactly as given. The tests run left to right, so nothing
// is written to a file that failed to open, and fclose's result counts as part of the write.
void WriteText(const std::string& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fclose(file) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

// The ledger's text tables, as the suite's set-up program writes them.
void WriteTables(const std::string& dir) {
  // The first line is the number of rows that follow, here and in CLASS, so it must change
  // whenever a row is added or removed.
  WriteText(dir + "/BANK", "2\r\nFirst National Bank,0,0\r\nFarmers Savings and Loan,0,0\r\n");
  WriteText(dir + "/CLASS",
            "12\r\nSales,2,0\r\nService Income,2,0\r\nInterest Income,2,0\r\nRent,1,0\r\n"
            "Utilities,1,0\r\nOffice Supplies,1,0\r\nContract Labor,1,0\r\nCar Expense,1,0\r\n"
            "Insurance,1,0\r\nAdvertising,1,0\r\nOwner Draw,3,0\r\nTransfer,3,0\r\n");
  // The numbers on this screen repeat the order of the rows in CLASS, and its last text line
  // groups them as CLASS's second column does: 2 for revenue, 1 for expense, 3 for neither. Change
  // both tables together.
  WriteText(dir + "/SCREEN",
            "\"  CLASSES\"\r\n"
            "\"  1 Sales                  7 Contract Labor\"\r\n"
            "\"  2 Service Income         8 Car Expense\"\r\n"
            "\"  3 Interest Income        9 Insurance\"\r\n"
            "\"  4 Rent                  10 Advertising\"\r\n"
            "\"  5 Utilities             11 Owner Draw\"\r\n"
            "\"  6 Office Supplies       12 Transfer\"\r\n"
            "\"\"\r\n"
            "\"  Revenue 1-3   Expense 4-10   Neither 11-12\"\r\n"
            "\"\"\r\n\"\"\r\n\"\"\r\n");
  WriteText(dir + "/company",
            "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\n"
            "Sole proprietor\r\n");
}

// Must equal the row count of CLASS, since WriteTransact draws class numbers from 1 to this.
constexpr int kClasses = 12;
// CONTRACT gets this many records, and TRANSACT and trans draw contractor numbers from 1 to it,
// with 0 for none.
constexpr int kContractors = 50;
constexpr int kAccounts = 60;
constexpr int kArApAccounts = 200;

// No leap day: the months add up to 365, the number of days DateOf spreads records over.
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct Date {
  int month = 1;
  int day = 1;
};

// Record i of n spread evenly over one year, in date order.
Date DateOf(long i, long n) {
  // Integer division gives a day from 0 to 364 for 0 <= i < n, and n must not be 0. For i = 500 of
  // n = 1000 it is 182; taking off the 181 days of January to June leaves 1, which is 2 July.
  // Fewer than 365 records skip days, more share them.
  long day_of_year = i * 365 / n;
  Date date;
  for (int month = 0; month < 12; ++month) {
    if (day_of_year < kMonthDays[static_cast<size_t>(month)]) {
      date.month = month + 1;
      date.day = static_cast<int>(day_of_year) + 1;
      return date;
    }
    day_of_year -= kMonthDays[static_cast<size_t>(month)];
  }
  // Reached only if i is n or more, as day 364 already falls on 31 December.
  return Date{12, 31};
}

// The statement day itself still belongs to the statement: 30 June gives false, 1 July true.
bool AfterStatement(const Date& date) {
  return date.month > kStatementMonth || (date.month == kStatementMonth && date.day > kStatementDay);
}

// WriteCarLog and WriteSuiteTransactions index this with a literal 12, so a change of size must
// reach them as well.
constexpr std::array<std::string_view, 12> kDescriptions{
    "Lumber for Oak Lane job", "Office rent",          "Phone and internet",
    "Kitchen remodel deposit", "Truck fuel",           "Liability insurance",
    "Paint and supplies",      "Porch repair payment", "Newspaper advertisement",
    "Subcontract framing",     "Owner draw",           "Transfer to savings"};
constexpr std::array<std::string_view, 10> kPayees{
    "Springfield Lumber",   "Maple Properties", "Illinois Bell",      "Mrs. Henderson",     "Shell Station",
    "State Farm Insurance", "Sherwin Williams", "Dr. and Mrs. Patel", "Springfield Herald", "Carl Carpentry"};

void WriteContract(const std::string& dir, Random& random) {
  namespace f = contract_layout;
  RecordWriter out(dir + "/CONTRACT");
  Record r(f::kLength);
  for (int i = 1; i <= kContractors; ++i) {
    r.SetText(f::name, "Contractor " + std::to_string(i) + " Building Co");
    r.SetText(f::street, std::to_string(100 + i) + " Elm Street");
    // i % 90 + 10 stays within 10 to 99, so the ZIP code always has five digits.
    r.SetText(f::city_state_zip, "Springfield, IL 627" + std::to_string(10 + i % 90));
    r.SetText(f::id_number, "37-" + std::to_string(1000000 + random.Range(0, 8999999)));
    r.SetDouble(f::total_paid, 0);
    out.Add(r);
  }
  out.Close();
}

// TRANSACT in date order with both running balances; checks of the balanced
// bank up to the statement date are cleared except about one in a thousand.
void WriteTransact(const std::string& dir, long n, Random& random, BookInfo& info) {
  namespace f = transaction_layout;
  RecordWriter out(dir + "/TRANSACT");
  Record r(f::kLength);
  // Opening balances, indexed by bank number; slot 0 only lets banks 1 and 2 be used as indexes
  // directly.
  std::array<double, 3> balance{0, 25000, 40000};
  std::array<int, 3> next_check{0, 1001, 5001};
  long uncleared = 0;
  for (long i = 0; i < n; ++i) {
    const Date date = DateOf(i, n);
    const int pick = random.Range(0, 19);
    // Of the 20 equally likely picks, 0-9 give bank 1 (half), 10-15 bank 2 (30%), 16-18 no bank
    // (15%) and 19 bank 3 (5%), which has no running balance here.
    const int bank = pick < 10 ? 1 : pick < 16 ? 2 : pick < 19 ? 0 : 3;
    int check = 0;
    // Six in ten transactions with a bank are checks. The rest keep check number 0, which the
    // statement benchmark takes as a deposit when the bank is 1.
    if (bank >= 1 && random.Range(0, 9) < 6) {
      if (bank <= 2) {
        check = next_check[static_cast<size_t>(bank)];
        // Numbers run on per bank and wrap from 9999 to 1, never 0, because 0 would turn the check
        // into a deposit. Large books therefore repeat check numbers.
        next_check[static_cast<size_t>(bank)] = check % 9999 + 1;
      } else {
        check = random.Range(1, 9999);
      }
    }
    const double amount = check > 0 ? random.Cents(5, 2500) : random.Cents(50, 4000);
    // Both balances go in and come back, so each record can store the two as they stand after it.
    // The benchmarks' read pass recomputes them and counts any that differ.
    const BankBalances after = balances_after({balance[1], balance[2]}, check, bank, amount);
    balance[1] = after[0];
    balance[2] = after[1];
    bool cleared = true;
    // After the statement date about one check in three is cleared. The conditions before each
    // draw short-circuit, so deposits use up no random number here.
    if (check > 0 && AfterStatement(date)) cleared = random.Range(0, 2) == 0;
    if (check > 0 && !AfterStatement(date) && random.Range(0, 999) == 0) cleared = false;
    // Counts just the open checks that the statement's reconciliation can ask about: the balanced
    // bank's, dated up to 30 June.
    if (check > 0 && bank == kBalancedBank && !AfterStatement(date) && !cleared) ++uncleared;

    const size_t text = static_cast<size_t>(random.Range(0, static_cast<int>(kDescriptions.size()) - 1));
    r.SetByte(f::month, date.month);
    r.SetByte(f::day, date.day);
    r.SetText(f::description, kDescriptions[text]);
    // There are fewer payees than descriptions, so the index wraps: description 10, "Owner draw",
    // goes with payee 0.
    r.SetText(f::payee, kPayees[text % kPayees.size()]);
    r.SetDouble(f::amount, amount);
    r.SetByte(f::class_number, random.Range(1, kClasses));
    r.SetByte(f::contractor_number, random.Range(0, 4) == 0 ? random.Range(1, kContractors) : 0);
    r.SetInt16(f::check_number, check);
    r.SetText(f::cleared, cleared ? "Y" : "N");
    r.SetByte(f::bank_number, bank);
    r.SetDouble(f::bank1_balance, balance[1]);
    r.SetDouble(f::bank2_balance, balance[2]);
    out.Add(r);
  }
  out.Close();
  // The benchmark program prints this value as the record count of its figures.
  info.values["transactions"] = out.Count();
  info.values["uncleared_checks"] = uncleared;
}

// Payck: one payroll check for every ten transactions, in date order; those
// up to the statement date are cleared (stored negated) but one in two hundred.
void WritePayck(const std::string& dir, long n, Random& random, BookInfo& info) {
  namespace f = payroll_layout;
  // At least one check is written, even for fewer than ten transactions. DateOf gets this count
  // rather than n, so the checks still span the whole year.
  const long count = std::max(1L, n / 10);
  RecordWriter out(dir + "/Payck");
  Record r(f::kLength);
  long open_before = 0;
  for (long i = 0; i < count; ++i) {
    const Date date = DateOf(i, count);
    // Wrapping after 30000 keeps the number and its negation within a signed 16-bit field.
    // Starting at 1 matters too, since 0 has no sign to mark it as cleared.
    int number = static_cast<int>(i % 30000) + 1;
    const bool open = AfterStatement(date) || random.Range(0, 199) == 0;
    // Later checks are open as a matter of course, so only the exceptions up to the statement date
    // are counted.
    if (open && !AfterStatement(date)) ++open_before;
    if (!open) number = -number;
    const double gross = random.Cents(400, 2500);
    r.SetByte(f::month, date.month);
    r.SetByte(f::day, date.day);
    r.SetInt16(f::field3, random.Range(1, 40));
    r.SetDouble(f::field4, gross);
    r.SetSingle(f::field5, 40);
    r.SetDouble(f::field6, gross * 0.0765);
    r.SetDouble(f::field7, gross * 0.12);
    // The order of this list decides which draw each field gets, so reordering it changes the
    // generated bytes.
    for (const Field* single :
         {&f::field8, &f::field9, &f::field10, &f::field11, &f::field12, &f::field13, &f::field15,
          &f::field16, &f::field17, &f::field18, &f::field19, &f::field20}) {
      r.SetSingle(*single, random.Range(0, 5000) / 100.0);
    }
    // What remains of the gross after the two shares above: 1 - 0.0765 - 0.12 = 0.8035. A gross of
    // 1000 gives 76.50, 120 and a check of 803.50.
    r.SetDouble(f::check_amount, gross * 0.8035);
    r.SetInt16(f::check_number, number);
    out.Add(r);
  }
  out.Close();
  info.values["payroll_checks"] = out.Count();
  info.values["open_payroll_checks"] = open_before;
}

void WriteCarLog(const std::string& dir, long n, Random& random) {
  namespace f = car_log_layout;
  RecordWriter out(dir + "/CARLOG");
  Record r(f::kLength);
  for (long i = 0; i < n; ++i) {
    const Date date = DateOf(i, n);
    r.SetText(f::trip_text, std::to_string(date.month) + "/" + std::to_string(date.day) + " " +
                                std::string(kPayees[static_cast<size_t>(i) % kPayees.size()]) +
                                ", estimate for " + std::string(kDescriptions[static_cast<size_t>(i) % 12]));
    // Tenths, from 0.5 to 300.0.
    r.SetSingle(f::mileage, random.Range(5, 3000) / 10.0);
    out.Add(r);
  }
  out.Close();
}

void WriteAccounts(const std::string& dir) {
  constexpr std::array<std::string_view, 10> kNames{
      "Cash", "Receivables", "Inventory", "Payables", "Sales", "Purchases", "Wages", "Rent", "Tax", "Equity"};
  RecordWriter out(dir + "/accounts");
  Record r(accounts_layout::kLength);
  for (int i = 1; i <= kAccounts; ++i) {
    // The index is i % 10, so account 1 is "Receivables 1" and account 10 is "Cash 10"; the number
    // keeps the names distinct.
    r.SetText(accounts_layout::name,
              std::string(kNames[static_cast<size_t>(i) % kNames.size()]) + " " + std::to_string(i));
    r.SetDouble(accounts_layout::other_1, i * 10.5);
    out.Add(r);
  }
  out.Close();
}

void WriteArAp(const std::string& dir) {
  namespace f = arap_layout;
  RecordWriter out(dir + "/arap");
  Record r(f::kLength);
  for (int i = 1; i <= kArApAccounts; ++i) {
    // Every third account is a supplier, kind 2, and the others are customers, kind 1. The name
    // below repeats the same test, so the two must change together.
    r.SetByte(f::kind, i % 3 == 0 ? 2 : 1);
    r.SetText(f::name, (i % 3 == 0 ? "Supplier " : "Customer ") + std::to_string(i));
    r.SetText(f::other_4, std::to_string(i) + " Main Street");
    r.SetText(f::other_5, "Springfield, IL");
    r.SetDouble(f::other_10, i * 100.0);
    out.Add(r);
  }
  out.Close();
}

// trans with its debit/credit lines (dbcr) and item lines (INVENT), each
// transaction's lines consecutive and marked with its number.
void WriteSuiteTransactions(const std::string& dir, long n, Random& random, BookInfo& info) {
  // Lines and items per transaction, picked by its number modulo the table size. Transaction 1
  // gets no lines and one item, transaction 2 three lines and two items, so the links below meet
  // both empty and filled cases.
  constexpr std::array<int, 8> kLineCounts{2, 0, 3, 2, 1, 2, 0, 3};
  constexpr std::array<int, 4> kItemCounts{0, 1, 2, 0};
  RecordWriter trans(dir + "/trans");
  RecordWriter dbcr(dir + "/dbcr");
  RecordWriter invent(dir + "/INVENT");
  Record t(trans_layout::kLength);
  Record line(dbcr_layout::kLength);
  Record item(invent_layout::kLength);
  // Numbers start at 1 and equal the record's position in trans, which is what the lines and items
  // store to point back.
  for (long number = 1; number <= n; ++number) {
    const Date date = DateOf(number - 1, n);
    const int lines = kLineCounts[static_cast<size_t>(number % 8)];
    const int items = kItemCounts[static_cast<size_t>(number % 4)];
    const double amount = random.Cents(10, 5000);
    const int status = random.Range(0, 4);

    namespace tf = trans_layout;
    t.SetByte(tf::month, date.month);
    t.SetByte(tf::day, date.day);
    // The link must be taken before this transaction's lines are added. Transaction 1 has none and
    // stores 0, transaction 2 stores 1 for its three lines, and transaction 3 then stores 4.
    t.SetSingle(tf::first_line_record, lines > 0 ? static_cast<double>(dbcr.Count() + 1) : 0);
    t.SetText(tf::text_1, std::string(kDescriptions[static_cast<size_t>(number % 12)]));
    t.SetText(tf::text_2, "Invoice " + std::to_string(10000 + number));
    t.SetByte(tf::contractor, random.Range(0, 4) == 0 ? random.Range(1, kContractors) : 0);
    t.SetSingle(tf::first_item_record, items > 0 ? static_cast<double>(invent.Count() + 1) : 0);
    t.SetSingle(tf::arap_account, random.Range(0, 9) < 7 ? random.Range(1, kArApAccounts) : 0);
    t.SetDouble(tf::amount, amount);
    // Status 1 is paid in full, 4 is half paid, and the others have nothing paid.
    t.SetDouble(tf::paid, status == 1 ? amount : status == 4 ? amount / 2 : 0);
    t.SetByte(tf::status, status);
    t.SetSingle(tf::other_value, random.Range(0, 100));
    char shipped[32];
    std::snprintf(shipped, sizeof shipped, "%02d-%02d-87", date.month, date.day);
    t.SetText(tf::date_shipped, shipped);
    trans.Add(t);

    namespace lf = dbcr_layout;
    // Sum of the lines so far, which the last one negates: after +100 and -30, a third line is -70
    // and the total is 0.
    double balance = 0;
    for (int k = 0; k < lines; ++k) {
      // The last line balances the others; a lone line stays out of balance.
      double value = k + 1 < lines || lines == 1 ? random.Cents(1, 2000) * (k % 2 == 0 ? 1 : -1) : -balance;
      balance += value;
      line.SetByte(lf::account, random.Range(0, 19) == 0 ? 0 : random.Range(1, kAccounts));
      line.SetDouble(lf::amount, value);
      line.SetSingle(lf::transaction, static_cast<double>(number));
      line.SetSingle(lf::other_1, k + 1);
      line.SetByte(lf::other_2, 1);
      line.SetSingle(lf::other_3, 0);
      dbcr.Add(line);
    }

    namespace itf = invent_layout;
    for (int k = 0; k < items; ++k) {
      const int quantity = random.Range(-20, 20);
      item.SetInt16(itf::item_number, random.Range(0, 9) == 0 ? 0 : random.Range(1, 500));
      item.SetText(itf::description, "Part " + std::to_string(random.Range(100, 999)));
      item.SetDouble(itf::unit_price, random.Cents(1, 300));
      item.SetSingle(itf::quantity, quantity);
      // Half the items are filled completely, the others by half. Integer division cuts toward
      // zero, so -7 becomes -3.
      item.SetSingle(itf::quantity_filled, random.Range(0, 1) == 0 ? quantity : quantity / 2);
      item.SetSingle(itf::other_1, 0);
      item.SetSingle(itf::transaction, static_cast<double>(number));
      invent.Add(item);
    }
  }
  trans.Close();
  dbcr.Close();
  invent.Close();
  // Count still holds after Close, which touches the file and buffer but not the counter.
  info.values["trans"] = trans.Count();
  info.values["dbcr"] = dbcr.Count();
  info.values["invent"] = invent.Count();
}

}  // namespace
}  // namespace tb::bench

int main(int argc, char** argv) {
  using namespace tb::bench;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER TRANSACTIONS\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const long n = std::strtol(argv[2], nullptr, 10);
  // strtol returns 0 for text that does not start with a number, so that is refused here too.
  // DateOf also relies on this, as it divides by n.
  if (n < 1) {
    std::fprintf(stderr, "%s: the number of transactions must be at least 1\n", argv[0]);
    return 2;
  }
  try {
    // The calls below share this generator, so their order is part of what makes the output
    // repeatable. The tables, accounts and arap draw nothing from it.
    Random random;
    BookInfo info;
    // The folder must already exist, because opening a file for writing does not create it.
    WriteTables(dir);
    WriteContract(dir, random);
    WriteTransact(dir, n, random, info);
    WritePayck(dir, n, random, info);
    WriteCarLog(dir, n, random);
    WriteAccounts(dir);
    WriteArAp(dir);
    WriteSuiteTransactions(dir, n, random, info);
    info.values["contractors"] = kContractors;
    // Saved last, so a failure in any writer above leaves no new books.info to describe a partial
    // book.
    info.Save(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
