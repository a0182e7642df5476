// The window module's entry points, the only names it shows to the program that loads it.
#include "window/sdl_window.h"

extern "C" {

// The program and the module pass C++ objects to each other: they must come from one build.
__attribute__((visibility("default"))) const char* intros_window_interface() {
  return INTROS_WINDOW_INTERFACE;
}

__attribute__((visibility("default"))) int intros_run_in_window(
    const pc::WindowOptions* options, const pc::WindowedProgram* program) {
  return pc::window::RunInSdlWindow(*options, *program);
}
}
