// A test's own folder for the files it writes: made afresh under the temporary folder
// (TMPDIR, or /tmp) with a name that no other test, run, clone or user can take, readable by
// its owner alone, and removed with all it holds when the object goes.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

class TempFolder {
 public:
  // `label` starts the folder's name, to tell whose it is.
  explicit TempFolder(const std::string& label = "test") {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / (label + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = name.data();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
