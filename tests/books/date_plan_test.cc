// The export's date plan, made in two streaming passes, against a plain
// reference form of the same rule that holds the whole book in memory:
// the longest subsequence in date order (patience sorting with parent
// links) keeps its dates, every other record takes the nearest date
// between its neighbours.
#include "books/export/date_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tb::books {
namespace {

std::vector<int> ReferencePlan(const std::vector<int>& days) {
  const size_t n = days.size();
  std::vector<long> parent(n, -1);
  std::vector<size_t> tails;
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
  for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0;
       i = parent[static_cast<size_t>(i)]) {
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

std::vector<int> StreamedPlan(const std::vector<int>& days) {
  DatePlanner planner;
  for (int day : days) planner.Add(day);
  DatePlan plan(planner.Steps());
  std::vector<int> planned;
  for (int day : days) planned.push_back(plan.Next(day));
  return planned;
}

long OnOwnDate(const std::vector<int>& days, const std::vector<int>& planned) {
  long count = 0;
  for (size_t i = 0; i < days.size(); ++i) count += days[i] == planned[i];
  return count;
}

TEST(DatePlan, KeepsAsManyDatesAsTheReferenceAndNeverGoesBack) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const size_t n = std::uniform_int_distribution<size_t>(0, round < 2000 ? 30 : 3000)(random);
    // Few distinct days make ties, many make long runs; some records have no date.
    const int spread = std::uniform_int_distribution<int>(1, 380)(random);
    const int first = std::uniform_int_distribution<int>(kFirstDay, kLastDay - spread + 1)(random);
    const bool sorted = round % 3 == 0;
    std::vector<int> days(n);
    for (int& day : days) day = std::uniform_int_distribution<int>(first, first + spread - 1)(random);
    if (sorted) std::sort(days.begin(), days.end());
    for (int& day : days) {
      if (std::uniform_int_distribution<int>(0, 99)(random) < 3) day = kNoDate;
      // In a sorted book, now and then one mistyped date.
      if (sorted && std::uniform_int_distribution<int>(0, 99)(random) < 2) day = kLastDay;
    }
    const std::vector<int> streamed = StreamedPlan(days);
    const std::vector<int> reference = ReferencePlan(days);
    ASSERT_EQ(streamed.size(), n);
    EXPECT_TRUE(std::is_sorted(streamed.begin(), streamed.end())) << round;
    EXPECT_EQ(OnOwnDate(days, streamed), OnOwnDate(days, reference)) << round;
    for (size_t i = 0; i < n; ++i) ASSERT_TRUE(streamed[i] >= kFirstDay && streamed[i] <= kLastDay) << round;
    if (sorted) {
      EXPECT_EQ(streamed, reference) << round;
    }
  }
}

TEST(DatePlan, CasesByHand) {
  struct Case {
    std::vector<int> days;
    std::vector<int> planned;
  };
  const int jan = 32;
  const int dec = 12 * 32;
  const Case cases[] = {
      {{}, {}},
      // Of two runs as long, the one with the lower dates keeps them.
      {{jan + 5, jan + 3}, {jan + 3, jan + 3}},
      // One mistyped date moves one record, to the next record's date.
      {{jan + 2, dec + 5, jan + 9, jan + 12}, {jan + 2, jan + 9, jan + 9, jan + 12}},
      // A record without a date takes the one before it.
      {{jan + 2, kNoDate, jan + 9}, {jan + 2, jan + 2, jan + 9}},
      {{kNoDate, kNoDate}, {kFirstDay, kFirstDay}},
      // A late record among earlier ones moves up to its neighbour's date.
      {{jan + 20, jan + 25, jan + 10, jan + 29}, {jan + 20, jan + 25, jan + 25, jan + 29}},
  };
  for (const Case& c : cases) EXPECT_EQ(StreamedPlan(c.days), c.planned);
}

}  // namespace
}  // namespace tb::books
