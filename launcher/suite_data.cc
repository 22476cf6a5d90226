#include "launcher/suite_data.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

const std::string kNoName;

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

void fill_status_names(StatusNames& names) {
  names = {"Not Paid ", "Paid Full", "Write Off", "Dispute", "Partial"};
}

const std::string& status_name(const StatusNames& names, int status) {
  if (status < 0 || status >= static_cast<int>(names.size())) return kNoName;
  return names[static_cast<size_t>(status)];
}

const std::string& SuiteData::ContractorName(long number) const {
  if (number < 0 || number > std::min<long>(contractor_count, kSuiteContractors)) return kNoName;
  return contractor_names[static_cast<size_t>(number)];
}

TransRecord decode_trans(const Record& record) {
  namespace f = trans_layout;
  TransRecord t;
  t.month = record.GetByte(f::month);
  t.day = record.GetByte(f::day);
  t.first_line_record = record.GetSingle(f::first_line_record);
  t.text_1 = record.GetText(f::text_1);
  t.text_2 = record.GetText(f::text_2);
  t.contractor = record.GetByte(f::contractor);
  t.first_item_record = record.GetSingle(f::first_item_record);
  t.arap_account = record.GetSingle(f::arap_account);
  t.amount = record.GetDouble(f::amount);
  t.paid = record.GetDouble(f::paid);
  t.status = record.GetByte(f::status);
  t.other_value = record.GetSingle(f::other_value);
  t.date_shipped = record.GetText(f::date_shipped);
  return t;
}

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
  data.contractor_count = file.RecordCount();
  // The table holds 100 names; contractors beyond them print without one.
  long named = std::min<long>(data.contractor_count, kSuiteContractors);
  for (long n = 1; n <= named; ++n) {
    data.contractor_names[static_cast<size_t>(n)] = file.Read(n).GetText(contract_layout::name);
  }
}

void read_account_names(Console& con, SuiteFiles& files, SuiteData& data) {
  files.accounts = RecordFile::Open(con.files, con.settings, kAccountsFileName, accounts_layout::kLength);
  for (int n = 1; n <= kSuiteAccounts; ++n) {
    data.account_names[static_cast<size_t>(n)] = files.accounts->Read(n).GetText(accounts_layout::name);
  }
}

long last_record_in_use(RecordFile& file) {
  // Walk down from record count + 1, but read each stretch upwards so that
  // the file's read-ahead serves it: a step-by-step backward walk would
  // read a whole block per record.
  const long top = file.RecordCount() + 1;
  const long stretch = std::max(1L, 48 * 1024L / file.RecordLength());
  for (long high = top; high >= 1; high -= stretch) {
    long low = std::max(1L, high - stretch + 1);
    long found = 0;
    for (long n = low; n <= high; ++n) {
      if (file.Read(n).Bytes()[0] != 0) found = n;
    }
    if (found != 0) return found;
  }
  return 0;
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

ArApAccount read_arap(SuiteFiles& files, long n) {
  const Record& record = files.arap->Read(n);
  return ArApAccount{record.GetByte(arap_layout::kind), record.GetText(arap_layout::name)};
}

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
      if (!belongs_to(line.GetSingle(dbcr_layout::transaction), n)) break;
      out.lines[static_cast<size_t>(out.line_count++)] =
          DebitCreditLine{line.GetByte(dbcr_layout::account), line.GetDouble(dbcr_layout::amount)};
    }
  }

  const long item_records = (files.invent_records ? *files.invent_records : files.invent->RecordCount()) + 1;
  if (long first = stored_record_number(out.record.first_item_record, item_records); first != 0) {
    for (long r = first; r <= item_records && out.item_count < kMaxTransactionLines; ++r) {
      const Record& item = files.invent->Read(r);
      if (!belongs_to(item.GetSingle(invent_layout::transaction), n)) break;
      out.items[static_cast<size_t>(out.item_count++)] =
          ItemLine{item.GetInt16(invent_layout::item_number), item.GetText(invent_layout::description),
                   item.GetDouble(invent_layout::unit_price), item.GetSingle(invent_layout::quantity),
                   item.GetSingle(invent_layout::quantity_filled)};
    }
  }
}

}  // namespace tb
