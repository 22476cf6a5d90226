// The catalogue of the stored record files: each one's name as the suite
// gives it and its layout. The books tool's dump, the demo generator's CSV
// reader and their tests go by it, so a new file is one line here.
#pragma once

#include <span>
#include <string_view>

#include "storage/record.h"

namespace tb {

struct FileKind {
  std::string_view name;
  int record_length;
  std::span<const Field> fields;
};

// The kinds, by the file names the suite gives them.
std::span<const FileKind> file_kinds();
// The kind of a file name (a directory or drive before it is passed over):
// exact, else ignoring case; nothing when unknown.
const FileKind* find_file_kind(std::string_view name);

}  // namespace tb
