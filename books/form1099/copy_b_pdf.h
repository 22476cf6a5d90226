// Copy B of Form 1099-NEC for each recipient a form is due to, as a PDF
// for plain paper, one form a page, drawn through cairo.
#pragma once

#include <string>

#include "books/form1099/nec_returns.h"

namespace tb::books {

// Writes the forms of the filing's due returns to path. Empty when done;
// else why the file could not be made.
std::string WriteCopyBPdf(const NecFiling& filing, const std::string& path);

}  // namespace tb::books
