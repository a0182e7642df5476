// The window's looks kept in the settings file: the user's lines, comments, line ends and
// byte-order mark stay; only the lines of the settings that changed are rewritten.
#include "kept_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/quoted.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(KeptSettings, OnlyTheLinesOfWhatChangedAreRewritten) {
  struct Case {
    const char* before;
    const char* after;
  };
  const std::vector<pc::Setting> changed = {{"scaling", "integer"}, {"crt", "no"}};
  for (const Case c : {
           Case{"", "scaling = integer\ncrt = no\n"},
           // Comments, blanks, other settings and lines that are wrong stay as they are.
           Case{"# mine\n\nscale = 3\nscaling=sharp   # crisp\ncolour = green\ncrt\n",
                "# mine\n\nscale = 3\nscaling = integer   # crisp\ncolour = green\ncrt = no\n"},
           // The last line that sets it is the one that counts.
           Case{"crt = yes\ncrt = yes # again\n",
                "crt = yes\ncrt = no # again\nscaling = integer\n"},
           // The file's own line ends and byte-order mark; a last line without an end.
           Case{"\xef\xbb\xbfscale = 2\r\ncrt\r\n",
                "\xef\xbb\xbfscale = 2\r\ncrt = no\r\nscaling = integer\r\n"},
           Case{"scale = 2\rcrt = yes", "scale = 2\rcrt = no\rscaling = integer\r"},
           Case{"scale = 2", "scale = 2\nscaling = integer\ncrt = no\n"},
           // A name inside a comment or a value is no setting.
           Case{"# crt = yes\naspect = crt\n",
                "# crt = yes\naspect = crt\nscaling = integer\ncrt = no\n"},
       }) {
    EXPECT_EQ(pc::WithSettings(c.before, changed), c.after) << pc::Quoted(c.before);
  }
}

TEST(KeptSettings, TheFileIsReplacedWholeOrLeftAsItWas) {
  const test_support::TempFolder folder("kept-settings");
  std::string error;
  // Made with its folder when missing.
  const fs::path made = folder / "config/bbs-intros/settings";
  ASSERT_TRUE(pc::KeepSettings(made.string(), {{"aspect", "1:1"}}, error)) << error;
  EXPECT_EQ(ReadFile(made), "aspect = 1:1\n");

  // Who may read it stays; a link stays a link, to the file it named.
  const fs::path real = folder / "dotfiles-settings";
  std::ofstream(real) << "# kept elsewhere\ncrt\n";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = folder / "link";
  fs::create_symlink(real, link);
  ASSERT_TRUE(pc::KeepSettings(link.string(), {{"crt", "no"}}, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "# kept elsewhere\ncrt = no\n");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // What is no settings file is not replaced.
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(pc::KeepSettings(fifo.string(), {{"crt", "no"}}, error));
  EXPECT_EQ(error, "cannot keep the window's settings in " + pc::Quoted(fifo.string()) +
                       ": it is not a regular file");
  EXPECT_TRUE(fs::is_fifo(fifo));
  const fs::path large = folder / "large";
  std::ofstream(large) << std::string(100'000, '#');
  EXPECT_FALSE(pc::KeepSettings(large.string(), {{"crt", "no"}}, error));
  EXPECT_EQ(fs::file_size(large), 100'000u);
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace
