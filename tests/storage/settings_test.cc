/*
 * Checks how SettingsFromEnvironment works out the data directory, the two drive folders and the
 * printer's path from its argument and three environment variables. The fixture clears those
 * variables before each test and restores them afterwards, so a test starts with none set and sets
 * only what it needs. The tests compare only the resulting strings.
 */
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace tb {
namespace {

constexpr std::array<const char*, 3> kVariables{"TALLYBOOK_PRINTER", "TALLYBOOK_DRIVE_B",
                                                "TALLYBOOK_DRIVE_C"};

// Each test sets the variables itself; the ones it found are put back.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < kVariables.size(); ++i) {
      const char* value = std::getenv(kVariables[i]);
      // Copied into a string before unsetenv, since getenv's pointer need not outlive a change to
      // the environment.
      if (value != nullptr) saved_[i] = value;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

 private:
  // Slot i belongs to kVariables[i], so the two sizes must stay equal. No value means the variable
  // was absent, which differs from one found set to an empty string.
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(SettingsTest, WithoutTheVariablesEverythingIsInTheDirectory) {
  const Settings here = SettingsFromEnvironment();
  EXPECT_EQ(here.data_dir, ".");
  EXPECT_EQ(here.drive_b, "./B");
  EXPECT_EQ(here.drive_c, "./C");
  EXPECT_EQ(here.printer_path, "./printer.txt");
  const Settings there = SettingsFromEnvironment("/srv/books");
  EXPECT_EQ(there.data_dir, "/srv/books");
  EXPECT_EQ(there.drive_b, "/srv/books/B");
  EXPECT_EQ(there.drive_c, "/srv/books/C");
  EXPECT_EQ(there.printer_path, "/srv/books/printer.txt");
}

TEST_F(SettingsTest, EachVariableSetReplacesItsOwnPlaceOnly) {
  setenv("TALLYBOOK_DRIVE_B", "/mnt/floppy", 1);
  Settings settings = SettingsFromEnvironment("/srv/books");
  EXPECT_EQ(settings.drive_b, "/mnt/floppy");
  EXPECT_EQ(settings.drive_c, "/srv/books/C");
  EXPECT_EQ(settings.printer_path, "/srv/books/printer.txt");

  // Drive B is still set from above, so the second call sees all three at once.
  setenv("TALLYBOOK_DRIVE_C", "/mnt/hard", 1);
  setenv("TALLYBOOK_PRINTER", "/dev/lp0", 1);
  settings = SettingsFromEnvironment("/srv/books");
  EXPECT_EQ(settings.data_dir, "/srv/books");
  EXPECT_EQ(settings.drive_b, "/mnt/floppy");
  EXPECT_EQ(settings.drive_c, "/mnt/hard");
  EXPECT_EQ(settings.printer_path, "/dev/lp0");
}

TEST_F(SettingsTest, AnEmptyVariableCountsAsNotSet) {
  // For a variable set to "" getenv still answers a non-null pointer, so this case is not the same
  // as an unset one.
  for (const char* name : kVariables) setenv(name, "", 1);
  const Settings settings = SettingsFromEnvironment("d");
  EXPECT_EQ(settings.drive_b, "d/B");
  EXPECT_EQ(settings.drive_c, "d/C");
  EXPECT_EQ(settings.printer_path, "d/printer.txt");
}

}  // namespace
}  // namespace tb
