// The demo's closed year makes its Forms 1099-NEC in its folder, as in
// January: two contractors pass the threshold of 2026, one refunded part of
// what he was paid.
#include <gtest/gtest.h>

#include <string>

#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"

namespace tb::test {
namespace {

// January, when last year's forms are made: 2026 is closed in its folder.
constexpr CalendarDate kFormsDay{15, 1, 2027};

std::string ContractorLine(const std::string& out, int number) {
  const std::string start = "\n   " + std::to_string(number) + "  ";
  const size_t at = out.find(start);
  if (at == std::string::npos) return "";
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(Demo1099Test, TheYearsFormsAreDueToTwoContractors) {
  TempDir dir;
  const std::string closed = MakeLedgerDemo(dir, kFormsDay).last_year_dir;
  const std::string pdf = dir.File("copy-b.pdf");
  const std::string csv = dir.File("copy-a.csv");
  // The year is the closed folder's own.
  const BooksResult r = RunBooks({"--dir", closed, "1099", "--pdf", pdf, "--iris", csv});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Payer: Maple Street Carpentry, EIN 37-1234567\n"), std::string::npos) << r.out;
  struct Expected {
    int number;
    const char* line;
  };
  for (const Expected& e : {
           Expected{1, "   1  Dale Hendricks Plumbing              $700.00  not due  ITIN 900-55-0101"},
           Expected{2, "   2  Rosa Alvarez Electric                $700.00  not due  EIN 37-5550142"},
           Expected{3, "   3  Kim Lee Painting                   $2,080.00  due      ITIN 900-55-0177"},
           Expected{4, "   4  Bert Olson Roofing                 $2,050.00  due      EIN 37-5550199"},
           Expected{5, "   5  Northside Lumber Hauling             $156.00  not due  EIN 37-5550230"},
       }) {
    EXPECT_EQ(ContractorLine(r.out, e.number), e.line);
  }
  EXPECT_NE(r.out.find("2 forms due, 2 information returns of Form 1099-NEC.\n"), std::string::npos);
  EXPECT_NE(r.out.find("Monday 1 February 2027"), std::string::npos);
  EXPECT_NE(r.out.find("Wrote " + pdf + ": Copy B for 2 recipients"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Wrote " + csv + ": 2 returns for the IRIS portal (Copy A).\n"), std::string::npos);
  EXPECT_TRUE(dir.Read("copy-b.pdf").starts_with("%PDF-"));
  const std::string iris = dir.Read("copy-a.csv");
  EXPECT_NE(iris.find("\r\n1099-NEC,2026,EIN,37-1234567,B,Maple Street Carpentry,"), std::string::npos)
      << iris;
  EXPECT_NE(iris.find(",2080.00,"), std::string::npos);
  EXPECT_NE(iris.find(",2050.00,"), std::string::npos);

  // The new year's book has paid no contractor yet.
  const BooksResult now = RunBooks({"--dir", dir.path(), "1099", "--year", "2027", "--threshold", "2000"});
  for (int number = 1; number <= 5; ++number) {
    EXPECT_NE(ContractorLine(now.out, number).find(" $0.00  not due "), std::string::npos)
        << now.out << now.err;
  }

  // At 2025's threshold the two of $700.00 are due as well; the refund
  // keeps Dale's below what he was paid.
  const BooksResult old = RunBooks({"--dir", closed, "1099", "--year", "2025"});
  EXPECT_EQ(old.status, 0) << old.out;
  EXPECT_NE(ContractorLine(old.out, 1).find("$700.00  due "), std::string::npos) << old.out;
  EXPECT_NE(ContractorLine(old.out, 2).find("$700.00  due "), std::string::npos) << old.out;
  EXPECT_NE(ContractorLine(old.out, 5).find("not due"), std::string::npos) << old.out;
}

}  // namespace
}  // namespace tb::test
