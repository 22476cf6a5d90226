/*
 * Opens the data files for the books tool's commands, read-only and under a shared lock, and holds
 * what a run of the tool needs: paths, trimmed texts, contractor names and the notice shown while
 * waiting for a lock.
 */
#include "books/book_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "formats/contract.h"
#include "storage/failure.h"
#include "storage/record_file.h"

namespace tb::books {
std::string DataFilePath(const Settings& settings, std::string_view name, SourceLocation where) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return HostPath(settings, name, where);
}

// The members are built in the order they are declared, so the file is locked before it is
// counted; a count taken earlier could be out of date after another desk's save.
BookFile::BookFile(const FileAccess& files, const std::string& path, int record_length, SourceLocation where)
    : file_(RecordFile::OpenReadOnly(files, path, record_length, where)),
      lock_(file_, LockKind::kShared, where),
      records_(file_.RecordCount(where)),
      trailing_(file_.TrailingBytes(where)) {}

bool AllZero(const Record& record) { return AllZero(record.Bytes().data(), record.Bytes().size()); }

// Cuts blanks only, not zero bytes; a text of blanks alone gives an empty one.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

BooksRun::BooksRun(Settings run_settings, std::ostream& run_out, std::ostream& run_err)
    : settings(std::move(run_settings)), out(run_out), err(run_err) {
  // The notice reads `file` when the wait begins, so a command must set it before opening. It also
  // holds `this`, which a copied run would leave pointing at the first one.
  access.lock_notice = [this](bool waiting) {
    if (waiting) err << "tallybook: " << file << ": waiting for another desk to finish its save" << std::endl;
  };
}

void LoadContractorNames(const FileAccess& files, const Settings& settings, ContractorNames& names) {
  const std::string path = HostPath(settings, kContractFileName);
  struct stat info {};
  // Only a missing file is passed over; after another error the open below is still tried.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return;
  BookFile contract(files, path, contract_layout::kLength);
  names.contractor_count = contract.RecordCount();
  for (long n = 1; n <= names.NamedContractors(); ++n) {
    names.contractor_names[static_cast<size_t>(n)] = contract.Read(n).GetText(contract_layout::name);
  }
}

}  // namespace tb::books
