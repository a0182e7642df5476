// RunInWindow: the window is a module of its own (window.so, which links SDL), loaded only
// when a window is asked for. It is looked for in one place, fixed when the program was built
// relative to the program's own file, never on a search path, in the environment or in the
// current folder: nothing from outside chooses the code that runs. Builds without SDL have
// no module, and a windowed run says it cannot be had.
#include <iostream>
#include <string>

#include "platform/host/window.h"

#ifdef INTROS_WINDOW_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/core/quoted.h"
#endif

namespace pc {

#ifndef INTROS_WINDOW_MODULE

int RunInWindow(const WindowOptions& options, const WindowedProgram& program) {
  (void)options, (void)program;
  std::cerr << "this build has no window support; run with --headless\n";
  return 1;
}

#else

namespace {

int NoModule(const std::string& name, const std::string& cause) {
  std::cerr << name << ": cannot open a window: " << WithoutControls(cause)
            << "; run with --headless to play without one\n";
  return 1;
}

// The folder of the running program's file, as the kernel names it.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return "";
  const std::string file(path, static_cast<size_t>(length));
  return file.substr(0, file.rfind('/') + 1);
}

}  // namespace

int RunInWindow(const WindowOptions& options, const WindowedProgram& program) {
  const std::string name = options.title.empty() ? "window" : options.title;
  const std::string folder = ProgramFolder();
  if (folder.empty()) return NoModule(name, "the program cannot find its own file");
  const std::string path = folder + INTROS_WINDOW_MODULE;
  // Loaded for good: SDL keeps threads and handlers of its own until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* error = ::dlerror();
    return NoModule(name, "the window module cannot be loaded (" +
                              std::string(error ? error : Quoted(path)) + ")");
  }
  using Interface = const char* (*)();
  using Run = int (*)(const WindowOptions*, const WindowedProgram*);
  const auto interface = reinterpret_cast<Interface>(::dlsym(module, "intros_window_interface"));
  const auto run = reinterpret_cast<Run>(::dlsym(module, "intros_run_in_window"));
  if (interface == nullptr || run == nullptr ||
      std::strcmp(interface(), INTROS_WINDOW_INTERFACE) != 0) {
    return NoModule(name, "the window module " + Quoted(path) + " is not this program's build");
  }
  return run(&options, &program);
}

#endif

}  // namespace pc
