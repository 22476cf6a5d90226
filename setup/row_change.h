// One change a list screen makes to a numbered list (banks, classes,
// contractors), applied to the list as it is when it is made: another
// program may have changed the table since the screen read it, and what
// that program wrote stays.
#pragma once

#include <optional>
#include <vector>

namespace tb {

enum class RowOutcome {
  kMade,
  kChangedMeanwhile,  // the row is no longer as the screen showed it: it stays
  kFull,              // a row to add, and the list is full now
  kNotLast,           // a row to take away that is no longer the last
};

// Row `number` (from 1) as the screen showed it (nothing: a new row, which
// takes the list's next number), and what it becomes (nothing: taken away,
// only as the last row).
template <typename Row>
struct RowChange {
  long number = 0;
  std::optional<Row> as_read;
  std::optional<Row> row;
};

// Applies the change to rows; `number` is told the row's number (a new
// row's may be past the one the screen offered).
template <typename Row>
RowOutcome apply_row_change(std::vector<Row>& rows, long most, const RowChange<Row>& change, long& number) {
  const auto count = static_cast<long>(rows.size());
  if (!change.as_read) {
    if (!change.row) return RowOutcome::kMade;
    if (count >= most) return RowOutcome::kFull;
    rows.push_back(*change.row);
    number = count + 1;
    return RowOutcome::kMade;
  }
  number = change.number;
  if (number < 1 || number > count || rows[static_cast<size_t>(number - 1)] != *change.as_read) {
    return RowOutcome::kChangedMeanwhile;
  }
  if (!change.row) {
    if (number != count) return RowOutcome::kNotLast;
    rows.pop_back();
  } else {
    rows[static_cast<size_t>(number - 1)] = *change.row;
  }
  return RowOutcome::kMade;
}

}  // namespace tb
