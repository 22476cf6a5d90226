// YEAR's bytes, and what its reader makes of a sound, missing or damaged
// file.
#include "formats/book_year.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"

namespace tb {
namespace {

// The year is padded to four digits, so 987 becomes "0987". Only a closed year gets a second item;
// an open one is the bare number.
TEST(BookYearTest, TheBytesOfAnOpenAndAClosedYear) {
  EXPECT_EQ(EncodeBookYear({2026, false}), "2026\r\n");
  EXPECT_EQ(EncodeBookYear({2026, true}), "2026,closed\r\n");
  EXPECT_EQ(EncodeBookYear({987, false}), "0987\r\n");
}

TEST(BookYearTest, ReadsWhatAFileHolds) {
  struct Case {
    const char* bytes;
    std::optional<BookYear> read;
  };
  // The line end may be missing, and "open" reads the same as no second item. The number must be
  // exactly four digits from 0001 to 9999: "-202" has four characters but its sign is no digit,
  // and 0000 counts as no year.
  const Case cases[] = {
      {"2026\r\n", BookYear{2026, false}},
      {"2026", BookYear{2026, false}},
      {"2026,closed\r\n", BookYear{2026, true}},
      {"2026,open\r\n", BookYear{2026, false}},
      {"0001\r\n", BookYear{1, false}},
      {"9999\r\n", BookYear{9999, false}},
      {"0000\r\n", std::nullopt},
      {"26\r\n", std::nullopt},
      {"20266\r\n", std::nullopt},
      {"20x6\r\n", std::nullopt},
      {"-202\r\n", std::nullopt},
      {"", std::nullopt},
      {"\r\n", std::nullopt},
  };
  // A fresh session for each case, so that no YEAR file is left from the one before.
  for (const Case& c : cases) {
    test::Session s;
    s.dir.Write("YEAR", std::string_view(c.bytes));
    EXPECT_EQ(read_book_year(s.con.files, s.con.settings), c.read) << c.bytes;
  }
}

TEST(BookYearTest, NoFileIsNoYear) {
  test::Session s;
  EXPECT_EQ(read_book_year(s.con.files, s.con.settings), std::nullopt);
}

TEST(BookYearTest, AYearOnceWrittenStays) {
  test::Session s;
  WriteBookYearIfNone(s.con.files, s.con.settings, 2026);
  EXPECT_EQ(s.dir.Read("YEAR"), "2026\r\n");
  WriteBookYearIfNone(s.con.files, s.con.settings, 2027);
  EXPECT_EQ(s.dir.Read("YEAR"), "2026\r\n");
  // The file now differs from the year asked for in both its number and its closed mark. The last
  // call must keep both, since what counts is that a YEAR is there, not what it says.
  s.dir.Write("YEAR", std::string_view("2025,closed\r\n"));
  WriteBookYearIfNone(s.con.files, s.con.settings, 2027);
  EXPECT_EQ(s.dir.Read("YEAR"), "2025,closed\r\n");
}

}  // namespace
}  // namespace tb
