#include "books/tables/table_csv_file.h"

#include <cerrno>
#include <span>

#include "storage/failure.h"

namespace tb::books {
namespace {

std::nullopt_t Refused(BooksRun& run, const std::string& path, int code) {
  run.err << "tallybook: " << path << ": " << Trimmed(ErrorMessage(code)) << " (code " << code << ")\n";
  return std::nullopt;
}

// Closes the file however the read ends.
struct OpenFile {
  OpenFile(FileSystem& system, int handle) : files(system), fd(handle) {}
  ~OpenFile() { files.Close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  FileSystem& files;
  int fd;
};

}  // namespace

std::optional<std::string> ReadTableCsv(BooksRun& run, const std::string& path) {
  FileSystem& files = *run.access.system;
  int fd = -1;
  bool created = false;
  // Opened without waiting, so that a FIFO with no writer is refused, not
  // waited on.
  if (const int error = files.Open(path, OpenMode::kReadOnly, fd, created); error != 0) {
    return Refused(run, path, error == ENXIO ? kPathFileAccessError : CodeForErrno(error, /*writing=*/false));
  }
  const OpenFile open{files, fd};
  FileInfo info;
  if (files.Stat(fd, info) != 0 || !info.regular) return Refused(run, path, kPathFileAccessError);
  if (info.size > kLargestTableCsv) {
    run.err << "tallybook: " << path << ": is larger than any table's CSV (" << info.size
            << " bytes, at most " << kLargestTableCsv << ")\n";
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(info.size), '\0');
  size_t got = 0;
  if (const int error =
          files.ReadAt(fd, 0, std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()), got);
      error != 0) {
    return Refused(run, path, CodeForErrno(error, /*writing=*/false));
  }
  // A file that grew since it was looked at is read as it was then.
  bytes.resize(got);
  return bytes;
}

}  // namespace tb::books
