// Small text files that a run reads before it starts (the settings file, --keys): read only
// when they are regular files of a bounded size, so that a pipe, a device (/dev/zero) or a
// huge file can neither block the program nor fill its memory; split into lines whatever
// the editor that wrote them used (LF, CRLF or CR alone, a UTF-8 byte-order mark first).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class TextFileRead {
  Read,
  Missing,  // there is no such file, or a folder on its way hides it (`error` says so too)
  Refused,  // not a regular file, too large, or unreadable: `error` says why
};

// Reads `path` into `text` if it is a regular file of at most `maxBytes` bytes. The file is
// opened without waiting (a FIFO with no writer does not block) and its type checked on
// the open descriptor, so that what is read is what was checked. `error` reads after
// "cannot read the key file 'PATH': ".
TextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text,
                          std::string& error);

// The lines of `text`, ended by LF, CRLF or CR alone, without a byte-order mark before the
// first one; a last line without an end counts too.
std::vector<std::string_view> TextLines(std::string_view text);

// `text` without the blanks (spaces, tabs) around it.
std::string_view Trimmed(std::string_view text);

}  // namespace pc
