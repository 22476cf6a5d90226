// A list screen's change applied to the list as it is now: each case the
// list may have come to since the screen showed it.
#include "setup/row_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb {
namespace {

using Rows = std::vector<std::string>;

// The last five cases of taking away or adding differ only in what `now` holds, which is what
// decides between made, full, not last and changed meanwhile.
TEST(RowChangeTest, EachChangeAgainstTheListAsItIsNow) {
  const struct {
    const char* what;
    Rows now;
    long most;
    // Row number from 1, the row as the screen showed it, and the row wanted. An empty second part
    // asks for a new row and an empty third takes the row away.
    RowChange<std::string> change;
    RowOutcome outcome;
    // Where the change landed, which may differ from the number asked: with x added meanwhile, a
    // new row asked for as 3 lands as 4. A full list gives 0.
    long number;
    Rows after;
  } cases[] = {
      {"a row changed as shown", {"a", "b"}, 5, {2, "b", "B"}, RowOutcome::kMade, 2, {"a", "B"}},
      {"a row changed meanwhile", {"a", "x"}, 5, {2, "b", "B"}, RowOutcome::kChangedMeanwhile, 2, {"a", "x"}},
      {"a row gone meanwhile", {"a"}, 5, {2, "b", "B"}, RowOutcome::kChangedMeanwhile, 2, {"a"}},
      {"a new row at the next number", {"a", "b"}, 5, {3, {}, "c"}, RowOutcome::kMade, 3, {"a", "b", "c"}},
      {"a new row after one added meanwhile",
       {"a", "b", "x"},
       5,
       {3, {}, "c"},
       RowOutcome::kMade,
       4,
       {"a", "b", "x", "c"}},
      {"a new row with the list full meanwhile",
       {"a", "b"},
       2,
       {2, {}, "c"},
       RowOutcome::kFull,
       0,
       {"a", "b"}},
      {"the last row taken away", {"a", "b"}, 5, {2, "b", {}}, RowOutcome::kMade, 2, {"a"}},
      {"the last row no longer last",
       {"a", "b", "x"},
       5,
       {2, "b", {}},
       RowOutcome::kNotLast,
       2,
       {"a", "b", "x"}},
      {"the last row changed meanwhile",
       {"a", "x"},
       5,
       {2, "b", {}},
       RowOutcome::kChangedMeanwhile,
       2,
       {"a", "x"}},
  };
  for (const auto& c : cases) {
    // The call edits the list in place, so each case gets its own copy, and `after` shows that a
    // refused change left it alone.
    Rows rows = c.now;
    long number = 0;
    EXPECT_EQ(apply_row_change(rows, c.most, c.change, number), c.outcome) << c.what;
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(rows, c.after) << c.what;
  }
}

}  // namespace
}  // namespace tb
