// Which year each record of a book is in. Records carry month and day
// only, and a book is kept in entry order, so a year's book that goes on
// into January holds the next year's first entries after its December
// ones. Told in record order, one record at a time:
// - a record is of the book's year until the first whose month lies more
//   than six months below the highest month of the records before it
//   (January after August or later): that one and the later records are
//   of the next year;
// - after it, a record whose month lies more than six months above the
//   highest month of the next year's records so far is a late entry of the
//   book's year (31 December typed on 3 January after a January entry),
//   and leaves the next year's records as they were.
// A book's first record dated December is its opening dated the year's
// eve (as the set-up program has written them), and sets no highest month.
// A correction out of date order within six months moves nothing. A month
// outside 1 to 12 tells nothing and is placed in the year of the record
// before it.
#pragma once

namespace tb {

class RecordYear {
 public:
  // 0 for the book's year, 1 for the next year.
  int place(int month) {
    if (month < 1 || month > 12) return last_;
    if (next_highest_ == 0) {
      if (first_) {
        first_ = false;
        if (month == 12) return last_ = 0;
      }
      if (month + 6 < highest_) {
        next_highest_ = month;
        return last_ = 1;
      }
      if (month > highest_) highest_ = month;
      return last_ = 0;
    }
    if (month > next_highest_ + 6) return last_ = 0;
    if (month > next_highest_) next_highest_ = month;
    return last_ = 1;
  }

 private:
  int highest_ = 0;       // of the book's year's records
  int next_highest_ = 0;  // of the next year's; 0 until the months wrap
  int last_ = 0;
  bool first_ = true;
};

}  // namespace tb
