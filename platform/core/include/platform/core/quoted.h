// Arguments shown in messages: between single quotes, with control bytes written out, so that
// a message stays one line and no escape sequence from an argument reaches the terminal.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// 'text', with newline, tab, carriage return and escape as \n, \t, \r, \e, other control
// bytes (and DEL) as \xHH, and a quote or backslash inside behind a backslash.
std::string Quoted(std::string_view text);

// The same escapes without the quotes, for text that is not an argument (another program's
// message).
std::string WithoutControls(std::string_view text);

}  // namespace pc
