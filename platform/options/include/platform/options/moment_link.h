// A moment of a run as others can open it again: the command line that opens the window
// paused there and the page's address that opens the page paused there, with the key events
// that led to it. Both are read back by the one option table (--at, --press, --release,
// --tap), so the link gives the same picture everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/key_script.h"

namespace pc {

struct MomentLink {
  std::string commandLine;  // bounce --at r600 --tap space@r500
  std::string pageLink;     // index.html?play=bounce&at=r600&tap=space@r500
};

// The link to retrace `retrace` of `program` after the key events `events` (in order, as the
// run played them: those after the retrace are left out, but a tap's release with its
// press). `page` is the page's address, before its "?".
MomentLink LinkToMoment(std::string_view program, const std::vector<KeyScript::Event>& events,
                        uint64_t retrace, std::string_view page = "index.html");

// `word` as one word of a POSIX shell: as it is when it holds only characters no shell takes
// for its own, else between single quotes (a quote inside as '\'').
std::string ShellWord(std::string_view word);

// `value` for a URL's query: letters, digits and -._~@:, kept, every other byte as %XX, so
// that URLSearchParams gives the value back whatever it holds.
std::string QueryValue(std::string_view value);

}  // namespace pc
