// The books tool `tallybook`: the ledger's book exported to hledger and
// checked, any data file dumped as CSV, a bank statement matched against
// the book, and the tables imported.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tb {

// Runs the tool on its arguments (without the program name): results on
// out, messages on err. Returns the exit status: 0, 1 when the books or a
// file are not sound, 2 for a usage error.
int RunBooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tb
