/*
 * Turns a text file of key events into ScriptedKey entries. The file is read whole, then taken
 * line by line: the comment is cut off, the rest is split into an action word and a value, and the
 * value goes to ParseScriptedKey. The first bad line ends the reading, and the events of the lines
 * above it stay in `keys`.
 */
#include "key_file.h"

#include "platform/core/quoted.h"
#include "text_file.h"

namespace pc {

bool ReadKeyFile(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error) {
  // A key file is a file of lines: a device or a pipe (/dev/zero) could be read for ever.
  constexpr size_t MaxBytes = 16 << 20;
  std::string contents;
  if (ReadTextFile(path, MaxBytes, contents, error) != TextFileRead::Read) {
    error = "cannot read the key file " + Quoted(path) + ": " + error;
    return false;
  }
  int number = 0;
  for (const std::string_view line : TextLines(contents)) {
    // Blank and comment lines count too, so the number in an error is the one an editor shows.
    ++number;
    std::string_view text = Trimmed(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    if (text.substr(0, 2) == "--") text.remove_prefix(2);
    // "--press=space@1234ms" gives the word press and the value space@1234ms, just as it does with
    // a space or a tab between them.
    const size_t split = text.find_first_of(" \t=");
    const std::string_view word = text.substr(0, split);
    const std::string value(split == std::string_view::npos ? "" : Trimmed(text.substr(split + 1)));
    const std::string where = WithoutControls(path) + ":" + std::to_string(number) + ": ";
    ScriptedKey::Action action = ScriptedKey::Action::Tap;
    if (word == "press") {
      action = ScriptedKey::Action::Press;
    } else if (word == "release") {
      action = ScriptedKey::Action::Release;
    } else if (word != "tap") {
      error = where + Quoted(word) + " is not press, release or tap KEY@WHEN";
      return false;
    }
    ScriptedKey key;
    if (!ParseScriptedKey(action, value, key, error)) {
      error = where + error;
      return false;
    }
    keys.push_back(key);
  }
  return true;
}

}  // namespace pc
