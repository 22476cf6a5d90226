// cairo, opened when Copy B is drawn as PDF: the other commands start
// without it and the libraries it brings (pixman, freetype, the X client
// libraries and the rest).
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <optional>
#include <string>

namespace tb::books {

// The soname the build was made against.
inline constexpr const char* kCairoSoname = TALLYBOOK_CAIRO_SONAME;

// The functions Copy B is drawn with.
struct Cairo {
  decltype(&cairo_pdf_surface_create) pdf_surface_create = nullptr;
  decltype(&cairo_pdf_surface_set_metadata) pdf_surface_set_metadata = nullptr;
  decltype(&cairo_surface_finish) surface_finish = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&cairo_status) status = nullptr;
  decltype(&cairo_status_to_string) status_to_string = nullptr;
  decltype(&cairo_show_page) show_page = nullptr;
  decltype(&cairo_set_source_rgb) set_source_rgb = nullptr;
  decltype(&cairo_set_line_width) set_line_width = nullptr;
  decltype(&cairo_rectangle) rectangle = nullptr;
  decltype(&cairo_stroke) stroke = nullptr;
  decltype(&cairo_select_font_face) select_font_face = nullptr;
  decltype(&cairo_set_font_size) set_font_size = nullptr;
  decltype(&cairo_text_extents) text_extents = nullptr;
  decltype(&cairo_move_to) move_to = nullptr;
  decltype(&cairo_show_text) show_text = nullptr;
};

// cairo with every function found; nothing, with why in `problem`, when it
// cannot be loaded.
std::optional<Cairo> LoadCairo(std::string& problem);

}  // namespace tb::books
