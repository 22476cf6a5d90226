// What keeps a payer's or a contractor's lines, as company and CONTRACT
// keep them, off an information return such as Form 1099-NEC: the set-up
// program warns with it, and the books tool's 1099 report refuses with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Each thing wrong, in words ("street missing", "TIN missing"); none when
// the lines make a valid form.
std::vector<std::string> form_line_problems(std::string_view name, std::string_view street,
                                            std::string_view city_state_zip, std::string_view id_number);

}  // namespace tb
