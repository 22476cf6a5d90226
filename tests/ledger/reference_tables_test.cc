/*
 * Checks how a ledger's CONTRACT, SCREEN, BANK and CLASS files become ReferenceTables, how
 * contractor names and class type words are printed from them, and how the company file is read. A
 * typical test makes a Session, writes sound files into its folder, replaces or removes some, and
 * only then loads, because the load is what fills the tables from the folder. FailureCode and
 * FailureOf turn a thrown Failure into a plain value, so a test can compare it and go on. Printing
 * goes through a PrintTarget, which is either the printer file or the screen.
 */
#include "ledger/reference_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "demo/tool/company.h"
#include "ledger/source_files.h"
#include "storage/failure.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;

// One CONTRACT record: name, street, city, id as text, total_paid MBF zero.
std::string ContractRecord(const std::string& name, const std::string& street = "",
                           const std::string& city = "", const std::string& id = "") {
  // The widths add up to 30 + 30 + 30 + 20 + 8 = 118 bytes and must agree with contract_layout,
  // since records have no separators and are found by position alone. Eight zero bytes are zero in
  // MBF.
  return Padded(name, 30) + Padded(street, 30) + Padded(city, 30) + Padded(id, 20) + std::string(8, '\0');
}

// Records stand back to back with no line ends, so three contractors make 3 * 118 = 354 bytes.
// Numbering starts at 1, so the number in a name is also its record number.
std::string Contractors(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += ContractRecord("Contractor " + std::to_string(i));
  return bytes;
}

// The menu takes exactly twelve items, so tests pass 12 for a sound file, or 11 when they add a
// first line of their own or want the file to run short.
std::string ScreenLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Menu line " + std::to_string(i) + "\r\n";
  return text;
}

// The first item announces how many entries follow, and each entry is three items: a name and two
// numbers.
const char* const kBank = "2\r\nFirst National,0,0\r\nSavings Union,0,0\r\n";
// The same shape as BANK, with the class type as the second item: 1 is expense, 2 is revenue and 3
// is neither. Each of the three types occurs once, so the sound file covers every type word.
const char* const kClass = "3\r\nSupplies,1,0\r\nSales,2,0\r\nTransfer,3,0\r\n";

// A data folder whose four table files are sound; tests then spoil one.
void WriteSoundFiles(Session& s) {
  s.dir.Write("CONTRACT", Contractors(3));
  s.dir.Write("SCREEN", ScreenLines(12));
  s.dir.Write("BANK", kBank);
  s.dir.Write("CLASS", kClass);
}

// The failure code of the call, 0 when it ran through.
int FailureCode(const std::function<void()>& call, int* location = nullptr) {
  // Only a Failure is turned into a code; another exception leaves this helper and fails the test.
  // The location is written only on failure, so callers set it beforehand.
  try {
    call();
  } catch (const Failure& failure) {
    if (location != nullptr) *location = LocationNumber(failure, kLedgerSourceFiles);
    return failure.code;
  }
  return 0;
}

// The tables belong to the caller, which lets a test look at them after a failed load or load
// twice into the same object.
int Load(Session& s, ReferenceTables& tables, int* location = nullptr) {
  return FailureCode([&] { load_reference_data(s.con, tables); }, location);
}

// Prints to the printer file, so that trailing blanks can be checked.
std::string Printed(Session& s, const std::function<void(PrintTarget&)>& block) {
  // The printer is closed before its file is read back, so that output still held by the stream is
  // in the file by then.
  block(s.con.printer);
  s.con.printer.Close();
  return s.Printed();
}

TEST(ReferenceTablesTest, ClassNamesAndTypeWords) {
  Session s;
  WriteSoundFiles(s);
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.class_count, 3);
  struct Case {
    long number;
    const char* line;
  };
  // Numbers 1 to 3 are in the file. The others probe each side of the range: 4 is just past the
  // loaded entries, 101 just past the table's hundred places, and 0 and -1 lie below the first.
  // They must print nothing between the bars rather than fail.
  for (const Case& c : {Case{1, "Supplies|Expense |"}, Case{2, "Sales|Revenue |"},
                        Case{3, "Transfer|Neither Expense or Revenue |"}, Case{4, "||"}, Case{0, "||"},
                        Case{-1, "||"}, Case{101, "||"}, Case{1000000, "||"}}) {
    // A fresh session for each case gives it a printer file of its own, so the comparison sees one
    // line and not those of earlier cases.
    Session out;
    std::string printed = Printed(out, [&](PrintTarget& target) {
      target.Write(tables.ClassName(c.number));
      target.Write("|");
      show_class_type(tables, c.number, target);
      target.Write("|");
      target.EndLine();
    });
    EXPECT_EQ(printed, std::string(c.line) + "\n") << c.number;
  }
}

TEST(ReferenceTablesTest, TypeOutsideOneToThreeShowsNoWord) {
  Session s;
  WriteSoundFiles(s);
  // Types 0, 4, 2.5 and -1 are none of the three known ones. Each must come back as 0, so 2.5 may
  // not be rounded or cut to 2 and pass for revenue.
  s.dir.Write("CLASS", "4\r\nA,0,0\r\nB,4,0\r\nC,2.5,0\r\nD,-1,0\r\n");
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  for (long n = 1; n <= 4; ++n) {
    EXPECT_EQ(tables.ClassType(n), 0) << n;
    s.con.screen.ClearScreen();
    show_class_type(tables, n, s.con.screen);
    // Clearing the screen puts the cursor in column 1, so finding it there still shows that not
    // even a blank was written.
    EXPECT_EQ(s.con.screen.Column(), 1) << n;
  }
  // An unknown type does not cost the entry its name.
  EXPECT_EQ(tables.ClassName(4), "D");
}

TEST(ReferenceTablesTest, LoadsEveryTable) {
  Session s;
  WriteSoundFiles(s);
  s.dir.Write("SCREEN", "\" 1 Sales, retail     7 Rent\"\r\n" + ScreenLines(11));
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.contractor_count, 3);
  // Contractor names keep the blanks that fill their 30-character field, unlike bank and class
  // names, which come from text files.
  EXPECT_EQ(tables.ContractorName(2), Padded("Contractor 2", 30));
  EXPECT_EQ(tables.ContractorName(0), "");
  EXPECT_EQ(tables.ContractorName(4), "");
  EXPECT_EQ(tables.class_menu_text[1], " 1 Sales, retail     7 Rent");
  EXPECT_EQ(tables.class_menu_text[2], "Menu line 1");
  EXPECT_EQ(tables.class_menu_text[12], "Menu line 11");
  EXPECT_EQ(tables.bank_count, 2);
  EXPECT_EQ(tables.BankName(1), "First National");
  EXPECT_EQ(tables.BankName(2), "Savings Union");
  EXPECT_EQ(tables.BankName(3), "");
  EXPECT_EQ(tables.BankName(0), "");
}

TEST(ReferenceTablesTest, ItemsMayShareLinesOrStandOnTheirOwn) {
  Session s;
  WriteSoundFiles(s);
  // Items are separated by commas and line ends alike. Here the count and both banks share one
  // line, while CLASS below gives every item a line of its own.
  s.dir.Write("BANK", "2,First National,1,0,Savings Union,2,0\r\n");
  s.dir.Write("CLASS", "2\r\nOffice Rent\r\n1\r\n0\r\nSales\r\n2\r\n0\r\n");
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.BankName(2), "Savings Union");
  EXPECT_EQ(tables.ClassName(1), "Office Rent");
  EXPECT_EQ(tables.ClassType(2), 2);
}

TEST(ReferenceTablesTest, UnquotedCommaInScreenShiftsTheMenu) {
  Session s;
  WriteSoundFiles(s);
  s.dir.Write("SCREEN",
              "Line 1\r\nLine 2\r\nRent,Utilities\r\nLine 4\r\nLine 5\r\nLine 6\r\nLine 7\r\n"
              "Line 8\r\nLine 9\r\nLine 10\r\nLine 11\r\nLine 12\r\n");
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.class_menu_text[3], "Rent");
  EXPECT_EQ(tables.class_menu_text[4], "Utilities");
  EXPECT_EQ(tables.class_menu_text[5], "Line 4");
  EXPECT_EQ(tables.class_menu_text[12], "Line 11");
}

TEST(ReferenceTablesTest, ListContractorsInTwoColumns) {
  // The second entry of a row begins in column 40: 3 + 30 + 6 = 39 characters come before it.
  const std::string gap(6, ' ');  // " 1 " and a 30-character name end in column 33
  auto name = [](int i) { return Padded("Contractor " + std::to_string(i), 30); };
  struct Case {
    int count;
    std::string printed;
  };
  // The listing ends with a lone blank and a line end. After an even count these form a line of
  // their own; after an odd count they finish the half-filled row, which is why the cases for 1
  // and 5 end in the gap and then " \n".
  const Case cases[] = {
      {0, " \n"},
      {1, " 1 " + name(1) + gap + " \n"},
      {4, " 1 " + name(1) + gap + " 2 " + name(2) + "\n" + " 3 " + name(3) + gap + " 4 " + name(4) + "\n \n"},
      {5, " 1 " + name(1) + gap + " 2 " + name(2) + "\n" + " 3 " + name(3) + gap + " 4 " + name(4) + "\n" +
              " 5 " + name(5) + gap + " \n"},
  };
  for (const Case& c : cases) {
    Session s;
    WriteSoundFiles(s);
    s.dir.Write("CONTRACT", Contractors(c.count));
    ReferenceTables tables;
    ASSERT_EQ(Load(s, tables), 0);
    EXPECT_EQ(Printed(s, [&](PrintTarget& out) { list_contractors(tables, out); }), c.printed) << c.count;
  }
}

TEST(ReferenceTablesTest, ListContractorsOnTheScreenFromTheCursorRow) {
  Session s;
  WriteSoundFiles(s);
  s.dir.Write("CONTRACT", ContractRecord("Ann Lee") + ContractRecord("Bob Ray") + ContractRecord("Cy Young"));
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  s.con.screen.MoveCursor(5, 1);
  list_contractors(tables, s.con.screen);
  // " 1 Ann Lee" is 10 characters, and 29 blanks bring the row to 39, so the second name starts in
  // column 40 here as on the printer.
  EXPECT_EQ(s.Row(5), " 1 Ann Lee" + std::string(29, ' ') + " 2 Bob Ray");
  EXPECT_EQ(s.Row(6), " 3 Cy Young");
  // Row 5 holds two names, and row 6 holds the third and the closing blank, whose line end moves
  // the cursor to row 7.
  EXPECT_EQ(s.con.screen.Row(), 7);
  EXPECT_EQ(s.Row(7), "");
}

TEST(ReferenceTablesTest, MissingContractIsCreatedEmpty) {
  Session s;
  WriteSoundFiles(s);
  // CONTRACT is the one file of the four that may be missing. The load makes it with no bytes in
  // it and reports no failure.
  std::remove(s.dir.File("CONTRACT").c_str());
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_TRUE(s.dir.Exists("CONTRACT"));
  EXPECT_TRUE(s.dir.ReadBytes("CONTRACT").empty());
  EXPECT_EQ(tables.contractor_count, 0);
  EXPECT_EQ(tables.ContractorName(1), "");
}

TEST(ReferenceTablesTest, PartialContractRecordIsNotCounted) {
  // A whole record is 118 bytes, so 117 is one short of counting. At 60 bytes the name and street
  // are complete, yet the record must still be left out.
  for (size_t extra : {1u, 60u, 117u}) {
    Session s;
    WriteSoundFiles(s);
    s.dir.Write("CONTRACT", Contractors(2) + ContractRecord("Partial").substr(0, extra));
    ReferenceTables tables;
    ASSERT_EQ(Load(s, tables), 0);
    EXPECT_EQ(tables.contractor_count, 2) << extra;
    EXPECT_EQ(tables.ContractorName(2), Padded("Contractor 2", 30));
    EXPECT_EQ(tables.ContractorName(3), "");
  }
}

TEST(ReferenceTablesTest, ContractorsPastOneHundredHaveNoName) {
  Session s;
  WriteSoundFiles(s);
  s.dir.Write("CONTRACT", Contractors(150));
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  // The count follows the file while names stop at the table's limit, so a contractor number
  // within the count can still have an empty name.
  EXPECT_EQ(tables.contractor_count, 150);
  EXPECT_EQ(tables.ContractorName(100), Padded("Contractor 100", 30));
  EXPECT_EQ(tables.ContractorName(101), "");
  EXPECT_EQ(tables.ContractorName(150), "");
  std::vector<std::string> lines =
      test::Lines(Printed(s, [&](PrintTarget& out) { list_contractors(tables, out); }));
  // One hundred names in two columns fill 50 lines, and the closing blank line makes 51.
  ASSERT_EQ(lines.size(), 51u);
  // The second column stays at column 40 although " 99 " is one character wider than " 1 ", so the
  // space between the columns shrinks to make up for it.
  EXPECT_EQ(lines[49].substr(39), " 100 " + Padded("Contractor 100", 30));
  EXPECT_EQ(lines[50], " ");
}

// A sparse CONTRACT of billions of records: the count is the file's record
// count and only the table's hundred records are read or listed.
TEST(ReferenceTablesTest, HugeContractReadsOnlyTheTable) {
  Session s;
  WriteSoundFiles(s);
  // More than a 32-bit signed integer can hold, so a count or file offset kept in one would give a
  // wrong number here.
  const long long records = 3'000'000'000LL;
  // Lengthening the file keeps the three records already in it and makes the rest read as zero
  // bytes, which take no disk space where sparse files are supported. That is why record 100 below
  // has a name of 30 zero characters rather than an empty one.
  if (truncate(s.dir.File("CONTRACT").c_str(), records * contract_layout::kLength) != 0) {
    GTEST_SKIP() << "no sparse files here";
  }
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.contractor_count, records);
  EXPECT_EQ(tables.ContractorName(1), Padded("Contractor 1", 30));
  EXPECT_EQ(tables.ContractorName(100), std::string(30, '\0'));
  EXPECT_EQ(tables.ContractorName(101), "");
  EXPECT_EQ(test::Lines(Printed(s, [&](PrintTarget& out) { list_contractors(tables, out); })).size(), 51u);
}

TEST(ReferenceTablesTest, SurplusBanksAndClassesAreReadPastButNotKept) {
  Session s;
  WriteSoundFiles(s);
  std::string bank = "7\r\n";
  for (int i = 1; i <= 7; ++i) bank += "Bank " + std::to_string(i) + ",0,0\r\n";
  s.dir.Write("BANK", bank);
  std::string classes = "150\r\n";
  // The type runs through 2, 3, 1 as the number grows. Class 100 gets 100 % 3 + 1 = 2, which is
  // the value checked below for the last class kept.
  for (int i = 1; i <= 150; ++i)
    classes += "Class " + std::to_string(i) + "," + std::to_string(i % 3 + 1) + ",0\r\n";
  s.dir.Write("CLASS", classes);
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.bank_count, 5);
  EXPECT_EQ(tables.BankName(5), "Bank 5");
  EXPECT_EQ(tables.BankName(6), "");
  EXPECT_EQ(tables.class_count, 100);
  EXPECT_EQ(tables.ClassName(100), "Class 100");
  EXPECT_EQ(tables.ClassType(100), 2);
  EXPECT_EQ(tables.ClassName(101), "");
  EXPECT_EQ(tables.ClassType(101), 0);
}

TEST(ReferenceTablesTest, CountsThatAnnounceNothing) {
  // Zero, negative counts and a fraction below one must leave the tables empty.
  for (const char* count : {"0", "-3", "-1000000000", "0.5"}) {
    Session s;
    WriteSoundFiles(s);
    // Nothing follows the count in BANK, so an attempt to read even one entry would end in
    // kInputPastEnd instead of 0.
    s.dir.Write("BANK", std::string(count) + "\r\n");
    s.dir.Write("CLASS", std::string(count) + "\r\nIgnored,1,0\r\n");
    ReferenceTables tables;
    ASSERT_EQ(Load(s, tables), 0) << count;
    EXPECT_EQ(tables.bank_count, 0) << count;
    EXPECT_EQ(tables.class_count, 0) << count;
    EXPECT_EQ(tables.ClassName(1), "") << count;
  }
}

TEST(ReferenceTablesTest, ShortFilesAreInputPastEnd) {
  struct Case {
    const char* file;
    std::string contents;
  };
  // A file is short as soon as one promised item is missing, even a trailing number: the second
  // BANK case lacks only the last item of "Two". An empty file fails already at its count.
  const Case cases[] = {
      {"SCREEN", ScreenLines(11)},
      {"SCREEN", ""},
      {"BANK", "3\r\nOne,0,0\r\nTwo,0,0\r\n"},
      {"BANK", "2\r\nOne,0,0\r\nTwo,0\r\n"},
      {"BANK", ""},
      {"CLASS", "4\r\nA,1,0\r\nB,2,0\r\nC,3,0\r\n"},
      {"CLASS", ""},
      // Announcements far past any file: the reader meets the end at once.
      {"BANK", "1000000000\r\nOne,0,0\r\n"},
      {"CLASS", "1" + std::string(300, '0') + "\r\nA,1,0\r\n"},
      {"CLASS", "2147483648\r\nA,1,0\r\n"},
  };
  for (const Case& c : cases) {
    Session s;
    WriteSoundFiles(s);
    s.dir.Write(c.file, c.contents);
    ReferenceTables tables;
    int location = 0;
    EXPECT_EQ(Load(s, tables, &location), kInputPastEnd) << c.file << ": " << c.contents;
    // The limits must hold after a failed load too, since an announced count may be far above the
    // places a table has.
    EXPECT_LE(tables.bank_count, kMaxBanks);
    EXPECT_LE(tables.class_count, kLargestTableNumber);
  }
}

TEST(ReferenceTablesTest, MissingTextFileIsFileNotFound) {
  // Reported at the opening statement in each file's reader.
  const std::pair<const char*, int> kReaders[] = {{"SCREEN", 36}, {"BANK", 34}, {"CLASS", 35}};
  for (const auto& [file, reader] : kReaders) {
    Session s;
    WriteSoundFiles(s);
    std::remove(s.dir.File(file).c_str());
    ReferenceTables tables;
    int location = 0;
    EXPECT_EQ(Load(s, tables, &location), kFileNotFound) << file;
    // The thousands of a location stand for the source file, so any location from 36000 to 36999
    // counts as the SCREEN reader. The test therefore does not depend on the statement's exact
    // number.
    EXPECT_EQ(location / 1000, reader) << file;
  }
}

TEST(ReferenceTablesTest, ReloadForgetsEntriesOfEarlierFiles) {
  Session s;
  WriteSoundFiles(s);
  s.dir.Write("CONTRACT", Contractors(5));
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  // Makes sure the third class was really there, so that its empty name after the second load
  // shows it was forgotten.
  ASSERT_EQ(tables.ClassName(3), "Transfer");
  // Each of these files now has fewer entries than before. Entries above the new count must read
  // as empty, not as leftovers of the first load.
  s.dir.Write("CONTRACT", Contractors(1));
  s.dir.Write("BANK", "1\r\nOnly Bank,0,0\r\n");
  s.dir.Write("CLASS", "1\r\nRent,1,0\r\n");
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.contractor_count, 1);
  EXPECT_EQ(tables.ContractorName(2), "");
  EXPECT_EQ(tables.BankName(2), "");
  EXPECT_EQ(tables.ClassName(3), "");
  EXPECT_EQ(tables.ClassType(2), 0);
}

TEST(ReferenceTablesTest, LongLinesAreCutToOneScreenRow) {
  Session s;
  WriteSoundFiles(s);
  const std::string long_line(5000, 'x');
  s.dir.Write("SCREEN", long_line + "\r\n" + ScreenLines(11));
  s.dir.Write("CLASS", "1\r\n" + long_line + ",2,0\r\n");
  s.dir.Write("BANK", "1\r\n" + long_line + ",0,0\r\n");
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.class_menu_text[1], std::string(79, 'x'));
  EXPECT_EQ(tables.class_menu_text[2], "Menu line 1");
  EXPECT_EQ(tables.ClassName(1), std::string(79, 'x'));
  EXPECT_EQ(tables.ClassType(1), 2);
  EXPECT_EQ(tables.BankName(1), std::string(79, 'x'));
}

TEST(ReferenceTablesTest, CountThatIsNoNumberReadsAsNoEntries) {
  Session s;
  WriteSoundFiles(s);
  // Text that is no number counts as 0, so the entry after it is left unread and the load
  // succeeds.
  s.dir.Write("BANK", "two\r\nOne,0,0\r\n");
  s.dir.Write("CLASS", "many\r\n");
  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.bank_count, 0);
  EXPECT_EQ(tables.class_count, 0);
}

// Damaged table files, cut at every length or filled with junk, load or give
// the documented report; the tables never hold more than their limits.
TEST(ReferenceTablesTest, DamagedFilesLoadOrAreReported) {
  const std::string bank = kBank;
  const std::string classes = kClass;
  const std::string screen = "\"quoted, with comma\"\r\n" + ScreenLines(11);
  // The fixed seed gives the same junk on every run, so a failing sample can be produced again.
  std::mt19937 random(20240601);
  std::vector<std::pair<std::string, std::string>> damaged;
  // The cuts run from the empty file to one byte short of the whole, and so fall inside counts,
  // names, numbers and CR LF pairs.
  for (size_t cut = 0; cut < bank.size(); ++cut) damaged.emplace_back("BANK", bank.substr(0, cut));
  for (size_t cut = 0; cut < classes.size(); ++cut) damaged.emplace_back("CLASS", classes.substr(0, cut));
  for (size_t cut = 0; cut < screen.size(); ++cut) damaged.emplace_back("SCREEN", screen.substr(0, cut));
  for (int i = 0; i < 60; ++i) {
    std::string junk(static_cast<size_t>(random() % 400), '\0');
    for (char& c : junk) c = static_cast<char>(random() % 256);
    // The count gets the reader past its first item, so that the junk is read as entries. The same
    // remainder picks the file below, so these samples go to BANK.
    if (i % 3 == 0) junk = "3\r\n" + junk;  // a good count before the junk
    const char* files[] = {"BANK", "CLASS", "SCREEN"};
    damaged.emplace_back(files[i % 3], junk);
  }
  damaged.emplace_back("CLASS", "2\r\n\"unclosed quote,1,0\r\nB,2,0\r\n");
  damaged.emplace_back("SCREEN", std::string(200000, ','));
  for (const auto& [file, contents] : damaged) {
    Session s;
    WriteSoundFiles(s);
    s.dir.Write(file, contents);
    ReferenceTables tables;
    int code = Load(s, tables);
    // Running out of input is the only failure allowed; any other code means that damaged contents
    // were taken for a different kind of trouble.
    EXPECT_TRUE(code == 0 || code == kInputPastEnd) << file << " code " << code;
    EXPECT_GE(tables.bank_count, 0);
    EXPECT_LE(tables.bank_count, kMaxBanks);
    EXPECT_GE(tables.class_count, 0);
    EXPECT_LE(tables.class_count, kLargestTableNumber);
    for (size_t line = 1; line <= 12; ++line) EXPECT_LE(tables.class_menu_text[line].size(), 79u);
  }
}

TEST(ReferenceTablesTest, CompanyInfoFiveLines) {
  Session s;
  // The city line is quoted because of its comma; unquoted it would split into two items and push
  // the id number into the fifth place.
  s.dir.Write(
      "company",
      "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\nextra\r\n");
  CompanyInfo info;
  ASSERT_EQ(FailureCode([&] { info = load_company_info(s.con); }), 0);
  EXPECT_EQ(info.company_name, "Maple Street Carpentry");
  EXPECT_EQ(info.company_street, "412 Maple Street");
  EXPECT_EQ(info.company_city_state_zip, "Springfield, IL 62704");
  EXPECT_EQ(info.company_id_number, "37-1234567");
  EXPECT_EQ(info.fifth_line, "extra");
}

TEST(ReferenceTablesTest, CompanyMissingOrShort) {
  Session s;
  // Unlike CONTRACT, a missing company file is not created but reported.
  EXPECT_EQ(FailureCode([&] { load_company_info(s.con); }), kFileNotFound);
  // All five items are required, so four lines are too few even though the four named details are
  // there.
  s.dir.Write("company", "Name\r\nStreet\r\nCity\r\nId\r\n");
  EXPECT_EQ(FailureCode([&] { load_company_info(s.con); }), kInputPastEnd);
}

// The failure of the call, when it failed.
std::optional<Failure> FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure;
  }
  return std::nullopt;
}

// A table that is missing, short or unreadable is named in the failure with
// the folder it was looked for in; in a folder without any of the company's
// tables, the failure also says how a new company is started.
TEST(ReferenceTablesTest, AFailingTableIsNamedWithItsFolder) {
  const std::string kNewCompany = "tallybook-setup starts a new company";
  struct Case {
    const char* what;
    std::function<void(Session&)> spoil;
    int code;
    const char* file;
    bool new_company;
  };
  const Case cases[] = {
      {"SCREEN missing", [](Session& s) { std::remove(s.dir.File("SCREEN").c_str()); }, kFileNotFound,
       "SCREEN", false},
      {"BANK missing", [](Session& s) { std::remove(s.dir.File("BANK").c_str()); }, kFileNotFound, "BANK",
       false},
      {"CLASS missing", [](Session& s) { std::remove(s.dir.File("CLASS").c_str()); }, kFileNotFound, "CLASS",
       false},
      {"SCREEN short", [](Session& s) { s.dir.Write("SCREEN", ScreenLines(11)); }, kInputPastEnd, "SCREEN",
       false},
      {"CLASS short", [](Session& s) { s.dir.Write("CLASS", "4\r\nA,1,0\r\n"); }, kInputPastEnd, "CLASS",
       false},
      {"CONTRACT a folder",
       [](Session& s) {
         std::remove(s.dir.File("CONTRACT").c_str());
         // A folder under the file's name can be neither opened as CONTRACT nor replaced by a new
         // one, so this fails with an access error instead of being treated as missing.
         std::filesystem::create_directory(s.dir.File("CONTRACT"));
       },
       kPathFileAccessError, "CONTRACT", false},
      {"an empty folder",
       [](Session& s) {
         // With everything gone, SCREEN is the file named, because CONTRACT is created and SCREEN
         // is the first of the remaining three to be looked for.
         for (const char* name : {"CONTRACT", "SCREEN", "BANK", "CLASS"})
           std::remove(s.dir.File(name).c_str());
       },
       kFileNotFound, "SCREEN", true},
      // The ledger makes CONTRACT empty before it looks for the others.
      {"an empty CONTRACT alone",
       [](Session& s) {
         for (const char* name : {"SCREEN", "BANK", "CLASS"}) std::remove(s.dir.File(name).c_str());
         // This is also what a failed start in an empty folder leaves behind, so the advice must
         // still appear on the next try.
         s.dir.Write("CONTRACT", "");
       },
       kFileNotFound, "SCREEN", true},
      {"only company there",
       [](Session& s) {
         for (const char* name : {"CONTRACT", "SCREEN", "BANK", "CLASS"})
           std::remove(s.dir.File(name).c_str());
         // The company file alone is enough to mark the folder as an existing company's, so no
         // advice to start a new one is given.
         s.dir.Write("company", "A\r\nB\r\nC\r\nD\r\nE\r\n");
       },
       kFileNotFound, "SCREEN", false},
  };
  for (const Case& c : cases) {
    Session s;
    WriteSoundFiles(s);
    c.spoil(s);
    ReferenceTables tables;
    const std::optional<Failure> failure = FailureOf([&] { load_reference_data(s.con, tables); });
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->code, c.code) << c.what;
    // Stops the test before the fields of failed_file are read, since it may hold nothing.
    ASSERT_TRUE(failure->failed_file) << c.what;
    EXPECT_EQ(failure->failed_file->name, c.file) << c.what;
    EXPECT_EQ(failure->failed_file->folder, s.dir.path()) << c.what;
    EXPECT_EQ(failure->failed_file->advice, c.new_company ? kNewCompany : "") << c.what;
  }

  // The company file, read for the 1099 forms.
  Session s;
  // The sound tables mark the folder as in use, so the missing company file is reported without
  // advice on starting a new company.
  WriteSoundFiles(s);
  std::optional<Failure> missing = FailureOf([&] { load_company_info(s.con); });
  ASSERT_TRUE(missing && missing->failed_file);
  EXPECT_EQ(missing->failed_file->name, "company");
  EXPECT_EQ(missing->failed_file->advice, "");
  s.dir.Write("company", "Name\r\n");
  std::optional<Failure> short_file = FailureOf([&] { load_company_info(s.con); });
  ASSERT_TRUE(short_file && short_file->failed_file);
  EXPECT_EQ(short_file->code, kInputPastEnd);
  EXPECT_EQ(short_file->failed_file->name, "company");
}

// The folder is named in full even when the ledger was given it relative.
TEST(ReferenceTablesTest, TheFolderIsNamedInFull) {
  Session s;
  WriteSoundFiles(s);
  std::remove(s.dir.File("BANK").c_str());
  const std::filesystem::path here = std::filesystem::current_path();
  // The working directory belongs to the whole process, so the old one is kept in `here` and put
  // back before the first assertion, which could otherwise leave the test early and affect later
  // ones.
  std::filesystem::current_path(s.dir.path());
  s.con.settings.data_dir = ".";
  ReferenceTables tables;
  const std::optional<Failure> failure = FailureOf([&] { load_reference_data(s.con, tables); });
  std::filesystem::current_path(here);
  ASSERT_TRUE(failure && failure->failed_file);
  // The canonical path is compared because the session's own path may run through a symbolic link,
  // which the current directory does not show.
  EXPECT_EQ(failure->failed_file->folder, std::filesystem::canonical(s.dir.path()).string());
}

TEST(ReferenceTablesTest, OpenContractorFileCountsWholeRecords) {
  Session s;
  s.dir.Write("CONTRACT", Contractors(4) + "junk");
  // Starts at a value no file can give, so the check proves that the call set it.
  long count = -1;
  RecordFile file = open_contractor_file(s.con, count);
  // The file is 4 * 118 + 4 = 476 bytes long, and the four bytes of "junk" do not make a fifth
  // record.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(file.RecordLength(), contract_layout::kLength);
  EXPECT_EQ(file.Read(4).GetText(contract_layout::name), Padded("Contractor 4", 30));
}

// The demo company that scripts/demo starts the ledger on stays loadable.
TEST(ReferenceTablesTest, DemoCompanyLoads) {
  Session s;
  const std::string demo = std::string(TALLYBOOK_SOURCE_DIR) + "/demo/";
  for (const char* file : {"CLASS", "BANK", "SCREEN", "company"}) {
    std::ifstream in(demo + file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    // Read in binary mode so that the line ends arrive unchanged for the check below.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The suite writes its text files with CR LF line ends.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << file;
    s.dir.Write(file, text);
  }
  // CONTRACT is binary, so it is not copied like the text files but written from the demo's
  // contractor list, giving 5 * 118 = 590 bytes.
  demo::WriteContract(s.dir.path(), demo::ReadContractors(demo));
  ASSERT_EQ(s.dir.ReadBytes("CONTRACT").size(), 5u * contract_layout::kLength);

  ReferenceTables tables;
  ASSERT_EQ(Load(s, tables), 0);
  EXPECT_EQ(tables.contractor_count, 5);
  EXPECT_EQ(tables.ContractorName(1), Padded("Dale Hendricks Plumbing", 30));
  EXPECT_EQ(tables.bank_count, 2);
  EXPECT_EQ(tables.BankName(1), "First National Bank");
  EXPECT_EQ(tables.class_count, 19);
  EXPECT_EQ(tables.ClassName(1), "Sales");
  EXPECT_EQ(tables.ClassType(1), 2);
  EXPECT_EQ(tables.ClassType(4), 1);
  EXPECT_EQ(tables.ClassType(12), 3);
  EXPECT_EQ(tables.ClassName(13), "Materials");
  EXPECT_EQ(tables.ClassType(13), 1);
  EXPECT_EQ(tables.ClassType(19), 3);
  EXPECT_EQ(tables.class_menu_text[2], "  1 Sales               8 Car Expense         15 Wages");
  EXPECT_EQ(tables.class_menu_text[9], "");
  EXPECT_EQ(tables.class_menu_text[10], "  Revenue 1-3   Expense 4-10, 13-17   Neither 11-12, 18-19");
  // Every class named in the menu has the number and name of the class
  // table, in three columns of seven.
  for (int n = 1; n <= 19; ++n) {
    // Numbers below 10 get a leading blank so that they line up with two-digit ones, as in " 8 Car
    // Expense" and "15 Wages".
    const std::string entry = (n < 10 ? " " : "") + std::to_string(n) + " " + tables.ClassName(n);
    // Places 2 to 8 hold the seven rows. Classes 1, 8 and 15 all give place 2, and class 19 gives
    // 18 % 7 + 2 = 6.
    const std::string& line = tables.class_menu_text[static_cast<size_t>((n - 1) % 7 + 2)];
    EXPECT_NE(line.find(entry), std::string::npos) << entry;
  }

  long count = 0;
  RecordFile file = open_contractor_file(s.con, count);
  const Record& record = file.Read(2);
  EXPECT_EQ(record.GetText(contract_layout::street), Padded("1430 Lincoln Avenue", 30));
  EXPECT_EQ(record.GetText(contract_layout::city_state_zip), Padded("Chatham, IL 62629", 30));
  EXPECT_EQ(record.GetText(contract_layout::id_number), Padded("37-5550142", 20));
  // A zero total shows that the demo starts with nothing paid and that the numeric field lies
  // where the layout expects it, after the 110 bytes of text.
  EXPECT_EQ(record.GetDouble(contract_layout::total_paid), 0.0);

  const CompanyInfo info = load_company_info(s.con);
  EXPECT_EQ(info.company_name, "Maple Street Carpentry");
  EXPECT_EQ(info.company_city_state_zip, "Springfield, IL 62704");
  EXPECT_EQ(info.company_id_number, "37-1234567");
}

}  // namespace
}  // namespace tb
