// Arguments shown in messages: between single quotes, with control bytes written out, so that
// a message stays one line and no escape sequence from an argument reaches the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// Longer text is cut in messages (a key file's token may be megabytes long).
constexpr size_t MaxQuotedBytes = 256;

// 'text', with newline, tab, carriage return and escape as \n, \t, \r, \e, other control
// bytes (and DEL) as \xHH, and a quote or backslash inside behind a backslash. Text longer
// than MaxQuotedBytes shows its beginning and its length: 'abc'... (15728640 bytes).
std::string Quoted(std::string_view text);

// The same escapes without the quotes, for text that is not an argument (another program's
// message).
std::string WithoutControls(std::string_view text);

}  // namespace pc
