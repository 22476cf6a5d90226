// The bank's side of the demo's past month-ends: each statement of banks 1
// and 2 as the bank would let it be downloaded, in OFX and in CSV, with the
// CSV profile the books tool reads it through.
#pragma once

#include <string>
#include <vector>

#include "demo/tool/description.h"

namespace tb::demo {

struct BankLine {
  MonthDay posted;
  long long cents = 0;   // credits positive
  int check_number = 0;  // 0: no check
  std::string name;      // UTF-8
};

struct BankStatementFile {
  int bank = 0;
  int year = 0;
  MonthDay start;
  MonthDay end;
  long long ending_cents = 0;
  std::vector<BankLine> lines;
};

// The file names: bank1-2026-01.ofx, bank1-2026-01.csv; the profile
// bank1.profile, the name the books tool looks for.
std::string StatementFileName(const BankStatementFile& statement, const char* extension);

// Writes every statement as OFX and CSV, and the profiles of banks 1 and 2,
// into out_dir.
void WriteBankStatements(const std::string& out_dir, const std::vector<BankStatementFile>& statements);

// Writes the CSV profiles of banks 1 and 2 alone.
void WriteBankProfiles(const std::string& out_dir);

}  // namespace tb::demo
