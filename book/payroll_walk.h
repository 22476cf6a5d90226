// The reconciliation's walk over Payck, the payroll program's checks: from
// its first record to the first dated after the statement's last day, each
// check still open asked about; from that record on, every check's amount
// counts as after the statement. Main menu B asks its questions over it;
// the books tool's statement matches its lines against it.
//
// The payroll program writes Payck in date order, and after a year's close
// it holds several years, with month and day only. A record's year is told
// by its place: a month more than six below the highest of its year so far
// starts the next year. The last year so told is today's when its highest
// month is not after the month following today's, else the year before:
// checks are not written months ahead, though one may be dated a few days
// on, into the next month.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "formats/book_year.h"
#include "formats/payck.h"

namespace tb {

// A day with its year: the statement's last day, or today.
struct YearDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Which of Payck's years a record is in, counted from its first year (0),
// told one record at a time in record order. A month outside 1 to 12
// tells nothing and stays in the year of the record before it.
class PayrollYears {
 public:
  int place(int month) {
    if (month < 1 || month > 12) return wraps_;
    if (month + 6 < highest_) {
      ++wraps_;
      highest_ = month;
    } else if (month > highest_) {
      highest_ = month;
    }
    return wraps_;
  }
  // After every record: the year of place 0, anchored on today.
  int first_year(const YearDay& today) const {
    const int last = highest_ <= today.month + 1 ? today.year : today.year - 1;
    return last - wraps_;
  }

 private:
  int wraps_ = 0;
  int highest_ = 0;  // of the last year so far; 0 before any month
};

// The day Payck's years are anchored on: today, but in a closed year's
// folder, whose Payck is the copy made at the close and ends in that year,
// the year's last day once today is later.
YearDay payroll_anchor(const std::optional<BookYear>& book_year, const YearDay& today);

// Reads record n (from 1) of Payck.
using PayrollReader = std::function<PayrollCheckRecord(long n)>;

// One Payck record as the walk meets it.
struct WalkedPayrollCheck {
  long number = 0;
  PayrollCheckRecord check;
  int year = 0;
  bool in_walk = false;  // before the record that ends the walk
  bool open = false;     // in the walk and not cleared: asked about
};

// A check the walk asks about, in record order.
struct OpenPayrollItem {
  long record = 0;
  PayrollCheckRecord check;
};

struct PayrollWalk {
  double payroll_after = 0;  // every check from the one that ends the walk
  std::vector<OpenPayrollItem> open_checks;
};

// Walks records 1 to `count` of Payck twice (its years, then the walk),
// handing every record to `each` (when given) as the walk meets it.
PayrollWalk walk_payroll_checks(const PayrollReader& read, long count, const YearDay& statement_end,
                                const YearDay& today,
                                const std::function<void(const WalkedPayrollCheck&)>& each = {});

}  // namespace tb
