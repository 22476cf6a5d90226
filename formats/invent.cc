/*
 * Copies an item's printed fields between a record and an ItemLine. The transaction number is not
 * part of ItemLine: encoding takes it as an argument, and item_transaction reads it back.
 */
#include "formats/invent.h"

namespace tb {

ItemLine decode_item_line(const Record& record) {
  namespace f = invent_layout;
  // The values fill ItemLine by position, so their order must follow its members; quantity and
  // quantity_filled are both floats and would swap unnoticed.
  return ItemLine{record.GetInt16(f::item_number), record.GetText(f::description),
                  record.GetDouble(f::unit_price), record.GetSingle(f::quantity),
                  record.GetSingle(f::quantity_filled)};
}

void encode_item_line(const ItemLine& item, long transaction, Record& record) {
  namespace f = invent_layout;
  record.SetInt16(f::item_number, item.item_number);
  record.SetText(f::description, item.description);
  record.SetDouble(f::unit_price, item.unit_price);
  record.SetSingle(f::quantity, item.quantity);
  record.SetSingle(f::quantity_filled, item.quantity_filled);
  record.SetSingle(f::transaction, static_cast<double>(transaction));
}

}  // namespace tb
