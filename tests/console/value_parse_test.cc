#include "console/value_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/field_editor.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

// The keys a user types into a 20-wide amount field, and the value given.
// Driving the field keeps the blanks left by back-erase and Insert real.
TEST(ParseEnteredValueTest, TypedIntoAnAmountField) {
  const struct {
    const char* keys;
    double value;
  } cases[] = {
      {"12.5", 12.5},
      {"1,234.56", 1234.56},
      {"$1,234.56", 1234.56},
      {"-12", -12},
      {"12-", 12},
      {"+12", 12},
      {"-.5", -0.5},
      {"5%", 5},
      {"1.2.3", 1.2},
      {".", 0},
      {"-", 0},
      // 1, then 3 erased to a blank, the cursor stepped over it, then 2.
      {"13<bs><right>2", 12},
      // -5, back to the first cell, a blank inserted in front of the minus.
      {"-5<left><left><ins>", 5},
      {"12345678901234567890", 12345678901234567890.0},
      {"0.01", 0.01},
      {"1.14", 1.14},
  };
  for (const auto& c : cases) {
    Session s(std::string(c.keys) + "<ret>");
    const TypedNumber typed = InputNumber(s.con, 20);
    EXPECT_EQ(typed.value, c.value) << c.keys;
    EXPECT_EQ(std::signbit(typed.value), c.value < 0) << c.keys;
    EXPECT_TRUE(typed.typed) << c.keys;
  }
}

TEST(ParseEnteredValueTest, TextRules) {
  const struct {
    const char* typed;
    double value;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"007", 7},
      {".05", 0.05},
      {"12..5", 12},
      {"..5", 0},
      {"1.5.6.7", 1.5},
      {"1 2", 12},
      {" -5", 5},
      {"-0.0", 0},
      {"--3", -3},
      {"3-4", 34},
      {"1.2-3", 1.23},
      {"-$1,000.10", -1000.1},
      {"99999999.99", 99999999.99},
      {"0.1", 0.1},
      {"1234567.89", 1234567.89},
  };
  for (const auto& c : cases) {
    double value = ParseEnteredValue(c.typed);
    EXPECT_EQ(value, c.value) << '"' << c.typed << '"';
    EXPECT_EQ(std::signbit(value), c.value < 0) << '"' << c.typed << '"';
  }
}

// Every cents amount reads as the double nearest its decimal text, so that
// typed amounts compare equal with the same amounts computed or stored.
TEST(ParseEnteredValueTest, CentsAreTheNearestDouble) {
  for (int whole : {0, 1, 7, 99, 1000, 123456}) {
    for (int cents = 0; cents < 100; ++cents) {
      std::string text = std::to_string(whole) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
      EXPECT_EQ(ParseEnteredValue(text), std::stod(text)) << text;
    }
  }
}

}  // namespace
}  // namespace tb
