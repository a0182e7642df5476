/*
 * Loads a bounded file into a string and cuts text into lines and trimmed pieces. ReadTextFile
 * carries one outcome through every check and the read loop, so that all paths after a successful
 * open meet at the same close. TextLines and Trimmed copy no characters: they return views into
 * the caller's text, which must outlive them.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {
namespace {

// Picks the largest unit that divides the size exactly: 65536 gives "64 KiB", 1500 stays "1500
// bytes".
std::string SizeName(size_t bytes) {
  if (bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

TextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text,
                          std::string& error) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, because the later calls may change errno.
    const int why = errno;
    error = std::strerror(why);
    // A folder on the way that may not be searched (another user's home) hides the file.
    struct stat status {};
    // stat needs no read permission on the file itself, so when it succeeds after EACCES the file
    // exists and is refused, not missing.
    const bool hidden = why == EACCES && ::stat(path.c_str(), &status) != 0;
    return why == ENOENT || why == ENOTDIR || hidden ? TextFileRead::Missing
                                                     : TextFileRead::Refused;
  }
  struct stat status {};
  TextFileRead outcome = TextFileRead::Read;
  if (::fstat(fd, &status) != 0) {
    error = std::strerror(errno);
    outcome = TextFileRead::Refused;
  } else if (S_ISDIR(status.st_mode)) {
    error = "it is a folder";
    outcome = TextFileRead::Refused;
  } else if (!S_ISREG(status.st_mode)) {
    error = "it is not a regular file";
    outcome = TextFileRead::Refused;
  }
  // The file may grow while it is read: no more than one byte past the limit is taken.
  char buffer[65536];
  while (outcome == TextFileRead::Read) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      outcome = TextFileRead::Refused;
    } else if (got == 0) {
      break;
    } else if (text.size() + static_cast<size_t>(got) > maxBytes) {
      error = "it is larger than " + SizeName(maxBytes);
      outcome = TextFileRead::Refused;
    } else {
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  // A failure midway leaves a partial text behind, which callers must not see.
  if (outcome != TextFileRead::Read) text.clear();
  return outcome;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // With no line end left, npos is cut down to the text's size and the rest becomes the last
    // line.
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    size_t next = end;
    // For "a\r\nb", end is 1 and next is 3, so CRLF counts as one end. A final line end adds no
    // empty line after it.
    if (next < text.size()) next += text.substr(next, 2) == "\r\n" ? 2 : 1;
    text.remove_prefix(next);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Blank text leaves here, so the search from the back below is sure to find a character.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace pc
