#include "helper_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/core/quoted.h"
#include "run_signals.h"

extern char** environ;

namespace pc {
namespace {

// The program's file as execvp would find it; empty with `code` set when there is none.
std::string FindProgram(const std::string& name, int& code) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  code = ENOENT;
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      code = EACCES;
    }
    start = end + 1;
  }
  return "";
}

// In the child, between fork and exec: only what is safe there.
[[noreturn]] void BecomeHelper(pid_t parent, const char* file, char* const* argv,
                               const int (&descriptors)[3], int report) {
  // This program's handlers would run in the child until exec replaces them: defaults
  // first, while every signal is still blocked. An ignored ending signal stays ignored.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    ::sigaction(signal, nullptr, &old);
    if (old.sa_handler != SIG_IGN) ::signal(signal, SIG_DFL);
  }
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
  ::setpgid(0, 0);
  // Dies with the thread that started it; that thread may have gone already.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  // Out of the way of 0 to 2 first, so that no descriptor overwrites another one.
  int moved[3];
  for (int i = 0; i < 3; ++i) {
    const int from = descriptors[i] >= 0 ? descriptors[i] : ::open("/dev/null", O_RDWR);
    moved[i] = ::fcntl(from, F_DUPFD, 3);
  }
  for (int i = 0; i < 3; ++i) {
    ::dup2(moved[i], i);
    ::close(moved[i]);
  }
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(file, argv, environ);
  const int code = errno;
  ssize_t ignored = ::write(report, &code, sizeof code);
  (void)ignored;
  ::_exit(127);
}

}  // namespace

HelperProcess::~HelperProcess() {
  if (pid_ > 0) {
    Kill();
    Reap(true);
  }
  if (messages_ != nullptr) std::fclose(messages_);
}

bool HelperProcess::Start(const std::vector<std::string>& arguments, int input, int output,
                          int& code) {
  if (arguments.empty() || pid_ > 0) return false;
  if (messages_ == nullptr) messages_ = std::tmpfile();
  const int errors = messages_ != nullptr ? ::fileno(messages_) : -1;
  const std::string file = FindProgram(arguments[0], code);
  if (file.empty()) return false;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int descriptors[3] = {input, output, errors};

  // The child tells through this pipe why exec failed; it closes at a successful exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    code = errno;
    return false;
  }
  // No handler of this program may run in the child, and the parent holds the signals until
  // the child is in the table that a second signal kills.
  sigset_t all, old;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &old);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) BecomeHelper(parent, file.c_str(), argv.data(), descriptors, report[1]);
  if (pid > 0) {
    // Both sides set the group, so that it exists before either goes on.
    ::setpgid(pid, pid);
    pid_ = pid;
    slot_ = KeepHelperProcess(pid);
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::close(report[1]);
  if (pid < 0) {
    code = errno;
    ::close(report[0]);
    return false;
  }
  int failed = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &failed, sizeof failed);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failed)) {
    Reap(true);
    code = failed;
    return false;
  }
  return true;
}

void HelperProcess::Kill() {
  if (pid_ > 0) ::kill(-pid_, SIGKILL);
}

int HelperProcess::Reap(bool block) {
  // Seen ended but not yet reaped, the leader keeps its group's number from being reused:
  // whatever it left running in its group is killed with certainty.
  siginfo_t info{};
  int ended = 0;
  do {
    ended =
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
  } while (ended < 0 && errno == EINTR);
  if (ended == 0 && info.si_pid != pid_) return 0;  // still running
  int status = -1;                                  // unknown: not ours to wait for any more
  if (ended == 0) {
    ::kill(-pid_, SIGKILL);
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ForgetHelperProcess(slot_);
  slot_ = -1;
  pid_ = -1;
  return status;
}

int HelperProcess::Wait(Clock::time_point deadline, bool& late) {
  late = false;
  if (pid_ <= 0) return 0;
  for (;;) {
    const int status = Reap(false);
    if (pid_ <= 0) return status;
    if (Clock::now() >= deadline) {
      late = true;
      Kill();
      return Reap(true);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string HelperProcess::LastMessage(const std::string& hidden, const std::string& shown) const {
  if (messages_ == nullptr) return "";
  std::rewind(messages_);
  std::string last, line;
  for (int c = std::fgetc(messages_); c != EOF; c = std::fgetc(messages_)) {
    if (c == '\n') {
      if (!line.empty()) last = line;
      line.clear();
    } else if (c != '\r') {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) last = line;
  if (!hidden.empty()) {
    for (size_t at = last.find(hidden); at != std::string::npos;
         at = last.find(hidden, at + shown.size()))
      last.replace(at, hidden.size(), shown);
  }
  return WithoutControls(last);
}

std::string HowItEnded(int status) {
  if (status < 0) return "its end could not be seen";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "ended by " + SignalName(WTERMSIG(status));
}

}  // namespace pc
