// OFX and QFX statements (the "Quicken" and "Money" downloads), in their
// SGML (version 1) and XML (version 2) forms, read through libofx.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/statement/bank_statement.h"

namespace tb::books {

// True when the bytes start like an OFX file: an OFXHEADER line, an XML
// declaration with an OFX processing instruction, or an <OFX> element near
// the start.
bool LooksLikeOfx(std::string_view bytes);

// Every statement of the file at path (a QFX may hold checking and savings
// both), in its order; bytes are its contents (read by the caller), from
// which the dates and amounts are taken as written. A file cut short, or
// shaped as no statement is, is refused before libofx reads it.
struct OfxRead {
  std::vector<BankStatement> statements;
  std::string problem;
  long problem_line = 0;
  bool Ok() const { return problem.empty(); }
};
OfxRead ReadOfxStatements(const std::string& path, std::string_view bytes);
// The file's one statement; a file of several is refused.
StatementRead ReadOfxStatement(const std::string& path, std::string_view bytes);

}  // namespace tb::books
