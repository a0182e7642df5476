// Built when the window backend is not: a windowed run is not possible.
#ifndef INTROS_HAVE_WINDOW
#include <iostream>

#include "platform/host/window.h"

namespace pc {

int RunInWindow(const WindowOptions& options, const WindowedProgram& program) {
  (void)options, (void)program;
  std::cerr << "this build has no window support; run with --headless\n";
  return 1;
}

}  // namespace pc
#endif
