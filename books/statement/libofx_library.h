// libofx, opened when an OFX or QFX file is read: the other commands start
// without it and the libraries it brings (OpenSP and the rest).
#pragma once

#include <libofx/libofx.h>

#include <array>
#include <optional>
#include <string>

namespace tb::books {

// The soname the build was made against.
inline constexpr const char* kLibofxSoname = TALLYBOOK_LIBOFX_SONAME;

struct Libofx {
  decltype(&libofx_get_new_context) get_new_context = nullptr;
  decltype(&libofx_free_context) free_context = nullptr;
  decltype(&libofx_proc_file) proc_file = nullptr;
  decltype(&ofx_set_statement_cb) set_statement_cb = nullptr;
  decltype(&ofx_set_transaction_cb) set_transaction_cb = nullptr;
  // Its switches for what it says on stderr, each message kind and the
  // position.
  std::array<int*, 12> messages{};
};

// libofx with every function found; nothing, with why in `problem`, when it
// cannot be loaded.
std::optional<Libofx> LoadLibofx(std::string& problem);

}  // namespace tb::books
