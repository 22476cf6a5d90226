// Small text files read item by item: items are separated by commas or line
// ends; a text in double quotes may hold commas.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "console/settings.h"

namespace tb {

class SequentialReader {
 public:
  // Fails with "FILE NOT FOUND " when the file is not there.
  static SequentialReader Open(const Settings& settings, std::string_view name,
                               std::source_location where = std::source_location::current());

  // The next item; "INPUT PAST END " after the last one.
  double ReadNumber(std::source_location where = std::source_location::current());
  std::string ReadString(std::source_location where = std::source_location::current());

 private:
  explicit SequentialReader(std::string contents) : contents_(std::move(contents)) {}
  std::string contents_;
  size_t pos_ = 0;
};

}  // namespace tb
