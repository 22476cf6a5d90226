// The system date: what the clock or an earlier program says today is.
#pragma once

#include <string>
#include <string_view>

namespace tb {

// MM-DD-YYYY, the form the system date is read and set in.
std::string DateText(int month, int day, int year);

// The system date as MM-DD-YYYY: TALLYBOOK_DATE when it is a valid date
// text, else the local clock.
std::string ReadSystemDate();
// Sets TALLYBOOK_DATE in this process's environment, so that programs
// started from it inherit it.
void SetSystemDate(std::string_view mm_dd_yyyy);

}  // namespace tb
