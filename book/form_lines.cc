/*
 * Gathers what is wrong with four lines in the order of the parameters, without stopping at the
 * first problem. The last two are judged by split_city_state_zip and read_tin, whose own wording
 * is passed on behind a prefix.
 */
#include "book/form_lines.h"

#include "book/tin.h"
#include "book/us_address.h"

namespace tb {
namespace {

// True for empty text as well as for spaces alone; a tab counts as content.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::vector<std::string> form_line_problems(std::string_view name, std::string_view street,
                                            std::string_view city_state_zip, std::string_view id_number) {
  std::vector<std::string> problems;
  if (Blank(name)) problems.emplace_back("name missing");
  if (Blank(street)) problems.emplace_back("street missing");
  const CityStateZip place = split_city_state_zip(city_state_zip);
  if (!place.problem.empty()) problems.push_back("address: " + place.problem);
  const TinReading tin = read_tin(id_number);
  if (!tin.Usable()) problems.push_back("TIN " + tin.problem);
  return problems;
}

}  // namespace tb
