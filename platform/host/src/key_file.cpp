#include "key_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/quoted.h"

namespace pc {
namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

const char* ActionName(ScriptedKey::Action action) {
  switch (action) {
    case ScriptedKey::Action::Press:
      return "press";
    case ScriptedKey::Action::Release:
      return "release";
    case ScriptedKey::Action::Tap:
      break;
  }
  return "tap";
}

std::string NameOf(KeyCode code) {
  for (const std::string& name : KeyNames()) {
    const auto key = KeyByName(name);
    if (key && key->scanCode == code.scanCode && key->extended == code.extended) return name;
  }
  return "?";
}

}  // namespace

bool ReadKeyFile(const std::string& path, std::vector<ScriptedKey>& keys, std::string& error) {
  // A key file is a file of lines: a device or a pipe (/dev/zero) could be read for ever.
  constexpr std::uintmax_t MaxBytes = 16 << 20;
  std::error_code code;
  const auto status = std::filesystem::status(path, code);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "cannot read the key file " + Quoted(path) + ": it is not a regular file";
    return false;
  }
  if (std::filesystem::exists(status) && std::filesystem::file_size(path, code) > MaxBytes) {
    error = "cannot read the key file " + Quoted(path) + ": it is larger than 16 MiB";
    return false;
  }
  std::ifstream file(path);
  if (!file) {
    error = "cannot read the key file " + Quoted(path);
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    std::string_view text = line;
    text = Trimmed(text.substr(0, text.find('#')));
    if (text.empty()) continue;
    if (text.substr(0, 2) == "--") text.remove_prefix(2);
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
      error = where + Quoted(std::string(word)) + " is not press, release or tap KEY@WHEN";
      return false;
    }
    ScriptedKey key;
    if (!ParseScriptedKey(action, value, key, error)) {
      error = where + error;
      return false;
    }
    keys.push_back(key);
  }
  if (file.bad()) {
    error = "cannot read the key file " + Quoted(path);
    return false;
  }
  return true;
}

std::string KeyFileText(const std::string& program, const std::vector<ScriptedKey>& keys) {
  std::ostringstream text;
  text << "# " << program << " key events, one a line (play them with --keys FILE)\n";
  for (const ScriptedKey& key : keys) {
    text << "--" << ActionName(key.action) << ' ' << NameOf(key.key) << '@';
    if (key.retrace != 0) {
      text << 'r' << key.retrace << '\n';
    } else {
      text << key.ms << "ms\n";
    }
  }
  return text.str();
}

}  // namespace pc
