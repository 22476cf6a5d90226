/*
 * Fills a table of cairo function pointers at run time, so a program that never draws needs no
 * cairo to start. The outcome is all or nothing: a full table, or no table and the reason in the
 * caller's string.
 */
#include "books/form1099/cairo_library.h"

#include "books/shared_library.h"

namespace tb::books {

std::optional<Cairo> LoadCairo(std::string& problem) {
  SharedLibrary library(kCairoSoname);
  Cairo c;
  // The member's type comes from cairo's header but the name is plain text, so the compiler cannot
  // notice a name paired with the wrong member.
  library.Find("cairo_pdf_surface_create", c.pdf_surface_create);
  library.Find("cairo_pdf_surface_set_metadata", c.pdf_surface_set_metadata);
  library.Find("cairo_surface_finish", c.surface_finish);
  library.Find("cairo_surface_status", c.surface_status);
  library.Find("cairo_surface_destroy", c.surface_destroy);
  library.Find("cairo_create", c.create);
  library.Find("cairo_destroy", c.destroy);
  library.Find("cairo_status", c.status);
  library.Find("cairo_status_to_string", c.status_to_string);
  library.Find("cairo_show_page", c.show_page);
  library.Find("cairo_set_source_rgb", c.set_source_rgb);
  library.Find("cairo_set_line_width", c.set_line_width);
  library.Find("cairo_rectangle", c.rectangle);
  library.Find("cairo_stroke", c.stroke);
  library.Find("cairo_select_font_face", c.select_font_face);
  library.Find("cairo_set_font_size", c.set_font_size);
  library.Find("cairo_text_extents", c.text_extents);
  library.Find("cairo_move_to", c.move_to);
  library.Find("cairo_show_text", c.show_text);
  // One check after the last lookup covers them all.
  if (!library.Ok()) {
    problem = library.Problem();
    return std::nullopt;
  }
  return c;
}

}  // namespace tb::books
