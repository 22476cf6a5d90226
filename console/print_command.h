// A print command: the user's command line run by /bin/sh -c with one
// printout on its standard input, as one print job.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace tb {

struct PrintJob {
  int input = -1;  // the write end of the command's standard input
  pid_t pid = -1;
};

// Starts the command in its own process group, so that the terminal's
// Ctrl-C ends the program but not a job already handed over. Its output
// and errors are appended to log_path, or discarded when that cannot be
// opened: never the terminal. Answers 0 or the errno of the failed start.
int StartPrintJob(const std::string& command, const std::string& log_path, PrintJob& job);

// Closes the command's input and waits for it. Answers its exit status:
// 0 done, 126 or 127 the shell could not run it, 128 + n ended by signal n.
int FinishPrintJob(PrintJob& job);

// Closes the command's input: the whole printout is handed over.
void ClosePrintJobInput(PrintJob& job);

// Waits at most `longest` for the command to end, sleeping in short steps.
// Answers its exit status as FinishPrintJob does, or nothing while it runs.
std::optional<int> WaitPrintJob(PrintJob& job, std::chrono::milliseconds longest);

// Ends the command and whatever it started: SIGTERM to its process group,
// then SIGKILL to what is left once the command has ended or a second has
// passed. Answers its exit status.
int StopPrintJob(PrintJob& job);

// Whether an exit status means the command could not be run at all.
inline bool CouldNotRun(int status) { return status == 126 || status == 127; }

}  // namespace tb
