#include "ledger/car_log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/field_editor.h"
#include "console/menu_table.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "formats/carlog.h"

namespace tb {
namespace {

constexpr int kTextLength = car_log_layout::trip_text.width;
constexpr int kMileageColumn = 70;

struct CarLogState {
  long entry_count = 0;
  long current_entry = 0;
  double mileage_total = 0;
  bool on_paper = false;
  // The entry last read or about to be written.
  std::string trip_text;
  float mileage = 0;
};

RecordFile& log_file(Ledger& ledger) { return *ledger.carlog; }

void read_car_log_entry(Ledger& ledger, CarLogState& log) {
  CarTripRecord trip = decode_car_trip(log_file(ledger).Read(log.current_entry));
  log.trip_text = std::move(trip.trip_text);
  log.mileage = trip.mileage;
}

enum class LogWrite { kAppend, kRewrite };

// Stores the entry under the file's lock, synced. An appended entry takes
// the place after the log's end as it is now, whatever other desks added.
void write_car_log_entry(Ledger& ledger, CarLogState& log, LogWrite how) {
  RecordFile& file = log_file(ledger);
  FileLock lock(file, LockKind::kExclusive);
  if (how == LogWrite::kAppend) log.current_entry = RecordsInUse(file) + 1;
  // Both fields together fill the whole record, so nothing of the record
  // read last stays in the buffer.
  encode_car_trip(CarTripRecord{log.trip_text, log.mileage}, file.Buffer());
  file.Write(log.current_entry);
  file.Sync();
  log.entry_count = std::max(log.entry_count, log.current_entry);
}

// Entries one after another until an empty or blank-led text, or a mileage
// of 0; what was typed for the unfinished entry is not written.
void new_entries(Ledger& ledger, CarLogState& log) {
  Console& con = ledger.con;
  for (;;) {
    con.screen.ClearScreen();
    log.entry_count = RecordsInUse(log_file(ledger));
    if (log.entry_count > 0) {
      log.current_entry = log.entry_count;
      read_car_log_entry(ledger, log);
      Out(con.screen).Text(" Last Entry: ").Text(log.trip_text).Plain(log.mileage).End();
      ShowLine(con, "");
    }
    log.current_entry = log.entry_count + 1;
    ShowLine(con, "Enter Destination, Persons Seen, Business Discussed, Day or Date");
    ShowLine(con, "                  Just Press Return to Exit");
    std::string text = TextField(con, kTextLength);
    if (text.empty() || text.front() == ' ') return;

    ShowLine(con, "");
    ShowLine(con, "Enter Approximate Mileage.    Enter 0 to Exit.");
    ShowLine(con, "");
    double miles = InputField(con, 10);
    if (miles == 0) return;

    log.trip_text = std::move(text);
    log.mileage = static_cast<float>(miles);
    write_car_log_entry(ledger, log, LogWrite::kAppend);
  }
}

void show_scan_heading(PrintTarget& out) {
  Out(out).Text("Record                Description                                    Mileage").End();
}

void show_scan_line(const CarLogState& log, PrintTarget& out) {
  Out(out).Plain(log.current_entry).Text(log.trip_text).Tab(kMileageColumn).Plain(log.mileage).End();
}

// Shows entries from current_entry on until the end of the log or a key
// typed ahead (which is taken and discarded).
void scan_until_pause(Ledger& ledger, CarLogState& log) {
  Console& con = ledger.con;
  for (;;) {
    read_car_log_entry(ledger, log);
    // Going round from entry 1 starts the total afresh.
    if (log.current_entry == 1) log.mileage_total = 0;
    log.mileage_total += log.mileage;
    show_scan_line(log, con.screen);
    if (log.on_paper) show_scan_line(log, con.printer);
    ++log.current_entry;
    if (log.current_entry > log.entry_count) {
      ShowLine(con, " END OF LOG ");
      return;
    }
    if (con.PollKey()) return;
  }
}

// Rewrites one entry, its text offered for editing. Enter alone in the
// mileage field keeps the stored mileage: an untouched field reads as 0,
// which would wipe the entry's mileage out.
void change_entry(Ledger& ledger, CarLogState& log) {
  Console& con = ledger.con;
  ShowLine(con, " Enter the record number you want to change. ");
  double wanted = 0;
  for (;;) {
    wanted = InputField(con, 8);
    if (wanted >= 0 && wanted <= static_cast<double>(log.entry_count)) break;
  }
  if (wanted == 0) return;

  log.current_entry = static_cast<long>(wanted);
  read_car_log_entry(ledger, log);
  ShowLine(con, " Enter Destination, Persons Seen, Business Discussed, Day or Date");
  log.trip_text = TextField(con, kTextLength, log.trip_text);
  ShowLine(con, " Enter Mileage");
  const TypedNumber miles = InputNumber(con, 10);
  if (miles.typed) log.mileage = static_cast<float>(miles.value);
  write_car_log_entry(ledger, log, LogWrite::kRewrite);
}

void scan_entries(Ledger& ledger, CarLogState& log) {
  Console& con = ledger.con;
  log.mileage_total = 0;
  log.on_paper = false;
  con.screen.ClearScreen();
  log.entry_count = RecordsInUse(log_file(ledger));
  Out(con.screen).Text(" Maximum Record Number ").Plain(log.entry_count).End();
  ShowLine(con, "");
  ShowLine(con, " Enter the record number you want to start scanning at ");
  for (;;) {
    // Record numbers are whole: a fractional start counts as its whole part.
    double start = std::trunc(InputField(con, 10));
    // An empty log has no number to accept; 0 leads back out.
    if (log.entry_count == 0 && start == 0) return;
    if (start >= 1 && start <= static_cast<double>(log.entry_count)) {
      log.current_entry = static_cast<long>(start);
      break;
    }
  }

  ShowLine(con, " Do you want the Log print on paper also Y-paper N-screen only");
  log.on_paper = YesNoKey(con);
  show_scan_heading(con.screen);
  if (log.on_paper) show_scan_heading(con.printer);

  for (;;) {
    scan_until_pause(ledger, log);
    Out(con.screen).Text(" Total Mileage ").Plain(log.mileage_total).End();
    ShowLine(con, " A - continue scanning  B - single record  0 - return");
    if (log.current_entry > log.entry_count) log.current_entry = 1;
    int choice = MenuKeyInRange(con, 0, 2, MenuWait::kPauseInPrintout);
    if (choice != 1) con.EndPrintout();
    if (choice == 0) return;
    if (choice == 2) {
      change_entry(ledger, log);
      return;
    }
  }
}

constexpr std::array<MenuChoice<void (*)(Ledger&, CarLogState&)>, 2> kChoices{{
    {"     A - New log entry ", new_entries},
    {"     B - Scan entries ", scan_entries},
}};

void draw_car_log_menu(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " Car Log ");
  ShowLine(con, " ");
  ShowLine(con, "     0 - Return to main menu");
  ShowChoices(con, kChoices);
  ShowLine(con, "");
}

}  // namespace

void car_log_menu(Ledger& ledger) {
  Console& con = ledger.con;
  // CARLOG stays open until the main menu closes all files.
  ledger.carlog.reset();
  ledger.carlog = RecordFile::Open(con.files, con.settings, kCarLogFileName, car_log_layout::kLength);
  CarLogState log;
  log.entry_count = RecordsInUse(*ledger.carlog);
  for (;;) {
    draw_car_log_menu(con);
    const auto* choice = AskChoice(con, kChoices);
    if (choice == nullptr) return;
    choice->action(ledger, log);
  }
}

}  // namespace tb
