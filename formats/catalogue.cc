/*
 * Holds one fixed table of the record files' names, lengths and field lists, and finds an entry by
 * file name. A lookup first strips the directory or drive, then compares the rest with the table's
 * names. Results point into the table, so callers neither free nor copy them.
 */
#include "formats/catalogue.h"

#include <array>

#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "formats/transact.h"

namespace tb {
namespace {

// The field spans refer to the constant arrays in the layout headers, which last as long as the
// program.
const std::array<FileKind, 9> kKinds{{
    {"TRANSACT", transaction_layout::kLength, transaction_layout::kFields},
    {"CONTRACT", contract_layout::kLength, contract_layout::kFields},
    {"CARLOG", car_log_layout::kLength, car_log_layout::kFields},
    {"Payck", payroll_layout::kLength, payroll_layout::kFields},
    {"trans", trans_layout::kLength, trans_layout::kFields},
    {"dbcr", dbcr_layout::kLength, dbcr_layout::kFields},
    {"INVENT", invent_layout::kLength, invent_layout::kFields},
    {"accounts", accounts_layout::kLength, accounts_layout::kFields},
    {"arap", arap_layout::kLength, arap_layout::kFields},
}};

// Folds only A to Z, so the result does not depend on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The file name without a directory or drive.
std::string_view BaseName(std::string_view file) {
  // The slash is looked for first, so "C:/data/trans" gives "trans"; the drive test serves names
  // such as "C:trans".
  const auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) return file.substr(slash + 1);
  if (file.size() >= 2 && file[1] == ':') return file.substr(2);
  return file;
}

}  // namespace

std::span<const FileKind> file_kinds() { return kKinds; }

const FileKind* find_file_kind(std::string_view name) {
  name = BaseName(name);
  // Exact spelling is tried over the whole table before case is ignored, so an entry differing
  // only in case cannot hide an exact one further down.
  for (const FileKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  for (const FileKind& kind : kKinds) {
    if (SameIgnoringCase(kind.name, name)) return &kind;
  }
  return nullptr;
}

}  // namespace tb
