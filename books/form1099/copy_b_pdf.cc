#include "books/form1099/copy_b_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <string_view>
#include <vector>

#include "books/form1099/copy_b_layout.h"

namespace tb::books {
namespace {

constexpr const char* kFace = "DejaVu Sans";
constexpr double kCaptionSize = 6;
constexpr double kValueSize = 9;
constexpr double kPad = 3;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double Width(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// The text, cut at a character's start until it fits the width.
std::string Fitted(cairo_t* cr, std::string text, double width) {
  while (!text.empty() && Width(cr, text) > width) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0) text.pop_back();
  }
  return text;
}

void Text(cairo_t* cr, double x, double baseline, const std::string& text) {
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
}

void DrawBox(cairo_t* cr, const CopyBBox& box) {
  if (!box.plain) {
    cairo_set_line_width(cr, 0.6);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
  }
  Font(cr, kCaptionSize);
  double baseline = box.y + kPad + kCaptionSize;
  for (std::string_view line : Lines(box.caption)) {
    Text(cr, box.x + kPad, baseline, Fitted(cr, std::string(line), box.width - 2 * kPad));
    baseline += kCaptionSize + 1;
  }
}

// The value's lines, the last one at the box's foot.
void DrawValue(cairo_t* cr, const CopyBBox& box, const std::vector<std::string>& lines) {
  Font(cr, kValueSize);
  double baseline = box.y + box.height - kPad - 1 - (kValueSize + 1) * static_cast<double>(lines.size() - 1);
  for (const std::string& line : lines) {
    Text(cr, box.x + kPad + 2, baseline, Fitted(cr, line, box.width - 2 * kPad - 2));
    baseline += kValueSize + 1;
  }
}

std::string CityLine(const NecParty& party) {
  return party.place.city + ", " + party.place.state + " " + party.place.zip;
}

std::vector<std::string> ValueOf(CopyBValue value, const NecFiling& filing, const NecReturn& r) {
  switch (value) {
    case CopyBValue::kPayerName: return {filing.payer.name};
    case CopyBValue::kPayerAddress: return {filing.payer.street, CityLine(filing.payer)};
    case CopyBValue::kPayerTin: return {filing.payer.tin.Dashed()};
    case CopyBValue::kRecipientTin: return {r.recipient.tin.LastFour()};
    case CopyBValue::kRecipientName: return {r.recipient.name};
    case CopyBValue::kRecipientStreet: return {r.recipient.street};
    case CopyBValue::kRecipientCity: return {CityLine(r.recipient)};
    case CopyBValue::kCalendarYear: return {"For calendar year " + std::to_string(filing.year)};
    case CopyBValue::kBox1a: return {"$ " + Dollars(r.cents).substr(1)};
    case CopyBValue::kNone: break;
  }
  return {};
}

void DrawTitles(cairo_t* cr) {
  const CopyBBox& title = CopyBBoxOf("title");
  Font(cr, 11, true);
  Text(cr, title.x + 8, title.y + 22, "Nonemployee");
  Text(cr, title.x + 8, title.y + 36, "Compensation");
  const CopyBBox& copy = CopyBBoxOf("copy");
  Font(cr, 10, true);
  Text(cr, copy.x + 8, copy.y + 14, "Copy B");
  Font(cr, 8, true);
  Text(cr, copy.x + 8, copy.y + 25, "For Recipient");
  Font(cr, 6);
  double baseline = copy.y + 40;
  for (const char* line :
       {"This is important tax", "information and is being", "furnished to the IRS. If you are",
        "required to file a return, a", "negligence penalty or other", "sanction may be imposed on you",
        "if this income is taxable and", "the IRS determines that it has", "not been reported."}) {
    Text(cr, copy.x + 8, baseline, line);
    baseline += 7;
  }
}

void DrawFooter(cairo_t* cr) {
  Font(cr, 6.5);
  const double baseline = CopyBBoxOf("5").y + CopyBBoxOf("5").height + 10;
  const std::string department = "Department of the Treasury - Internal Revenue Service";
  Text(cr, 36, baseline, "Form 1099-NEC (Rev. 12-2026)");
  Text(cr, 160, baseline, "(keep for your records)");
  Text(cr, 250, baseline, "www.irs.gov/Form1099NEC");
  Text(cr, 576 - Width(cr, department), baseline, department);
}

void DrawForm(cairo_t* cr, const NecFiling& filing, const NecReturn& r) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const CopyBBox& box : CopyBLayout()) {
    DrawBox(cr, box);
    const std::vector<std::string> value = ValueOf(box.value, filing, r);
    if (!value.empty()) DrawValue(cr, box, value);
  }
  // The form's outer edge, heavier, around the titles as well.
  const CopyBBox& first = CopyBBoxOf("payer name");
  const CopyBBox& last = CopyBBoxOf("7");
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, first.x, first.y, last.x + last.width - first.x, last.y + last.height - first.y);
  cairo_stroke(cr);
  DrawTitles(cr);
  DrawFooter(cr);
}

}  // namespace

std::string WriteCopyBPdf(const NecFiling& filing, const std::string& path) {
  Surface surface(cairo_pdf_surface_create(path.c_str(), kPageWidth, kPageHeight), cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 ("Form 1099-NEC " + std::to_string(filing.year) + " Copy B").c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "tallybook 1099");
  {
    Context cr(cairo_create(surface.get()), cairo_destroy);
    for (const NecReturn& r : filing.contractors) {
      if (!r.due) continue;
      DrawForm(cr.get(), filing, r);
      cairo_show_page(cr.get());
    }
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(cairo_status(cr.get()));
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

}  // namespace tb::books
