// A program that this one runs for a while (ffmpeg) and that never outlives it. It runs in a
// process group of its own, so that the terminal's Ctrl+C reaches this program alone, which
// then ends its work properly; it dies with the thread that started it (PR_SET_PDEATHSIG),
// even when this program is killed outright; a second signal kills it at once (run_signals.h);
// and killing it kills its whole group, so that a wrapper script's children go with it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace pc {

class HelperProcess {
 public:
  using Clock = std::chrono::steady_clock;

  HelperProcess() = default;
  ~HelperProcess();  // kills it, if it still runs
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // Starts arguments[0], found on the PATH, with the descriptors `input` and `output` as its
  // standard ones (-1: /dev/null) and its messages kept in a scratch file. The signals this
  // program ignores only for its own sake (SIGPIPE, SIGXFSZ) are the helper's again; one
  // ignored since this program started stays ignored. False with `code` set to why it cannot
  // start (ENOENT: it is not on the PATH).
  bool Start(const std::vector<std::string>& arguments, int input, int output, int& code);

  bool running() const { return pid_ > 0; }

  // Waits until it has ended, at most until `deadline`: past it, the whole group is killed
  // and `late` set. Returns the wait status (0: it exited with status 0).
  int Wait(Clock::time_point deadline, bool& late);

  // Kills the whole group now (it is reaped by Wait or at destruction).
  void Kill();

  // Its last message that is not empty, without control bytes, and with every `hidden` (a
  // temporary file's name) shown as `shown`: what explains a failure.
  std::string LastMessage(const std::string& hidden, const std::string& shown) const;

 private:
  int Reap(bool block);

  pid_t pid_ = -1;
  int slot_ = -1;
  FILE* messages_ = nullptr;
};

// "exit status N" or "ended by SIGKILL": how a helper ended, for a message.
std::string HowItEnded(int status);

}  // namespace pc
