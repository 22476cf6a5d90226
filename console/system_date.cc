#include "console/system_date.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "storage/failure.h"

namespace tb {
namespace {

constexpr const char* kDateVariable = "TALLYBOOK_DATE";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// MM-DD-YYYY with a month of 01-12 and a day of 01-31.
bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!IsDigit(text[i])) return false;
  }
  const int month = TwoDigits(text, 0);
  const int day = TwoDigits(text, 3);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::string DateText(int month, int day, int year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", month, day, year);
  return buffer;
}

std::string ReadSystemDate() {
  if (const char* set = std::getenv(kDateVariable); set != nullptr && IsDateText(set)) return set;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    // No clock at all: a date the user is then asked to confirm or correct.
    return "01-01-1980";
  }
  const int year = local.tm_year + 1900;
  return DateText(local.tm_mon + 1, local.tm_mday, year < 0 ? 0 : (year > 9999 ? 9999 : year));
}

void SetSystemDate(std::string_view mm_dd_yyyy) {
  // As the operating system does, a text that is no date is refused.
  if (!IsDateText(mm_dd_yyyy)) Fail(kIllegalFunctionCall);
  const std::string text(mm_dd_yyyy);
  if (setenv(kDateVariable, text.c_str(), 1) != 0) Fail(kIllegalFunctionCall);
}

}  // namespace tb
