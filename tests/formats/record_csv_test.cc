// Record files written from CSV, the form `tallybook dump` reads them out in:
// the tests' fixtures go through the programs' own layouts both ways.
#include "formats/record_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "demo/tool/launcher_books.h"
#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"
#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::Session;

long WriteCsv(const std::string& csv, const std::string& path, std::string_view kind) {
  std::istringstream in(csv);
  return write_records_from_csv(in, path, *find_file_kind(kind));
}

// Every file of both demos, dumped and written back from the dump, is the
// same bytes: dump and record agree on every layout. (A record never
// written, all zeros, comes back with blank texts: a dump shows zero bytes
// and blanks alike. The launcher's demo has one, a trans record not in use.)
TEST(RecordCsvTest, ADumpWritesBackTheSameBytes) {
  Session s;
  test::MakeLedgerDemo(s.dir);
  demo::MakeLauncherBooks(test::DemoSource(), s.dir.path(), test::kLateInTheYear);
  test::TempDir copy;
  for (const FileKind& kind : file_kinds()) {
    const std::string name(kind.name);
    ASSERT_TRUE(s.dir.Exists(name)) << name;
    const test::BooksResult dump = test::RunBooks({"--dir", s.dir.path(), "dump", name});
    ASSERT_EQ(dump.status, 0) << name << dump.err;
    const long written = WriteCsv(dump.out, copy.File(name), name);
    EXPECT_GT(written, 0) << name;
    std::vector<uint8_t> original = s.dir.ReadBytes(name);
    std::vector<uint8_t> written_back = copy.ReadBytes(name);
    ASSERT_EQ(written_back.size(), original.size()) << name;
    const size_t length = static_cast<size_t>(kind.record_length);
    for (size_t at = 0; at < original.size(); at += length) {
      if (std::all_of(original.begin() + static_cast<long>(at),
                      original.begin() + static_cast<long>(at + length), [](uint8_t b) { return b == 0; })) {
        EXPECT_EQ(name, "trans");
        std::fill_n(written_back.begin() + static_cast<long>(at), length, 0);
      }
    }
    EXPECT_EQ(written_back, original) << name;
  }
}

// Fields left out are blank texts and zeros; the record column places a
// row, and the records it skips read as zeros.
TEST(RecordCsvTest, AHeaderNamesOnlyTheFieldsGiven) {
  Session s;
  EXPECT_EQ(WriteCsv("record,month,check_number,description\r\n2,3,-501,\"Rent, May\"\r\n",
                     s.dir.File("TRANSACT"), "TRANSACT"),
            1);
  const std::vector<TransactionRecord> book = test::ReadBook(s.dir);
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].month, 0);
  EXPECT_EQ(book[0].description, std::string(25, '\0'));
  EXPECT_EQ(book[1].month, 3);
  EXPECT_EQ(book[1].check_number, -501);
  EXPECT_EQ(book[1].description, test::Padded("Rent, May", 25));
  EXPECT_EQ(book[1].payee, std::string(23, ' '));
  EXPECT_EQ(book[1].amount, 0);
}

// An older file of the same name is replaced, not written over.
TEST(RecordCsvTest, TheFileIsWrittenAfresh) {
  Session s;
  s.dir.Write("CARLOG", std::string(640, 'x'));
  EXPECT_EQ(WriteCsv("trip_text,mileage\nSpringfield and back,31\n", s.dir.File("CARLOG"), "CARLOG"), 1);
  const std::vector<uint8_t> bytes = s.dir.ReadBytes("CARLOG");
  ASSERT_EQ(bytes.size(), 64u);
  Record record(64);
  std::copy(bytes.begin(), bytes.end(), record.Bytes().begin());
  EXPECT_EQ(record.GetText({"trip_text", 0, 60, Encoding::kText}), test::Padded("Springfield and back", 60));
  EXPECT_EQ(record.GetSingle({"mileage", 60, 4, Encoding::kSingle}), 31.0f);
}

TEST(RecordCsvTest, FaultsAreNamed) {
  const struct {
    const char* csv;
    const char* message;
  } cases[] = {
      {"", "no header row"},
      {"month,colour\n1,red\n", "no field 'colour' in TRANSACT records"},
      {"month,day\n1\n", "row 2 has 1 fields, the header 2"},
      {"month\nJanuary\n", "row 2: 'January' is not a number"},
      {"payee\nA payee whose name is far too long\n", "is longer than payee"},
      {"record,month\n0,1\n", "record number 0 is not 1 or more"},
      {"payee\n\"Unclosed\n", "ends inside a quoted field"},
  };
  for (const auto& c : cases) {
    Session s;
    try {
      WriteCsv(c.csv, s.dir.File("TRANSACT"), "TRANSACT");
      ADD_FAILURE() << "accepted: " << c.csv;
    } catch (const CsvError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace tb
