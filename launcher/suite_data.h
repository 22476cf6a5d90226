// The suite's data files as the launcher reads them: trans, dbcr, INVENT,
// accounts, arap and CONTRACT. The launcher never writes a record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/last_record.h"
#include "formats/trans.h"
#include "storage/record_file.h"

namespace tb {

inline constexpr int kSuiteAccounts = kMaxAccounts;
// Lines of each kind kept per transaction; a longer walk stops there.
inline constexpr int kMaxTransactionLines = 40;

// contractor_names[0] is "No Contractor"; 1..100 from CONTRACT, whose
// whole records, used or not, are contractor_count.
struct SuiteData : ContractorNames {
  std::array<std::string, kSuiteAccounts + 1> account_names{};
  long last_arap = 0;
  long last_transaction = 0;
};

struct SuiteTransaction {
  long number = 0;
  TransRecord record;
  std::array<DebitCreditLine, kMaxTransactionLines> lines{};
  int line_count = 0;
  std::array<ItemLine, kMaxTransactionLines> items{};
  int item_count = 0;
};

// The files that stay open for the journal once loaded.
struct SuiteFiles {
  std::optional<RecordFile> accounts;
  std::optional<RecordFile> arap;
  std::optional<RecordFile> trans;
  std::optional<RecordFile> dbcr;
  std::optional<RecordFile> invent;
  // The record counts of dbcr and INVENT for the printout under way, taken
  // once: they do not change while it runs. Unset, each transaction asks.
  std::optional<long> dbcr_records;
  std::optional<long> invent_records;
  void close_all();
  // Takes both counts for the printout that starts (dbcr and invent open).
  void count_detail_records();
};

// Opens CONTRACT, counts its records, reads names 1..100, closes it.
void read_contractor_names(Console& con, SuiteData& data);
// Opens accounts (kept open) and reads names 1..255, past-end ones as zeros.
void read_account_names(Console& con, SuiteFiles& files, SuiteData& data);
// Open arap / trans (kept open) and find their last record in use.
void open_arap(Console& con, SuiteFiles& files, SuiteData& data);
void open_trans(Console& con, SuiteFiles& files, SuiteData& data);
void open_dbcr(Console& con, SuiteFiles& files);
void open_invent(Console& con, SuiteFiles& files);

// AR/AP account n, 1 <= n.
ArApAccount read_arap(SuiteFiles& files, long n);

// Transaction n with its debit/credit and item lines: each walk runs over
// consecutive records while their transaction field is n, at most 40.
void read_suite_transaction(SuiteFiles& files, long n, SuiteTransaction& out);

}  // namespace tb
