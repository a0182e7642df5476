// The programs in the browser: main() of the WebAssembly build of each program.
#pragma once

#include "platform/core/headless_run.h"

namespace pc::web {

// Runs `entry` in the page. The arguments, which the page passes from its address, are the
// native command line's key script and --headless:
//   --headless                      virtual time, as fast as it can
//   --hashes                        every retrace's picture hash (PictureHash) goes to the page
//   --press|--release|--tap KEY@WHEN   keys, as on the native command line
//   --stop rN                       end the run as retrace N falls due
// Without --headless the program plays in real time with the page's keyboard. Returns the
// program's exit code (2 for arguments it cannot take).
int RunInBrowser(const char* name, ProgramEntry entry, int argc, char** argv);

}  // namespace pc::web
