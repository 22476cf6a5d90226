// The books tool `tallybook`: the ledger's book exported to hledger and
// checked, any data file dumped as CSV, the tables imported, a bank
// statement matched against the book (its cleared checks marked with
// --mark), and the year's Forms 1099-NEC. Each command is a row of
// command_table.cc and lives in a folder of its own below books/; the
// book's rules they apply are in book/.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tb {

// Runs the tool on its arguments (without the program name): results on
// out, messages on err. Returns the exit status: 0, 1 when the books or a
// file are not sound, 2 for a usage error (and, for the statement, a file
// it cannot read).
int RunBooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tb
