// The window itself, as the window module runs it (RunInWindow loads the module and calls
// this); the window's tests call it directly.
#pragma once

#include "platform/host/window.h"

namespace pc::window {

int RunInSdlWindow(const WindowOptions& options, const WindowedProgram& program);

}  // namespace pc::window
