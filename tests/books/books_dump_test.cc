/*
 * Builds record files byte by byte, runs the dump command on them and compares the CSV it writes.
 * Records() makes the bytes from fill functions and the layout constants, so the tests state field
 * values and not offsets. The first tests cover each kind of file and the ways to name one; the
 * later ones cover partial records, files that cannot be opened, texts that a spreadsheet would
 * take for formulas, and noise. Rows go to the output, while warnings and errors go to the error
 * stream, and the tests check the two apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "formats/carlog.h"
#include "formats/contract.h"
#include "launcher/suite_data.h"
#include "ledger/payroll_checks.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

// Records of one layout, each filled by a function; a record left alone is
// all zero bytes.
std::string Records(int length, const std::vector<std::function<void(Record&)>>& fills) {
  // The records follow each other without separators, so n fill functions give n * length bytes.
  // Each one gets a new record, and nothing carries over from the one before.
  std::string bytes;
  for (const auto& fill : fills) {
    Record record(length);
    fill(record);
    bytes += Bytes(record);
  }
  return bytes;
}

// Leaves its record all zero bytes, which a dump shows as empty texts and zeros.
void Nothing(Record&) {}

// The file name also decides the layout, as the dump is run without --as. The csv is the whole
// expected output, header included.
struct DumpCase {
  const char* file;
  std::string bytes;
  std::string csv;
};

// One case for each of the nine kinds. They share the row format: a record number counted from 1,
// the fields in layout order, and CR LF at the end. A new field in a layout has to be added to the
// header and the rows here.
std::vector<DumpCase> DumpCases() {
  std::vector<DumpCase> cases;
  // Covers the quoting: a field with a comma or a quote is put in quotes and its inner quotes are
  // doubled, while Opening deposit stays bare. The first record leaves cleared at its default,
  // which comes out as N. Whole amounts are written without decimals, 5000 and not 5000.00.
  cases.push_back(
      {"TRANSACT",
       EncodeBook({TransactionRecord{.month = 1,
                                     .day = 2,
                                     .description = "Opening deposit",
                                     .payee = "",
                                     .amount = 5000,
                                     .class_number = 12,
                                     .bank_number = 1,
                                     .bank1_balance = 5000},
                   TransactionRecord{.month = 1,
                                     .day = 9,
                                     .description = "Wiring, shop",
                                     .payee = "Rosa \"Sparky\" Alvarez",
                                     .amount = 420.5,
                                     .class_number = 7,
                                     .contractor_number = 2,
                                     .check_number = -1002,
                                     .cleared = "Y",
                                     .bank_number = 1,
                                     .bank1_balance = 3729.5,
                                     .bank2_balance = 0.01}}),
       "record,month,day,description,payee,amount,class_number,contractor_number,check_number,"
       "cleared,bank_number,bank1_balance,bank2_balance\r\n"
       "1,1,2,Opening deposit,,5000,12,0,0,N,1,5000,0\r\n"
       "2,1,9,\"Wiring, shop\",\"Rosa \"\"Sparky\"\" Alvarez\",420.5,7,2,-1002,Y,1,3729.5,0.01\r\n"});
  {
    namespace f = contract_layout;
    // The city line needs quotes for its comma. The second record is all zeros and still gets a
    // row, so record numbers keep matching places in the file.
    cases.push_back(
        {"CONTRACT",
         Records(f::kLength, {[](Record& r) {
                                r.SetText(f::name, "Dale Hendricks Plumbing");
                                r.SetText(f::street, "88 Canal Road");
                                r.SetText(f::city_state_zip, "Springfield, IL 62702");
                                r.SetText(f::id_number, "900-55-0101");
                                r.SetDouble(f::total_paid, 1234.56);
                              },
                              Nothing}),
         "record,name,street,city_state_zip,id_number,total_paid\r\n"
         "1,Dale Hendricks Plumbing,88 Canal Road,\"Springfield, IL 62702\",900-55-0101,1234.56\r\n"
         "2,,,,,0\r\n"});
  }
  {
    namespace f = car_log_layout;
    cases.push_back({"CARLOG",
                     Records(f::kLength, {[](Record& r) {
                                            r.SetText(f::trip_text, "Springfield: bank, lumber yard");
                                            r.SetSingle(f::mileage, 23.5);
                                          },
                                          [](Record& r) {
                                            // Leading blanks are kept, and the byte 0x82 comes out
                                            // as é, its character in the PC set.
                                            r.SetText(f::trip_text, "  Caf\x82 stop");
                                            // 12.3 has no exact value in single precision; widened
                                            // to a double it would print as 12.3000001907. The
                                            // expected 12.3 shows that a single is written with no
                                            // more digits than it holds.
                                            r.SetSingle(f::mileage, 12.3);
                                          }}),
                     "record,trip_text,mileage\r\n"
                     "1,\"Springfield: bank, lumber yard\",23.5\r\n"
                     "2,  Café stop,12.3\r\n"});
  }
  {
    namespace f = payroll_layout;
    // Sets fields of different widths at the start, middle and end of the record, so a wrong
    // offset or type would shift a value into another column. The negative check number shows that
    // the 16-bit field is signed.
    cases.push_back(
        {"Payck", Records(f::kLength, {[](Record& r) {
                            r.SetByte(f::month, 1);
                            r.SetByte(f::day, 15);
                            r.SetInt16(f::field3, 7);
                            r.SetDouble(f::field4, 100.25);
                            r.SetSingle(f::field13, -0.75);
                            r.SetDouble(f::check_amount, 812.5);
                            r.SetSingle(f::field20, 3);
                            r.SetInt16(f::check_number, -4711);
                          }}),
         "record,month,day,field_3,field_4,field_5,field_6,field_7,field_8,field_9,field_10,field_11,"
         "field_12,field_13,check_amount,field_15,field_16,field_17,field_18,field_19,field_20,"
         "check_number\r\n"
         "1,1,15,7,100.25,0,0,0,0,0,0,0,0,-0.75,812.5,0,0,0,0,0,3,-4711\r\n"});
  }
  {
    namespace f = trans_layout;
    // Mixes bytes, singles, doubles and texts. The record numbers are stored as singles but come
    // out as plain whole numbers, while 0.5 keeps its decimal.
    cases.push_back(
        {"trans", Records(f::kLength, {[](Record& r) {
                            r.SetByte(f::month, 3);
                            r.SetByte(f::day, 4);
                            r.SetSingle(f::first_line_record, 1);
                            r.SetText(f::text_1, "Invoice 100");
                            r.SetText(f::text_2, "Acme");
                            r.SetByte(f::contractor, 2);
                            r.SetSingle(f::first_item_record, 3);
                            r.SetSingle(f::arap_account, 5);
                            r.SetDouble(f::amount, 99.95);
                            r.SetDouble(f::paid, 50);
                            r.SetByte(f::status, 4);
                            r.SetSingle(f::other_value, 0.5);
                            r.SetText(f::date_shipped, "03/05/87");
                          }}),
         "record,month,day,first_line_record,text_1,text_2,contractor,first_item_record,arap_account,"
         "amount,paid,status,other_value,date_shipped\r\n"
         "1,3,4,1,Invoice 100,Acme,2,3,5,99.95,50,4,0.5,03/05/87\r\n"});
  }
  {
    namespace f = dbcr_layout;
    cases.push_back({"dbcr",
                     Records(f::kLength, {[](Record& r) {
                                            r.SetByte(f::account, 4);
                                            r.SetDouble(f::amount, -99.95);
                                            r.SetSingle(f::transaction, 1);
                                            r.SetByte(f::other_2, 9);
                                          },
                                          [](Record& r) {
                                            // 255 shows that the account byte is read as unsigned;
                                            // as a signed byte it would be -1.
                                            r.SetByte(f::account, 255);
                                            // Written out in full, without an exponent. The digits
                                            // after the first 1 are those of the double nearest to
                                            // 1e30, not an error in the conversion.
                                            r.SetDouble(f::amount, 1e30);
                                            // One more than 16 bits can hold, so the transaction
                                            // number must not pass through a short integer.
                                            r.SetSingle(f::transaction, 65536);
                                          }}),
                     "record,account,amount,transaction,other_1,other_2,other_3\r\n"
                     "1,4,-99.95,1,0,9,0\r\n"
                     "2,255,1000000000000000019884624838656,65536,0,0,0\r\n"});
  }
  {
    namespace f = invent_layout;
    // Negative quantities and a fractional price in one row; the minus signs come out as they are.
    cases.push_back(
        {"INVENT", Records(f::kLength, {[](Record& r) {
                             r.SetInt16(f::item_number, 12);
                             r.SetText(f::description, "Widget");
                             r.SetDouble(f::unit_price, 2.5);
                             r.SetSingle(f::quantity, -4);
                             r.SetSingle(f::quantity_filled, -2);
                             r.SetSingle(f::transaction, 1);
                           }}),
         "record,item_number,description,unit_price,quantity,quantity_filled,other_1,transaction\r\n"
         "1,12,Widget,2.5,-4,-2,0,1\r\n"});
  }
  {
    namespace f = accounts_layout;
    cases.push_back({"accounts",
                     Records(f::kLength, {[](Record& r) {
                                            r.SetText(f::name, "Cash");
                                            r.SetDouble(f::other_2, 1.5);
                                            // Like 12.3 in the car log, 0.1 is inexact in single
                                            // precision and must still print as 0.1.
                                            r.SetSingle(f::other_4, 0.1);
                                          },
                                          Nothing}),
                     "record,name,other_1,other_2,other_3,other_4\r\n"
                     "1,Cash,0,1.5,0,0.1\r\n"
                     "2,,0,0,0,0\r\n"});
  }
  {
    namespace f = arap_layout;
    // The carriage return and line feed inside the text become glyphs, so the record stays on one
    // row and the field needs no quotes.
    cases.push_back(
        {"arap", Records(f::kLength, {[](Record& r) {
                           r.SetByte(f::kind, 2);
                           r.SetText(f::name, "Acme Supply");
                           r.SetText(f::other_4, "12 Main St");
                           // Control bytes are PC glyphs, as on the screen.
                           r.SetText(f::other_7, "line\r\nbreak");
                           r.SetDouble(f::other_17, 7.25);
                           r.SetByte(f::other_19, 1);
                         }}),
         "record,kind,name,other_3,other_4,other_5,other_6,other_7,other_8,other_9,other_10,other_11,"
         "other_12,other_13,other_14,other_15,other_16,other_17,other_18,other_19,other_20\r\n"
         "1,2,Acme Supply,0,12 Main St,,,line♪◙break,,,0,0,0,,0,0,0,7.25,0,1,0\r\n"});
  }
  return cases;
}

TEST(BooksDump, EveryRecordFileAsCsv) {
  for (const DumpCase& c : DumpCases()) {
    // A new folder for each case, so that a dump cannot pick up a file left by the case before.
    TempDir dir;
    dir.Write(c.file, c.bytes);
    const BooksResult r = RunBooks({"--dir", dir.path(), "dump", c.file});
    EXPECT_EQ(r.status, 0) << c.file << r.err;
    EXPECT_EQ(r.out, c.csv) << c.file;
    // The CONTRACT and accounts cases each end in one zero record, so this also checks that a
    // single one draws no message.
    EXPECT_EQ(r.err, "") << c.file;
  }
}

// A file of no bytes is a valid file without records: the header comes out and the status is 0.
TEST(BooksDump, EmptyFileIsTheHeaderRow) {
  TempDir dir;
  dir.Write("CARLOG", "");
  const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "CARLOG"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "record,trip_text,mileage\r\n");
}

// The same record is reached in four ways, and each must give the same CSV: a name in lower case,
// a name on drive B, a full path without --dir, and a name that says nothing together with --as.
TEST(BooksDump, KindFromTheNameAPathOrTheAsOption) {
  TempDir dir;
  const std::string carlog = Records(64, {[](Record& r) { r.SetText(car_log_layout::trip_text, "Trip"); }});
  dir.Write("carlog.bak", carlog);
  dir.Write("carlog", carlog);
  // Without a setting for the drive, B: is looked up as the folder B inside the data folder.
  ASSERT_EQ(::mkdir(dir.File("B").c_str(), 0755), 0);
  dir.Write("B/CARLOG", carlog);
  const std::string csv = "record,trip_text,mileage\r\n1,Trip,0\r\n";
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "dump", "carlog"}).out, csv);
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "dump", "B:CARLOG"}).out, csv);
  EXPECT_EQ(RunBooks({"dump", dir.File("carlog")}).out, csv);
  EXPECT_EQ(RunBooks({"--dir", dir.path(), "dump", "--as", "CARLOG", "carlog.bak"}).out, csv);
  // A name that matches no kind is refused as a usage error, status 2, instead of being guessed
  // from the first part of the name. The message lists the kinds that are known.
  const BooksResult unknown = RunBooks({"--dir", dir.path(), "dump", "carlog.bak"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_TRUE(
      unknown.err.starts_with("tallybook: 'carlog.bak' is not one of the record files (TRANSACT, CONTRACT, "
                              "CARLOG, Payck, trans, dbcr, "
                              "INVENT, accounts, arap); give its kind with --as KIND\n"))
      << unknown.err;
  const BooksResult bad_kind = RunBooks({"--dir", dir.path(), "dump", "--as", "CAR", "carlog.bak"});
  EXPECT_EQ(bad_kind.status, 2);
  EXPECT_TRUE(bad_kind.err.starts_with("tallybook: unknown kind 'CAR' (one of TRANSACT,")) << bad_kind.err;
}

TEST(BooksDump, PartialRecordIsAnErrorAfterTheWholeOnes) {
  TempDir dir;
  // 43 bytes in all: one whole record of 40 and 3 left over. The whole record is still written to
  // the output, so a damaged file gives up what can be read, and the status of 1 tells that
  // something is missing.
  dir.Write("accounts", Records(40, {[](Record& r) { r.SetText(accounts_layout::name, "Cash"); }}) + "abc");
  const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "accounts"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "record,name,other_1,other_2,other_3,other_4\r\n1,Cash,0,0,0,0\r\n");
  EXPECT_EQ(
      r.err,
      "tallybook: accounts: 3 bytes after record 1 are not a whole record (accounts records are 40 bytes)\n");
}

TEST(BooksDump, FilesThatCannotBeDumped) {
  TempDir dir;
  // A folder in the place of the file exists but cannot be read as one, which gives code 75 and
  // not the 53 of a missing file.
  ASSERT_EQ(::mkdir(dir.File("INVENT").c_str(), 0755), 0);
  struct Case {
    const char* file;
    const char* err;
  } cases[] = {
      {"arap", "tallybook: arap: FILE NOT FOUND (code 53)\n"},
      {"INVENT", "tallybook: INVENT: PATH/FILE ACCESS ERROR (code 75)\n"},
      {"C:dbcr", "tallybook: C:dbcr: DISK NOT READY (code 71)\n"},
  };
  // In all three cases the output stays empty: the header row is not written before the file is
  // known to open.
  for (const Case& c : cases) {
    const BooksResult r = RunBooks({"--dir", dir.path(), "dump", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
  // Asking for a missing file must not leave an empty one behind.
  EXPECT_FALSE(dir.Exists("arap"));
}

// Texts a spreadsheet would run, control bytes and the PC character set's
// high half: a formula is guarded with an apostrophe (inside the CSV
// quoting), a number never is, and every other byte comes out as its glyph.
TEST(BooksDump, HostileTextsAreWrittenSafely) {
  namespace f = car_log_layout;
  // The row is the line expected after the header. The mileage is there to set a number beside
  // each text.
  struct Case {
    std::string text;
    float mileage;
    const char* row;
  };
  // The first case holds both rules: the text =SUM(A1:A9) gets an apostrophe, while -12.5 in the
  // number column starts with a minus and gets none. The guard looks at the first character as
  // written: a tab turns into a glyph, so the = after it no longer comes first, and neither does
  // one after a blank.
  const Case cases[] = {
      {"=SUM(A1:A9)", -12.5f, "1,'=SUM(A1:A9),-12.5\r\n"},
      {"+1+1", 0, "1,'+1+1,0\r\n"},
      {"-2+3", 0, "1,'-2+3,0\r\n"},
      {"@SUM(1,2)", 0, "1,\"'@SUM(1,2)\",0\r\n"},
      {"=HYPERLINK(\"http://x\",\"y\")", 0, "1,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",0\r\n"},
      // A tab and a carriage return are PC glyphs, not control characters.
      {"\t=1", 0, "1,○=1,0\r\n"},
      {"\r=1", 0, "1,♪=1,0\r\n"},
      {" =1", 0, "1, =1,0\r\n"},
      {"a=b-c", 0, "1,a=b-c,0\r\n"},
      {std::string("\x01\x1b[2J\x7f", 6), 0, "1,☺←[2J⌂,0\r\n"},
      {"\x80\x9b\xa4\xe1\xfd\xfe\xff", 0, "1,Ç¢ñß²■\u00a0,0\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The lambda refers to the case of this round, which is sound because Records() calls it
    // before returning.
    dir.Write("CARLOG", Records(f::kLength, {[&](Record& r) {
                                  r.SetText(f::trip_text, c.text);
                                  r.SetSingle(f::mileage, c.mileage);
                                }}));
    const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "CARLOG"});
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(r.out, std::string("record,trip_text,mileage\r\n") + c.row) << c.text;
  }
}

TEST(BooksDump, ALayoutThatDoesNotFitTheNameIsAWarning) {
  TempDir dir;
  dir.Write("TRANSACT", EncodeBook(DemoBook()));
  // The kind given with --as wins over the one the name suggests. The mismatch is a warning, and
  // the status stays 0 because the bytes divide evenly.
  const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "--as", "CARLOG", "TRANSACT"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "tallybook: warning: TRANSACT is read as CARLOG records (64 bytes), not as the TRANSACT records "
            "(80 bytes) its name says\n");
  // 16 records of 80 bytes are 20 of 64.
  EXPECT_NE(r.out.find("\r\n20,"), std::string::npos);
  // The row for record 20 must be there and one for record 21 must not.
  EXPECT_EQ(r.out.find("\r\n21,"), std::string::npos);
  // 1280 bytes hold 5 records of 253, which is 1265, and leave 15. The warning comes first and the
  // error after it, so the reader learns the likely cause before the effect.
  const BooksResult uneven = RunBooks({"--dir", dir.path(), "dump", "--as", "arap", "TRANSACT"});
  EXPECT_EQ(uneven.status, 1);
  EXPECT_EQ(uneven.err,
            "tallybook: warning: TRANSACT is read as arap records (253 bytes), not as the TRANSACT "
            "records (80 bytes) its name says\n"
            "tallybook: TRANSACT: 15 bytes after record 5 are not a whole record (arap records are 253 "
            "bytes)\n");
  // Here --as names the kind the file name already says, in lower case, so there is nothing to
  // warn about.
  const BooksResult fits = RunBooks({"--dir", dir.path(), "dump", "--as", "transact", "TRANSACT"});
  EXPECT_EQ(fits.err, "");
}

TEST(BooksDump, RunsOfZeroRecordsAreSaidOnce) {
  TempDir dir;
  const std::string trip = Records(64, {[](Record& r) { r.SetText(car_log_layout::trip_text, "Trip"); }});
  // Seven records: a lone zero record at 2 and a run of three at 4 to 6. The message names only
  // the run, yet each zero record keeps its own row and the status stays 0.
  dir.Write("CARLOG", trip + std::string(64, '\0') + trip + std::string(3 * 64, '\0') + trip);
  const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "CARLOG"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.out,
      "record,trip_text,mileage\r\n1,Trip,0\r\n2,,0\r\n3,Trip,0\r\n4,,0\r\n5,,0\r\n6,,0\r\n7,Trip,0\r\n");
  EXPECT_EQ(r.err, "tallybook: CARLOG: records 4 to 6 (3 records) hold only zero bytes\n");
}

// Any bytes at all are some record: a dump of noise cut at every length
// gives one row per whole record and names a partial one.
TEST(BooksDump, NoiseOfEveryLength) {
  // Long enough for one record of 253 bytes and part of a second. The fixed seed gives the same
  // bytes on each run.
  std::string noise(300, '\0');
  uint32_t state = 99;
  for (char& c : noise) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 23);
  }
  TempDir dir;
  // Runs from the empty file to the full 300 bytes, both included, so the lengths on either side
  // of 253 are covered.
  for (size_t length = 0; length <= noise.size(); ++length) {
    dir.Write("arap", noise.substr(0, length));
    const BooksResult r = RunBooks({"--dir", dir.path(), "dump", "arap"});
    // Only lengths 0 and 253 are whole numbers of records and give 0; the others leave a partial
    // record and give 1. A header is expected in both cases.
    EXPECT_EQ(r.status, length % 253 == 0 ? 0 : 1) << length;
    EXPECT_TRUE(r.out.starts_with("record,kind,name,")) << length;
    if (length >= 253) {
      // From 253 bytes on, record 1 is complete and must have its row even when a partial record
      // follows.
      EXPECT_NE(r.out.find("\r\n1,"), std::string::npos) << length;
    }
  }
}

}  // namespace
}  // namespace tb::test
