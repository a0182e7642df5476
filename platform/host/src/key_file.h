// Key-script files for --keys and --save-keys: one key event a line, in the syntax of the key
// options ("--press space@1234ms", "--tap esc@r700"; the dashes may be left out), blank lines
// and "#" comments ignored. A run's saved events played from such a file give the same run
// (KeyFileText, key_script.h, writes them).
#pragma once

#include <string>
#include <vector>

#include "platform/core/key_script.h"

namespace pc {

// Reads the events of `path` after those already in `keys`; false with `error` set
// ("FILE:LINE: what is wrong", or why the file cannot be read).
bool ReadKeyFile(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error);

}  // namespace pc
