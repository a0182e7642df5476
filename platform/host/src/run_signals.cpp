#include "run_signals.h"

#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace pc {
namespace {

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t PathBytes = 4096;

// A slot is free (0), being filled or emptied (1), or holds something the handler uses (2).
enum SlotState : int { Free = 0, Busy = 1, Held = 2 };

struct FileSlot {
  std::atomic<int> state{Free};
  char path[PathBytes] = {};
};
struct HelperSlot {
  std::atomic<int> state{Free};
  std::atomic<pid_t> pid{0};
};

std::array<FileSlot, 16> files;
std::array<HelperSlot, 4> helpers;
std::atomic<int> requested{0};
std::atomic<bool> installed{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

void EndAtOnce(int signal) {
  for (HelperSlot& helper : helpers) {
    if (helper.state.load() == Held) ::kill(-helper.pid.load(), SIGKILL);  // its whole group
  }
  for (FileSlot& file : files) {
    if (file.state.load() == Held) ::unlink(file.path);
  }
  // Die of the signal itself, so that whoever waits for this process sees what ended it;
  // SIGQUIT's core file would be a file left behind.
  const struct rlimit noCore {};
  ::setrlimit(RLIMIT_CORE, &noCore);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  ::sigaction(signal, &action, nullptr);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (!requested.compare_exchange_strong(none, signal)) EndAtOnce(signal);
  errno = savedErrno;
}

template <typename Slots, typename Fill>
int Take(Slots& slots, Fill fill) {
  for (size_t i = 0; i < slots.size(); ++i) {
    int expected = Free;
    if (slots[i].state.compare_exchange_strong(expected, Busy)) {
      fill(slots[i]);
      slots[i].state.store(Held);
      return static_cast<int>(i);
    }
  }
  return -1;
}

template <typename Slots>
void Give(Slots& slots, int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return;
  slots[static_cast<size_t>(slot)].state.store(Busy);
  slots[static_cast<size_t>(slot)].state.store(Free);
}

}  // namespace

void InstallRunSignals() {
  if (installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  ::sigemptyset(&action.sa_mask);
  for (const int signal : EndingSignals) ::sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : EndingSignals) {
    // A signal ignored from the start (SIGHUP under nohup, SIGINT and SIGQUIT in a
    // background job of a script) was meant not to end this program: it stays ignored.
    struct sigaction old {};
    ::sigaction(signal, nullptr, &old);
    if (old.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

int RequestedSignal() {
  return requested.load();
}

std::string SignalName(int signal) {
  if (const char* name = ::sigabbrev_np(signal)) return std::string("SIG") + name;
  return "signal " + std::to_string(signal);
}

int KeepTemporaryFile(const std::string& path) {
  if (path.size() >= PathBytes) return -1;
  return Take(files,
              [&](FileSlot& slot) { std::memcpy(slot.path, path.c_str(), path.size() + 1); });
}

void ForgetTemporaryFile(int slot) {
  Give(files, slot);
}

int KeepHelperProcess(pid_t pid) {
  return Take(helpers, [&](HelperSlot& slot) { slot.pid.store(pid); });
}

void ForgetHelperProcess(int slot) {
  Give(helpers, slot);
}

}  // namespace pc
