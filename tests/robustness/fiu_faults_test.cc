// Faults injected at the system-call level with libfiu: the test binary runs
// itself again under `fiu-run -x`, and the copy (FiuChild) switches the POSIX
// failure points on at a chosen moment of a whole-program run: an open that
// meets a write-protected disk or too many open files, a write that fails or
// is cut short, a read that meets a bad sector, a printer that fails in the
// middle of a printout. No code of the programs knows about it. Skipped where
// fiu-run is not installed (scripts/setup installs it).
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"

extern char** environ;

namespace tb {
namespace {

using test::FixedDate;
using test::Program;
using test::ProgramRun;

constexpr const char* kScenarioVariable = "TALLYBOOK_FIU_SCENARIO";
constexpr const char* kPosixPreload = "/usr/lib/fiu/fiu_posix_preload.so";

// libfiu's control functions, found in the running process: fiu-run's
// preload libraries bring libfiu with them.
struct Fiu {
  using ExternalCallback = int(const char* name, int* failnum, void** failinfo, unsigned* flags);
  static constexpr unsigned kOneTime = 1;  // FIU_ONETIME

  Fiu() {
    enable = reinterpret_cast<decltype(enable)>(::dlsym(RTLD_DEFAULT, "fiu_enable"));
    enable_external =
        reinterpret_cast<decltype(enable_external)>(::dlsym(RTLD_DEFAULT, "fiu_enable_external"));
    disable = reinterpret_cast<decltype(disable)>(::dlsym(RTLD_DEFAULT, "fiu_disable"));
  }
  bool Present() const { return enable != nullptr && enable_external != nullptr && disable != nullptr; }
  // The point fails (with the errno given) once, or until disabled.
  void Fail(const char* point, int error, bool once) {
    enable(point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(error)), once ? kOneTime : 0);
  }

  int (*enable)(const char*, int, void*, unsigned) = nullptr;
  int (*enable_external)(const char*, int, void*, unsigned, ExternalCallback*) = nullptr;
  int (*disable)(const char*) = nullptr;
};

constexpr const char* kStart = "xY";
constexpr const char* kEntry = "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>";

bool AtMainMenu(const Screen& screen) { return screen.RowTrimmed(1) == " TALLYBOOK-PRO"; }
bool AtChangesPrompt(const Screen& screen) { return screen.RowText(8).starts_with("Changes? 0-None"); }

// Calls of a failure point counted by the callbacks below.
int g_calls = 0;
int g_fail_from = 0;
int FailFromCall(const char*, int*, void**, unsigned*) { return ++g_calls >= g_fail_from ? 1 : 0; }
int g_pwrite_calls = 0;
int g_reduce_calls = 0;
// The first pwrite is cut short, the next one fails: a disk that fills up
// in the middle of the record.
int PwriteFailsSecond(const char*, int*, void**, unsigned*) { return ++g_pwrite_calls >= 2 ? 1 : 0; }
int ReduceFirst(const char*, int*, void**, unsigned*) { return ++g_reduce_calls == 1 ? 1 : 0; }

struct Outcome {
  std::vector<int> reports;
  std::string book_before;
  std::string book_after;
};

// A ledger run with the fault switched on when `arm` first says so and off
// once a report is shown; then the user carries on as after any report.
Outcome LedgerRun(Fiu& fiu, const std::function<bool(const Screen&)>& arm, const std::function<void()>& on,
                  const std::function<void()>& off, const std::string& keys,
                  const char* watched = "TRANSACT") {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  Outcome outcome;
  outcome.book_before = run.dir.Read(watched);
  bool armed = false;
  bool disarmed = false;
  run.terminal.on_wait = [&](long, const Screen& screen) {
    if (!armed && arm(screen)) {
      armed = true;
      on();
    }
    if (armed && !disarmed && !run.terminal.reports.empty()) {
      disarmed = true;
      off();
    }
  };
  run.terminal.Type(keys);
  run.Run();
  if (!disarmed) off();
  (void)fiu;
  outcome.reports = run.ReportCodes();
  outcome.book_after = run.dir.Read(watched);
  return outcome;
}

std::map<std::string, std::function<void(Fiu&)>> Scenarios() {
  std::map<std::string, std::function<void(Fiu&)>> scenarios;
  // TRANSACT on a write-protected disk opens for reading; the save is
  // refused, and made once the disk is writable again.
  for (auto [name, error] : {std::pair{"open_read_only_fs", EROFS}, std::pair{"open_permission", EACCES}}) {
    scenarios[name] = [error = error](Fiu& fiu) {
      Outcome o = LedgerRun(
          fiu, AtMainMenu, [&] { fiu.Fail("posix/io/oc/open", error, /*once=*/true); },
          [&] { fiu.disable("posix/io/oc/open"); },
          std::string(kStart) + "AAA" + kEntry + "0<ret>" + "x" + kStart + "AAA" + kEntry + "0<ret>" +
              "<ret>00Y");
      EXPECT_EQ(o.reports, std::vector<int>{kDiskWriteProtected});
      ASSERT_EQ(o.book_after.size(), o.book_before.size() + 80);
      EXPECT_EQ(o.book_after.substr(0, o.book_before.size()), o.book_before);
    };
  }
  scenarios["open_too_many_files"] = [](Fiu& fiu) {
    Outcome o = LedgerRun(
        fiu, AtMainMenu, [&] { fiu.Fail("posix/io/oc/open", EMFILE, /*once=*/true); },
        [&] { fiu.disable("posix/io/oc/open"); }, std::string(kStart) + "C" + "x", "CARLOG");
    EXPECT_EQ(o.reports, std::vector<int>{kTooManyFiles});
    EXPECT_EQ(o.book_after, o.book_before);
  };
  // Saving a transaction: the append fails outright, or is cut short first.
  for (auto [name, error, code] :
       {std::tuple{"save_no_space", ENOSPC, kDiskFull}, std::tuple{"save_io_error", EIO, kDeviceIoError},
        std::tuple{"save_quota", EDQUOT, kDiskFull}}) {
    scenarios[name] = [error = error, code = code](Fiu& fiu) {
      Outcome o = LedgerRun(
          fiu, AtChangesPrompt, [&] { fiu.Fail("posix/io/rw/pwrite", error, /*once=*/true); },
          [&] { fiu.disable("posix/io/rw/pwrite"); }, std::string(kStart) + "AAA" + kEntry + "0<ret>" + "x");
      EXPECT_EQ(o.reports, std::vector<int>{code});
      EXPECT_EQ(o.book_after, o.book_before);
    };
  }
  scenarios["save_cut_short"] = [](Fiu& fiu) {
    Outcome o = LedgerRun(
        fiu, AtChangesPrompt,
        [&] {
          // libfiu cuts the count by random() % count, which leaves it whole
          // now and then; from this seed the first cut takes 23 of 80 bytes.
          ::srandom(1);
          fiu.enable_external("posix/io/rw/pwrite/reduce", 1, nullptr, 0, ReduceFirst);
          fiu.enable_external("posix/io/rw/pwrite", 1, reinterpret_cast<void*>(intptr_t{ENOSPC}), 0,
                              PwriteFailsSecond);
        },
        [&] {
          fiu.disable("posix/io/rw/pwrite/reduce");
          fiu.disable("posix/io/rw/pwrite");
        },
        std::string(kStart) + "AAA" + kEntry + "0<ret>" + "x");
    EXPECT_EQ(o.reports, std::vector<int>{kDiskFull});
    EXPECT_GE(g_reduce_calls, 1);
    EXPECT_EQ(o.book_after, o.book_before);
  };
  // Contractor totals read every record: a bad sector on the way.
  scenarios["read_io_error"] = [](Fiu& fiu) {
    Outcome o = LedgerRun(
        fiu, [](const Screen& screen) { return screen.RowTrimmed(1) == " Contractor Sub Menu"; },
        [&] { fiu.Fail("posix/io/rw/pread", EIO, /*once=*/false); },
        [&] { fiu.disable("posix/io/rw/pread"); }, std::string(kStart) + "DAA" + "x", "CONTRACT");
    EXPECT_EQ(o.reports, std::vector<int>{kDeviceIoError});
    EXPECT_EQ(o.book_after, o.book_before);
  };
  // A text file that cannot be read at start-up: the report comes at each
  // start-up until the fault is gone.
  scenarios["text_file_io_error"] = [](Fiu& fiu) {
    Outcome o = LedgerRun(
        fiu,
        [](const Screen& screen) {
          return screen.RowText(6).starts_with("                 Then press any key");
        },
        [&] { fiu.Fail("posix/io/rw/pread", EIO, /*once=*/false); },
        [&] { fiu.disable("posix/io/rw/pread"); }, std::string(kStart) + "x" + kStart + "0Y");
    EXPECT_EQ(o.reports, std::vector<int>{kDeviceIoError});
  };
  // The printer takes the first pass of the car log scan (written whole at
  // its pause), then fails on the second.
  scenarios["printer_fails_mid_printout"] = [](Fiu& fiu) {
    ProgramRun first_pass(Program::kLedger);
    test::WriteGoodFiles(first_pass.dir);
    first_pass.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y");
    first_pass.Run();
    ProgramRun run(Program::kLedger);
    test::WriteGoodFiles(run.dir);
    bool armed = false;
    run.terminal.on_wait = [&](long, const Screen& screen) {
      if (!armed && screen.RowTrimmed(screen.Row() - 1).starts_with(" Do you want the Log print on paper")) {
        armed = true;
        g_calls = 0;
        g_fail_from = 2;
        fiu.enable_external("posix/io/rw/write", 1, reinterpret_cast<void*>(intptr_t{EIO}), 0, FailFromCall);
      }
      if (!run.terminal.reports.empty()) fiu.disable("posix/io/rw/write");
    };
    run.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y" + "A" + "x");
    run.Run();
    fiu.disable("posix/io/rw/write");
    EXPECT_EQ(run.ReportCodes(), std::vector<int>{kDeviceFault});
    EXPECT_TRUE(first_pass.Printed().starts_with("Record                Description"));
    EXPECT_EQ(run.Printed(), first_pass.Printed());
  };
  // The launcher's loading meets a bad sector; after the restart the next
  // journal reads the files again and gets through.
  scenarios["launcher_load_io_error"] = [](Fiu& fiu) {
    ProgramRun run(Program::kLauncher);
    test::WriteGoodFiles(run.dir);
    int menus = 0;
    run.terminal.on_wait = [&](long, const Screen& screen) {
      if (screen.RowTrimmed(1) == " Which Program Do You Want To Use?" && ++menus == 1) {
        fiu.Fail("posix/io/rw/pread", EIO, /*once=*/false);
      }
      if (!run.terminal.reports.empty()) fiu.disable("posix/io/rw/pread");
    };
    run.terminal.Type(
        "YF"
        "x"
        "YF");
    run.Run();
    fiu.disable("posix/io/rw/pread");
    // One report: the second loading, with the fault gone, got through.
    EXPECT_EQ(run.ReportCodes(), std::vector<int>{kDeviceIoError});
    EXPECT_EQ(menus, 2);
  };
  return scenarios;
}

// The copy of the test binary that runs under fiu-run.
TEST(FiuChild, DISABLED_Scenario) {
  const char* name = std::getenv(kScenarioVariable);
  ASSERT_NE(name, nullptr);
  Fiu fiu;
  ASSERT_TRUE(fiu.Present()) << "not running under fiu-run -x";
  auto scenarios = Scenarios();
  auto found = scenarios.find(name);
  ASSERT_NE(found, scenarios.end()) << name;
  FixedDate date;
  found->second(fiu);
}

// libfiu's preload library replaces malloc as well, which the address
// sanitizer's runtime cannot share; the sanitizer build leaves these to the
// normal one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

std::string FiuRun() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    std::string path = std::string(dir) + "/fiu-run";
    if (::access(path.c_str(), X_OK) == 0 && ::access(kPosixPreload, R_OK) == 0) return path;
  }
  return "";
}

class FiuFaultTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FiuFaultTest, EndsInItsReportWithTheFilesWhole) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "libfiu's preload library cannot run beside AddressSanitizer";
  const std::string fiu_run = FiuRun();
  if (fiu_run.empty()) GTEST_SKIP() << "fiu-run is not installed";
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  test::TempDir out_dir;
  const std::string log = out_dir.File("child.log");

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (entry.starts_with(std::string(kScenarioVariable) + "=")) continue;
    env.emplace_back(entry);
  }
  env.push_back(std::string(kScenarioVariable) + "=" + GetParam());
  std::vector<std::string> args = {fiu_run,
                                   "-x",
                                   "-f",
                                   "",
                                   self,
                                   "--gtest_filter=FiuChild.DISABLED_Scenario",
                                   "--gtest_also_run_disabled_tests"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, fiu_run.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const std::string output = out_dir.Read("child.log");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Faults, FiuFaultTest,
                         ::testing::Values("open_read_only_fs", "open_permission", "open_too_many_files",
                                           "save_no_space", "save_io_error", "save_quota", "save_cut_short",
                                           "read_io_error", "text_file_io_error",
                                           "printer_fails_mid_printout", "launcher_load_io_error"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tb
