// The ending signals wait while a write that must not be left half done is
// made, and take their course as soon as it is.
#include "book/ending_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tb {
namespace {

volatile std::sig_atomic_t delivered = 0;

void Note(int signal_number) { delivered = signal_number; }

TEST(EndingSignalsHeldTest, ASignalSentMeanwhileIsDeliveredWhenTheWriteIsDone) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal_number);
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(signal_number, &action, &previous), 0);
    delivered = 0;
    {
      const EndingSignalsHeld held;
      ASSERT_EQ(raise(signal_number), 0);
      EXPECT_EQ(delivered, 0);
    }
    EXPECT_EQ(delivered, signal_number);
    // Nothing stays held after.
    delivered = 0;
    ASSERT_EQ(raise(signal_number), 0);
    EXPECT_EQ(delivered, signal_number);
    sigaction(signal_number, &previous, nullptr);
  }
}

}  // namespace
}  // namespace tb
