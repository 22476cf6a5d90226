// The set-up program's source files by number, for the locations of its
// error reports (listed in the README).
#pragma once

#include <array>
#include <string_view>

namespace tb {

// Numbers once given keep their meaning: new files go at the end. A file
// of the storage layer, the toolkit, the stored formats or the book has the
// number it has in the other programs' tables, but for the few numbered
// apart before that was kept (tests/console/error_locations_test.cc lists
// them).
inline constexpr std::array<std::string_view, 48> kSetupSourceFiles{
    "",                      // 0: a file not listed
    "record_file.cc",        // 1
    "sequential_reader.cc",  // 2
    "printer.cc",            // 3
    "date_entry.cc",         // 4
    "record.cc",             // 5
    "mbf.cc",                // 6
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",                         // 7-25
    "field_editor.cc",          // 26
    "number_pictures.cc",       // 27
    "readers.cc",               // 28
    "error_report.cc",          // 29
    "text_table_writer.cc",     // 30
    "setup.cc",                 // 31
    "new_company.cc",           // 32
    "setup_menu.cc",            // 33
    "table_screens.cc",         // 34
    "list_editor.cc",           // 35
    "company_files.cc",         // 36
    "fields.cc",                // 37
    "system_date.cc",           // 38
    "opening_balances.cc",      // 39
    "",                         // 40
    "record_changes.cc",        // 41
    "carry_mark.cc",            // 42
    "folder_files.cc",          // 43
    "year_close_mark.cc",       // 44
    "closed_year_sync.cc",      // 45
    "year_close.cc",            // 46
    "stored_balance_check.cc",  // 47
};

}  // namespace tb
