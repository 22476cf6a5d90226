/*
 * Checks how SequentialReader takes a text file apart into items, one per call, each asked for as
 * a text or as a number. A TextFile puts the given contents on disk and opens a reader on them,
 * and successive reads then move through the items in order. Running out of items is a failure
 * with its own code, kInputPastEnd, and many tests end on it to show that nothing was left over.
 */
#include "storage/sequential_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "storage/failure.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::FailureCode;
using test::TempDir;

struct TextFile {
  // The comma expression writes the file before Open looks for it. dir and settings are declared
  // ahead of reader, so both are ready when this initialiser uses them.
  explicit TextFile(std::string_view contents)
      : reader((dir.Write("CLASS", contents), SequentialReader::Open(HostFileAccess(), settings, "CLASS"))) {}
  TempDir dir;
  Settings settings = SettingsForDirectory(dir.path());
  SequentialReader reader;
};

TEST(SequentialReaderTest, ItemsOnOneLineOrOnSeveral) {
  // These all hold the same three items. Empty lines are skipped, a comma with a line end after it
  // separates only once, a blank ends a number as in "1 0", and the last item needs no line end.
  for (std::string_view contents :
       {"Office Rent,1,0\r\n", "Office Rent\r\n1\r\n0\r\n", "Office Rent\n1\n0\n", "Office Rent,1,0",
        "  Office Rent  ,  1  ,0\r\n\r\n", "\r\n\r\nOffice Rent\r\n\r\n1,\r\n0", "Office Rent,1 0"}) {
    TextFile f(contents);
    EXPECT_EQ(f.reader.ReadString(), "Office Rent") << contents;
    EXPECT_EQ(f.reader.ReadNumber(), 1) << contents;
    EXPECT_EQ(f.reader.ReadNumber(), 0) << contents;
    EXPECT_EQ(FailureCode([&] { f.reader.ReadString(); }), kInputPastEnd) << contents;
  }
}

TEST(SequentialReaderTest, ReadingPastTheEndFailsAtTheCaller) {
  TextFile f("3\r\n");
  EXPECT_EQ(f.reader.ReadNumber(), 3);
  // The second attempt shows that the end is lasting: a failed read does not change what the next
  // one reports.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int line = 0;
    try {
      line = __LINE__ + 1;
      f.reader.ReadNumber();
      ADD_FAILURE() << "read past the end";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kInputPastEnd);
      EXPECT_EQ(failure.line, line);
    }
  }
  TextFile empty("");
  EXPECT_EQ(FailureCode([&] { empty.reader.ReadString(); }), kInputPastEnd);
  // Blanks and line ends alone make no item, not even an empty one.
  TextFile blanks("  \r\n \n\r");
  EXPECT_EQ(FailureCode([&] { blanks.reader.ReadNumber(); }), kInputPastEnd);
}

TEST(SequentialReaderTest, QuotedTextsHoldCommasAndLeadingBlanks) {
  TextFile f(
      "\"Smith, Jones & Co\",2\r\n"
      "\"  indented, too  \"\r\n"
      "\"closed\"  ,\"\"\r\n"
      "\"never closed, this line\r\n"
      "after\r\n"
      "\"junk after\"xyz,last\r\n");
  EXPECT_EQ(f.reader.ReadString(), "Smith, Jones & Co");
  EXPECT_EQ(f.reader.ReadNumber(), 2);
  EXPECT_EQ(f.reader.ReadString(), "  indented, too  ");
  EXPECT_EQ(f.reader.ReadString(), "closed");
  EXPECT_EQ(f.reader.ReadString(), "");
  // A quote that is never closed ends with its line and does not swallow the next one.
  EXPECT_EQ(f.reader.ReadString(), "never closed, this line");
  EXPECT_EQ(f.reader.ReadString(), "after");
  // Whatever stands between the closing quote and the comma is dropped and does not become an
  // item.
  EXPECT_EQ(f.reader.ReadString(), "junk after");
  EXPECT_EQ(f.reader.ReadString(), "last");
  EXPECT_EQ(FailureCode([&] { f.reader.ReadString(); }), kInputPastEnd);
}

TEST(SequentialReaderTest, UnquotedTextsLoseSurroundingBlanksOnly) {
  TextFile f("   Bank of the West   ,Second  Bank\r\n,\r\n");
  EXPECT_EQ(f.reader.ReadString(), "Bank of the West");
  EXPECT_EQ(f.reader.ReadString(), "Second  Bank");
  EXPECT_EQ(f.reader.ReadString(), "");  // an empty item before the comma
  // The comma yielded one empty item, but the line end after it does not start another.
  EXPECT_EQ(FailureCode([&] { f.reader.ReadString(); }), kInputPastEnd);
}

TEST(SequentialReaderTest, NumbersReadTheirLeadingDecimalNumber) {
  // Reading stops at the first character that cannot continue a plain decimal number, so "1e5"
  // gives 1 because exponents are not taken. Without any leading digits the value is 0, as for
  // "--1" or a quoted 5.
  const std::pair<const char*, double> cases[] = {
      {"12", 12},     {"-12.5", -12.5}, {"+3", 3},
      {".5", 0.5},    {"-.25", -0.25},  {"12.", 12},
      {"007", 7},     {"abc", 0},       {"12abc", 12},
      {"1e5", 1},     {"-", 0},         {".", 0},
      {"--1", 0},     {"\"5\"", 0},     {"1,5", 1},
      {"0.01", 0.01}, {"-0", 0},        {"123456789012.25", 123456789012.25},
  };
  for (auto [text, value] : cases) {
    TextFile f(std::string(text) + "\r\n");
    EXPECT_EQ(f.reader.ReadNumber(), value) << text;
  }
  TextFile huge(std::string(400, '9') + ",4\r\n");  // no double holds it
  EXPECT_EQ(huge.reader.ReadNumber(), 0);
  // The oversized number is consumed whole although it counts as 0, so the next read gets 4 and
  // not leftover nines.
  EXPECT_EQ(huge.reader.ReadNumber(), 4);
  TextFile empty(",7");
  EXPECT_EQ(empty.reader.ReadNumber(), 0);
  EXPECT_EQ(empty.reader.ReadNumber(), 7);
}

TEST(SequentialReaderTest, LongTextsAreCutAndTheNextItemFollows) {
  // The part of a text beyond kMaxTextItem is thrown away up to the separator. Otherwise its tail
  // would come back as the next item.
  TextFile f(std::string(300, 'x') + ",next\r\n\"" + std::string(400, 'q') + "\",2\r\n");
  EXPECT_EQ(f.reader.ReadString(), std::string(kMaxTextItem, 'x'));
  EXPECT_EQ(f.reader.ReadString(), "next");
  EXPECT_EQ(f.reader.ReadString(), std::string(kMaxTextItem, 'q'));
  EXPECT_EQ(f.reader.ReadNumber(), 2);
}

TEST(SequentialReaderTest, TheFileEndsAtAnEndOfFileMark) {
  // The literal is split after 1A because a \x escape takes in all the hex digits that follow, and
  // the B would become part of it.
  TextFile f(
      "A,1\r\n\x1A"
      "B,2\r\n");
  EXPECT_EQ(f.reader.ReadString(), "A");
  EXPECT_EQ(f.reader.ReadNumber(), 1);
  EXPECT_EQ(FailureCode([&] { f.reader.ReadString(); }), kInputPastEnd);
}

TEST(SequentialReaderTest, MissingOrUnreadableFilesFail) {
  TempDir dir;
  Settings settings = SettingsForDirectory(dir.path());
  EXPECT_EQ(FailureCode([&] { SequentialReader::Open(HostFileAccess(), settings, "BANK"); }), kFileNotFound);
  EXPECT_FALSE(dir.Exists("BANK"));  // reading never creates
  std::filesystem::create_directory(dir.File("SCREEN"));
  EXPECT_EQ(FailureCode([&] { SequentialReader::Open(HostFileAccess(), settings, "SCREEN"); }),
            kPathFileAccessError);
  ASSERT_EQ(::mkfifo(dir.File("CLASS").c_str(), 0600), 0);  // no writer: must not wait for one
  EXPECT_EQ(FailureCode([&] { SequentialReader::Open(HostFileAccess(), settings, "CLASS"); }),
            kPathFileAccessError);
  // The directory for drive B was never made here, so the name fails before any file is looked
  // for.
  EXPECT_EQ(FailureCode([&] { SequentialReader::Open(HostFileAccess(), settings, "B:BANK"); }),
            kDiskNotReady);
  EXPECT_EQ(FailureCode([&] { SequentialReader::Open(HostFileAccess(), settings, "../BANK"); }),
            kBadFileName);
}

TEST(SequentialReaderTest, BinaryJunkReadsSoundlyToTheEnd) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::string junk(4096, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    TextFile f(junk);
    // Each item consumes at least one byte, so the end comes within size + 1 reads.
    int items = 0;
    int code = 0;
    // The bound on items stops the loop if a read ever consumed nothing. code would then still be
    // 0 and the check below would fail.
    while (code == 0 && items <= static_cast<int>(junk.size()) + 1) {
      code = FailureCode([&] {
        // Taking turns between the two kinds of read lets each of them start at arbitrary bytes.
        if (items % 2 == 0) {
          EXPECT_LE(f.reader.ReadString().size(), kMaxTextItem);
        } else {
          f.reader.ReadNumber();
        }
      });
      ++items;
    }
    EXPECT_EQ(code, kInputPastEnd) << round;
  }
}

TEST(SequentialReaderTest, OnlyTheStartOfAHugeFileIsRead) {
  std::string contents = "first,\r\n";
  // The first line is 8 bytes long, so with this many blanks after it "beyond" starts 8 bytes past
  // the limit. The blanks themselves make no item, so the end comes right after "first".
  contents.append(kMaxTextFileBytes, ' ');
  contents += "beyond\r\n";
  TextFile f(contents);
  EXPECT_EQ(f.reader.ReadString(), "first");
  EXPECT_EQ(FailureCode([&] { f.reader.ReadString(); }), kInputPastEnd);
}

}  // namespace
}  // namespace tb
