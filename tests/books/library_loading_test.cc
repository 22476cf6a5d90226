// libofx and cairo are opened only by the commands that need them: the
// books tool is linked without either, a library that cannot be opened is
// that command's clear failure, and the rest of the tool works on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "books/form1099/cairo_library.h"
#include "books/shared_library.h"
#include "books/statement/libofx_library.h"
#include "tests/books/books_fixture.h"
#include "tests/books/form1099_fixture.h"

namespace tb::test {
namespace {

using books::SharedLibrary;
using books::SonameForTests;

constexpr const char* kMissing = "libtallybook-no-such-library.so.0";

// A statement of bank 1 for the demo book with one deposit, as OFX and as
// CSV with its profile.
void WriteStatements(const TempDir& dir) {
  dir.Write("dep.ofx",
            "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
            "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
            "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
            "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>77<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
            "<BANKTRANLIST><DTSTART>20260201<DTEND>20260228\n"
            "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260216<TRNAMT>240.00<FITID>3<NAME>DEPOSIT</STMTTRN>\n"
            "</BANKTRANLIST><LEDGERBAL><BALAMT>100.00<DTASOF>20260228</LEDGERBAL></STMTRS></STMTTRNRS>"
            "</BANKMSGSRSV1></OFX>\n");
  dir.Write("dep.csv", "Date,Amount\n02/16/2026,240.00\n");
  dir.Write("bank1.profile", "date = Date\namount = Amount\n");
}

TEST(SharedLibraryTest, SaysWhyALibraryOrASymbolIsNotThere) {
  const SharedLibrary missing(kMissing);
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.Problem().starts_with(std::string(kMissing) + " cannot be loaded ("))
      << missing.Problem();

  SharedLibrary c_library("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  c_library.Find("strlen", length);
  ASSERT_TRUE(c_library.Ok()) << c_library.Problem();
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  int* nothing = nullptr;
  c_library.Find("tallybook_no_such_symbol", nothing);
  EXPECT_FALSE(c_library.Ok());
  EXPECT_TRUE(c_library.Problem().starts_with("libc.so.6 has no tallybook_no_such_symbol ("))
      << c_library.Problem();
}

TEST(SharedLibraryTest, TheBuiltLibrariesLoadWithEveryFunction) {
  std::string problem;
  EXPECT_TRUE(books::LoadLibofx(problem)) << problem;
  EXPECT_TRUE(books::LoadCairo(problem)) << problem;
}

// An OFX statement without libofx, whether not there or not libofx, is
// refused on its own; a CSV statement is read as ever.
TEST(LibraryLoadingTest, AnOfxStatementWithoutLibofxIsRefusedAndCsvStillWorks) {
  const struct {
    const char* instead;
    std::string said;
  } cases[] = {
      {kMissing, std::string(books::kLibofxSoname) + " cannot be loaded (" + kMissing},
      {books::kCairoSoname, std::string(books::kLibofxSoname) + " has no libofx_get_new_context ("},
  };
  for (const auto& c : cases) {
    DemoBooks books;
    WriteStatements(books.dir);
    const SonameForTests swap(books::kLibofxSoname, c.instead);
    const BooksResult ofx = books.Run({"statement", books.dir.path() + "/dep.ofx", "--bank", "1"});
    EXPECT_EQ(ofx.status, 2) << c.instead;
    EXPECT_EQ(ofx.out, "") << c.instead;
    const std::string head = "tallybook: " + books.dir.path() + "/dep.ofx: cannot be read without libofx: ";
    EXPECT_TRUE(ofx.err.starts_with(head + c.said)) << ofx.err;
    EXPECT_TRUE(ofx.err.ends_with(")\n")) << ofx.err;

    const BooksResult csv = books.Run({"statement", books.dir.path() + "/dep.csv", "--bank", "1"});
    EXPECT_EQ(csv.err, "") << c.instead;
    EXPECT_NE(csv.out.find("MATCHED: 1\n"), std::string::npos) << csv.out;
  }
  // And with the library back, the same file is read.
  DemoBooks books;
  WriteStatements(books.dir);
  const BooksResult ofx = books.Run({"statement", books.dir.path() + "/dep.ofx", "--bank", "1"});
  EXPECT_EQ(ofx.err, "");
  EXPECT_NE(ofx.out.find("MATCHED: 1\n"), std::string::npos) << ofx.out;
}

TEST(LibraryLoadingTest, APdfWithoutCairoIsNotWrittenAndTheReportStands) {
  Form1099Books books({Form1099Contractors()[0]}, {Payment(1, 2000)});
  const std::string pdf = books.dir.File("copy-b.pdf");
  const BooksResult without_pdf = books.Run({"--year", "2026"});
  ASSERT_EQ(without_pdf.status, 0) << without_pdf.err;
  const SonameForTests swap(books::kCairoSoname, kMissing);
  const BooksResult r = books.Run({"--year", "2026", "--pdf", pdf});
  EXPECT_EQ(r.status, 1);
  const std::string head = "tallybook: " + pdf +
                           ": cannot be written: no PDF without cairo: " + books::kCairoSoname +
                           " cannot be loaded (" + kMissing;
  EXPECT_TRUE(r.err.starts_with(head)) << r.err;
  EXPECT_EQ(r.out, without_pdf.out);
  EXPECT_FALSE(books.dir.Exists("copy-b.pdf"));
}

// The programs' start maps neither library: the dynamic linker's own list
// of what the books tool needs names none of them.
TEST(LibraryLoadingTest, TheBooksToolIsLinkedWithoutLibofxOrCairo) {
  const BooksResult listed =
      Shell("LD_TRACE_LOADED_OBJECTS=1 '" + std::string(TALLYBOOK_BIN_DIR) + "/tallybook' --version");
  ASSERT_EQ(listed.status, 0) << listed.out;
  EXPECT_NE(listed.out.find("libc.so"), std::string::npos) << listed.out;
  for (const char* soname : {books::kLibofxSoname, books::kCairoSoname})
    EXPECT_EQ(listed.out.find(soname), std::string::npos) << soname << " in\n" << listed.out;
}

}  // namespace
}  // namespace tb::test
