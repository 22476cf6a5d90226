// The ledger's source files by number, for the locations of its error
// reports (listed in the README).
#pragma once

#include <array>
#include <string_view>

namespace tb {

// Numbers once given keep their meaning: new files go at the end, and a
// number whose file went stays empty. A shared file (storage, toolkit,
// stored formats, book) takes the number another program's table gives it,
// where that number is free here.
inline constexpr std::array<std::string_view, 46> kLedgerSourceFiles{
    "",                           // 0: a file not listed
    "record_file.cc",             // 1
    "sequential_reader.cc",       // 2
    "printer.cc",                 // 3
    "date_entry.cc",              // 4
    "record.cc",                  // 5
    "mbf.cc",                     // 6
    "reference_tables.cc",        // 7
    "ledger_startup.cc",          // 8
    "transaction_file.cc",        // 9
    "transaction_entry.cc",       // 10
    "check_printing.cc",          // 11
    "transaction_view.cc",        // 12
    "transaction_scan.cc",        // 13
    "reconciliation.cc",          // 14
    "car_log.cc",                 // 15
    "contractors.cc",             // 16
    "",                           // 17
    "",                           // 18
    "",                           // 19
    "main_menu.cc",               // 20
    "payroll_checks.cc",          // 21
    "",                           // 22
    "",                           // 23
    "transaction_menu.cc",        // 24
    "transaction_correction.cc",  // 25
    "field_editor.cc",            // 26
    "number_pictures.cc",         // 27
    "readers.cc",                 // 28
    "error_report.cc",            // 29
    "transact.cc",                // 30
    "contract.cc",                // 31
    "carlog.cc",                  // 32
    "payck.cc",                   // 33
    "bank_file.cc",               // 34
    "class_file.cc",              // 35
    "screen_file.cc",             // 36
    "company_file.cc",            // 37
    "system_date.cc",             // 38
    "text_table_writer.cc",       // 39
    "open_book.cc",               // 40
    "record_changes.cc",          // 41
    "carry_mark.cc",              // 42
    "folder_files.cc",            // 43
    "year_close_mark.cc",         // 44
    "closed_year_sync.cc",        // 45
};

}  // namespace tb
