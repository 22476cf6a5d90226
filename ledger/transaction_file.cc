#include "ledger/transaction_file.h"

#include <array>
#include <string_view>

#include "console/readers.h"

namespace tb {
namespace {

// Drive menu key (A = 1) to file name.
constexpr std::array<std::string_view, 3> kFileNames{"TRANSACT", "B:TRANSACT", "C:TRANSACT"};

}  // namespace

void open_transaction_file(Console& con, Book& book) {
  con.screen.ClearScreen();
  ShowLine(con, " Which Disk Drive is the TRANSACT file on ");
  ShowLine(con, "");
  ShowLine(con, "     A - Default Disk Drive ");
  ShowLine(con, "     B - Drive B ");
  ShowLine(con, "     C - Drive C ");
  int drive = MenuKeyInRange(con, 1, 3);

  // Whatever book was open before is closed first, so its count never
  // outlives it, even when the new one cannot be opened.
  book.file.reset();
  book.max_record = 0;
  open_book(book, RecordFile::Open(con.files, con.settings, kFileNames[static_cast<size_t>(drive - 1)],
                                   transaction_layout::kLength));
}

}  // namespace tb
