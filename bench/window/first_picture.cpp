// How long a program takes from its start to its first picture on the X server: runs the
// command, then looks at the screen every half millisecond (a few rows across it) until
// anything there is not black, prints the milliseconds and ends the command (SIGTERM). With
// --then-wait it lets the command run to its end instead.
// Usage: first_picture [--then-wait] COMMAND [ARGUMENT]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

bool AnythingShown(Display* x, Window root, int width, int height) {
  for (int part = 1; part < 16; ++part) {
    const int y = height * part / 16;
    XImage* row = XGetImage(x, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (row == nullptr) continue;
    bool lit = false;
    for (int i = 0; i < width && !lit; i += 2) lit = (XGetPixel(row, i, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
    if (lit) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool thenWait = argc > 1 && std::strcmp(argv[1], "--then-wait") == 0;
  if (thenWait) ++first;
  if (first >= argc) {
    std::fprintf(stderr, "usage: first_picture [--then-wait] COMMAND [ARGUMENT]...\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "first_picture: no X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(x);
  XWindowAttributes screen{};
  XGetWindowAttributes(x, root, &screen);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // The command's own output is not ours to print.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&child, argv[first], &quiet, nullptr, argv + first, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    std::fprintf(stderr, "first_picture: cannot run %s\n", argv[first]);
    return 1;
  }
  double ms = -1;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    if (AnythingShown(x, root, screen.width, screen.height)) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  XCloseDisplay(x);
  std::printf("%.1f\n", ms);
  std::fflush(stdout);
  if (!thenWait) kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  return ms < 0 ? 1 : 0;
}
