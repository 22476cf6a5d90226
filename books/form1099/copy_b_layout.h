// Where each box of Copy B of Form 1099-NEC stands on its page, in points
// from the page's top left corner (US Letter, 612 by 792), with its
// caption; one form a page. The writer draws from this table, and the
// tests read the values back against it.
#pragma once

#include <span>
#include <string_view>

namespace tb::books {

inline constexpr double kPageWidth = 612;
inline constexpr double kPageHeight = 792;

enum class CopyBValue {
  kNone,
  kPayerName,
  kPayerAddress,  // street, then city, state and ZIP
  kPayerTin,
  kRecipientTin,  // its last four digits
  kRecipientName,
  kRecipientStreet,
  kRecipientCity,  // city, state and ZIP
  kCalendarYear,
  kBox1a,
};

struct CopyBBox {
  std::string_view id;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  // Lines split at '\n'; drawn small at the box's top.
  std::string_view caption;
  CopyBValue value = CopyBValue::kNone;
  // Drawn without a frame: the form's titles.
  bool plain = false;
};

std::span<const CopyBBox> CopyBLayout();
// The box of that id; the layout holds every id the writer uses.
const CopyBBox& CopyBBoxOf(std::string_view id);

}  // namespace tb::books
