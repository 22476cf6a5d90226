// The records a year's close writes, told apart by their texts.
#include "book/year_end_records.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Class and contractor default to 0, as on the records a close writes. A test sets one of them to
// make a record that has the right text but is of another kind.
TransactionRecord Record(std::string description, int check_number, int class_number = 0,
                         int contractor = 0) {
  TransactionRecord t;
  t.description = std::move(description);
  t.check_number = check_number;
  t.class_number = class_number;
  t.contractor_number = contractor;
  return t;
}

TEST(YearEndRecordsTest, OpeningsAndCarriedChecksAreToldByTheirTexts) {
  // Blanks after the text are ignored, but anything else is not: "Opening balance 2" is an
  // ordinary record.
  EXPECT_TRUE(is_opening_record(Record("Opening balance          ", 0)));
  EXPECT_FALSE(is_opening_record(Record("Opening balance", 0, 3)));  // a class makes it revenue
  EXPECT_FALSE(is_opening_record(Record("Opening balance", 1040)));  // a check
  EXPECT_FALSE(is_opening_record(Record("Opening balance 2", 0)));

  const std::string carried = carried_check_description(12, 18, 2026);
  EXPECT_EQ(carried, "Carried from 12/18/2026");
  EXPECT_TRUE(is_carried_check(Record(carried + "  ", 1041)));
  EXPECT_TRUE(is_carried_check(Record(carried, -1041)));  // no longer moving its bank
  EXPECT_FALSE(is_carried_check(Record(carried, 0)));
  EXPECT_FALSE(is_carried_check(Record(carried, 1041, 0, 4)));  // a contractor's payment

  const std::optional<CarriedFromDate> date = carried_from_date(Record(carried + "  ", 1041));
  ASSERT_TRUE(date);
  EXPECT_EQ(date->month, 12);
  EXPECT_EQ(date->day, 18);
  EXPECT_EQ(date->year, 2026);
  // The text must end with one whole, sound date. Month 13, a fifth digit in the year and a word
  // in the date's place each give no value, not a partly read date.
  EXPECT_FALSE(carried_from_date(Record("Carried from 13/18/2026", 1041)));
  EXPECT_FALSE(carried_from_date(Record("Carried from 12/18/20261", 1041)));
  EXPECT_FALSE(carried_from_date(Record("Carried from soon", 1041)));

  EXPECT_EQ(closed_year_folder_name(2026), "2026");
  // Years are padded to four digits, so 987 becomes 0987.
  EXPECT_EQ(closed_year_folder_name(987), "0987");
}

}  // namespace
}  // namespace tb
