// The programs in the browser: main() of the WebAssembly build of each program.
#pragma once

#include "platform/core/headless_run.h"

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
int RunInBrowser(const char* name, ProgramEntry entry, int argc, char** argv);

}  // namespace pc::web
