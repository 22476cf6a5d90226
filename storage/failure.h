// The one error model: a failure carries its code and the location of the
// failing statement, and is caught only at each program's restart point.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/source_location.h"

namespace tb {

// A file the program looks for by name (a table it cannot start without),
// named in the report beside the code so that the user knows which file
// and where it was looked for.
struct FailedFile {
  std::string name;    // "SCREEN"
  std::string folder;  // the folder it was looked for in, as a full path
  std::string advice;  // what to do about it, or empty
};

struct Failure : std::exception {
  // A failure at a statement of the source.
  Failure(int code, const SourceLocation& where)
      : code(code), file(where.file_name()), line(static_cast<int>(where.line())) {}
  // A failure whose location number is known already.
  Failure(int code, int location) : code(code), line(location) {}
  const char* what() const noexcept override { return "tallybook failure"; }
  int code;
  const char* file = nullptr;  // null: line is the whole location number
  int line = 0;
  std::optional<FailedFile> failed_file;
};

// A program's source files by number (index 0 unused), for the locations
// of its error reports. Numbers once given keep their meaning.
using SourceFileTable = std::span<const std::string_view>;

// Codes used by the toolkit.
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kDeviceFault = 25;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kDiskWriteProtected = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The location number of a failure: the number of its source file in the
// program's table x 1000 + its line (the tables are listed in the README).
// A file not in the table counts as 0.
int LocationNumber(const Failure& failure, SourceFileTable files);

[[noreturn]] void Fail(int code, SourceLocation where = SourceLocation::current());

// The message of an error code, trailing blanks kept; empty when unlisted.
std::string_view ErrorMessage(int code);

// Maps a host errno to an error code. writing: the failing call was a write
// or create (so a permission error means a write-protected disk).
int CodeForErrno(int error_number, bool writing);

}  // namespace tb
