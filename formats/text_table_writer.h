// The text tables the ledger reads (CLASS, BANK, SCREEN, company), written
// whole and safely: a new file in the same folder, synced, renamed over the
// old one and the folder synced, so that a power cut leaves the old table
// or the new one, never half of one.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/bank_file.h"
#include "formats/class_file.h"
#include "formats/screen_file.h"
#include "formats/text_file_rules.h"
#include "storage/file_system.h"
#include "storage/settings.h"
#include "storage/source_location.h"

namespace tb {

// A text of the tables holds at most kMaxTextColumns characters (the
// ledger shows each on one screen row); the ledger keeps kLargestTableNumber
// classes and kMaxBanks banks.
inline constexpr int kCompanyLines = 5;

// A class as CLASS keeps it, every item: its name, its type code (1
// expense, 2 revenue, 3 neither) and a further number the ledger reads and
// does not use, so that a table rewritten keeps what it held.
struct ClassRow {
  std::string name;
  int type = 0;
  double extra = 0;
  bool operator==(const ClassRow&) const = default;
};

// A bank as BANK keeps it: its name and two numbers the ledger does not use.
struct BankRow {
  std::string name;
  double number_1 = 0;
  double number_2 = 0;
  bool operator==(const BankRow&) const = default;
};

// SCREEN's lines 1-12 at 0-11.
using ClassMenuRows = std::array<std::string, kClassMenuLines>;
// company_name, company_street, company_city_state_zip, company_id_number,
// and the fifth line (the kind of business).
using CompanyLines = std::array<std::string, kCompanyLines>;

// Why a text cannot be an item of a text table, or nothing when it can: a
// double quote (the files cannot hold one), a line end or other control
// character, or more than `limit` characters.
std::optional<std::string> TextItemProblem(std::string_view text, size_t limit = kMaxTextColumns);

// The bytes of each file, lines ended with CR LF. A text is quoted when it
// holds a comma, starts or ends with a blank, or is empty, so that the
// ledger reads it back as it is; every SCREEN line is quoted.
std::string EncodeClassTable(std::span<const ClassRow> classes);
std::string EncodeBankTable(std::span<const BankRow> banks);
std::string EncodeClassMenu(const ClassMenuRows& lines);
std::string EncodeCompany(const CompanyLines& lines);
// A number as the tables hold it: the shortest decimal that reads back the
// same, never in exponent form.
std::string TableNumber(double value);

// One change to a text table of the data folder, made from the table as
// it is then. The table's file is locked exclusively for the change alone
// (and the name looked at again once the lock is held, since every writer
// puts a new file in the old one's place); `change` is called under the
// lock with whether the table is there, reads it itself and answers the
// table's new bytes, or nothing to leave it as it is. They are written to
// a new file of a name of its own beside the table, with the table's
// permissions, synced and renamed over it, and the folder synced; a table
// that was not there is given its name only if no other program made one
// meanwhile, else `change` is called again on that one. So `change` only
// computes: what it shows waits until this returns. A failing call fails
// with its error code; the old table then stays as it was, and the new
// file is taken away.
void ChangeTextTable(const FileAccess& files, const Settings& settings, std::string_view name,
                     const std::function<std::optional<std::string>(bool exists)>& change,
                     SourceLocation where = SourceLocation::current());

// Writes a text table whole, in the same way.
void WriteTextTable(const FileAccess& files, const Settings& settings, std::string_view name,
                    std::string_view bytes, SourceLocation where = SourceLocation::current());

}  // namespace tb
