#include "console/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
  if (job.input >= 0) ::close(job.input);
  job.input = -1;
  if (job.pid < 0) return 0;
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(job.pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  job.pid = -1;
  if (done < 0) return 127;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

}  // namespace tb
