// The IRIS portal's CSV upload of Copy A of Form 1099-NEC: one row a
// return, its columns laid out by a header row, either the one built in
// here or that of the template the user downloaded from the portal, each
// column filled by what its name says.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "books/form1099/nec_returns.h"

namespace tb::books {

// The portal takes at most this many returns a file.
inline constexpr size_t kIrisReturnsPerFile = 100;

// The header of the tax-year 2025 template as built in: 54 columns, A to BB.
std::span<const std::string_view> BuiltInIrisHeader();

struct IrisFiles {
  struct File {
    std::string path;
    std::string bytes;
    size_t returns = 0;
  };
  std::vector<File> files;
  // Texts cut to a column's length, and template columns left empty.
  std::vector<std::string> warnings;
  // What keeps the files from being made (a column the form needs missing
  // from the template, a negative total); no file when there is any.
  std::vector<std::string> problems;
};

// The files for the due returns of the filing. `path` is FILE.csv; more
// than kIrisReturnsPerFile returns go into FILE-1.csv, FILE-2.csv... The
// header is the template's cells, or the built-in header when empty.
IrisFiles MakeIrisFiles(const NecFiling& filing, const std::vector<std::string>& header,
                        const std::string& path);

// An individual's name as First [Middle] Last [Suffix], read from one line.
struct PersonName {
  std::string first;
  std::string middle;
  std::string last;
  std::string suffix;
};
PersonName SplitPersonName(std::string_view name);

}  // namespace tb::books
