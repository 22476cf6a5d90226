/*
 * Runs the 1099 command with its PDF option and checks where each value lands on the page.
 * ReadBack has pdftotext list the words of the PDF with their positions, and TextInBox gathers
 * those inside a box that the layout code itself reports through CopyBBoxOf. A value drawn outside
 * its box is thus missing from the text compared. That test is skipped where pdftotext is not
 * installed; the two on refusals and write errors do not need it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "books/form1099/copy_b_layout.h"
#include "tests/books/form1099_fixture.h"

namespace tb::test {
namespace {

using books::CopyBBox;
using books::CopyBBoxOf;

// A word's box in the PDF's points, with y growing downwards from the top of the page, as
// pdftotext reports it. The boxes of CopyBBoxOf are compared with it directly, so they must use
// the same origin and unit.
struct Word {
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
  std::string text;
};
using Page = std::vector<Word>;

// The shell's own lookup, with its output thrown away. Any status but 0, also a shell that could
// not be started, counts as not installed.
bool HavePdftotext() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

double Attribute(const std::string& tag, const std::string& name) {
  // The value starts after the name, the equals sign and the opening quote, hence size + 2, and
  // atof stops by itself at the closing quote. An absent attribute gives -1.
  const size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? -1 : std::atof(tag.c_str() + at + name.size() + 2);
}

// Undoes the escaping of the markup pdftotext writes; without it the name Ace Plumbing & Heating
// would not match.
std::string Unescaped(std::string text) {
  for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
           {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}}) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), c);
  }
  return text;
}

// Every page's words with their boxes, as poppler reads them back.
std::vector<Page> ReadBack(const std::string& pdf, const std::string& html) {
  // A failed run is reported here, and the text read back then yields no pages, so the caller's
  // assertion on the page count ends the test before any page is indexed.
  EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + html + "'").c_str()), 0);
  std::ifstream in(html);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<Page> pages;
  // Stops at every opening bracket. Closing tags have a slash after it, so they match neither
  // comparison below.
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 5, "<page") == 0) pages.emplace_back();
    // A word before the first page has nowhere to go, and back() on an empty vector would be
    // undefined.
    if (text.compare(at, 5, "<word") != 0 || pages.empty()) continue;
    const size_t close = text.find('>', at);
    const size_t end = text.find("</word>", close);
    const std::string tag = text.substr(at, close - at);
    pages.back().push_back({Attribute(tag, "xMin"), Attribute(tag, "yMin"), Attribute(tag, "xMax"),
                            Attribute(tag, "yMax"), Unescaped(text.substr(close + 1, end - close - 1))});
  }
  return pages;
}

// The words lying wholly inside the box, in reading order, one blank apart.
std::string TextInBox(const Page& page, const CopyBBox& box) {
  std::string text;
  for (const Word& w : page) {
    // Half a point of slack on each side allows for rounding. With x 100 and width 50, a word
    // ending at 150.4 is inside and one ending at 150.6 is not. A word across an edge is left out
    // of the text, so a value too wide for its box fails its comparison.
    if (w.x_min >= box.x - 0.5 && w.x_max <= box.x + box.width + 0.5 && w.y_min >= box.y - 0.5 &&
        w.y_max <= box.y + box.height + 0.5) {
      text += (text.empty() ? "" : " ") + w.text;
    }
  }
  return text;
}

std::string AllText(const Page& page) {
  std::string text;
  for (const Word& w : page) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

TEST(Form1099Pdf, CopyBForEachRecipientEveryValueInsideItsBox) {
  if (!HavePdftotext())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup installs it";
  // Three contractors but two pages: 2000 just reaches the 2026 threshold and 1999.99 misses it by
  // a cent. The first name has an ampersand to check that it is printed as written.
  Form1099Books books({{"Ace Plumbing & Heating", "12 Oak Lane", "Peoria, IL 61602", "36-1234567", 0},
                       {"Bea Smith", "9 Pipe Road", "Peoria IL 61602-1234", "123-45-6789", 0},
                       {"Cal Ortiz", "1 Brush Way", "Pekin, IL 61554", "912-70-1234", 0}},
                      {Payment(1, 2000), Payment(2, 12345.67), Payment(3, 1999.99)});
  const std::string pdf = books.dir.File("copy-b.pdf");
  const BooksResult r = books.Run({"--year", "2026", "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Wrote " + pdf + ": Copy B for 2 recipients, one form a page, for plain paper.\n"),
            std::string::npos)
      << r.out;
  const std::vector<Page> pages = ReadBack(pdf, books.dir.File("copy-b.html"));
  ASSERT_EQ(pages.size(), 2u);
  struct Expected {
    const char* name;
    const char* tin;
    const char* street;
    const char* city;
    const char* amount;
  };
  // The recipient's TIN shows its last four digits only, masked in the grouping of its kind: two
  // and seven for an EIN, three, two and four for an SSN. Bea Smith's city line is entered without
  // a comma and printed with one.
  const Expected expected[] = {
      {"Ace Plumbing & Heating", "**-***4567", "12 Oak Lane", "Peoria, IL 61602", "$ 2,000.00"},
      {"Bea Smith", "***-**-6789", "9 Pipe Road", "Peoria, IL 61602-1234", "$ 12,345.67"},
  };
  for (size_t p = 0; p < pages.size(); ++p) {
    const Page& page = pages[p];
    const Expected& e = expected[p];
    const auto in = [&](const char* id) { return TextInBox(page, CopyBBoxOf(id)); };
    EXPECT_NE(in("payer name").find("Prairie Hardware Co"), std::string::npos) << in("payer name");
    EXPECT_NE(in("payer address").find("100 Main Street Peoria, IL 61602"), std::string::npos)
        << in("payer address");
    EXPECT_NE(in("payer tin").find("37-1234567"), std::string::npos) << in("payer tin");
    // Compared whole, caption and value, so a stray or doubled word in the box fails too. The
    // checks that use find only ask that the value is somewhere in the box.
    EXPECT_EQ(in("recipient tin"), std::string("RECIPIENT'S TIN ") + e.tin);
    EXPECT_EQ(in("recipient name"), std::string("RECIPIENT'S name ") + e.name);
    EXPECT_NE(in("recipient street").find(e.street), std::string::npos) << in("recipient street");
    EXPECT_NE(in("recipient city").find(e.city), std::string::npos) << in("recipient city");
    EXPECT_EQ(in("1a"), std::string("1a Nonemployee compensation ") + e.amount);
    EXPECT_NE(in("year").find("For calendar year 2026"), std::string::npos) << in("year");
    EXPECT_NE(in("year").find("Form 1099-NEC (Rev. December 2026)"), std::string::npos) << in("year");
    EXPECT_EQ(in("title"), "Nonemployee Compensation");
    EXPECT_TRUE(in("copy").starts_with("Copy B For Recipient")) << in("copy");
    // Every box has its number and caption, and nothing else in the boxes
    // the book gives no figure for.
    for (const auto& [id, caption] :
         std::vector<std::pair<const char*, const char*>>{{"1b", "1b Cash tips"},
                                                          {"1c", "1c Tipped occupation code"},
                                                          {"1d", "1d Overtime compensation"},
                                                          {"3", "3 Excess golden parachute payments"},
                                                          {"4", "4 Federal income tax withheld"},
                                                          {"5", "5 State tax withheld"},
                                                          {"6", "6 State/Payer's state no."},
                                                          {"7", "7 State income"}}) {
      EXPECT_EQ(in(id), caption) << id;
    }
    EXPECT_TRUE(in("2").starts_with("2 Payer made direct sales")) << in("2");
    // The recipient's whole TIN is nowhere on the copy.
    EXPECT_EQ(AllText(page).find(p == 0 ? "36-1234567" : "123-45-6789"), std::string::npos);
    // No text runs past the right edge of the form.
    for (const Word& w : page) EXPECT_LE(w.x_max, 576.5) << w.text;
  }
}

TEST(Form1099Pdf, NothingIsWrittenWhileAFormMustBePutRight) {
  // The unchanged fixture has contractor 5 due without a street or TIN and contractor 6 with a
  // negative total. The sound contractors must not get a partial file either.
  Form1099Books books;
  const std::string pdf = books.dir.File("copy-b.pdf");
  const BooksResult r = books.Run({"--year", "2026", "--pdf", pdf});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("No file written until each is put right.\n")) << r.out;
  EXPECT_FALSE(books.dir.Exists("copy-b.pdf"));
}

TEST(Form1099Pdf, AFileThatCannotBeWrittenIsNamed) {
  // One sound contractor at exactly the threshold, so nothing about the form stands in the way and
  // the folder that does not exist is what fails.
  Form1099Books books({Form1099Contractors()[0]}, {Payment(1, 2000)});
  const std::string pdf = books.dir.File("no-such-folder/copy-b.pdf");
  const BooksResult r = books.Run({"--year", "2026", "--pdf", pdf});
  EXPECT_EQ(r.status, 1);
  // This goes to the error stream, unlike the list of forms to put right. The system's reason
  // after the last colon is left unchecked, as its wording can differ.
  EXPECT_TRUE(r.err.starts_with("tallybook: " + pdf + ": cannot be written: ")) << r.err;
}

}  // namespace
}  // namespace tb::test
