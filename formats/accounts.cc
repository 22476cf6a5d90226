/*
 * Copies the account name between a record and a string; no other field is touched.
 */
#include "formats/accounts.h"

namespace tb {

std::string decode_account_name(const Record& record) { return record.GetText(accounts_layout::name); }

void encode_account_name(std::string_view name, Record& record) {
  record.SetText(accounts_layout::name, name);
}

}  // namespace tb
