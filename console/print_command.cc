#include "console/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace tb {
namespace {

int OpenLog(const std::string& log_path) {
  int fd = -1;
  if (!log_path.empty()) {
    do {
      fd = ::open(log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  return fd;
}

// How waitpid's status reads as an exit status.
int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// Collects the ended (or, with block, the ending) command. Its exit status.
int Reap(PrintJob& job, bool block) {
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(job.pid, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  job.pid = -1;
  return done > 0 ? ExitStatus(status) : 127;
}

// Whether the command has ended within `longest`. It is left to be reaped,
// so that its process group's number cannot go to another meanwhile.
bool EndsWithin(const PrintJob& job, std::chrono::milliseconds longest) {
  const auto until = std::chrono::steady_clock::now() + longest;
  auto step = std::chrono::milliseconds(1);
  for (;;) {
    siginfo_t info{};
    int answer;
    do {
      answer = ::waitid(P_PID, static_cast<id_t>(job.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (answer < 0 && errno == EINTR);
    // Not a child of ours any more: nothing to wait for.
    if (answer < 0 || info.si_pid == job.pid) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return false;
    const auto pause = std::min<std::chrono::steady_clock::duration>(step, until - now);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(pause).count();
    const timespec nap{static_cast<time_t>(nanoseconds / 1'000'000'000),
                       static_cast<long>(nanoseconds % 1'000'000'000)};
    ::nanosleep(&nap, nullptr);
    step = std::min(step * 2, std::chrono::milliseconds(16));
  }
}

}  // namespace

int StartPrintJob(const std::string& command, const std::string& log_path, PrintJob& job) {
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return errno;
  const int log = OpenLog(log_path);
  if (log < 0) {
    const int error = errno;
    ::close(input[0]);
    ::close(input[1]);
    return error;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  // The command line is the user's own setting: the shell runs it as typed.
  char shell[] = "sh";
  char dash_c[] = "-c";
  std::string line = command;
  char* argv[] = {shell, dash_c, line.data(), nullptr};
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  ::close(log);
  if (error != 0) {
    ::close(input[1]);
    return error;
  }
  job.input = input[1];
  job.pid = pid;
  return 0;
}

int FinishPrintJob(PrintJob& job) {
  ClosePrintJobInput(job);
  if (job.pid < 0) return 0;
  return Reap(job, /*block=*/true);
}

void ClosePrintJobInput(PrintJob& job) {
  if (job.input >= 0) ::close(job.input);
  job.input = -1;
}

std::optional<int> WaitPrintJob(PrintJob& job, std::chrono::milliseconds longest) {
  if (job.pid < 0) return 0;
  if (!EndsWithin(job, longest)) return std::nullopt;
  return Reap(job, /*block=*/false);
}

int StopPrintJob(PrintJob& job) {
  ClosePrintJobInput(job);
  if (job.pid < 0) return 0;
  // The shell is not reaped before the last signal, so the group's number
  // is still its own: the signals reach nobody else.
  ::kill(-job.pid, SIGTERM);
  EndsWithin(job, std::chrono::seconds(1));
  ::kill(-job.pid, SIGKILL);
  return Reap(job, /*block=*/true);
}

}  // namespace tb
