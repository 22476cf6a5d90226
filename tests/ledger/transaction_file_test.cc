/*
 * Tests the transaction file from two sides: how one 80-byte record is encoded and decoded, and
 * how whole files are opened, counted, read and rewritten. The record tests need a Record alone.
 * The file tests work in a Session's own directory: they run a body under scripted keys and
 * compare the book and the bytes left behind. The Book carries the open file, the count and the
 * transaction in hand between calls, so it is opened before anything is loaded or stored. Run
 * gives the body's 0, or -1 when the keys run out while a screen still waits.
 */
#include "ledger/transaction_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "storage/failure.h"
#include "tests/ledger/entry_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using entry_test::OpeningRecord;
using entry_test::Padded;
using entry_test::RecordAt;
using entry_test::RecordBytes;
using test::Session;

// The texts are padded to their full widths, 25 and 23, because decoding keeps the padding and
// ExpectSame compares exactly. The negative check number tries the two-byte sign and also means
// that this record moves no bank balance, which the store and rewrite tests rely on.
TransactionRecord Sample() {
  TransactionRecord t;
  t.month = 3;
  t.day = 5;
  t.description = Padded("Rent", 25);
  t.payee = Padded("Landlord", 23);
  t.amount = 100;
  t.class_number = 1;
  t.contractor_number = 2;
  t.check_number = -5;
  t.cleared = "N";
  t.bank_number = 1;
  t.bank1_balance = 0.01;
  t.bank2_balance = -2.5;
  return t;
}

// Goes field by field so that a failure names the field. The amounts are compared without a
// tolerance: the file's format has more mantissa bits than a double, so a round trip loses
// nothing.
void ExpectSame(const TransactionRecord& a, const TransactionRecord& b) {
  EXPECT_EQ(a.month, b.month);
  EXPECT_EQ(a.day, b.day);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.payee, b.payee);
  EXPECT_EQ(a.amount, b.amount);
  EXPECT_EQ(a.class_number, b.class_number);
  EXPECT_EQ(a.contractor_number, b.contractor_number);
  EXPECT_EQ(a.check_number, b.check_number);
  EXPECT_EQ(a.cleared, b.cleared);
  EXPECT_EQ(a.bank_number, b.bank_number);
  EXPECT_EQ(a.bank1_balance, b.bank1_balance);
  EXPECT_EQ(a.bank2_balance, b.bank2_balance);
}

std::vector<uint8_t> Slice(const Record& r, int offset, int width) {
  auto bytes = r.Bytes();
  return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + width);
}

// Compares with fixed bytes because a round trip alone would pass even if encoding and decoding
// misplaced a field in the same way. Month, day and the two texts come first, which puts the
// amount at 2 + 25 + 23 = 50.
TEST(TransactionFileTest, EncodesEveryFieldAtItsPlace) {
  Record r(transaction_layout::kLength);
  TransactionRecord t = Sample();
  t.description = "Rent";  // typed texts are padded when written
  t.payee = "Landlord";
  encode_transaction(t, r);
  EXPECT_EQ(Slice(r, 0, 2), (std::vector<uint8_t>{3, 5}));
  EXPECT_EQ(r.GetText(transaction_layout::description), Padded("Rent", 25));
  EXPECT_EQ(r.GetText(transaction_layout::payee), Padded("Landlord", 23));
  // In Microsoft Binary Format the last byte is the exponent plus 128, and the byte before it
  // holds the sign and the top mantissa bits, with the leading 1 left out. 100 is 0.78125 times 2
  // to the 7th, hence 0x87, and the bits after the leading 1 give 0x48.
  EXPECT_EQ(Slice(r, 50, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x48, 0x87}));
  EXPECT_EQ(Slice(r, 58, 6), (std::vector<uint8_t>{1, 2, 0xFB, 0xFF, 'N', 1}));
  // 0.01 is 0.64 times 2 to the -6th, so the exponent byte is 128 - 6 = 0x7A. The lowest byte ends
  // in three zero bits because the format stores 55 mantissa bits and a double 52.
  EXPECT_EQ(Slice(r, 64, 8), (std::vector<uint8_t>{0xD8, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0x23, 0x7A}));
  EXPECT_EQ(Slice(r, 72, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xA0, 0x82}));
}

TEST(TransactionFileTest, DecodeGivesBackWhatWasEncoded) {
  Record r(transaction_layout::kLength);
  encode_transaction(Sample(), r);
  ExpectSame(decode_transaction(r), Sample());
  for (int check : {0, 1, 10000, 32767, -1, -32768}) {
    TransactionRecord t = Sample();
    t.check_number = check;
    encode_transaction(t, r);
    EXPECT_EQ(decode_transaction(r).check_number, check);
  }
}

// A value past its field's range must fail and not wrap into another valid number. The 16-bit
// check number reports an overflow, while the contractor and the day, one byte each, report an
// illegal function call. 1e300 is an ordinary double but far above the MBF limit of about 1.7e38.
TEST(TransactionFileTest, FieldsThatCannotHoldTheValueFail) {
  Record r(transaction_layout::kLength);
  struct Case {
    void (*change)(TransactionRecord&);
    int code;
  } cases[] = {
      {[](TransactionRecord& t) { t.check_number = 32768; }, kOverflow},
      {[](TransactionRecord& t) { t.check_number = -32769; }, kOverflow},
      {[](TransactionRecord& t) { t.contractor_number = 256; }, kIllegalFunctionCall},
      {[](TransactionRecord& t) { t.day = -1; }, kIllegalFunctionCall},
      {[](TransactionRecord& t) { t.amount = 1e300; }, kOverflow},
  };
  for (const Case& c : cases) {
    TransactionRecord t = Sample();
    c.change(t);
    try {
      encode_transaction(t, r);
      ADD_FAILURE() << "no failure for code " << c.code;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, c.code);
    }
  }
}

// The screen must refuse each of these keys, the return key and the d after the last drive
// included. They run out with the question still open, hence the -1, and no file may have been
// opened or created.
TEST(TransactionFileTest, DriveScreenTakesOnlyABOrC) {
  Session s("0<ret>dz1");
  Book book;
  EXPECT_EQ(s.Run([&](Console& con) {
    open_transaction_file(con, book);
    return 0;
  }),
            -1);
  EXPECT_EQ(s.Rows(1, 6),
            " Which Disk Drive is the TRANSACT file on\n"
            "\n"
            "     A - Default Disk Drive\n"
            "     B - Drive B\n"
            "     C - Drive C\n");
  EXPECT_FALSE(book.file.has_value());
  EXPECT_FALSE(s.dir.Exists("TRANSACT"));
}

TEST(TransactionFileTest, EachDriveOpensItsOwnFileCreatedWhenMissing) {
  struct Case {
    const char* key;
    const char* path;
  } cases[] = {{"a", "TRANSACT"}, {"A", "TRANSACT"}, {"b", "B/TRANSACT"}, {"C", "C/TRANSACT"}};
  for (const Case& c : cases) {
    Session s(c.key);
    // Made beforehand because opening creates a missing file but not a missing drive directory;
    // the next test leaves it out and gets kDiskNotReady.
    std::filesystem::create_directory(s.dir.File("B"));
    std::filesystem::create_directory(s.dir.File("C"));
    Book book;
    EXPECT_EQ(s.Run([&](Console& con) {
      open_transaction_file(con, book);
      return 0;
    }),
              0);
    EXPECT_TRUE(s.dir.Exists(c.path)) << c.key;
    EXPECT_EQ(book.max_record, 0);
    EXPECT_EQ(s.dir.ReadBytes(c.path).size(), 0u);
  }
}

TEST(TransactionFileTest, MissingDriveIsDiskNotReady) {
  Session s("B");
  Book book;
  try {
    s.Run([&](Console& con) {
      open_transaction_file(con, book);
      return 0;
    });
    ADD_FAILURE() << "drive B opened without its directory";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDiskNotReady);
  }
}

// The file's bytes before opening, the count, and where the next record goes.
struct CountCase {
  const char* name;
  std::string bytes;
  long max_record;
};

// Only whole 80-byte records count, so 250 bytes are 3 records with 10 bytes over. A last record
// with month 0 is unused and takes one off the count, but the check is not repeated: two zero
// records at the end of three leave 2. An unused record further up counts like the others.
std::vector<CountCase> CountCases() {
  std::string rec = RecordBytes(OpeningRecord());
  std::string zero(80, '\0');
  std::string unused_named = rec;
  unused_named[0] = '\0';  // month 0, other fields set: still unused
  return {
      {"empty", "", 0},
      {"one zero record", zero, 0},
      {"159 bytes", rec + std::string(79, 'x'), 1},
      {"250 bytes", rec + rec + rec + std::string(10, 'x'), 3},
      {"zero last record", rec + zero, 1},
      {"month 0 last record", rec + unused_named, 1},
      {"zero record not last", rec + zero + rec, 3},
      {"two zero records at the end", rec + zero + zero, 2},
  };
}

// The new entry must land at count + 1, whether that appends, covers a torn tail or replaces an
// unused last record. In the 159-byte file it takes bytes 80 to 159, over the 79 loose ones, and
// the file grows to 160.
TEST(TransactionFileTest, MaxRecordAndWhereTheNextRecordGoes) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.name);
    Session s("A");
    s.dir.Write("TRANSACT", c.bytes);
    Book book;
    TransactionRecord next = Sample();
    s.Run([&](Console& con) {
      open_transaction_file(con, book);
      EXPECT_EQ(book.max_record, c.max_record);
      book.current_transaction = next;
      book.current_in_file = InFile::kNewEntry;
      // As if another desk had saved since this entry's balances were
      // worked out: they are worked out again from the book's last record.
      book.balance_before = {7, 7};
      store_transaction(book);
      return 0;
    });
    EXPECT_EQ(book.max_record, c.max_record + 1);
    EXPECT_EQ(book.record_number, c.max_record + 1);
    std::vector<uint8_t> after = s.dir.ReadBytes("TRANSACT");
    size_t written_end = static_cast<size_t>((c.max_record + 1) * 80);
    EXPECT_EQ(after.size(), std::max(written_end, c.bytes.size()));
    // A negative check number moves no balance: the record carries those of
    // the record before it (an empty book: the balances worked out stay).
    // It is written whole, so nothing of an unused record it replaces stays.
    if (c.max_record > 0) {
      const TransactionRecord before =
          RecordAt(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), c.max_record);
      next.bank1_balance = before.bank1_balance;
      next.bank2_balance = before.bank2_balance;
    }
    EXPECT_EQ(std::string(after.begin() + static_cast<long>(written_end - 80),
                          after.begin() + static_cast<long>(written_end)),
              RecordBytes(next));
    // Everything before the new record is as it was.
    EXPECT_EQ(std::string(after.begin(), after.begin() + static_cast<long>(written_end - 80)),
              c.bytes.substr(0, written_end - 80));
  }
}

// The key string holds one b for each opening. The second opening must take its count from the
// file, by then two records long, and not add to the count already in the book.
TEST(TransactionFileTest, OpeningAgainCountsAfresh) {
  Session s("bb");
  std::filesystem::create_directory(s.dir.File("B"));
  s.dir.Write("B/TRANSACT", RecordBytes(OpeningRecord()));
  Book book;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    EXPECT_EQ(book.max_record, 1);
    book.current_transaction = Sample();
    book.current_in_file = InFile::kNewEntry;
    store_transaction(book);
    open_transaction_file(con, book);
    return 0;
  });
  EXPECT_EQ(book.max_record, 2);
}

// Both records are the same deposit, with balances of 500 and 20, and the Sample goes over the
// first. Its own balances, 0.01 and -2.5, must not reach the file.
TEST(TransactionFileTest, RewritingInPlaceKeepsTheCount) {
  Session s("A");
  std::string rec = RecordBytes(OpeningRecord());
  s.dir.Write("TRANSACT", rec + rec);
  Book book;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    book.current_transaction = Sample();
    write_transaction(book, 1);
    return 0;
  });
  EXPECT_EQ(book.max_record, 2);
  std::vector<uint8_t> after = s.dir.ReadBytes("TRANSACT");
  ASSERT_EQ(after.size(), 160u);
  // The balances are never taken from the desk's copy: the check moves no
  // balance where the deposit raised bank 1 by 500, so record 1 carries the
  // opening balances it implied (0 and 20) and record 2 follows from them,
  // to the 500 it held.
  TransactionRecord expected = Sample();
  expected.bank1_balance = 0;
  expected.bank2_balance = 20;
  ExpectSame(RecordAt(after, 1), expected);
  EXPECT_EQ(std::string(after.begin() + 80, after.end()), rec);
}

// A failure while balances are carried forward must leave the file untouched, or record 1 would be
// changed and record 2 would no longer follow from it. The new amount fits MBF by itself; the
// balance of record 2 is what overflows.
TEST(TransactionFileTest, ABalanceCarriedPastWhatMbfHoldsLeavesTheBookAsItWas) {
  Session s("A");
  // Deposits of 1e38 and 0.6e38: raising the first to 1.5e38 carries the
  // second record's balance to 2.1e38, more than MBF holds.
  TransactionRecord first = Sample();
  first.check_number = 0;
  first.amount = 1e38;
  first.bank1_balance = 1e38;
  first.bank2_balance = 0;
  TransactionRecord second = first;
  second.amount = 0.6e38;
  second.bank1_balance = 1.6e38;
  const std::string bytes = RecordBytes(first) + RecordBytes(second);
  s.dir.Write("TRANSACT", bytes);
  Book book;
  int code = 0;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    load_transaction(book, 1);
    book.current_transaction.amount = 1.5e38;
    try {
      write_transaction(book, 1);
    } catch (const Failure& failure) {
      code = failure.code;
    }
    return 0;
  });
  EXPECT_EQ(code, kOverflow);
  const std::vector<uint8_t> after = s.dir.ReadBytes("TRANSACT");
  EXPECT_EQ(std::string(after.begin(), after.end()), bytes);
}

// A byte can store up to 255, but 100 is the largest number read as it stands; 101 already reads
// as 0.
TEST(TransactionFileTest, ReadingTakesLargeClassAndContractorNumbersAsNone) {
  struct Case {
    int stored;
    int read;
  } cases[] = {{0, 0}, {7, 7}, {100, 100}, {101, 0}, {255, 0}};
  for (const Case& c : cases) {
    Session s("A");
    TransactionRecord t = OpeningRecord();
    t.class_number = c.stored;
    t.contractor_number = c.stored;
    s.dir.Write("TRANSACT", RecordBytes(t));
    Book book;
    s.Run([&](Console& con) {
      open_transaction_file(con, book);
      load_transaction(book, 1);
      return 0;
    });
    EXPECT_EQ(book.current_transaction.class_number, c.read) << c.stored;
    EXPECT_EQ(book.current_transaction.contractor_number, c.read) << c.stored;
    // Texts read from the file keep their padding.
    EXPECT_EQ(book.current_transaction.description, Padded("Opening balance", 25));
    EXPECT_EQ(book.current_transaction.payee, std::string(23, ' '));
    EXPECT_EQ(book.current_transaction.bank2_balance, 20);
  }
}

// read_transaction fills the caller's record and returns a reference to that same record. The
// book's transaction and its kNewEntry state must survive, so that looking up a record does not
// disturb an entry being made.
TEST(TransactionFileTest, ReadingIntoARecordLeavesTheTransactionInHand) {
  Session s("A");
  s.dir.Write("TRANSACT", RecordBytes(OpeningRecord()));
  Book book;
  TransactionRecord read;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    book.current_transaction = Sample();
    book.current_in_file = InFile::kNewEntry;
    EXPECT_EQ(&read_transaction(book, 1, read), &read);
    return 0;
  });
  EXPECT_EQ(read.description, Padded("Opening balance", 25));
  EXPECT_EQ(read.bank2_balance, 20);
  ExpectSame(book.current_transaction, Sample());
  EXPECT_EQ(book.current_in_file, InFile::kNewEntry);
}

// Record numbers start at 1. Zero and negative numbers cause no failure and leave the transaction
// in hand alone.
TEST(TransactionFileTest, ReadingRecordZeroDoesNothing) {
  Session s("A");
  s.dir.Write("TRANSACT", RecordBytes(OpeningRecord()));
  Book book;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    book.current_transaction = Sample();
    load_transaction(book, 0);
    load_transaction(book, -3);
    return 0;
  });
  ExpectSame(book.current_transaction, Sample());
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// A record written by an older program: an amount with low mantissa bits
// below double precision, and class and contractor numbers above 100.
TEST(TransactionFileTest, RewritingInPlaceChangesOnlyTheChangedFields) {
  Session s("A");
  std::string rec = entry_test::RecordBytes(entry_test::OpeningRecord());
  // A double lacks the three lowest bits of the stored mantissa, and 0x05 and 0x07 lie wholly
  // within them. Writing the decoded values back would therefore alter fields that were not
  // changed.
  rec[transaction_layout::amount.offset] = 0x05;  // lowest mantissa byte
  rec[transaction_layout::bank1_balance.offset] = 0x07;
  // Both numbers read as 0, and that 0 must not be written over them.
  rec[transaction_layout::class_number.offset] = static_cast<char>(150);
  rec[transaction_layout::contractor_number.offset] = static_cast<char>(200);
  s.dir.Write("TRANSACT", rec);
  Book book;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    load_transaction(book, 1);
    book.current_transaction.cleared = "Y";
    write_transaction(book, 1);
    return 0;
  });
  std::string after = s.dir.Read("TRANSACT");
  std::string expected = rec;
  expected[transaction_layout::cleared.offset] = 'Y';
  EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// An unused last record may hold anything past its month byte; a new entry
// in its place keeps none of it, even where a field reads the same.
TEST(TransactionFileTest, NewEntryOverAnUnusedRecordIsWrittenWhole) {
  std::string unused = RecordBytes(OpeningRecord());
  unused[0] = '\0';
  for (int i = 50; i < 57; ++i) unused[static_cast<size_t>(i)] = '\x5a';  // amount: exponent 0, reads 0
  unused[57] = '\0';
  unused[58] = static_cast<char>(150);  // class above 100 reads as 0
  unused[59] = static_cast<char>(180);  // so does the contractor
  Session s("A");
  s.dir.Write("TRANSACT", unused);
  Book book;
  TransactionRecord next = Sample();
  // The fields set to 0 here match what the leftovers in the unused record read as. A store that
  // skipped fields with equal values would leave the 0x5a bytes, 150 and 180 in the new entry.
  next.amount = 0;
  next.class_number = 0;
  next.contractor_number = 0;
  next.bank_number = 0;
  next.bank1_balance = next.bank2_balance = 0;
  s.Run([&](Console& con) {
    open_transaction_file(con, book);
    book.current_transaction = next;
    book.current_in_file = InFile::kNewEntry;
    store_transaction(book);
    return 0;
  });
  EXPECT_EQ(book.record_number, 1);
  EXPECT_EQ(s.dir.Read("TRANSACT"), RecordBytes(next));
}

}  // namespace
}  // namespace tb
