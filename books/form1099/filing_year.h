// The rules of Form 1099-NEC that change with the year of the payments:
// the amount from which a form is due, and the day it is due.
#pragma once

#include <optional>
#include <string>

#include "console/calendar.h"

namespace tb::books {

// The amount in cents from which a form is due for payments of the year;
// nothing for a year the table has no entry for (before the form came back
// for 2020's payments, or after the last year known here).
std::optional<long long> NecThresholdCents(int year);

// The day the forms for the year's payments are due to the recipients and
// to the IRS: 31 January of the next year, or the Monday after it when it
// falls on a weekend.
CalendarDate NecDueDate(int year);

// "Monday 1 February 2027".
std::string LongDate(const CalendarDate& date);

// Information returns from this many on (of all kinds, together) must be
// filed electronically.
inline constexpr int kElectronicFilingFrom = 10;

}  // namespace tb::books
