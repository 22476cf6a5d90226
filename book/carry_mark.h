// The mark of a carry of balances beside the book (.TRANSACT.carry, see
// formats/balance_carry.h), read, written and taken away through the
// book's file layer.
#pragma once

#include <optional>

#include "formats/balance_carry.h"
#include "storage/record_file.h"

namespace tb {

struct FoundCarryMark {
  bool present = false;               // a file is there under the name
  std::optional<BalanceCarry> carry;  // what it holds, when it is sound
};

// The mark beside the book, as it is now.
FoundCarryMark read_carry_mark(const RecordFile& transact, SourceLocation where = SourceLocation::current());
// The mark beside the book at the host path, for a reader without the
// book's record file.
FoundCarryMark read_carry_mark(FileSystem& system, const std::string& transact_path,
                               SourceLocation where = SourceLocation::current());
// The mark made (or made again) and synced, its folder's entry too.
void write_carry_mark(const RecordFile& transact, const BalanceCarry& carry,
                      SourceLocation where = SourceLocation::current());
// The mark taken away and its folder synced.
void remove_carry_mark(const RecordFile& transact, SourceLocation where = SourceLocation::current());

}  // namespace tb
