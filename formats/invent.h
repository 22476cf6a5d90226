// The launcher suite's INVENT: 41-byte item lines; a transaction's items are consecutive.
// Each item names its transaction; trans points at the first.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kInventFileName = "INVENT";

namespace invent_layout {
inline constexpr Field item_number{"item_number", 0, 2, Encoding::kInt16};
inline constexpr Field description{"description", 2, 15, Encoding::kText};
inline constexpr Field unit_price{"unit_price", 17, 8, Encoding::kDouble};
inline constexpr Field quantity{"quantity", 25, 4, Encoding::kSingle};
inline constexpr Field quantity_filled{"quantity_filled", 29, 4, Encoding::kSingle};
inline constexpr Field other_1{"other_1", 33, 4, Encoding::kSingle};
inline constexpr Field transaction{"transaction", 37, 4, Encoding::kSingle};
inline constexpr int kLength = 41;
inline constexpr std::array kFields{item_number,     description, unit_price, quantity,
                                    quantity_filled, other_1,     transaction};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace invent_layout

// The fields of an item that the journal prints.
struct ItemLine {
  int item_number = 0;
  std::string description;
  double unit_price = 0;
  float quantity = 0;
  float quantity_filled = 0;
};
ItemLine decode_item_line(const Record& record);
// The transaction an item belongs to, as stored.
inline float item_transaction(const Record& record) { return record.GetSingle(invent_layout::transaction); }
// The item with its transaction; the other field is left as the record holds it.
void encode_item_line(const ItemLine& item, long transaction, Record& record);

}  // namespace tb
