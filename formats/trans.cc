/*
 * Maps transaction records to and from a TransRecord and turns status numbers into display names.
 * decode_trans and encode_trans cover the same thirteen fields, so a field added to one belongs in
 * the other too.
 */
#include "formats/trans.h"

namespace tb {
namespace {

// status_name returns a reference, so the empty name has to outlive the call.
const std::string kNoName;

}  // namespace

// The position is the status number, 0 for "Not Paid " up to 4 for "Partial", so reordering would
// relabel stored transactions.
void fill_status_names(StatusNames& names) {
  names = {"Not Paid ", "Paid Full", "Write Off", "Dispute", "Partial"};
}

const std::string& status_name(const StatusNames& names, int status) {
  // A status byte can hold values with no name: 9 gives the empty text. Otherwise the result
  // refers into names, which must stay alive.
  if (status < 0 || status >= static_cast<int>(names.size())) return kNoName;
  return names[static_cast<size_t>(status)];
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

void encode_trans(const TransRecord& t, Record& record) {
  namespace f = trans_layout;
  record.SetByte(f::month, t.month);
  record.SetByte(f::day, t.day);
  record.SetSingle(f::first_line_record, t.first_line_record);
  record.SetText(f::text_1, t.text_1);
  record.SetText(f::text_2, t.text_2);
  record.SetByte(f::contractor, t.contractor);
  record.SetSingle(f::first_item_record, t.first_item_record);
  record.SetSingle(f::arap_account, t.arap_account);
  record.SetDouble(f::amount, t.amount);
  record.SetDouble(f::paid, t.paid);
  record.SetByte(f::status, t.status);
  record.SetSingle(f::other_value, t.other_value);
  record.SetText(f::date_shipped, t.date_shipped);
}

}  // namespace tb
