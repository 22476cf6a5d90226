// A test run as on a given day: TALLYBOOK_DATE holds it while the guard
// lives, so that what is told from today's date does not follow the clock.
#pragma once

#include <cstdlib>

namespace tb::test {

class FixedDate {
 public:
  explicit FixedDate(const char* mm_dd_yyyy) { setenv("TALLYBOOK_DATE", mm_dd_yyyy, 1); }
  ~FixedDate() { unsetenv("TALLYBOOK_DATE"); }
  FixedDate(const FixedDate&) = delete;
  FixedDate& operator=(const FixedDate&) = delete;
};

}  // namespace tb::test
