/*
 * Runs the car log menu on scripted keys against a CARLOG file built in memory, then checks the
 * screen rows, the printed lines and the bytes left on disk. CarLogRun writes the file and runs
 * the menu in its constructor, so a test looks at a finished run. Many scripts end on purpose in
 * the middle of a question: the run then gives -1 and the screen still shows that question, while
 * 0 means that the menu was left normally.
 */
#include "ledger/car_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/readers.h"
#include "formats/carlog.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;
using Lines = std::vector<std::string>;

// Equality is member by member and exact for the mileage, so expected values must be the same
// singles that the file holds, such as 0.1f.
struct Entry {
  std::string text;
  float mileage = 0;
  bool operator==(const Entry&) const = default;
};

// Lets the test library print entries readably when a comparison of two logs fails.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << '"' << e.text << "\" " << e.mileage;
}

std::string EncodeLog(const std::vector<Entry>& entries) {
  std::string bytes;
  // One record serves for all entries, which works because both of its fields are set again for
  // each.
  Record record(car_log_layout::kLength);
  for (const Entry& e : entries) {
    record.SetText(car_log_layout::trip_text, e.text);
    record.SetSingle(car_log_layout::mileage, e.mileage);
    bytes.append(reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size());
  }
  return bytes;
}

// The whole records of CARLOG, texts with their padding cut.
std::vector<Entry> DecodeLog(const std::vector<uint8_t>& bytes) {
  std::vector<Entry> entries;
  Record record(car_log_layout::kLength);
  // The condition drops a cut tail: 202 bytes are three records of 64 and 10 bytes left over,
  // giving three entries.
  for (size_t at = 0; at + car_log_layout::kLength <= bytes.size(); at += car_log_layout::kLength) {
    std::copy_n(bytes.begin() + static_cast<long>(at), car_log_layout::kLength, record.Bytes().begin());
    std::string text = record.GetText(car_log_layout::trip_text);
    // For a text of blanks alone the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    entries.push_back({text, record.GetSingle(car_log_layout::mileage)});
  }
  return entries;
}

// "Trip 1" .. "Trip n", entry i of i miles.
std::vector<Entry> Trips(int count) {
  std::vector<Entry> entries;
  for (int i = 1; i <= count; ++i) entries.push_back({"Trip " + std::to_string(i), static_cast<float>(i)});
  return entries;
}

// The car log on a session whose CARLOG holds the bytes.
struct CarLogRun {
  CarLogRun(std::string_view keys, const std::string& carlog) : s(keys) {
    // The file must be in place before Run, since the menu opens it.
    s.dir.Write("CARLOG", carlog);
    Run();
  }
  void Run() {
    result = s.Run([this](Console&) {
      car_log_menu(ledger);
      // Reached when car_log_menu returns by itself; this 0 is what tells that apart from running
      // out of keys.
      return 0;
    });
  }
  std::vector<Entry> Log() const { return DecodeLog(s.dir.ReadBytes("CARLOG")); }
  Lines Screen() const {
    Lines rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(s.Row(row));
    return rows;
  }
  // Whether the lines stand on consecutive screen rows.
  bool Shows(const Lines& lines) const {
    Lines rows = Screen();
    // The search wants an unbroken run, so a blank or extra row between two expected lines makes
    // it fail.
    return std::search(rows.begin(), rows.end(), lines.begin(), lines.end()) != rows.end();
  }
  Session s;
  // Built from s.con, so it has to stay below s.
  Ledger ledger{s.con};
  int result = 0;
};

// A scan line as the screen shows it: the number, the text, the mileage in
// column 70.
std::string ScanLine(const std::string& number, const std::string& text, const std::string& miles) {
  // For number 3 the front part is 63 characters and is padded to 69. The space that follows is
  // column 70, and the first digit stands after it. The inner padding to 60 gives the text its
  // full field width.
  return Padded(" " + number + " " + Padded(text, 60), 69) + " " + miles;
}

const char* const kHeading = "Record                Description                                    Mileage";
const char* const kPause = " A - continue scanning  B - single record  0 - return";

TEST(CarLogTest, MenuAndEmptyLogAskForTheFirstEntry) {
  CarLogRun menu("", "");
  EXPECT_EQ(menu.result, -1);
  EXPECT_EQ(menu.s.Rows(1, 6),
            " Car Log\n\n     0 - Return to main menu\n     A - New log entry\n     B - Scan entries\n");
  // No key was pressed, so the menu opens the file before it asks for a choice.
  ASSERT_TRUE(menu.ledger.carlog.has_value());
  EXPECT_TRUE(menu.ledger.carlog->IsOpen());

  CarLogRun run("AFirst trip<ret>12.5<ret>", "");
  // After storing an entry the program asks for another one, and the keys run out there.
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.Log(), (std::vector<Entry>{{"First trip", 12.5f}}));
  // The first entry of an empty log is record 1, with nothing in front of it.
  EXPECT_EQ(run.s.dir.ReadBytes("CARLOG").size(), 64u);
  // The next entry's screen shows the one just written.
  EXPECT_EQ(run.s.Row(1), " Last Entry: " + Padded("First trip", 60) + " 12.5");
  EXPECT_EQ(run.s.Rows(2, 4),
            "\nEnter Destination, Persons Seen, Business Discussed, Day or Date\n"
            "                  Just Press Return to Exit");

  // With no last entry to show, the question starts on row 1 instead of row 3.
  CarLogRun first("A", "");
  EXPECT_EQ(first.s.Rows(1, 2),
            "Enter Destination, Persons Seen, Business Discussed, Day or Date\n"
            "                  Just Press Return to Exit");
  EXPECT_EQ(first.s.Row(3), ">" + std::string(60, '_') + "<");
}

// The count is the number of whole records, less the last one if it is zero. 30 bytes give 0 and
// three records with a 10-byte tail give 3. A zero record in front still counts, so that case
// gives 3 while the zero record at the end gives 2.
TEST(CarLogTest, EntriesAreCountedFromTheFileLength) {
  std::string zero_record(64, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    const char* shown;
  };
  for (const Case& c : {
           Case{"empty", "", " Maximum Record Number  0"},
           Case{"short", std::string(30, 'x'), " Maximum Record Number  0"},
           Case{"tail", EncodeLog(Trips(3)) + std::string(10, 'x'), " Maximum Record Number  3"},
           Case{"zero last", EncodeLog(Trips(2)) + zero_record, " Maximum Record Number  2"},
           Case{"zero first", zero_record + EncodeLog(Trips(2)), " Maximum Record Number  3"},
       }) {
    CarLogRun run("B", c.bytes);
    EXPECT_EQ(run.s.Row(1), c.shown) << c.what;
  }
}

TEST(CarLogTest, ZeroLastRecordIsOverwrittenByTheNextEntry) {
  std::string bytes = EncodeLog(Trips(1));
  std::string unused(64, '\0');
  // Byte 0 stays zero and text follows it, which shows that the first byte alone marks the record
  // as unused. None of "stale" may survive in the new entry.
  unused.replace(1, 5, "stale");
  CarLogRun run("ANew trip<ret>5<ret>", bytes + unused);
  EXPECT_EQ(run.Log(), (std::vector<Entry>{{"Trip 1", 1}, {"New trip", 5}}));
  EXPECT_EQ(run.s.Row(1), " Last Entry: " + Padded("New trip", 60) + " 5");
}

// An entry is dropped when its text is empty or begins with a space, or when its mileage is 0 or
// left empty. The final 0 then has to reach the menu; the result of 0 shows that no further
// question took it.
TEST(CarLogTest, BothWaysOutWriteNothing) {
  const std::string bytes = EncodeLog(Trips(1));
  for (const char* keys :
       {"A<ret>0", "A<sp>Blank led<ret>0", "ATrip<ret>0<ret>0", "ATrip<ret><ret>0", "A<sp><ret>0"}) {
    CarLogRun run(keys, bytes);
    EXPECT_EQ(run.result, 0) << keys;
    EXPECT_EQ(run.s.Row(1), " Car Log") << keys;
    EXPECT_EQ(run.s.dir.Read("CARLOG"), bytes) << keys;
  }
}

// B3 starts at entry 3, y sends the scan to the printer, A continues after the end, and {x}
// interrupts it. Entries 3 to 10 add up to 52. Continuing then begins at entry 1 with a total of
// 1, not 53.
TEST(CarLogTest, ScanFromEntryThreeGoesRoundToEntryOneWithTheTotalAfresh) {
  CarLogRun run("B3<ret>yA{x}", EncodeLog(Trips(10)));
  EXPECT_EQ(run.result, -1);
  Lines printed{kHeading};
  for (int i = 3; i <= 10; ++i) {
    std::string n = std::to_string(i);
    // The printed line has a space after the mileage that the expected screen rows below do not
    // have.
    printed.push_back(ScanLine(n, "Trip " + n, n + " "));
  }
  printed.push_back(ScanLine("1", "Trip 1", "1 "));
  // The heading and the entries are all that is printed; the end mark, totals and pause line
  // appear on the screen alone.
  EXPECT_EQ(test::Lines(run.s.Printed()), printed);
  // find counts from 0, so 69 is column 70, where ScanLine puts the space before the mileage.
  EXPECT_EQ(std::string(kHeading).find("Mileage"), 69u);

  Lines shown{ScanLine("10", "Trip 10", "10"),
              " END OF LOG",
              " Total Mileage  52",
              kPause,
              ScanLine("1", "Trip 1", "1"),
              " Total Mileage  1",
              kPause};
  EXPECT_TRUE(run.Shows(shown)) << run.s.Rows(1, 25);
}

// Fractions are cut, not rounded: 2.7 starts at 2 and totals 2 + 3 = 5. Rounding 3.9 would give 4,
// which a log of three entries refuses.
TEST(CarLogTest, ScanStartsAtTheWholePartAndOnlyOnTheScreen) {
  struct Case {
    const char* keys;
    Lines shown;
  };
  for (const Case& c : {
           Case{"B2.7<ret>n",
                {kHeading, ScanLine("2", "Trip 2", "2"), ScanLine("3", "Trip 3", "3"), " END OF LOG",
                 " Total Mileage  5", kPause}},
           Case{"B3.9<ret>n",
                {kHeading, ScanLine("3", "Trip 3", "3"), " END OF LOG", " Total Mileage  3", kPause}},
       }) {
    CarLogRun run(c.keys, EncodeLog(Trips(3)));
    EXPECT_EQ(run.result, -1) << c.keys;
    EXPECT_EQ(run.s.Printed(), "") << c.keys;
    EXPECT_TRUE(run.Shows(c.shown)) << c.keys << "\n" << run.s.Rows(1, 25);
  }
}

// With three entries the allowed numbers are 1 to 3. .5 is refused because its whole part is 0.
TEST(CarLogTest, ScanStartNumberOutOfRangeAsksAgain) {
  for (const char* keys : {"B0<ret>", "B.5<ret>", "B4<ret>", "B-1<ret>"}) {
    CarLogRun run(keys, EncodeLog(Trips(3)));
    EXPECT_EQ(run.result, -1) << keys;
    // A fresh field below the refused one, and no question after it.
    EXPECT_EQ(run.s.Row(5), ">__________<") << keys;
    EXPECT_EQ(run.s.Row(6), "") << keys;
  }
}

// Without entries no start number is valid, so 0 is accepted here as the way back, though a log
// with entries refuses it.
TEST(CarLogTest, ScanOfAnEmptyLogLeavesWithZeroOnly) {
  CarLogRun refused("B1<ret>", "");
  EXPECT_EQ(refused.s.Row(5), ">__________<");
  CarLogRun run("B0<ret>0", "");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.s.Row(1), " Car Log");
  EXPECT_EQ(run.s.dir.Read("CARLOG"), "");
}

// 0.1f and 0.2f widened to double add up to about 0.30000000447, which is shown to 16 digits. A
// sum kept in single precision would be about 0.30000001192 and fail.
TEST(CarLogTest, SingleMileagesAddUpInDoublePrecision) {
  CarLogRun run("AOne<ret>.1<ret>Two<ret>.2<ret><ret>B1<ret>n", "");
  EXPECT_EQ(run.Log(), (std::vector<Entry>{{"One", 0.1f}, {"Two", 0.2f}}));
  EXPECT_TRUE(run.Shows({ScanLine("1", "One", ".1"), ScanLine("2", "Two", ".2"), " END OF LOG",
                         " Total Mileage  .3000000044703484", kPause}))
      << run.s.Rows(1, 25);
}

// The key stops the scan after entry 1, and A goes on with entry 2, so the total grows from 1 to
// 3. That differs from continuing after the end of the log, where it starts again.
TEST(CarLogTest, KeyPausesTheScanAndContinuingKeepsTheTotal) {
  CarLogRun run("B1<ret>n{x}A{x}", EncodeLog(Trips(5)));
  EXPECT_EQ(run.result, -1);
  EXPECT_TRUE(run.Shows({kHeading, ScanLine("1", "Trip 1", "1"), " Total Mileage  1", kPause,
                         ScanLine("2", "Trip 2", "2"), " Total Mileage  3", kPause}))
      << run.s.Rows(1, 25);

  CarLogRun back("B1<ret>n{x}0", EncodeLog(Trips(5)));
  EXPECT_EQ(back.s.Row(1), " Car Log");
}

TEST(CarLogTest, ChangedEntryIsRewrittenInPlace) {
  struct Case {
    const char* keys;
    Entry second;
  };
  for (const Case& c : {
           // Two characters replace the first two of "Trip 2", and the rest of the offered text
           // stays.
           Case{"XY<ret>7.5<ret>", {"XYip 2", 7.5f}},  // typing overwrites the offered text
           Case{"<ret><ret>", {"Trip 2", 2}},          // Enter alone keeps text and mileage
           Case{"<ret>0<ret>", {"Trip 2", 0}},         // a typed 0 is stored
           Case{"<ret>-3<ret>", {"Trip 2", -3}},
       }) {
    // Changing a record is offered at the pause line, so the scan has to run to its end before B2
    // can select the entry.
    std::string keys = std::string("B1<ret>nB2<ret>") + c.keys;
    CarLogRun run(keys, EncodeLog(Trips(3)));
    EXPECT_EQ(run.result, -1) << keys;
    EXPECT_EQ(run.s.Row(1), " Car Log") << keys;
    EXPECT_EQ(run.Log(), (std::vector<Entry>{{"Trip 1", 1}, c.second, {"Trip 3", 3}})) << keys;
    // The length stays at three records, so the change replaced record 2 and appended nothing.
    EXPECT_EQ(run.s.dir.ReadBytes("CARLOG").size(), 3u * 64) << keys;
  }
}

// Reading the entry into the fields and writing it back must not alter its padding or the
// mileage's bits.
TEST(CarLogTest, ChangeKeepsEveryByteOfAnEntryLeftAsItWas) {
  std::string bytes = EncodeLog(Trips(2));
  CarLogRun run("B1<ret>nB1<ret><ret><ret>", bytes);
  EXPECT_EQ(run.s.dir.Read("CARLOG"), bytes);
}

// The refused 4 stays visible and a new empty field opens below it. In the second run the first 0
// leaves the question and the last one leaves the menu.
TEST(CarLogTest, ChangeNumberOutsideTheLogAsksAgainAndZeroReturns) {
  const std::string bytes = EncodeLog(Trips(3));
  CarLogRun refused("B1<ret>nB4<ret>", bytes);
  EXPECT_EQ(refused.result, -1);
  EXPECT_TRUE(
      refused.Shows({kPause, " Enter the record number you want to change.", ">4_______<", ">________<"}))
      << refused.s.Rows(1, 25);

  CarLogRun run("B1<ret>nB0<ret>0", bytes);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.s.dir.Read("CARLOG"), bytes);
}

// The keys end inside the text field, so the screen still shows the offered text, filled to 60
// with spaces instead of the underscores of an empty field.
TEST(CarLogTest, ChangeOffersTheStoredText) {
  CarLogRun run("B1<ret>nB3<ret>", EncodeLog(Trips(3)));
  EXPECT_TRUE(run.Shows({" Enter Destination, Persons Seen, Business Discussed, Day or Date",
                         ">" + Padded("Trip 3", 60) + "<"}))
      << run.s.Rows(1, 25);
}

}  // namespace
}  // namespace tb
