// Stepping through the book must run in constant stack: these runs happen
// on a thread with a small stack, so a call chain that grows with each step
// the user takes overflows it and the test crashes.
#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ledger/transaction_scan.h"
#include "ledger/transaction_view.h"
#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::Session;

constexpr size_t kSmallStack = 256 * 1024;
constexpr int kRecords = 1000;

// Runs the body on a thread with a small stack and waits for it.
void RunOnSmallStack(const std::function<void()>& body) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
  std::exception_ptr failure;
  struct Job {
    const std::function<void()>* body;
    std::exception_ptr* failure;
  } job{&body, &failure};
  pthread_t thread;
  int created = pthread_create(
      &thread, &attr,
      [](void* arg) -> void* {
        auto* job = static_cast<Job*>(arg);
        try {
          (*job->body)();
        } catch (...) {
          *job->failure = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
  if (failure) std::rethrow_exception(failure);
}

// A thousand records of 1.00: odd ones deposits, even ones checks.
std::vector<TransactionRecord> ThousandRecords() {
  std::vector<TransactionRecord> records;
  for (int i = 1; i <= kRecords; ++i) {
    TransactionRecord t;
    t.month = 1 + i % 12;
    t.day = 1 + i % 28;
    t.description = "Entry " + std::to_string(i);
    t.amount = 1;
    t.class_number = 1 + i % 3;
    t.bank_number = 1;
    t.check_number = i % 2 == 0 ? i : 0;
    records.push_back(t);
  }
  return records;
}

struct Outcome {
  int result = 0;
  long record_number = 0;
  std::string row1;
  std::vector<std::string> rows;
};

Outcome RunOnSmallStack(const std::string& keys, void (*function)(Ledger&)) {
  Outcome outcome;
  RunOnSmallStack([&] {
    Session s(keys);
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, ThousandRecords());
    outcome.result = s.Run([&](Console&) {
      function(ledger);
      return 0;
    });
    outcome.record_number = ledger.book.record_number;
    for (int row = 1; row <= 25; ++row) outcome.rows.push_back(s.Row(row));
  });
  outcome.row1 = outcome.rows.empty() ? "" : outcome.rows.front();
  return outcome;
}

std::string Repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

TEST(StackDepthTest, ScanRoundTheBookTenTimes) {
  Outcome outcome = RunOnSmallStack("1<ret>n0A" + Repeat("A", 10) + "B", scan_transactions);
  EXPECT_EQ(outcome.result, -1);
  // Eleven passes over 500 deposits and 500 checks; the totals shown are
  // the last whole pass's, each pass counting afresh.
  EXPECT_NE(std::find(outcome.rows.begin(), outcome.rows.end(),
                      "Total Deposits, Withdraws, Change      $500.00     $500.00       $0.00"),
            outcome.rows.end());
  EXPECT_NE(std::find(outcome.rows.begin(), outcome.rows.end(), "total     $1000.00"), outcome.rows.end());
}

TEST(StackDepthTest, ScanHandsOverToTheViewThatStepsBackToTheStart) {
  Outcome outcome = RunOnSmallStack(
      "1<ret>n0A"
      "D" +
          Repeat("B", kRecords),
      scan_transactions);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.record_number, 1);
}

TEST(StackDepthTest, ViewStepsThroughTheWholeBook) {
  Outcome forward = RunOnSmallStack("1<ret>" + Repeat("A", kRecords - 1), view_transactions);
  EXPECT_EQ(forward.result, -1);
  EXPECT_EQ(forward.record_number, kRecords);
  EXPECT_TRUE(forward.row1.starts_with("Entry 1000 ")) << forward.row1;
  EXPECT_TRUE(forward.row1.ends_with("Record Number 1000")) << forward.row1;

  // Five times to the end and back (10,000 steps), then off the end.
  std::string there_and_back = Repeat("A", kRecords - 1) + Repeat("B", kRecords - 1);
  Outcome many = RunOnSmallStack("1<ret>" + Repeat(there_and_back, 5) + "A", view_transactions);
  EXPECT_EQ(many.result, -1);
  EXPECT_EQ(many.record_number, 2);
  Outcome out = RunOnSmallStack("1<ret>" + there_and_back + Repeat("A", kRecords), view_transactions);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.record_number, kRecords);
}

}  // namespace
}  // namespace tb
