/*
 * Opens libofx at run time and collects the functions and message switches the OFX reader uses,
 * looked up by name. The lookups run without a check between them; one test at the end decides for
 * them all, so the caller gets a whole table or none.
 */
#include "books/statement/libofx_library.h"

#include <iterator>
#include <tuple>

#include "books/shared_library.h"

namespace tb::books {

std::optional<Libofx> LoadLibofx(std::string& problem) {
  SharedLibrary library(kLibofxSoname);
  Libofx ofx;
  library.Find("libofx_get_new_context", ofx.get_new_context);
  library.Find("libofx_free_context", ofx.free_context);
  library.Find("libofx_proc_file", ofx.proc_file);
  library.Find("ofx_set_statement_cb", ofx.set_statement_cb);
  library.Find("ofx_set_transaction_cb", ofx.set_transaction_cb);
  const char* const messages[] = {"ofx_PARSER_msg", "ofx_DEBUG_msg",   "ofx_DEBUG1_msg", "ofx_DEBUG2_msg",
                                  "ofx_DEBUG3_msg", "ofx_DEBUG4_msg",  "ofx_DEBUG5_msg", "ofx_STATUS_msg",
                                  "ofx_INFO_msg",   "ofx_WARNING_msg", "ofx_ERROR_msg",  "ofx_show_position"};
  // The loop below indexes the names by the array's size, so a name added on one side alone stops
  // the build.
  static_assert(std::size(messages) == std::tuple_size_v<decltype(ofx.messages)>);
  for (size_t k = 0; k < ofx.messages.size(); ++k) library.Find(messages[k], ofx.messages[k]);
  if (!library.Ok()) {
    problem = library.Problem();
    return std::nullopt;
  }
  return ofx;
}

}  // namespace tb::books
