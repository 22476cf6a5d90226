// The year of each record told from the book's order.
#include "book/record_year.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb {
namespace {

TEST(RecordYearTest, EachRecordsYearFromTheBooksOrder) {
  struct Case {
    const char* what;
    std::vector<int> months;
    std::vector<int> years;
  };
  // A month is judged against the last sound month before it: more than six months back is the
  // next year, more than six ahead returns to the year before, and exactly six moves nothing. So 8
  // to 2 stays at 0, 9 to 2 gives 1, and 2 to 9 gives 0 again. A December in the very first record
  // with January after it is the exception and stays at 0.
  const Case cases[] = {
      {"an opening dated the year's eve", {12, 1, 5, 12, 1}, {0, 0, 0, 0, 1}},
      {"a year in order", {1, 1, 2, 6, 12, 12}, {0, 0, 0, 0, 0, 0}},
      {"on into January", {11, 12, 12, 1, 1, 2}, {0, 0, 0, 1, 1, 1}},
      {"a late December entry after January's first", {11, 12, 1, 12, 1, 2}, {0, 0, 1, 0, 1, 1}},
      {"a correction six months back moves nothing", {6, 7, 8, 2, 8, 9}, {0, 0, 0, 0, 0, 0}},
      {"seven months back is the next year", {9, 2, 9}, {0, 1, 0}},
      {"January after July is this year's", {7, 1, 7}, {0, 0, 0}},
      {"the next year goes on past six months", {11, 12, 1, 3, 6, 7, 8}, {0, 0, 1, 1, 1, 1, 1}},
      {"an unsound month takes the year before it", {0, 11, 12, 13, 1, 0, 99}, {0, 0, 0, 0, 1, 1, 1}},
      {"the next year's records come back after a late one", {10, 1, 11, 2, 12, 3}, {0, 1, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh object, because a placement depends on the months placed before it.
    RecordYear year;
    std::vector<int> placed;
    for (const int month : c.months) placed.push_back(year.place(month));
    EXPECT_EQ(placed, c.years) << c.what;
  }
}

}  // namespace
}  // namespace tb
