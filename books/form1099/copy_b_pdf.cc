/*
 * Draws a PDF page for each contractor whose return is due and reports failure as text, an empty
 * string meaning success. WriteCopyBPdf loads cairo, opens the surface and passes a Pen down
 * through DrawForm to the small drawing helpers. Box positions come from the layout table;
 * captions run down from a box's top, values end at its foot. The cairo context remembers the
 * font, line width and first error between calls, so measuring and drawing text depend on the font
 * set last, and errors are looked at only after the drawing.
 */
#include "books/form1099/copy_b_pdf.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "books/form1099/cairo_library.h"
#include "books/form1099/copy_b_layout.h"

namespace tb::books {
namespace {

constexpr const char* kFace = "DejaVu Sans";
constexpr double kCaptionSize = 6;
constexpr double kValueSize = 9;
constexpr double kPad = 3;

using Surface = std::unique_ptr<cairo_surface_t, decltype(Cairo::surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(Cairo::destroy)>;

// The page drawn on, with the library that draws.
struct Pen {
  // Neither member is owned; WriteCopyBPdf keeps both alive while a pen is in use.
  const Cairo& cairo;
  cairo_t* cr = nullptr;
};

// Splits at newlines without copying, so the views last only as long as the text behind them.
// Empty text gives no lines, and a newline at the very end adds no empty one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

void Font(const Pen& pen, double size, bool bold = false) {
  pen.cairo.select_font_face(pen.cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                             bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  pen.cairo.set_font_size(pen.cr, size);
}

// Measures in the current font, so Font must come first. The advance is used, not the inked width,
// so that spaces at the ends count.
double Width(const Pen& pen, const std::string& text) {
  cairo_text_extents_t extents;
  pen.cairo.text_extents(pen.cr, text.c_str(), &extents);
  return extents.x_advance;
}

// The text, cut at a character's start until it fits the width.
std::string Fitted(const Pen& pen, std::string text, double width) {
  while (!text.empty() && Width(pen, text) > width) {
    text.pop_back();
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0) text.pop_back();
  }
  return text;
}

// The y given is the baseline the letters stand on, not their top.
void Text(const Pen& pen, double x, double baseline, const std::string& text) {
  pen.cairo.move_to(pen.cr, x, baseline);
  pen.cairo.show_text(pen.cr, text.c_str());
}

void DrawBox(const Pen& pen, const CopyBBox& box) {
  if (!box.plain) {
    pen.cairo.set_line_width(pen.cr, 0.6);
    pen.cairo.rectangle(pen.cr, box.x, box.y, box.width, box.height);
    pen.cairo.stroke(pen.cr);
  }
  Font(pen, kCaptionSize);
  // The first baseline is 3 + 6 = 9 points below the box's top and the next ones 7 apart: the year
  // box at y 36 has its three at 45, 52 and 59.
  double baseline = box.y + kPad + kCaptionSize;
  for (std::string_view line : Lines(box.caption)) {
    Text(pen, box.x + kPad, baseline, Fitted(pen, std::string(line), box.width - 2 * kPad));
    baseline += kCaptionSize + 1;
  }
}

// The value's lines, the last one at the box's foot.
void DrawValue(const Pen& pen, const CopyBBox& box, const std::vector<std::string>& lines) {
  Font(pen, kValueSize);
  // Counts back from the foot so that the last line always lands 4 points above it: the payer
  // address box, at y 72 and 48 high, has its two lines at 106 and 116. There must be at least one
  // line, since size() - 1 is unsigned and would wrap at zero.
  double baseline = box.y + box.height - kPad - 1 - (kValueSize + 1) * static_cast<double>(lines.size() - 1);
  for (const std::string& line : lines) {
    Text(pen, box.x + kPad + 2, baseline, Fitted(pen, line, box.width - 2 * kPad - 2));
    baseline += kValueSize + 1;
  }
}

std::string CityLine(const NecParty& party) {
  return party.place.city + ", " + party.place.state + " " + party.place.zip;
}

// An empty result means the box has nothing to fill in, and DrawForm then skips DrawValue.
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
    // The first character of the Dollars text is replaced by a dollar sign and a space, so this
    // depends on how Dollars begins its text.
    case CopyBValue::kBox1a: return {"$ " + Dollars(r.cents).substr(1)};
    case CopyBValue::kNone: break;
  }
  return {};
}

void DrawTitles(const Pen& pen) {
  const CopyBBox& title = CopyBBoxOf("title");
  Font(pen, 11, true);
  Text(pen, title.x + 8, title.y + 22, "Nonemployee");
  Text(pen, title.x + 8, title.y + 36, "Compensation");
  const CopyBBox& copy = CopyBBoxOf("copy");
  Font(pen, 10, true);
  Text(pen, copy.x + 8, copy.y + 14, "Copy B");
  Font(pen, 8, true);
  Text(pen, copy.x + 8, copy.y + 25, "For Recipient");
  Font(pen, 6);
  double baseline = copy.y + 40;
  // The lines are broken by hand and not passed through Fitted. Nine of them, 7 points apart from
  // y 136, end at 192, inside the box that reaches down to 246.
  for (const char* line :
       {"This is important tax", "information and is being", "furnished to the IRS. If you are",
        "required to file a return, a", "negligence penalty or other", "sanction may be imposed on you",
        "if this income is taxable and", "the IRS determines that it has", "not been reported."}) {
    Text(pen, copy.x + 8, baseline, line);
    baseline += 7;
  }
}

void DrawFooter(const Pen& pen) {
  Font(pen, 6.5);
  const double baseline = CopyBBoxOf("5").y + CopyBBoxOf("5").height + 10;
  const std::string department = "Department of the Treasury - Internal Revenue Service";
  Text(pen, 36, baseline, "Form 1099-NEC (Rev. 12-2026)");
  Text(pen, 160, baseline, "(keep for your records)");
  Text(pen, 250, baseline, "www.irs.gov/Form1099NEC");
  // Right-aligned to the form's edge at 576; the width is measured in the footer font set above.
  Text(pen, 576 - Width(pen, department), baseline, department);
}

void DrawForm(const Pen& pen, const NecFiling& filing, const NecReturn& r) {
  pen.cairo.set_source_rgb(pen.cr, 0, 0, 0);
  for (const CopyBBox& box : CopyBLayout()) {
    DrawBox(pen, box);
    const std::vector<std::string> value = ValueOf(box.value, filing, r);
    if (!value.empty()) DrawValue(pen, box, value);
  }
  // The form's outer edge, heavier, around the titles as well.
  const CopyBBox& first = CopyBBoxOf("payer name");
  // Box 7 is the bottom right corner, so the edge spans 540 by 264 points from the payer name
  // box's corner.
  const CopyBBox& last = CopyBBoxOf("7");
  pen.cairo.set_line_width(pen.cr, 1.2);
  pen.cairo.rectangle(pen.cr, first.x, first.y, last.x + last.width - first.x,
                      last.y + last.height - first.y);
  pen.cairo.stroke(pen.cr);
  DrawTitles(pen);
  DrawFooter(pen);
}

}  // namespace

std::string WriteCopyBPdf(const NecFiling& filing, const std::string& path) {
  std::string unloaded;
  const std::optional<Cairo> loaded = LoadCairo(unloaded);
  if (!loaded) return "no PDF without cairo: " + unloaded;
  const Cairo& cairo = *loaded;
  // cairo hands back an error object rather than null when it cannot create the surface, so a bad
  // path shows up in the status checks below.
  Surface surface(cairo.pdf_surface_create(path.c_str(), kPageWidth, kPageHeight), cairo.surface_destroy);
  cairo.pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 ("Form 1099-NEC " + std::to_string(filing.year) + " Copy B").c_str());
  cairo.pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "tallybook 1099");
  {
    // The inner scope releases the context before the surface is finished.
    Context cr(cairo.create(surface.get()), cairo.destroy);
    for (const NecReturn& r : filing.contractors) {
      // A contractor whose return is not due gets no page.
      if (!r.due) continue;
      DrawForm({cairo, cr.get()}, filing, r);
      cairo.show_page(cr.get());
    }
    // Errors stick to the context and turn later drawing calls into no-ops, so one check after the
    // loop covers every page.
    if (cairo.status(cr.get()) != CAIRO_STATUS_SUCCESS) return cairo.status_to_string(cairo.status(cr.get()));
  }
  // Finishing writes out what is still pending, so the status is read afterwards to catch a failed
  // write as well.
  cairo.surface_finish(surface.get());
  const cairo_status_t status = cairo.surface_status(surface.get());
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo.status_to_string(status);
}

}  // namespace tb::books
