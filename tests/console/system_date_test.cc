/*
 * Checks that the system date is the date variable's text when that has the form MM-DD-YYYY, and
 * the clock's date otherwise. Setting the date writes the same variable, so the tests look for the
 * result there. Refused text raises a Failure and leaves the variable as it was.
 */
#include "console/system_date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "storage/failure.h"
#include "tests/console/date_variable.h"

namespace tb {
namespace {

using test::ClockDate;
using test::DateVariable;
using test::SetDateVariable;

using SystemDateTest = test::DateVariableTest;

// A program's file numbers with this file's at 1.
constexpr std::string_view kFiles[] = {"", "system_date.cc"};
constexpr SourceFileTable kTable(kFiles);

// Month and day are checked only by range, not against each other: 02-31-1987 counts, while month
// 13 or day 32 falls back to the clock.
TEST_F(SystemDateTest, SystemDateFromTheVariableOrTheClock) {
  const struct {
    const char* value;  // nullptr: unset
    bool counts;
  } cases[] = {
      {"03-05-1987", true},  {"02-31-1987", true},  {"12-01-2099", true},  {"01-31-0000", true},
      {nullptr, false},      {"", false},           {"3-5-1987", false},   {"13-01-1987", false},
      {"00-10-1987", false}, {"01-32-1987", false}, {"01-00-1987", false}, {"01-01-19870", false},
      {"01-01-198", false},  {"ab-cd-efgh", false}, {"01/01/1987", false}, {"01-01-198x", false},
      {" 1-01-1987", false}, {"+1-01-1987", false},
  };
  for (const auto& c : cases) {
    SetDateVariable(c.value == nullptr ? std::nullopt : std::optional<std::string>(c.value));
    // The clock is read on both sides of the call, since midnight may pass in between; either date
    // is then right.
    const std::string clock_before = ClockDate();
    const std::string read = ReadSystemDate();
    const std::string clock_after = ClockDate();
    if (c.counts) {
      EXPECT_EQ(read, c.value);
    } else {
      EXPECT_TRUE(read == clock_before || read == clock_after)
          << (c.value ? c.value : "unset") << " " << read;
    }
  }
}

TEST_F(SystemDateTest, SetSystemDateRefusesTextThatIsNoDate) {
  setenv("TALLYBOOK_DATE", "01-01-1990", 1);
  SetSystemDate("11-30-2001");
  EXPECT_EQ(DateVariable(), "11-30-2001");
  for (const char* bad : {"", "11-30-01", "13-01-2001", "11/30/2001"}) {
    try {
      SetSystemDate(bad);
      ADD_FAILURE() << bad;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kIllegalFunctionCall) << bad;
      // The thousands of a location number give the file's place in kTable, so 1 means the failure
      // arose in system_date.cc.
      EXPECT_EQ(LocationNumber(failure, kTable) / 1000, 1) << bad;
    }
  }
  EXPECT_EQ(DateVariable(), "11-30-2001");
}

TEST(DateTextTest, TwoDigitMonthAndDayFourDigitYear) {
  EXPECT_EQ(DateText(3, 5, 1987), "03-05-1987");
  // A year below 1000 is padded with zeros, not moved into a century: 99 gives 0099.
  EXPECT_EQ(DateText(12, 31, 99), "12-31-0099");
}

}  // namespace
}  // namespace tb
