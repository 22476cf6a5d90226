// The suite's data files as the launcher reads them: trans, dbcr, INVENT,
// accounts, arap and CONTRACT. The launcher never writes a record.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/record.h"
#include "console/record_file.h"
#include "ledger/contract_layout.h"

namespace tb {

inline constexpr std::string_view kTransFileName = "trans";
inline constexpr std::string_view kDebitCreditFileName = "dbcr";
inline constexpr std::string_view kInventFileName = "INVENT";
inline constexpr std::string_view kAccountsFileName = "accounts";
inline constexpr std::string_view kArApFileName = "arap";
inline constexpr std::string_view kContractFileName = "CONTRACT";

// trans: 100-byte records, record n is transaction n; month 0 = not in use.
namespace trans_layout {
inline constexpr Field month{"month", 0, 1, Encoding::kByte};
inline constexpr Field day{"day", 1, 1, Encoding::kByte};
inline constexpr Field first_line_record{"first_line_record", 2, 4, Encoding::kSingle};
inline constexpr Field text_1{"text_1", 6, 30, Encoding::kText};
inline constexpr Field text_2{"text_2", 36, 25, Encoding::kText};
inline constexpr Field contractor{"contractor", 61, 1, Encoding::kByte};
inline constexpr Field first_item_record{"first_item_record", 62, 4, Encoding::kSingle};
inline constexpr Field arap_account{"arap_account", 66, 4, Encoding::kSingle};
inline constexpr Field amount{"amount", 70, 8, Encoding::kDouble};
inline constexpr Field paid{"paid", 78, 8, Encoding::kDouble};
inline constexpr Field status{"status", 86, 1, Encoding::kByte};
inline constexpr Field other_value{"other_value", 87, 4, Encoding::kSingle};
inline constexpr Field date_shipped{"date_shipped", 91, 9, Encoding::kText};
inline constexpr int kLength = 100;
inline constexpr std::array kFields{month,
                                    day,
                                    first_line_record,
                                    text_1,
                                    text_2,
                                    contractor,
                                    first_item_record,
                                    arap_account,
                                    amount,
                                    paid,
                                    status,
                                    other_value,
                                    date_shipped};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace trans_layout

// dbcr: 22-byte debit/credit lines; a transaction's lines are consecutive.
namespace dbcr_layout {
inline constexpr Field account{"account", 0, 1, Encoding::kByte};
inline constexpr Field amount{"amount", 1, 8, Encoding::kDouble};
inline constexpr Field transaction{"transaction", 9, 4, Encoding::kSingle};
inline constexpr Field other_1{"other_1", 13, 4, Encoding::kSingle};
inline constexpr Field other_2{"other_2", 17, 1, Encoding::kByte};
inline constexpr Field other_3{"other_3", 18, 4, Encoding::kSingle};
inline constexpr int kLength = 22;
inline constexpr std::array kFields{account, amount, transaction, other_1, other_2, other_3};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace dbcr_layout

// INVENT: 41-byte item lines; a transaction's items are consecutive.
namespace invent_layout {
inline constexpr Field item_number{"item_number", 0, 2, Encoding::kInt16};
inline constexpr Field description{"description", 2, 15, Encoding::kText};
inline constexpr Field unit_price{"unit_price", 17, 8, Encoding::kDouble};
inline constexpr Field quantity{"quantity", 25, 4, Encoding::kSingle};
inline constexpr Field quantity_filled{"quantity_filled", 29, 4, Encoding::kSingle};
inline constexpr Field other_1{"other_1", 33, 4, Encoding::kSingle};
inline constexpr Field transaction{"transaction", 37, 4, Encoding::kSingle};
inline constexpr int kLength = 41;
inline constexpr std::array kFields{item_number,     description, unit_price, quantity,
                                    quantity_filled, other_1,     transaction};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace invent_layout

// accounts: 40-byte records, record n is account n.
namespace accounts_layout {
inline constexpr Field name{"name", 0, 12, Encoding::kText};
inline constexpr Field other_1{"other_1", 12, 8, Encoding::kDouble};
inline constexpr Field other_2{"other_2", 20, 8, Encoding::kDouble};
inline constexpr Field other_3{"other_3", 28, 8, Encoding::kDouble};
inline constexpr Field other_4{"other_4", 36, 4, Encoding::kSingle};
inline constexpr int kLength = 40;
inline constexpr std::array kFields{name, other_1, other_2, other_3, other_4};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace accounts_layout

// arap: 253-byte records, record n is AR/AP account n; kind 0 = not in use.
// Only kind and name mean anything to the launcher.
namespace arap_layout {
inline constexpr Field kind{"kind", 0, 1, Encoding::kByte};
inline constexpr Field name{"name", 1, 25, Encoding::kText};
inline constexpr Field other_3{"other_3", 26, 8, Encoding::kDouble};
inline constexpr Field other_4{"other_4", 34, 25, Encoding::kText};
inline constexpr Field other_5{"other_5", 59, 25, Encoding::kText};
inline constexpr Field other_6{"other_6", 84, 25, Encoding::kText};
inline constexpr Field other_7{"other_7", 109, 25, Encoding::kText};
inline constexpr Field other_8{"other_8", 134, 25, Encoding::kText};
inline constexpr Field other_9{"other_9", 159, 14, Encoding::kText};
inline constexpr Field other_10{"other_10", 173, 8, Encoding::kDouble};
inline constexpr Field other_11{"other_11", 181, 8, Encoding::kDouble};
inline constexpr Field other_12{"other_12", 189, 8, Encoding::kDouble};
inline constexpr Field other_13{"other_13", 197, 15, Encoding::kText};
inline constexpr Field other_14{"other_14", 212, 8, Encoding::kDouble};
inline constexpr Field other_15{"other_15", 220, 8, Encoding::kDouble};
inline constexpr Field other_16{"other_16", 228, 8, Encoding::kDouble};
inline constexpr Field other_17{"other_17", 236, 8, Encoding::kDouble};
inline constexpr Field other_18{"other_18", 244, 4, Encoding::kSingle};
inline constexpr Field other_19{"other_19", 248, 1, Encoding::kByte};
inline constexpr Field other_20{"other_20", 249, 4, Encoding::kSingle};
inline constexpr int kLength = 253;
inline constexpr std::array kFields{kind,     name,     other_3,  other_4,  other_5,  other_6,  other_7,
                                    other_8,  other_9,  other_10, other_11, other_12, other_13, other_14,
                                    other_15, other_16, other_17, other_18, other_19, other_20};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace arap_layout

inline constexpr int kSuiteContractors = 100;
inline constexpr int kSuiteAccounts = 255;
// Lines of each kind kept per transaction; a longer walk stops there.
inline constexpr int kMaxTransactionLines = 40;

// Payment status values and their names.
inline constexpr int kStatusPaidFull = 1;
using StatusNames = std::array<std::string, 5>;
void fill_status_names(StatusNames& names);
// Empty for a value without a name.
const std::string& status_name(const StatusNames& names, int status);

struct TransRecord {
  int month = 0;
  int day = 0;
  float first_line_record = 0;
  std::string text_1;
  std::string text_2;
  int contractor = 0;
  float first_item_record = 0;
  float arap_account = 0;
  double amount = 0;
  double paid = 0;
  int status = 0;
  float other_value = 0;
  std::string date_shipped;
};
TransRecord decode_trans(const Record& record);

struct DebitCreditLine {
  int account = 0;
  double amount = 0;
};

struct ItemLine {
  int item_number = 0;
  std::string description;
  double unit_price = 0;
  float quantity = 0;
  float quantity_filled = 0;
};

struct ArApAccount {
  int kind = 0;  // 1 receivable, 2 payable, 0 not in use
  std::string name;
};

struct SuiteData {
  // 0 is "No Contractor"; 1..100 from CONTRACT.
  std::array<std::string, kSuiteContractors + 1> contractor_names{};
  // Whole CONTRACT records, used or not.
  long contractor_count = 0;
  std::array<std::string, kSuiteAccounts + 1> account_names{};
  long last_arap = 0;
  long last_transaction = 0;

  // Empty for a number without a loaded name.
  const std::string& ContractorName(long number) const;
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

// The highest record number from 1 to record count + 1 whose first byte is
// not 0, or 0: a trailing partial record counts, trailing unused ones do not.
long last_record_in_use(RecordFile& file);

// AR/AP account n, 1 <= n.
ArApAccount read_arap(SuiteFiles& files, long n);

// Transaction n with its debit/credit and item lines: each walk runs over
// consecutive records while their transaction field is n, at most 40.
void read_suite_transaction(SuiteFiles& files, long n, SuiteTransaction& out);

}  // namespace tb
