// SIGINT, SIGTERM, SIGHUP and SIGQUIT during a run. The first one asks the run to end
// cleanly: the machine stops at its next moment, every output is finished with what it has
// (a recording gets no closing hold) and the exit status is 128 + the signal's number, as a
// shell reports a process that a signal ended. A second one ends the process at once from the
// handler itself: it kills the helper processes (ffmpeg) with their groups, removes every
// temporary file of an output still being written and dies of that signal. A signal that was
// ignored when the program started stays ignored.
//
// The handler may only do what is safe in a signal handler, so the temporary files and the
// helpers are kept in fixed tables of their own, which any thread may add to and remove from.
#pragma once

#include <sys/types.h>

#include <string>

namespace pc {

// Installs the handlers (once; later calls do nothing). Also ignores SIGPIPE, so that a
// helper that dies shows as a failed write, and SIGXFSZ, so that a file grown past the
// size limit (ulimit -f) shows as a failed write rather than ending the process.
void InstallRunSignals();

// The first signal that asked the run to end, or 0.
int RequestedSignal();

// "SIGINT" for SIGINT, and so on.
std::string SignalName(int signal);

// A temporary file that the second signal removes. Returns its slot, or -1 when the table
// is full (the file is then left to the run's own cleanup).
int KeepTemporaryFile(const std::string& path);
void ForgetTemporaryFile(int slot);

// A helper process that the second signal kills, with its process group.
int KeepHelperProcess(pid_t pid);
void ForgetHelperProcess(int slot);

}  // namespace pc
