#include "launcher/suite_data.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

// A record number held in a single field, or 0 when it names no record
// that a walk could use: the suite's files are not ours, so 1e30, negatives
// and NaN are met as "none" rather than trusted. Past the last (partial)
// record everything reads as zeros, which never belong to a transaction.
long stored_record_number(float value, long last_readable) {
  if (!std::isfinite(value)) return 0;
  double rounded = std::round(static_cast<double>(value));
  if (rounded < 1 || rounded > static_cast<double>(last_readable)) return 0;
  return static_cast<long>(rounded);
}

bool belongs_to(float stored_transaction, long n) {
  return static_cast<double>(stored_transaction) == static_cast<double>(n);
}

}  // namespace

void SuiteFiles::close_all() {
  accounts.reset();
  arap.reset();
  trans.reset();
  dbcr.reset();
  invent.reset();
  dbcr_records.reset();
  invent_records.reset();
}

void SuiteFiles::count_detail_records() {
  dbcr_records = dbcr->RecordCount();
  invent_records = invent->RecordCount();
}

void read_contractor_names(Console& con, SuiteData& data) {
  RecordFile file = RecordFile::Open(con.files, con.settings, kContractFileName, contract_layout::kLength);
  data.contractor_names.fill(std::string());
  data.contractor_names[0] = "No Contractor";
  // The table holds 100 names; contractors beyond them print without one.
  read_contractor_names(file, data);
}

void read_account_names(Console& con, SuiteFiles& files, SuiteData& data) {
  files.accounts = RecordFile::Open(con.files, con.settings, kAccountsFileName, accounts_layout::kLength);
  for (int n = 1; n <= kSuiteAccounts; ++n) {
    data.account_names[static_cast<size_t>(n)] = decode_account_name(files.accounts->Read(n));
  }
}

void open_arap(Console& con, SuiteFiles& files, SuiteData& data) {
  files.arap = RecordFile::Open(con.files, con.settings, kArApFileName, arap_layout::kLength);
  data.last_arap = last_record_in_use(*files.arap);
}

void open_trans(Console& con, SuiteFiles& files, SuiteData& data) {
  files.trans = RecordFile::Open(con.files, con.settings, kTransFileName, trans_layout::kLength);
  data.last_transaction = last_record_in_use(*files.trans);
}

void open_dbcr(Console& con, SuiteFiles& files) {
  files.dbcr = RecordFile::Open(con.files, con.settings, kDebitCreditFileName, dbcr_layout::kLength);
}

void open_invent(Console& con, SuiteFiles& files) {
  files.invent = RecordFile::Open(con.files, con.settings, kInventFileName, invent_layout::kLength);
}

ArApAccount read_arap(SuiteFiles& files, long n) { return decode_arap(files.arap->Read(n)); }

void read_suite_transaction(SuiteFiles& files, long n, SuiteTransaction& out) {
  out.line_count = 0;
  out.item_count = 0;
  out.number = n;
  out.record = decode_trans(files.trans->Read(n));

  // A trailing partial record is read like the others, padded with zeros.
  const long line_records = (files.dbcr_records ? *files.dbcr_records : files.dbcr->RecordCount()) + 1;
  if (long first = stored_record_number(out.record.first_line_record, line_records); first != 0) {
    for (long r = first; r <= line_records && out.line_count < kMaxTransactionLines; ++r) {
      const Record& line = files.dbcr->Read(r);
      if (!belongs_to(line_transaction(line), n)) break;
      out.lines[static_cast<size_t>(out.line_count++)] = decode_debit_credit_line(line);
    }
  }

  const long item_records = (files.invent_records ? *files.invent_records : files.invent->RecordCount()) + 1;
  if (long first = stored_record_number(out.record.first_item_record, item_records); first != 0) {
    for (long r = first; r <= item_records && out.item_count < kMaxTransactionLines; ++r) {
      const Record& item = files.invent->Read(r);
      if (!belongs_to(item_transaction(item), n)) break;
      out.items[static_cast<size_t>(out.item_count++)] = decode_item_line(item);
    }
  }
}

}  // namespace tb
