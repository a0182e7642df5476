// Times two commands side by side: runs them in turn, PAIRS times each, with their output
// thrown away, and prints each one's median wall time and CPU time (user + system, from the
// kernel's account of the child) and the first's medians over the second's.
// Usage: run_cost PAIRS "COMMAND A" "COMMAND B"   (the words of a command split at spaces)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Cost {
  double wallMs = 0;
  double cpuMs = 0;
};

double Ms(const timeval& time) {
  return time.tv_sec * 1e3 + time.tv_usec / 1e3;
}

bool RunOnce(const std::vector<std::string>& words, Cost& cost) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  cost.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  cost.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<std::string> Words(const char* command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc == 4 ? std::atoi(argv[1]) : 0;
  if (pairs <= 0) {
    std::fprintf(stderr, "usage: run_cost PAIRS \"COMMAND A\" \"COMMAND B\"\n");
    return 2;
  }
  const std::vector<std::string> commands[2] = {Words(argv[2]), Words(argv[3])};
  std::vector<double> wall[2], cpu[2];
  for (int pair = 0; pair < pairs; ++pair) {
    for (int which = 0; which < 2; ++which) {
      Cost cost;
      if (!RunOnce(commands[which], cost)) {
        std::fprintf(stderr, "run_cost: %s failed\n", argv[2 + which]);
        return 1;
      }
      wall[which].push_back(cost.wallMs);
      cpu[which].push_back(cost.cpuMs);
    }
  }
  double wallMedian[2], cpuMedian[2];
  for (int which = 0; which < 2; ++which) {
    wallMedian[which] = Median(wall[which]);
    cpuMedian[which] = Median(cpu[which]);
    std::printf("  %s: %.2f ms wall, %.2f ms CPU (medians of %d)\n", argv[2 + which],
                wallMedian[which], cpuMedian[which], pairs);
  }
  std::printf("  ratio: %.2fx wall, %.2fx CPU\n", wallMedian[0] / wallMedian[1],
              cpuMedian[0] / cpuMedian[1]);
  return 0;
}
