// The small helpers every test folder uses: failure codes, padded texts, the
// bytes of a record and of a book.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "console/record.h"
#include "ledger/transaction_file.h"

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

// TRANSACT's bytes for the records, in order.
inline std::string EncodeBook(const std::vector<TransactionRecord>& records) {
  std::string bytes;
  Record record(transaction_layout::kLength);
  for (const TransactionRecord& t : records) {
    record.Clear();
    encode_transaction(t, record);
    bytes += Bytes(record);
  }
  return bytes;
}

}  // namespace tb::test
