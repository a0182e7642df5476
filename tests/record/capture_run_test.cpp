// A whole run's capture, file for file: the PNGs are deflated on several threads, and must
// come out in order and byte for byte as one thread made them. The digest was taken from
// bounce's capture when each file was still deflated and written in turn; it holds for
// Debian 12's libpng and zlib (another zlib may deflate differently).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_command.h"
#include "temp_folder.h"

namespace {

using test_support::RunCommand;

TEST(CaptureRun, EveryFileInOrderAndByteForByteAsOneThreadWroteThem) {
  const test_support::TempFolder dir("capture-run");
  const std::string capture = (dir / "capture").string();
  const auto run = RunCommand(std::string(BOUNCE_PATH) + " --headless --capture " + capture);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(capture)) {
    files += entry.path().extension() == ".png";
  }
  EXPECT_EQ(files, 1388u);  // 1,387 retraces and the picture at exit
  // The shell's glob sorts the names, so this is the files in their order.
  const auto digest = RunCommand("cd " + capture + " && cat ./*.png | sha256sum");
  EXPECT_EQ(digest.out.substr(0, 64),
            "199d170140307112e668562e3c1c2473908eb5997bcb4b207e08017622de5ff5");
}

}  // namespace
