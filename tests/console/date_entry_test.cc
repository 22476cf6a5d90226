/*
 * Runs the date screen on scripted keys in its two forms and checks the date returned, the rows on
 * the screen and the TALLYBOOK_DATE variable. A test sets the variable first, because the screen
 * opens with that date, and the base fixture puts the old value back afterwards. Keys that stop
 * early leave the screen standing at a question or field, which is how the tests look at it
 * halfway. The day number shown by one form is also tested on its own at the end.
 */
#include "console/date_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/readers.h"
#include "console/system_date.h"
#include "tests/console/date_variable.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::ClockDate;
using test::DateVariable;
using test::Session;

constexpr const char* kPlainMenu1 = "1-January  2-February  3-March       4-April    5-May       6-June";
constexpr const char* kPlainMenu2 = "7-July     8-August    9-September  10-October 11-November 12-December";
constexpr const char* kDayNumberMenu1 = "1-January  2-February  3-March     4-April    5-May        6-June";
constexpr const char* kDayNumberMenu2 =
    "7-July     8-August    9-September 10-October 11-November 12-December";

// Two forms of the date screen, in the programs' words: one that only asks,
// and one that shows the day number and sets the system date, with fields
// of 12 cells whose space bar deletes.
constexpr DateScreen kPlainForm{
    " Is the Date Correct?  Y/N", kPlainMenu1, kPlainMenu2, "Enter Today's Date",
    "Enter Today's Year ",        1900,        2100,
    /*shows_day_number=*/false,
    /*sets_system_date=*/false,
};
constexpr DateScreen kDayNumberForm{
    "Is the Date Correct?  Y/N",
    kDayNumberMenu1,
    kDayNumberMenu2,
    "Enter Today's Date   1 - 31",
    "Enter Today's Year  1986 to 2099",
    1986,
    2099,
    /*shows_day_number=*/true,
    /*sets_system_date=*/true,
};
constexpr NumberFieldForm kTwelveCells{12, true};

class DateEntryTest : public test::DateVariableTest {
 protected:
  // Runs the date screen on the keys; the date is nothing when the keys ran
  // out first.
  std::optional<CalendarDate> Run(Session& s, const DateScreen& form) {
    // The day-number form comes with its own numeric fields.
    s.con.number_fields = form.sets_system_date ? kTwelveCells : NumberFieldForm{};
    CalendarDate today;
    // The inner function returns 0 only once the screen has given a date. Any other result means
    // the run ended sooner, and today was never filled in.
    int result = s.Run([&](Console& con) {
      today = EnterTodaysDate(con, form);
      return 0;
    });
    if (result != 0) return std::nullopt;
    return today;
  }
};

TEST_F(DateEntryTest, PlainFormConfirmsTheSystemDateAtOnce) {
  setenv("TALLYBOOK_DATE", "03-05-1980", 1);  // outside the years that may be typed
  Session s("y");
  // The variable is written month first, while CalendarDate takes the day first, so 03-05 becomes
  // {5, 3}.
  EXPECT_EQ(Run(s, kPlainForm), (CalendarDate{5, 3, 1980}));
  EXPECT_EQ(s.Rows(1, 5), " 5 Mar 1980\n\n\n Is the Date Correct?  Y/N\n");
  EXPECT_EQ(s.con.screen.RowText(1).substr(0, 12), " 5 Mar 1980 ");
  EXPECT_EQ(s.con.screen.Row(), 5);
  EXPECT_EQ(s.con.screen.Column(), 1);
  EXPECT_EQ(DateVariable(), "03-05-1980");
}

TEST_F(DateEntryTest, DayNumberFormConfirmsTheSystemDateAtOnce) {
  setenv("TALLYBOOK_DATE", "12-31-1980", 1);
  Session s("{Y}");
  EXPECT_EQ(Run(s, kDayNumberForm), (CalendarDate{31, 12, 1980}));
  // 1980 is a leap year, so 31 December is day 366.
  EXPECT_EQ(s.Rows(1, 7), " 31 Dec 1980\n\n\nSequential day number 366\n\nIs the Date Correct?  Y/N\n");
  EXPECT_EQ(s.con.screen.Row(), 7);
  EXPECT_EQ(DateVariable(), "12-31-1980");  // confirming sets nothing
}

TEST_F(DateEntryTest, PlainFormTypedDateWithRefusals) {
  setenv("TALLYBOOK_DATE", "01-15-1999", 1);
  // The x is ignored at the question and n starts the typing. Months 0, 13 and an empty field are
  // refused before 3 is taken, days 0 and 32 before 5, and years 1899 and 2101 before 1987. No key
  // is left to answer the second question.
  Session s(
      "xn"
      "0<ret>13<ret><ret>3<ret>"
      "0<ret>32<ret>5<ret>"
      "1899<ret>2101<ret>1987<ret>");
  EXPECT_EQ(Run(s, kPlainForm), std::nullopt);  // waits at the question
  // After a typed date the question stands one row higher than at the start: row 3, not row 4.
  EXPECT_EQ(s.Rows(1, 4), " 5 Mar 1987\n\n Is the Date Correct?  Y/N\n");
  EXPECT_EQ(s.con.screen.Row(), 4);
  EXPECT_EQ(DateVariable(), "01-15-1999");  // this form never sets the system date

  // The screen before the last clear, replayed without the final Enter.
  Session before(
      "n"
      "0<ret>13<ret><ret>3<ret>"
      "0<ret>32<ret>5<ret>"
      "1899<ret>2101<ret>1987");
  Run(before, kPlainForm);
  // A refused entry stays on the screen and a new field opens below it. The empty month is shown
  // as 0, like the typed one. Month and day fields have two cells, the year field eight.
  EXPECT_EQ(before.Rows(1, 20),
            std::string(" 15 Jan 1999\n\n\n Is the Date Correct?  Y/N\n") +  //
                "Enter the month\n" + kPlainMenu1 + "\n" + kPlainMenu2 + "\n\n" +
                ">0_<\n>13<\n>0_<\n>3_<\n"
                "Enter Today's Date\n>0_<\n>32<\n>5_<\n"
                "Enter Today's Year\n>1899____<\n>2101____<\n>1987____<");
  EXPECT_EQ(before.con.screen.RowText(5).substr(0, 16), "Enter the month ");
  EXPECT_EQ(before.con.screen.RowText(17).substr(0, 19), "Enter Today's Year ");
}

TEST_F(DateEntryTest, PlainFormConfirmsATypedDateAndCanCorrectAgain) {
  setenv("TALLYBOOK_DATE", "01-15-1999", 1);
  // The second n discards 5 March 1987 and asks for all three parts again; 2100 is the last year
  // this form takes.
  Session s("n3<ret>5<ret>1987<ret>n12<ret>24<ret>2100<ret>y");
  EXPECT_EQ(Run(s, kPlainForm), (CalendarDate{24, 12, 2100}));
  EXPECT_EQ(s.Rows(1, 4), " 24 Dec 2100\n\n Is the Date Correct?  Y/N\n");
}

TEST_F(DateEntryTest, DayNumberFormTypedDateShowsDayNumberAndSetsTheSystemDate) {
  setenv("TALLYBOOK_DATE", "06-30-1990", 1);
  Session s("n3<ret>5<ret>1987<ret>");
  EXPECT_EQ(Run(s, kDayNumberForm), std::nullopt);
  // Day 64 is 31 + 28 + 5. A typed date has two blanks after the day here, where the opening date
  // has one.
  EXPECT_EQ(s.Rows(1, 6), " 5  Mar 1987\n\nSequential day number 64\n\nIs the Date Correct?  Y/N\n");
  EXPECT_EQ(s.con.screen.RowText(1).substr(0, 13), " 5  Mar 1987 ");
  EXPECT_EQ(s.con.screen.Row(), 6);
  EXPECT_EQ(DateVariable(), "03-05-1987");
  EXPECT_EQ(ReadSystemDate(), "03-05-1987");

  // The first run changed the variable, so it is set again before the replay. Without the final
  // Enter the year is not yet taken, and the typed fields are still on the screen.
  setenv("TALLYBOOK_DATE", "06-30-1990", 1);
  Session before("n3<ret>5<ret>1987");
  Run(before, kDayNumberForm);
  EXPECT_EQ(before.Rows(1, 17),
            std::string(" 30 Jun 1990\n\n\nSequential day number 181\n\nIs the Date Correct?  Y/N\n\n") +
                "Enter the month\n" + kDayNumberMenu1 + "\n" + kDayNumberMenu2 + "\n\n" +
                ">3_<\nEnter Today's Date   1 - 31\n>5_<\nEnter Today's Year  1986 to 2099\n>1987____<\n");
}

TEST_F(DateEntryTest, DayNumberFormConfirmsAfterTypingAndSetsEachTypedDate) {
  setenv("TALLYBOOK_DATE", "06-30-1990", 1);
  Session s("n12<ret>9<ret>1999<ret>n2<ret>31<ret>2000<ret>y");
  // The date is set after each round of typing, so the variable ends with the second one. Day
  // number 62 is 31 for January plus the typed 31.
  EXPECT_EQ(Run(s, kDayNumberForm), (CalendarDate{31, 2, 2000}));
  EXPECT_EQ(s.Rows(1, 5), " 31  Feb 2000\n\nSequential day number 62\n\nIs the Date Correct?  Y/N");
  EXPECT_EQ(DateVariable(), "02-31-2000");
  EXPECT_EQ(ReadSystemDate(), "02-31-2000");  // a typed 31 February reads back
}

TEST_F(DateEntryTest, AcceptedYearsOfEachForm) {
  const struct {
    DateScreen form;
    const char* year;
    bool accepted;
  } cases[] = {
      {kPlainForm, "1899", false},     {kPlainForm, "1900", true},
      {kPlainForm, "2100", true},      {kPlainForm, "2101", false},
      {kPlainForm, "1,987", true},     {kPlainForm, "-1987", false},
      {kPlainForm, "", false},         {kDayNumberForm, "1985", false},
      {kDayNumberForm, "1986", true},  {kDayNumberForm, "2099", true},
      {kDayNumberForm, "2100", false}, {kDayNumberForm, "1,987", true},
      {kDayNumberForm, "", false},     {kDayNumberForm, "198765432101", false},
  };
  for (const auto& c : cases) {
    setenv("TALLYBOOK_DATE", "01-01-1990", 1);
    // A refused year is followed by 2050, which both forms take; an accepted
    // one sends 2050 to the question, which ignores it.
    Session s(std::string("n7<ret>4<ret>") + c.year + "<ret>2050<ret>y");
    std::optional<CalendarDate> today = Run(s, c.form);
    // The date is read below, which needs a value to be there.
    ASSERT_TRUE(today.has_value()) << c.year;
    // The comma has to go before std::stoi, which would stop at it and read "1,987" as 1.
    std::string digits;
    for (char ch : std::string(c.year)) {
      if (ch != ',') digits += ch;
    }
    // std::stoi runs only for accepted years. It would throw on the empty text and on the
    // twelve-digit one.
    EXPECT_EQ(today->year, c.accepted ? std::stoi(digits) : 2050) << c.year;
    EXPECT_EQ(today->month, 7);
    EXPECT_EQ(today->day, 4);
  }
}

// The day is held to 1 to 31, not to the length of the month, so the date comes back as typed.
TEST_F(DateEntryTest, TypedThirtyFirstOfFebruaryIsKeptByThePlainForm) {
  setenv("TALLYBOOK_DATE", "01-01-1990", 1);
  Session s("n2<ret>31<ret>1988<ret>y");
  EXPECT_EQ(Run(s, kPlainForm), (CalendarDate{31, 2, 1988}));
  EXPECT_EQ(s.Row(1), " 31 Feb 1988");
}

TEST_F(DateEntryTest, DayNumberFormFieldsTakeTwelveCellsAndRefuseLongValues) {
  setenv("TALLYBOOK_DATE", "01-01-1990", 1);
  // 013 is 13, refused; 0004 is 4.
  Session s("n013<ret>0004<ret>31<ret>1987<ret>y");
  // 31 April is kept too, and this form also sets it as the system date.
  EXPECT_EQ(Run(s, kDayNumberForm), (CalendarDate{31, 4, 1987}));
  EXPECT_EQ(DateVariable(), "04-31-1987");
}

TEST_F(DateEntryTest, RefusedFieldsScrollRatherThanRunOffTheScreen) {
  setenv("TALLYBOOK_DATE", "01-01-1990", 1);
  std::string keys = "n";
  // Month 99 is refused 40 times, and each refusal opens another field further down. The accepted
  // date must still come through.
  for (int i = 0; i < 40; ++i) keys += "99<ret>";
  keys += "1<ret>1<ret>1990<ret>y";
  Session s(keys);
  EXPECT_EQ(Run(s, kPlainForm), (CalendarDate{1, 1, 1990}));
  EXPECT_EQ(s.Row(1), " 1 Jan 1990");
}

TEST_F(DateEntryTest, ClockDateWhenTheVariableIsBad) {
  // No month or day 99 exists, so the screen falls back on the clock.
  setenv("TALLYBOOK_DATE", "99-99-9999", 1);
  const std::string clock = ClockDate();
  Session s("y");
  std::optional<CalendarDate> today = Run(s, kPlainForm);
  ASSERT_TRUE(today.has_value());
  const std::string shown = ClockDate();
  // The clock's date, even across midnight.
  EXPECT_TRUE(today->month == std::stoi(clock.substr(0, 2)) || today->month == std::stoi(shown.substr(0, 2)));
  EXPECT_TRUE(today->day == std::stoi(clock.substr(3, 2)) || today->day == std::stoi(shown.substr(3, 2)));
  EXPECT_GE(today->year, 2000);
}

// The leap day counts from March on: 1 March is day 60 in 1987, 1900 and 2100, but 61 in 1988 and
// 2000. Month 0 counts as January, and month 13 as December: 335 days before it in 1988, plus 1,
// make 336.
TEST(SequentialDayNumberTest, DayOfTheYear) {
  const struct {
    int day, month, year, number;
  } cases[] = {
      {1, 1, 1987, 1},     {1, 1, 1988, 1},     {31, 1, 1987, 31},   {29, 2, 1988, 60}, {1, 3, 1987, 60},
      {1, 3, 1988, 61},    {1, 3, 2000, 61},    {1, 3, 1900, 60},    {1, 3, 2100, 60},  {5, 3, 1987, 64},
      {31, 12, 1987, 365}, {31, 12, 1988, 366}, {31, 12, 2000, 366}, {31, 2, 1987, 62}, {30, 6, 1990, 181},
      {1, 0, 1987, 1},     {1, 13, 1988, 336},  // not from the date screen: held to the table
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SequentialDayNumber(c.day, c.month, c.year), c.number)
        << c.day << "/" << c.month << "/" << c.year;
  }
}

}  // namespace
}  // namespace tb
