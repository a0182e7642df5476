#include "kept_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "pending_file.h"
#include "platform/core/quoted.h"
#include "text_file.h"

namespace fs = std::filesystem;

namespace pc {
namespace {

constexpr size_t MaxSettingsBytes = 64 << 10;  // as the settings are read

struct Line {
  std::string_view text;  // without its end
  std::string_view end;   // "\n", "\r\n", "\r" or nothing (the last line)
};

std::vector<Line> LinesWithEnds(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    size_t length = end < text.size() ? (text.substr(end, 2) == "\r\n" ? 2 : 1) : 0;
    lines.push_back({text.substr(0, end), text.substr(end, length)});
    text.remove_prefix(end + length);
  }
  return lines;
}

// The setting's name on a line ("scale" in "  scale = 3  # big"), as the settings are read.
std::string_view NameOn(std::string_view line) {
  const std::string_view setting = Trimmed(line.substr(0, line.find('#')));
  return Trimmed(setting.substr(0, setting.find('=')));
}

}  // namespace

std::string WithSettings(const std::string& text, const std::vector<Setting>& changed) {
  const bool mark = text.rfind("\xef\xbb\xbf", 0) == 0;
  std::vector<Line> lines = LinesWithEnds(std::string_view(text).substr(mark ? 3 : 0));
  std::string_view newline = "\n";  // the file's own, if it has lines
  if (!lines.empty() && !lines.front().end.empty()) newline = lines.front().end;
  std::vector<std::string> rewritten(lines.size());
  std::vector<std::string> added;
  for (const Setting& setting : changed) {
    const std::string line = setting.name + " = " + setting.value;
    size_t last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (NameOn(lines[i].text) == setting.name) last = i;
    }
    if (last == lines.size()) {
      added.push_back(line);
      continue;
    }
    // Its comment stays, after the blanks that set it apart.
    const std::string_view old = lines[last].text;
    const size_t hash = old.find('#');
    std::string comment;
    if (hash != std::string_view::npos) {
      const size_t blanks = old.substr(0, hash).find_last_not_of(" \t");
      comment = std::string(old.substr(blanks == std::string_view::npos ? hash : blanks + 1));
      if (comment.front() == '#') comment = " " + comment;
    }
    rewritten[last] = line + comment;
  }
  std::string out = mark ? "\xef\xbb\xbf" : "";
  for (size_t i = 0; i < lines.size(); ++i) {
    out += rewritten[i].empty() ? std::string(lines[i].text) : rewritten[i];
    out += i + 1 < lines.size() || added.empty() || !lines[i].end.empty() ? lines[i].end : newline;
  }
  for (const std::string& line : added) {
    out += line;
    out += newline;
  }
  return out;
}

bool KeepSettings(const std::string& path, const std::vector<Setting>& changed,
                  std::string& error) {
  if (changed.empty()) return true;
  const std::string cannot = "cannot keep the window's settings in " + Quoted(path) + ": ";
  // A settings file that links elsewhere (kept with the user's other files) stays a link:
  // the file it names is the one replaced.
  std::error_code code;
  fs::path file = path;
  if (fs::is_symlink(fs::symlink_status(file, code))) {
    file = fs::weakly_canonical(file, code);
    if (code) {
      error = cannot + code.message();
      return false;
    }
  }
  std::string text;
  std::string why;
  if (ReadTextFile(file.string(), MaxSettingsBytes, text, why) == TextFileRead::Refused) {
    error = cannot + why;
    return false;
  }
  fs::create_directories(file.parent_path(), code);
  if (code) {
    error = cannot + code.message();
    return false;
  }
  struct stat old {};
  const bool existed = ::stat(file.c_str(), &old) == 0;
  PendingFile pending;
  if (!pending.Create(file.string(), why) || !pending.WriteAll(WithSettings(text, changed), why)) {
    error = "cannot keep the window's settings: " + why;
    return false;
  }
  // The file keeps who may read it (and is on the disk before it takes the old one's place:
  // Commit).
  if (existed && ::fchmod(pending.fd(), old.st_mode & 07777) != 0) {
    error = cannot + std::strerror(errno);
    return false;
  }
  if (!pending.Commit(why)) {
    error = "cannot keep the window's settings: " + why;
    return false;
  }
  return true;
}

}  // namespace pc
