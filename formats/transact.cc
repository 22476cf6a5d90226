/*
 * Converts ledger records between their stored bytes and plain values, and works out the bank
 * balances that follow a transaction. Decoding and encoding cover the same twelve fields, so a
 * field added to one needs adding to the other. Encoding stores the balances it finds in the
 * struct and does not compute them; a caller runs balances_after and copies the result in first.
 */
#include "formats/transact.h"

namespace tb {
namespace {

// A text field into a string that keeps its storage from record to record.
void assign_text(const Record& record, const Field& field, std::string& out) {
  auto bytes = record.Bytes().subspan(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
  // Passing the length copies padding and zero bytes too, so the string is always exactly the
  // field's width.
  out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

void decode_transaction_into(const Record& record, TransactionRecord& t) {
  namespace f = transaction_layout;
  t.month = record.GetByte(f::month);
  t.day = record.GetByte(f::day);
  assign_text(record, f::description, t.description);
  assign_text(record, f::payee, t.payee);
  t.amount = record.GetDouble(f::amount);
  // A stored 150 becomes 0 here, and encoding the struct afterwards writes that 0.
  t.class_number = table_number_read_as(record.GetByte(f::class_number));
  t.contractor_number = table_number_read_as(record.GetByte(f::contractor_number));
  t.check_number = record.GetInt16(f::check_number);
  assign_text(record, f::cleared, t.cleared);
  t.bank_number = record.GetByte(f::bank_number);
  t.bank1_balance = record.GetDouble(f::bank1_balance);
  t.bank2_balance = record.GetDouble(f::bank2_balance);
}

TransactionRecord decode_transaction(const Record& record) {
  TransactionRecord t;
  decode_transaction_into(record, t);
  return t;
}

// The setters run in order, so when one fails the fields before it have already changed in record.
void encode_transaction(const TransactionRecord& t, Record& record) {
  namespace f = transaction_layout;
  record.SetByte(f::month, t.month);
  record.SetByte(f::day, t.day);
  record.SetText(f::description, t.description);
  record.SetText(f::payee, t.payee);
  record.SetDouble(f::amount, t.amount);
  record.SetByte(f::class_number, t.class_number);
  record.SetByte(f::contractor_number, t.contractor_number);
  record.SetInt16(f::check_number, t.check_number);
  record.SetText(f::cleared, t.cleared);
  record.SetByte(f::bank_number, t.bank_number);
  record.SetDouble(f::bank1_balance, t.bank1_balance);
  record.SetDouble(f::bank2_balance, t.bank2_balance);
}

BankBalances balances_after(const BankBalances& before, int check_number, int bank_number, double amount) {
  BankBalances after = before;
  const int bank = kept_bank(bank_number);
  const int direction = balance_direction(check_number);
  if (bank == 0 || direction == 0) return after;
  // The return above has ruled out bank 0, which would wrap to a huge index here.
  const auto slot = static_cast<size_t>(bank - 1);
  // From {100, 300}, check 1041 on bank 2 for 50 gives {100, 250}; a deposit gives {100, 350}.
  after[slot] = before[slot] + (direction > 0 ? amount : -amount);
  return after;
}

BankBalances balances_after(const BankBalances& before, const TransactionRecord& t) {
  return balances_after(before, t.check_number, t.bank_number, t.amount);
}

}  // namespace tb
