// The window's looks chosen with its keys (scaling, aspect, CRT, full screen), kept in the
// settings file for the next run. The file is the user's: only the lines of the settings
// that changed are rewritten (the last line that sets each, which is the one that counts,
// with its comment), a setting it lacks is added at the end, and every other line, comment,
// line end and byte-order mark stays as it was. The new file is written beside the old one
// and takes its place in one rename, so that a crash leaves one or the other, never half.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct Setting {
  std::string name;   // a long option's name: "crt"
  std::string value;  // "yes"
};

// The text of the settings file `text` with `changed` set in it.
std::string WithSettings(const std::string& text, const std::vector<Setting>& changed);

// Sets `changed` in the settings file at `path` (made, with its folder, when missing); false
// with `error` set ("cannot keep the window's settings in 'PATH': why") when it cannot be
// read as a settings file or written, and then it is left as it was.
bool KeepSettings(const std::string& path, const std::vector<Setting>& changed, std::string& error);

}  // namespace pc
