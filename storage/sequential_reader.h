// Small text files read item by item: items are separated by commas or line
// ends; a text in double quotes may hold commas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/file_system.h"
#include "storage/settings.h"
#include "storage/source_location.h"

namespace tb {

// Only this much of a text file is read; the rest counts as not there.
inline constexpr size_t kMaxTextFileBytes = size_t{4} * 1024 * 1024;
// A longer text item is cut to this many characters.
inline constexpr size_t kMaxTextItem = 255;

class SequentialReader {
 public:
  // Fails with "FILE NOT FOUND " when the file is not there.
  static SequentialReader Open(const FileAccess& files, const Settings& settings, std::string_view name,
                               SourceLocation where = SourceLocation::current());

  // The next item; "INPUT PAST END " after the last one.
  double ReadNumber(SourceLocation where = SourceLocation::current());
  std::string ReadString(SourceLocation where = SourceLocation::current());

 private:
  explicit SequentialReader(std::string contents) : contents_(std::move(contents)) {}
  // Skips blanks and line ends before an item; "INPUT PAST END " when none is left.
  void StartItem(SourceLocation where);
  // Consumes the blanks and the one comma or line end that end an item.
  void EndItem();
  std::string contents_;
  size_t pos_ = 0;
};

}  // namespace tb
