// The small helpers every test folder uses: failure codes, padded texts and
// the bytes of a record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "console/record.h"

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

}  // namespace tb::test
