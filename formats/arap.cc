/*
 * Copies kind and name between a record and an ArApAccount, so a caller that wants the other
 * fields kept encodes into the record already read.
 */
#include "formats/arap.h"

namespace tb {

ArApAccount decode_arap(const Record& record) {
  return ArApAccount{record.GetByte(arap_layout::kind), record.GetText(arap_layout::name)};
}

void encode_arap(const ArApAccount& account, Record& record) {
  record.SetByte(arap_layout::kind, account.kind);
  record.SetText(arap_layout::name, account.name);
}

}  // namespace tb
