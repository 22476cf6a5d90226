#include "books/export/date_plan.h"

#include <algorithm>
#include <bit>

namespace tb::books {

DatePlanner::DatePlanner() {
  head_.fill(-1);
  last_kept_.fill(-1);
  starts_[0] = 1;  // day 0: the empty run
}

int DatePlanner::Highest(int at_most) const {
  int word = at_most / 64;
  uint64_t bits = starts_[static_cast<size_t>(word)] & (~uint64_t{0} >> (63 - at_most % 64));
  while (bits == 0) bits = starts_[static_cast<size_t>(--word)];
  return word * 64 + 63 - std::countl_zero(bits);
}

int DatePlanner::NextAbove(int day) const {
  if (day + 1 >= kLevels) return -1;
  int word = (day + 1) / 64;
  uint64_t bits = starts_[static_cast<size_t>(word)] & (~uint64_t{0} << ((day + 1) % 64));
  while (bits == 0) {
    if (++word >= kWords) return -1;
    bits = starts_[static_cast<size_t>(word)];
  }
  return word * 64 + std::countr_zero(bits);
}

int DatePlanner::NewJump(const Jump& jump) {
  if (jump.parent >= 0) ++jumps_[static_cast<size_t>(jump.parent)].refs;
  if (!free_.empty()) {
    const int at = free_.back();
    free_.pop_back();
    jumps_[static_cast<size_t>(at)] = jump;
    return at;
  }
  jumps_.push_back(jump);
  return static_cast<int>(jumps_.size() - 1);
}

void DatePlanner::Release(int jump) {
  // A chain is released from its end while nothing else holds it.
  while (jump >= 0 && --jumps_[static_cast<size_t>(jump)].refs == 0) {
    free_.push_back(jump);
    jump = jumps_[static_cast<size_t>(jump)].parent;
  }
}

void DatePlanner::Drop(int day) {
  starts_[static_cast<size_t>(day / 64)] &= ~(uint64_t{1} << (day % 64));
  Release(head_[static_cast<size_t>(day)]);
  head_[static_cast<size_t>(day)] = -1;
}

void DatePlanner::Add(int day) {
  const long time = index_++;
  if (day < kFirstDay || day > kLastDay) return;
  const auto d = static_cast<size_t>(day);
  const int below = Highest(day);
  const auto b = static_cast<size_t>(below);
  if (below == day) {
    ++count_[d];
  } else {
    // The best run at or below this day, then this record.
    head_[d] = NewJump({time, day, head_[b], last_kept_[b], 1});
    count_[d] = count_[b] + 1;
    starts_[d / 64] |= uint64_t{1} << (d % 64);
  }
  last_kept_[d] = time;
  // Steps above that this run now beats or equals are gone: their days are
  // best reached through this one, which keeps the lower dates (so that of
  // two runs as long, a late mistyped date is the one that moves).
  for (int above = NextAbove(day); above >= 0 && count_[static_cast<size_t>(above)] <= count_[d];
       above = NextAbove(day)) {
    Drop(above);
  }
}

std::vector<PlanStep> DatePlanner::Steps() const {
  const int top = Highest(kLevels - 1);
  std::vector<PlanStep> steps;
  long last_kept = last_kept_[static_cast<size_t>(top)];
  for (int jump = head_[static_cast<size_t>(top)]; jump >= 0;) {
    const Jump& j = jumps_[static_cast<size_t>(jump)];
    steps.push_back({j.time, j.day, last_kept});
    last_kept = j.parent_last_kept;
    jump = j.parent;
  }
  steps.push_back({0, 0, -1});
  std::reverse(steps.begin(), steps.end());
  return steps;
}

int DatePlan::Next(int day) {
  const long index = index_++;
  while (step_ + 1 < steps_.size() && steps_[step_ + 1].start <= index) ++step_;
  const PlanStep& step = steps_[step_];
  int planned;
  if (day != kNoDate && day == step.day) {
    planned = day;
  } else {
    // The next kept record is another of this step's day, or else the
    // first of the next step.
    const int next_kept = index < step.last_kept      ? step.day
                          : step_ + 1 < steps_.size() ? steps_[step_ + 1].day
                                                      : kLastDay;
    const int own = day == kNoDate ? before_ : day;
    planned = std::max(before_, std::min(own, next_kept));
  }
  before_ = planned;
  return planned;
}

}  // namespace tb::books
