/*
 * Derives the printer and drive paths from one data directory by joining strings, then lets the
 * environment replace them; the disk is not touched.
 */
#include "storage/settings.h"

#include <cstdlib>
#include <utility>

namespace tb {
namespace {

std::string EnvOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  // Copied into a string because a later change to the environment may overwrite what getenv
  // points to.
  return (value != nullptr && *value != '\0') ? std::string(value) : std::move(fallback);
}

}  // namespace

Settings SettingsForDirectory(std::string_view dir) {
  Settings settings;
  settings.data_dir = std::string(dir);
  // For dir "books" this gives "books/B".
  settings.drive_b = settings.data_dir + "/B";
  settings.drive_c = settings.data_dir + "/C";
  settings.printer_path = settings.data_dir + "/printer.txt";
  return settings;
}

Settings SettingsFromEnvironment(std::string_view dir) {
  Settings settings = SettingsForDirectory(dir);
  // An override is used exactly as given, not joined to dir.
  settings.printer_path = EnvOr("TALLYBOOK_PRINTER", settings.printer_path);
  settings.drive_b = EnvOr("TALLYBOOK_DRIVE_B", settings.drive_b);
  settings.drive_c = EnvOr("TALLYBOOK_DRIVE_C", settings.drive_c);
  return settings;
}

}  // namespace tb
