// The small helpers every test folder uses: failure codes, padded texts, the
// bytes of a record and of a book.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/payck.h"
#include "formats/transact.h"
#include "storage/failure.h"
#include "storage/record.h"

namespace tb::test {

// The code of the failure the call ends in; 0 when it runs through.
inline int FailureCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

// The text with blanks after it up to width; a longer text stays whole.
inline std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

// A record's bytes, as a file holds them.
inline std::string Bytes(const Record& record) {
  return std::string(reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size());
}

// A record file's bytes for the records, in order, each encoded through its
// format from a record of zero bytes. The one encoder of each layout for
// the tests; each format's own test checks it against bytes written out by
// hand.
template <typename Value, typename Encode>
std::string EncodeRecords(const std::vector<Value>& values, int length, Encode encode) {
  std::string bytes;
  Record record(length);
  for (const Value& value : values) {
    record.Clear();
    encode(value, record);
    bytes += Bytes(record);
  }
  return bytes;
}

// TRANSACT's bytes for the records, in order.
inline std::string EncodeBook(const std::vector<TransactionRecord>& records) {
  return EncodeRecords(records, transaction_layout::kLength, encode_transaction);
}
// CONTRACT's bytes: record n is contractor n.
inline std::string EncodeContracts(const std::vector<ContractRecord>& contracts) {
  return EncodeRecords(contracts, contract_layout::kLength, encode_contract);
}
// CARLOG's bytes, one trip a record.
inline std::string EncodeCarLog(const std::vector<CarTripRecord>& trips) {
  return EncodeRecords(trips, car_log_layout::kLength, encode_car_trip);
}
// A Payck record whose every byte is `fill(i)` before the four fields the
// ledger reads are encoded over it, so that a stray change to the payroll
// program's bytes shows.
template <typename Fill>
std::string PayckBytes(const PayrollCheckRecord& check, Fill fill) {
  Record record(payroll_layout::kLength);
  auto bytes = record.Bytes();
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(fill(i));
  encode_payroll_check(check, record);
  return Bytes(record);
}

}  // namespace tb::test
