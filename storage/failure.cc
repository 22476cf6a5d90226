/*
 * Throws failures made of an error code and a source location, and turns both into what an error
 * report can show: a message for the code, and one number for the place. CodeForErrno brings the
 * system's errno values into the same set of codes. The numbering is that of classic BASIC errors.
 */
#include "storage/failure.h"

#include <array>
#include <cerrno>
#include <string>
#include <utility>

namespace tb {
namespace {

// The numbers have gaps (21, 28 and 56 are absent), so the table is searched, not indexed. The
// size must match the number of entries, and trailing blanks are part of the texts.
constexpr std::array<std::pair<int, std::string_view>, 51> kMessages{{
    {1, "NEXT WITHOUT FOR "},
    {2, "SYNTAX ERROR "},
    {3, "RETURN WITHOUT GOSUB"},
    {4, "OUT OF DATA "},
    {5, "ILLEGAL FUNCTION CALL "},
    {6, "OVERFLOW"},
    {7, "OUT OF MEMORY "},
    {8, "UNDEFINED LINE NUMBER"},
    {9, "SUBSCRIPT OUT OF RANGE"},
    {10, "DUPLICATE DEFINITION "},
    {11, "DIVISION BY ZERO"},
    {12, "ILLEGAL DIRECT "},
    {13, "TYPE MISMATCH "},
    {14, "OUT OF STRING SPACE "},
    {15, "STRING TOO LONG "},
    {16, "STRING FORMULA TOO COMPLEX"},
    {17, "CAN'T CONTINUE "},
    {18, "UNDEFINED USER FUNCTION "},
    {19, "NO RESUME"},
    {20, "RESUME WITHOUT ERROR "},
    {22, "MISSING OPERAND "},
    {23, "LINE BUFFER OVERFLOW"},
    {24, "DEVICE TIME OUT "},
    {25, "DEVICE FAULT "},
    {26, "FOR WITHOUT NEXT "},
    {27, "OUT OF PAPER "},
    {29, "WHILE WITHOUT WEND"},
    {30, "WEND WITHOUT WHILE "},
    {50, "FIELD OVERFLOW"},
    {51, "INTERNAL ERROR "},
    {52, "BAD FILE NUMBER"},
    {53, "FILE NOT FOUND "},
    {54, "BAD FILE MODE "},
    {55, "FILE ALREADY OPEN "},
    {57, "DEVICE I/O ERROR "},
    {58, "FILE ALREADY EXISTS"},
    {61, "DISK FULL "},
    {62, "INPUT PAST END "},
    {63, "BAD RECORD NUMBER "},
    {64, "BAD FILE NAME "},
    {66, "DIRECT STATEMENT IN FILE "},
    {67, "TOO MANY FILES "},
    {68, "DEVICE UNAVAILABLE "},
    {69, "OVERFLOW "},
    {70, "DISK WRITE PROTECTED "},
    {71, "DISK NOT READY "},
    {72, "DISK MEDIA ERROR "},
    {73, "ADVANCED FEATURE "},
    {74, "RENAME ACROSS DISKS"},
    {75, "PATH/FILE ACCESS ERROR "},
    {76, "PATH NOT FOUND "},
}};

std::string_view BaseName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

int LocationNumber(const Failure& failure, SourceFileTable files) {
  if (failure.file == nullptr) return failure.line;
  std::string_view name = BaseName(failure.file);
  int file_number = 0;
  // Starts at 1 because 0 stands for a file not listed.
  for (size_t i = 1; i < files.size(); ++i) {
    if (!files[i].empty() && files[i] == name) {
      file_number = static_cast<int>(i);
      break;
    }
  }
  return file_number * 1000 + failure.line % 1000;
}

void Fail(int code, SourceLocation where) { throw Failure(code, where); }

// An unknown code gives an empty view. The views point into the constant table and stay valid.
std::string_view ErrorMessage(int code) {
  for (const auto& [number, message] : kMessages) {
    if (number == code) return message;
  }
  return {};
}

int CodeForErrno(int error_number, bool writing) {
  switch (error_number) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return kBadFileName;
    // A directory where a file was expected.
    case EISDIR: return kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EROFS: return kDiskWriteProtected;
    // The same refusal gets a different code by what was being done, so the caller must pass
    // `writing` truthfully.
    case EACCES:
    case EPERM: return writing ? kDiskWriteProtected : kPathFileAccessError;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENXIO:
#ifdef ENOMEDIUM
    // Not every platform defines this value, hence the guard.
    case ENOMEDIUM:
#endif
    case ENODEV: return kDiskNotReady;
    case EIO:
    // Any other value, 0 included, becomes a device error, so the caller always gets a code.
    default: return kDeviceIoError;
  }
}

}  // namespace tb
