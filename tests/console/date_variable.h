// The system date's variable in tests: read it, set it, put it back, and the
// clock's date to compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tb::test {

inline std::optional<std::string> DateVariable() {
  const char* value = std::getenv("TALLYBOOK_DATE");
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

inline void SetDateVariable(const std::optional<std::string>& value) {
  if (value) {
    setenv("TALLYBOOK_DATE", value->c_str(), 1);
  } else {
    unsetenv("TALLYBOOK_DATE");
  }
}

inline std::string ClockDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

// Each test sets the system date itself; the one it found is put back.
class DateVariableTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = DateVariable(); }
  void TearDown() override { SetDateVariable(saved_); }

 private:
  std::optional<std::string> saved_;
};

}  // namespace tb::test
