#include "console/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/failure.h"
#include "console/print_target.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::TempDir;

int FailureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

TEST(PrinterTest, AppendsWholeLinesEndedWithNewline) {
  TempDir dir;
  dir.Write("printer.txt", "earlier\n");
  Printer printer(dir.File("printer.txt"));
  printer.Write("Check");
  EXPECT_EQ(printer.Column(), 6);
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\n");  // nothing until the line ends
  Out(printer).Text(" No.").Tab(12).Text("\xB3 \x9C").End();
  EXPECT_EQ(printer.Column(), 1);
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\nCheck No.  \xB3 \x9C\n");
  Out(printer).End();
  EXPECT_EQ(dir.Read("printer.txt"), "earlier\nCheck No.  \xB3 \x9C\n\n");
}

TEST(PrinterTest, OpensOnlyAtTheFirstLine) {
  TempDir dir;
  {
    Printer printer(dir.File("printer.txt"));
    printer.Write("never ended");
    printer.Close();
    EXPECT_EQ(printer.Column(), 1);
  }
  EXPECT_FALSE(dir.Exists("printer.txt"));
}

TEST(PrinterTest, CloseDropsAHalfLineAndTheNextLineReopens) {
  TempDir dir;
  Printer printer(dir.File("printer.txt"));
  Out(printer).Text("one").End();
  printer.Write("half");
  printer.Close();
  Out(printer).Text("two").End();
  printer.SetPath(dir.File("other.txt"));
  Out(printer).Text("three").End();
  EXPECT_EQ(dir.Read("printer.txt"), "one\ntwo\n");
  EXPECT_EQ(dir.Read("other.txt"), "three\n");
}

TEST(PrinterTest, APrinterThatCannotBeOpenedIsUnavailable) {
  TempDir dir;
  Printer missing_dir(dir.File("no/such/printer.txt"));
  missing_dir.Write("x");
  EXPECT_EQ(FailureCode([&] { missing_dir.EndLine(); }), kDeviceUnavailable);
  EXPECT_EQ(missing_dir.Column(), 1);
  std::filesystem::create_directory(dir.File("lpt1"));
  Printer directory(dir.File("lpt1"));
  EXPECT_EQ(FailureCode([&] { directory.EndLine(); }), kDeviceUnavailable);
  // A pipe that nobody reads: refused at once instead of waiting for a reader.
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  Printer pipe(dir.File("pipe"));
  EXPECT_EQ(FailureCode([&] { Out(pipe).Text("x").End(); }), kDeviceUnavailable);
}

TEST(PrinterTest, AWriteThatFailsIsADeviceFault) {
  Printer printer("/dev/full");
  Out(printer).Text("amount in words");
  EXPECT_EQ(FailureCode([&] { printer.EndLine(); }), kDeviceFault);
  EXPECT_EQ(printer.Column(), 1);  // the failed line is gone
  EXPECT_EQ(FailureCode([&] { Out(printer).Text("again").End(); }), kDeviceFault);
}

}  // namespace
}  // namespace tb
