// OFX and QFX statements (the "Quicken" and "Money" downloads), in their
// SGML (version 1) and XML (version 2) forms, read through libofx.
#pragma once

#include <string>
#include <string_view>

#include "books/statement/bank_statement.h"

namespace tb::books {

// True when the bytes start like an OFX file: an OFXHEADER line, an XML
// declaration with an OFX processing instruction, or an <OFX> element near
// the start.
bool LooksLikeOfx(std::string_view bytes);

// Reads the statement of the file at path; bytes are its contents (read by
// the caller), from which the dates are taken as written.
StatementRead ReadOfxStatement(const std::string& path, std::string_view bytes);

}  // namespace tb::books
