/*
 * Holds the form as one constant table of boxes and gives it out whole, for drawing in order, or
 * one box at a time by id. Coordinates are built from shared column edges, so moving an edge moves
 * the boxes that touch it. A box with no value kind gets only its caption, and the two plain ones
 * have empty captions because their words are drawn separately.
 */
#include "books/form1099/copy_b_layout.h"

#include <array>

namespace tb::books {
namespace {

// The form stands in the page's top 290 points: three columns (the parties,
// the first boxes, the titles and the last boxes) and a row of the state's
// boxes, as the printed form has them.
constexpr double kLeft = 36;
constexpr double kMiddle = 306;
constexpr double kRight = 441;
// The right margin equals the left: 612 - 576 = 36. The columns between are 270, 135 and 135
// points wide.
constexpr double kEnd = 576;
constexpr double kTop = 36;

// The heights in each column must add up to 234, where the row of boxes 5 to 7 begins; the right
// column, for one, has 60 + 150 + 24. That row is three times 180 wide, which is the full 540 from
// kLeft to kEnd.
constexpr std::array kBoxes{
    CopyBBox{"payer name", kLeft, kTop, kMiddle - kLeft, 36, "PAYER'S name", CopyBValue::kPayerName},
    CopyBBox{"payer address", kLeft, kTop + 36, kMiddle - kLeft, 48,
             "PAYER'S street address, city or town, state or province, country, ZIP or\nforeign postal code",
             CopyBValue::kPayerAddress},
    CopyBBox{"payer tin", kLeft, kTop + 84, 135, 30, "PAYER'S TIN", CopyBValue::kPayerTin},
    CopyBBox{"recipient tin", kLeft + 135, kTop + 84, 135, 30, "RECIPIENT'S TIN", CopyBValue::kRecipientTin},
    CopyBBox{"recipient name", kLeft, kTop + 114, kMiddle - kLeft, 30, "RECIPIENT'S name",
             CopyBValue::kRecipientName},
    CopyBBox{"recipient street", kLeft, kTop + 144, kMiddle - kLeft, 30,
             "Street address (including apt. no.)", CopyBValue::kRecipientStreet},
    CopyBBox{"recipient city", kLeft, kTop + 174, kMiddle - kLeft, 30,
             "City or town, state or province, country, and ZIP or foreign postal code",
             CopyBValue::kRecipientCity},
    CopyBBox{"account", kLeft, kTop + 204, kMiddle - kLeft, 30, "Account number (see instructions)"},
    CopyBBox{"year", kMiddle, kTop, kRight - kMiddle, 60,
             "OMB No. 1545-0116\nForm 1099-NEC\n(Rev. December 2026)", CopyBValue::kCalendarYear},
    CopyBBox{"1a", kMiddle, kTop + 60, kRight - kMiddle, 30, "1a Nonemployee compensation",
             CopyBValue::kBox1a},
    CopyBBox{"1b", kMiddle, kTop + 90, kRight - kMiddle, 30, "1b Cash tips"},
    CopyBBox{"1c", kMiddle, kTop + 120, kRight - kMiddle, 30, "1c Tipped occupation code"},
    CopyBBox{"1d", kMiddle, kTop + 150, kRight - kMiddle, 30, "1d Overtime compensation"},
    CopyBBox{
        "2", kMiddle, kTop + 180, kRight - kMiddle, 30,
        "2 Payer made direct sales totaling\n$5,000 or more of consumer products\nto recipient for resale"},
    CopyBBox{"3", kMiddle, kTop + 210, kRight - kMiddle, 24, "3 Excess golden parachute payments"},
    CopyBBox{"title", kRight, kTop, kEnd - kRight, 60, "", CopyBValue::kNone, true},
    CopyBBox{"copy", kRight, kTop + 60, kEnd - kRight, 150, "", CopyBValue::kNone, true},
    CopyBBox{"4", kRight, kTop + 210, kEnd - kRight, 24, "4 Federal income tax withheld"},
    CopyBBox{"5", kLeft, kTop + 234, 180, 30, "5 State tax withheld"},
    CopyBBox{"6", kLeft + 180, kTop + 234, 180, 30, "6 State/Payer's state no."},
    CopyBBox{"7", kLeft + 360, kTop + 234, 180, 30, "7 State income"},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CopyBBox> CopyBLayout() { return kBoxes; }

// An id the table lacks gives the first entry, the payer name box, so an id renamed in the table
// must be renamed at its callers too.
const CopyBBox& CopyBBoxOf(std::string_view id) {
  for (const CopyBBox& box : kBoxes) {
    if (box.id == id) return box;
  }
  return kBoxes[0];
}

}  // namespace tb::books
