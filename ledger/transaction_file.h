// The ledger's drive menu for the open book (book/open_book.h), which
// holds the transaction in hand and the locked save protocol.
#pragma once

#include "book/open_book.h"
#include "console/console.h"

namespace tb {

// Asks for the drive, opens TRANSACT and sets max_record.
void open_transaction_file(Console& con, Book& book);

}  // namespace tb
