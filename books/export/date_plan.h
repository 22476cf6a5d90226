// The export's dates. hledger checks balance assertions in date order and
// the book holds its balances in record order, so the exported dates must
// not go backwards. The longest run of records already in date order keeps
// its dates; every other record (and one without a sound date) takes the
// nearest date that fits between its neighbours, so that one mistyped date
// moves one record.
//
// Planned in two passes over the book in record order, with memory bounded
// by the number of days in two years, not by the book: the first pass finds a
// longest run in date order as a staircase (from record p on, keep the
// records dated d), the second gives each record its date.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb::books {

// A day as month x 32 + day, the months of the book's year 1 to 12 and
// those of the next year on from 13 (a book not yet closed may hold the
// next year's first entries).
inline constexpr int kNoDate = -1;
inline constexpr int kMonthsPlanned = 24;
inline constexpr int kFirstDay = 1 * 32 + 1;
inline constexpr int kLastDay = kMonthsPlanned * 32 + 31;
inline constexpr int kBookYearsLastDay = 12 * 32 + 31;

// One step of the staircase: from record index `start` (from 0) on, the
// records dated `day` are kept, the last of them at `last_kept` (-1: none).
struct PlanStep {
  long start = 0;
  int day = 0;
  long last_kept = -1;
};

class DatePlanner {
 public:
  DatePlanner();
  // The first pass: every record's day, in record order.
  void Add(int day);
  // After the last Add: the steps of a longest run in date order.
  std::vector<PlanStep> Steps() const;

 private:
  static constexpr int kLevels = kLastDay + 1;  // day 0 stands below every day
  static constexpr int kWords = (kLevels + 63) / 64;
  // The best run so far that ends at or below each day is told by the
  // steps that start one: a step starting at day d holds the longest run
  // whose last day is d or below, for every day up to the next step. Its
  // history is a chain of jumps (record index, day) shared between steps.
  struct Jump {
    long time;
    int day;
    int parent;             // -1: the first jump
    long parent_last_kept;  // the last record kept before this jump
    int refs;
  };
  int Highest(int at_most) const;  // the highest step start at or below; there is always one
  int NextAbove(int day) const;    // the next step start above; -1 when none
  void Drop(int day);
  int NewJump(const Jump& jump);
  void Release(int jump);

  std::array<uint64_t, kWords> starts_{};
  std::array<long long, kLevels> count_{};
  std::array<int, kLevels> head_{};
  std::array<long, kLevels> last_kept_{};
  std::vector<Jump> jumps_;
  std::vector<int> free_;
  long index_ = 0;
};

// The second pass: the date of each record, in record order.
class DatePlan {
 public:
  explicit DatePlan(std::vector<PlanStep> steps) : steps_(std::move(steps)) {}
  int Next(int day);

 private:
  std::vector<PlanStep> steps_;
  std::size_t step_ = 0;
  long index_ = 0;
  int before_ = kFirstDay;
};

}  // namespace tb::books
