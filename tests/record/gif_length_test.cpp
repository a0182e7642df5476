// GIFs of whole runs of the real programs last as long as the runs, as players time them:
// ffprobe, like browsers, plays a delay under two hundredths of a second as a tenth.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/clock.h"
#include "record/recorder.h"
#include "run_command.h"
#include "temp_folder.h"

namespace {

using test_support::RunCommand;

// The number after "name": in a run's JSON report.
uint64_t ReportNumber(const std::string& path, const std::string& name) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  const std::string key = "\"" + name + "\":";
  const size_t at = text.str().find(key);
  if (at == std::string::npos) return 0;
  return std::stoull(text.str().substr(at + key.size()));
}

TEST(GifLength, WholeRunsLastTheirRealLengthWhateverThePictureRate) {
  if (RunCommand("command -v ffprobe >/dev/null").exitCode != 0) {
    GTEST_SKIP() << "ffprobe is not installed";
  }
  struct Case {
    const char* program;
    const char* options;
  };
  for (const Case c : {Case{BOUNCE_PATH, ""}, Case{VECTOR_PATH, " --tap esc@r700"}}) {
    for (const int every : {1, 2, 3, 7}) {
      const std::string name =
          std::string(c.program) + c.options + ", every " + std::to_string(every);
      const test_support::TempFolder dir("gif-length");
      const std::string gif = (dir / "run.gif").string();
      const std::string report = (dir / "report.json").string();
      const auto run =
          RunCommand(std::string(c.program) + " --headless" + c.options + " --record-every " +
                     std::to_string(every) + " --record " + gif + " --report " + report);
      ASSERT_EQ(run.exitCode, 0) << name << ": " << run.err;
      const auto probe =
          RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + gif);
      ASSERT_EQ(probe.exitCode, 0) << name << ": " << probe.err;
      // The run's retraces, then the screen it left held: to one picture and the hundredth
      // that the last frame may add.
      const uint64_t retraces = ReportNumber(report, "retraces") + pc::ExitHoldRetraces;
      ASSERT_GT(retraces, pc::ExitHoldRetraces) << name;
      EXPECT_NEAR(std::stod(probe.out), retraces / pc::RetraceHz, (every / pc::RetraceHz) + 0.01)
          << name;
    }
  }
}

}  // namespace
