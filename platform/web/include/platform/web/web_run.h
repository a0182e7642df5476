// The programs in the browser: main() of the WebAssembly build of each program.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/headless_run.h"
#include "platform/player/key_bindings.h"

namespace pc::web {

// Runs `entry` in the page. The arguments, which the page passes from its address, are read
// with the native command line's grammar and messages (page_options.h):
//   --headless                      virtual time, as fast as it can (stopped after 10 minutes
//                                   of machine time at the latest)
//   --hashes                        every retrace's picture hash (PictureHash) goes to the page
//   --press|--release|--tap KEY@WHEN   keys, as on the native command line, in their order
//   --stop WHEN                     end the run at WHEN (rN, Nms or N.Ns), as on the command line
//   --at WHEN                       refused with --headless, as on the command line
// Without --headless the program plays in real time with the page's keyboard. Returns the
// program's exit code, or 2 for arguments it cannot take (the page is told the message).
// `keys` are the program's own and what each does, which the viewer's help lists (the words
// of the program's --help).
int RunInBrowser(const char* name, ProgramEntry entry, const std::vector<player::KeyHelpLine>& keys,
                 int argc, char** argv);

// A program's table of its keys, {the key, what it does} each, as the viewer's help takes it.
template <size_t Count>
std::vector<player::KeyHelpLine> KeyHelpOf(const char* const (&keys)[Count][2]) {
  std::vector<player::KeyHelpLine> lines;
  for (const auto& key : keys) lines.push_back({key[0], key[1]});
  return lines;
}

}  // namespace pc::web
