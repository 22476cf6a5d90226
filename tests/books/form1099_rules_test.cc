/*
 * Checks the rules behind the 1099 report as plain functions, with no books on disk: reading a
 * TIN, splitting an address line, the threshold and due date of a year, and writing amounts. Apart
 * from the threshold's, the tests run through a table of inputs and expected results. The two
 * readers tell of bad input in a problem text, which is empty when the input can be used. The
 * tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include "book/tin.h"
#include "book/us_address.h"
#include "books/form1099/filing_year.h"
#include "books/form1099/nec_returns.h"

namespace tb::books {
namespace {

// The places of the dashes decide the kind: two digits and seven make an EIN, three, two and four
// an SSN. A number in the SSN's form that begins with 9 is an ITIN if its middle group allows it,
// as 50, 70 and 99 do and 45 and 93 do not. Spaces inside count as dashes, and spaces around the
// number are dropped.
TEST(Form1099Rules, TinKindByItsFormAndWhatKeepsItOffAForm) {
  struct Case {
    const char* text;
    TinKind kind;
    // With a known kind the dashes are put in their places; without one only the digits read are
    // given. Reading stops at a wrong character, so 12-345/6789 leaves 12345.
    const char* dashed;
    // The masked form needs nine digits and is empty otherwise. Nine digits of unknown kind are
    // masked in the SSN's pattern.
    const char* last_four;
    const char* problem;
  };
  const Case cases[] = {
      {"36-1234567", TinKind::kEin, "36-1234567", "**-***4567", ""},
      {"123-45-6789", TinKind::kSsn, "123-45-6789", "***-**-6789", ""},
      {"912-70-1234", TinKind::kItin, "912-70-1234", "***-**-1234", ""},
      {"900-50-0001", TinKind::kItin, "900-50-0001", "***-**-0001", ""},
      {"999-99-9999", TinKind::kItin, "999-99-9999", "***-**-9999", ""},
      {"123 45 6789", TinKind::kSsn, "123-45-6789", "***-**-6789", ""},
      {" 36 1234567 ", TinKind::kEin, "36-1234567", "**-***4567", ""},
      {"", TinKind::kNone, "", "", "missing"},
      {"   ", TinKind::kNone, "", "", "missing"},
      {"36-123456", TinKind::kNone, "36123456", "", "has 8 digits, not 9"},
      {"123-45-67890", TinKind::kNone, "1234567890", "", "has 10 digits, not 9"},
      {"000-12-3456", TinKind::kSsn, "000-12-3456", "***-**-3456", "an SSN cannot begin with 000"},
      {"666-12-3456", TinKind::kSsn, "666-12-3456", "***-**-3456", "an SSN cannot begin with 666"},
      {"912-45-6789", TinKind::kNone, "912456789", "***-**-6789",
       "an SSN cannot begin with 9, and 912-45-6789 is no ITIN"},
      {"912-93-6789", TinKind::kNone, "912936789", "***-**-6789",
       "an SSN cannot begin with 9, and 912-93-6789 is no ITIN"},
      {"123456789", TinKind::kNone, "123456789", "***-**-6789",
       "has no dashes, so its kind is not known: write an EIN 12-3456789, an SSN or ITIN 123-45-6789"},
      {"1234-56-789", TinKind::kNone, "123456789", "***-**-6789",
       "is in the form of neither an EIN (12-3456789) nor an SSN (123-45-6789)"},
      {"12-345/6789", TinKind::kNone, "12345", "", "holds characters other than digits and dashes"},
  };
  for (const Case& c : cases) {
    const TinReading tin = read_tin(c.text);
    EXPECT_EQ(tin.kind, c.kind) << c.text;
    EXPECT_EQ(tin.Dashed(), c.dashed) << c.text;
    EXPECT_EQ(tin.LastFour(), c.last_four) << c.text;
    EXPECT_EQ(tin.problem, c.problem) << c.text;
    // The problem decides whether a TIN can be used, not the kind: 000-12-3456 is read as an SSN
    // and still may not go on a form.
    EXPECT_EQ(tin.Usable(), std::string(c.problem).empty()) << c.text;
  }
}

// The line is taken apart from its end: the ZIP code, then the state, and what remains is the
// city. That is why a city may hold commas and dots of its own: "Washington, D.C., DC 20001" gives
// the city "Washington, D.C.".
TEST(Form1099Rules, CityStateAndZipSplitFromTheEnd) {
  struct Case {
    const char* line;
    const char* city;
    const char* state;
    const char* zip;
    // When this is set the other three are empty, even if a part could be read, as the ZIP code in
    // "Peoria Illinois 61602".
    const char* problem;
  };
  // The first failing step names the problem: ZIP code, then state, then city. Five digits count
  // only at the end, so "Paris 75001 France" has no ZIP code, and the state's code must be in
  // capitals.
  const Case cases[] = {
      {"Peoria, IL 61602", "Peoria", "IL", "61602", ""},
      {"Peoria IL 61602-1234", "Peoria", "IL", "61602-1234", ""},
      {"  Peoria,IL  61602 ", "Peoria", "IL", "61602", ""},
      {"Winston-Salem, NC 27101", "Winston-Salem", "NC", "27101", ""},
      {"Washington, D.C., DC 20001", "Washington, D.C.", "DC", "20001", ""},
      {"St. Louis MO 63101", "St. Louis", "MO", "63101", ""},
      {"San Juan, PR 00901", "San Juan", "PR", "00901", ""},
      {"APO, AE 09012", "APO", "AE", "09012", ""},
      {"Toronto, ON M5V 2T6", "", "", "",
       "'Toronto, ON M5V 2T6' ends in no ZIP code (12345 or 12345-6789): a foreign address, or one that "
       "cannot be "
       "split into city, state and ZIP"},
      {"Paris 75001 France", "", "", "",
       "'Paris 75001 France' ends in no ZIP code (12345 or 12345-6789): a foreign address, or one that "
       "cannot be "
       "split into city, state and ZIP"},
      {"Springfield", "", "", "",
       "'Springfield' ends in no ZIP code (12345 or 12345-6789): a foreign address, or one that cannot be "
       "split "
       "into city, state and ZIP"},
      {"Peoria Illinois 61602", "", "", "",
       "'Illinois' before the ZIP code is not a US state's two-letter code"},
      {"Peoria, il 61602", "", "", "", "'il' before the ZIP code is not a US state's two-letter code"},
      {"IL 61602", "", "", "", "the city is missing before the state"},
      {"Peoria, IL 6160", "", "", "",
       "'Peoria, IL 6160' ends in no ZIP code (12345 or 12345-6789): a foreign address, or one that cannot "
       "be "
       "split into city, state and ZIP"},
      {"", "", "", "", "the city, state and ZIP line is empty"},
  };
  for (const Case& c : cases) {
    const CityStateZip split = split_city_state_zip(c.line);
    EXPECT_EQ(split.city, c.city) << c.line;
    EXPECT_EQ(split.state, c.state) << c.line;
    EXPECT_EQ(split.zip, c.zip) << c.line;
    EXPECT_EQ(split.problem, c.problem) << c.line;
  }
}

TEST(Form1099Rules, ThresholdByYearAndTheTableEnds) {
  // Outside the table at either end there is no value, not the nearest one, so a caller has to get
  // the threshold elsewhere. Amounts are in cents: 60000 is $600.00.
  EXPECT_EQ(NecThresholdCents(2019), std::nullopt);
  EXPECT_EQ(NecThresholdCents(2020), 60000);
  EXPECT_EQ(NecThresholdCents(2025), 60000);
  EXPECT_EQ(NecThresholdCents(2026), 200000);
  EXPECT_EQ(NecThresholdCents(2027), std::nullopt);
}

TEST(Form1099Rules, DueOnThirtyFirstJanuaryOrTheMondayAfter) {
  struct Case {
    // The year of the payments; the due date falls in the year after it. A Sunday moves the date
    // by one day and a Saturday by two.
    int year;
    const char* due;
  };
  for (const Case& c : {
           Case{2026, "Monday 1 February 2027"},  // 31 January a Sunday
           Case{2025, "Monday 2 February 2026"},  // a Saturday
           Case{2024, "Friday 31 January 2025"},
           Case{2027, "Monday 31 January 2028"},
           Case{2022, "Tuesday 31 January 2023"},
       }) {
    EXPECT_EQ(LongDate(NecDueDate(c.year)), c.due) << c.year;
  }
}

// Dollars puts the sign before the dollar mark and commas between thousands. PlainAmount has
// neither, so -5000 becomes 50.00 and a caller that can meet a negative total must look at the
// cents first.
TEST(Form1099Rules, AmountsWrittenForTheReportAndTheFile) {
  struct Case {
    long long cents;
    const char* dollars;
    const char* plain;
  };
  for (const Case& c : {
           Case{0, "$0.00", "0.00"},
           Case{5, "$0.05", "0.05"},
           Case{199999, "$1,999.99", "1999.99"},
           Case{200000, "$2,000.00", "2000.00"},
           Case{123456789, "$1,234,567.89", "1234567.89"},
           Case{-5000, "-$50.00", "50.00"},
       }) {
    EXPECT_EQ(Dollars(c.cents), c.dollars);
    EXPECT_EQ(PlainAmount(c.cents), c.plain);
  }
}

}  // namespace
}  // namespace tb::books
