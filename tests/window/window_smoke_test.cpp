// One run in a real window on an X server of its own (Xvfb): the window opens at 4:3, shows
// the picture in the DAC's colours, a key typed into it with xdotool reaches the program one
// byte at a time, the last text screen stays until a key, and the program's exit code comes
// back. Where Xvfb or xdotool is missing or cannot start, the test says so and is skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/host/window.h"
#include "platform/player/key_bindings.h"
#include "platform/player/overlay.h"
#include "run_command.h"
#include "temp_folder.h"
#include "text_pattern.h"
#include "window/scaling.h"
#include "window/sdl_window.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pc {
namespace {

pc::WindowOptions Titled(const char* title) {
  pc::WindowOptions options;
  options.title = title;
  return options;
}

using namespace std::chrono_literals;

// Sets an environment variable (or removes it) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool OnPath(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb on a display number it picks itself.
class Xvfb {
 public:
  Xvfb() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The server goes with the test process, even when that is killed.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      // -noreset: a server that resets when its last client leaves refuses the connection
      // that comes next (a probe of the display, then the window).
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

std::string Shell(const std::string& command) {
  return test_support::RunCommand(command).out;
}

// What a window manager sends when the window's close button is clicked.
void AskToClose(Display* x, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
}

// What the test's own connection to the X server sees of the window.
struct Seen {
  int width = 0;
  int height = 0;
  unsigned long left = 0;    // the pixel a quarter across, half way down
  unsigned long right = 0;   // three quarters across
  unsigned long corner = 0;  // two pixels in from the top left
};

std::optional<Seen> Look(Display* x, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  Seen seen{attributes.width, attributes.height, 0, 0, 0};
  XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(seen.width),
                            static_cast<unsigned>(seen.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  seen.left = XGetPixel(image, seen.width / 4, seen.height / 2) & 0xFFFFFF;
  seen.right = XGetPixel(image, seen.width * 3 / 4, seen.height / 2) & 0xFFFFFF;
  seen.corner = XGetPixel(image, 2, 2) & 0xFFFFFF;
  XDestroyImage(image);
  return seen;
}

// Looks at the window every `every` until `wanted` holds of what is seen or `giveUp` comes;
// returns the last look.
template <typename Wanted>
std::optional<Seen> LookUntil(Display* x, Window window,
                              std::chrono::steady_clock::time_point giveUp,
                              std::chrono::milliseconds every, Wanted wanted) {
  std::optional<Seen> seen;
  while (std::chrono::steady_clock::now() < giveUp) {
    seen = Look(x, window);
    if (seen && wanted(*seen)) break;
    std::this_thread::sleep_for(every);
  }
  return seen;
}

// The window with that title, once it is shown (0 when none comes). SDL may make its window
// afresh while it sets up its renderer, and a close request sent to the first one is lost:
// only a window that is still there and viewable counts.
Window FindWindow(Display* x, const std::string& title,
                  std::chrono::steady_clock::time_point giveUp) {
  while (std::chrono::steady_clock::now() < giveUp) {
    const std::string id =
        Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    if (!id.empty()) {
      const Window window = std::stoul(id);
      if (Look(x, window)) return window;
    }
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

// Presses space until the run is over (a key ends only the screen the program left, so one
// sent a moment too early is not enough), and closes the window if it is still there after a
// while, so that a failing test ends rather than hangs.
void Dismiss(Display* x, Window window, const std::string& focus, const std::atomic<bool>& over) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!over && std::chrono::steady_clock::now() < limit) {
    Shell(focus + " key space");
    std::this_thread::sleep_for(200ms);
  }
  if (!over) AskToClose(x, window);
}

// Graphics mode, left half DAC colour 1 (red), right half colour 2 (blue), until the
// program has had the A key's press and release; then a text screen, and exit code 7.
struct StandIn {
  std::mutex mutex;
  std::vector<uint8_t> bytes;
  std::atomic<bool> sawKey{false};
  std::atomic<bool> finished{false};

  int operator()(Backend& backend, DisplaySink& sink) {
    DisplayState display;
    display.mode = 0x13;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) display.video.pixels[y * 320 + x] = x < 160 ? 1 : 2;
    }
    display.dac[1] = {63, 0, 0};
    display.dac[2] = {0, 0, 63};
    constexpr uint64_t TwentySeconds = 1402;
    for (uint64_t n = 1; n <= TwentySeconds && !backend.QuitRequested(); ++n) {
      backend.WaitUntil(RetraceTime(n));
      uint8_t byte = 0;
      Ticks at = 0;
      while (backend.NextKeyByte(RetraceTime(n), byte, at)) {
        std::lock_guard lock(mutex);
        bytes.push_back(byte);
        if (byte == 0x9E) sawKey = true;
      }
      sink.Retrace(display, n);
      if (sawKey) {
        display.mode = 0x03;
        const std::string done = "DONE";
        for (size_t i = 0; i < done.size(); ++i) {
          display.text.cells[i].character = static_cast<uint8_t>(done[i]);
        }
        sink.Finish(display, n);
        finished = true;
        return 7;
      }
    }
    return 99;
  }
};

TEST(WindowSmoke, NoDisplayIsOneClearLineAndExitCode1) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  bool ran = false;
  testing::internal::CaptureStderr();
  const int code = window::RunInSdlWindow(Titled("smoke"), [&ran](Backend&, DisplaySink&) {
    ran = true;
    return 0;
  });
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(error,
            "smoke: cannot open a window: there is no display (neither DISPLAY nor "
            "WAYLAND_DISPLAY is set); run with --headless to play without one\n");
}

// A video driver that shows nothing (SDL_VIDEODRIVER may name one) would play where nobody
// sees it and then wait for ever for a key: refused in one line, as a missing display is.
TEST(WindowSmoke, AVideoDriverThatShowsNothingIsRefused) {
  for (const char* driver : {"dummy", "offscreen", "evdev"}) {
    ScopedEnv video("SDL_VIDEODRIVER", driver);
    bool ran = false;
    WindowOptions options = Titled("unseen");
    options.endRequested = [] { return true; };  // no waiting for a key nobody can give
    testing::internal::CaptureStderr();
    const int code = window::RunInSdlWindow(options, [&ran](Backend&, DisplaySink&) {
      ran = true;
      return 0;
    });
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1) << driver;
    EXPECT_FALSE(ran) << driver;
    EXPECT_TRUE(test_support::MatchesWhole(
        error, "unseen: cannot open a window: [^\n]*" + std::string(driver) +
                   "[^\n]*; run with --headless to play without one\n"))
        << error;
  }
}

// Each test on an X server of its own, DISPLAY naming it.
class WindowOnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
      GTEST_SKIP() << "Xvfb and xdotool are needed to run a window without a display";
    }
    server_.emplace();
    if (server_->display().empty()) GTEST_SKIP() << "Xvfb could not start an X server";
    display_.emplace("DISPLAY", server_->display().c_str());
    // The programs' settings are read from a folder of the test's, and the looks chosen
    // with the window's keys are kept there, never in the user's own settings.
    configHome_.emplace("XDG_CONFIG_HOME", config_.path().c_str());
    x = XOpenDisplay(server_->display().c_str());
    ASSERT_NE(x, nullptr);
    // A window that went away while the test looked at it is an answer, not a reason to end
    // the test process (Xlib's own handler exits).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    if (x) XCloseDisplay(x);
  }

  Display* x = nullptr;

 private:
  std::optional<Xvfb> server_;
  std::optional<ScopedEnv> display_;

 protected:
  test_support::TempFolder config_{"window-config"};

 private:
  std::optional<ScopedEnv> configHome_;
};

TEST_F(WindowOnXvfb, OpensAt4By3ShowsThePictureAndTakesAKey) {
  StandIn program;
  std::atomic<bool> over{false};
  std::optional<Seen> seen;
  std::string failure;
  std::thread observer([&] {
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    const Window window = FindWindow(x, "smoke window", give_up);
    if (!window) {
      failure = "no window appeared";
      return;
    }
    // Until the picture is there: red on the left, blue on the right.
    seen = LookUntil(x, window, give_up, 50ms, [](const Seen& look) {
      return look.left == 0xFF0000 && look.right == 0x0000FF;
    });
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(window);
    Shell(focus + " key a");
    while (!program.finished && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(20ms);
    }
    // The text screen stays until a key.
    std::this_thread::sleep_for(300ms);
    if (!Look(x, window)) failure = "the window went before a key was pressed";
    Dismiss(x, window, focus, over);
  });
  const int code = window::RunInSdlWindow(Titled("smoke window"), std::ref(program));
  over = true;
  observer.join();

  EXPECT_EQ(failure, "");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->width, 960);
  EXPECT_EQ(seen->height, 720);
  EXPECT_EQ(seen->left, 0xFF0000u);
  EXPECT_EQ(seen->right, 0x0000FFu);
  std::lock_guard lock(program.mutex);
  EXPECT_EQ(program.bytes, (std::vector<uint8_t>{0x1E, 0x9E}));
  EXPECT_EQ(code, 7);
}

// The width and height in a PNG file's header (0x0 when it is not one).
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
  const auto big = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
           uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  return {big(16), big(20)};
}

// The window's own keys (full screen, screenshot) never reach the program, and the
// screenshot key saves the picture on the monitor in the current folder, named on stderr.
TEST_F(WindowOnXvfb, TheWindowsOwnKeysStayWithTheWindow) {
  const test_support::TempFolder folder("window-keys");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());

  StandIn program;
  std::atomic<bool> over{false};
  std::string failure;
  std::thread observer([&] {
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    const Window window = FindWindow(x, "keys", give_up);
    if (!window) {
      failure = "no window appeared";
      return;
    }
    LookUntil(x, window, give_up, 50ms, [](const Seen& look) { return look.left == 0xFF0000; });
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(window);
    Shell(focus + " key Print key ctrl+F5 key F11 key F11 key alt+Return key alt+Return");
    // Back from full screen the picture fills the 4:3 window again, corner to corner.
    std::this_thread::sleep_for(100ms);
    const std::optional<Seen> back = LookUntil(x, window, give_up, 100ms, [](const Seen& look) {
      return look.corner == 0xFF0000 && look.width == 960;
    });
    if (!back || back->corner != 0xFF0000 || back->width != 960 || back->height != 720) {
      failure = "the picture did not fill the window after full screen and back";
    }
    Shell(focus + " key a");
    while (!program.finished && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(20ms);
    }
    Dismiss(x, window, focus, over);
  });
  testing::internal::CaptureStderr();
  const int code = window::RunInSdlWindow(Titled("keys"), std::ref(program));
  over = true;
  const std::string error = testing::internal::GetCapturedStderr();
  observer.join();
  std::filesystem::current_path(before);

  EXPECT_EQ(failure, "");
  EXPECT_EQ(code, 7);
  {
    std::lock_guard lock(program.mutex);
    EXPECT_EQ(program.bytes, (std::vector<uint8_t>{0x1E, 0x9E}));
  }
  EXPECT_TRUE(test_support::MatchesWhole(error,
                                         "keys: saved keys-0001.png \\(retrace [0-9]+\\)\n"
                                         "keys: saved keys-0002.png \\(retrace [0-9]+\\)\n"))
      << error;
  for (const char* shot : {"keys-0001.png", "keys-0002.png"}) {
    EXPECT_EQ(PngSize(folder / shot), (std::pair<uint32_t, uint32_t>{1600, 1200})) << shot;
  }
}

// Closing the window ends the run at once: the program, asleep until its next retrace,
// wakes to find the quit request, and its exit code comes back without a key.
TEST_F(WindowOnXvfb, ClosingTheWindowEndsTheRunAtOnce) {
  std::atomic<bool> sawQuit{false};
  std::chrono::steady_clock::time_point closedAt{};
  std::thread observer([&] {
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    const Window window = FindWindow(x, "closing", give_up);
    if (!window) return;
    std::this_thread::sleep_for(300ms);
    closedAt = std::chrono::steady_clock::now();
    AskToClose(x, window);
  });
  const int code =
      window::RunInSdlWindow(Titled("closing"), [&](Backend& backend, DisplaySink& sink) {
        DisplayState display;
        for (uint64_t n = 1; n <= 1402; ++n) {
          backend.WaitUntil(RetraceTime(n));
          if (backend.QuitRequested()) {
            sawQuit = true;
            return 0;
          }
          sink.Retrace(display, n);
        }
        return 99;
      });
  const auto ended = std::chrono::steady_clock::now();
  observer.join();
  EXPECT_TRUE(sawQuit);
  EXPECT_EQ(code, 0);
  // Left alone the program would go on for 20 s. The bound leaves room for the window's
  // teardown on a loaded machine (a few hundred ms under the sanitizer beside other tests).
  EXPECT_LT(ended - closedAt, 3s);
}

// A program that ends while the window waits: the window closes without an event sent to
// it through the X server to wake it. Such an event, sent from another connection just as
// the window closes, could reach the server after the window had gone (on a busy machine),
// a BadWindow error.
TEST_F(WindowOnXvfb, NothingIsSentToTheWindowToWakeIt) {
  static std::atomic<int> wakeUps{0};
  static Atom wakeUp = 0;
  wakeUps = 0;
  wakeUp = XInternAtom(x, "_SDL_WAKEUP", False);
  WindowOptions options = Titled("wake");
  options.endRequested = [] { return true; };
  const int code = window::RunInSdlWindow(options, [&](Backend&, DisplaySink&) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(
        [](void*, SDL_Event* event) {
          if (event->type != SDL_SYSWMEVENT) return 0;
          const XEvent& sent = event->syswm.msg->msg.x11.event;
          if (sent.type == ClientMessage && sent.xclient.message_type == wakeUp) ++wakeUps;
          return 0;
        },
        nullptr);
    std::this_thread::sleep_for(300ms);  // the window is waiting by now
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(wakeUps, 0);
}

// The window's start reads no table of compose sequences (it never takes text) and never
// starts a session bus of its own where none is to be had; the environment it changed for
// SDL's start is as it was when the run begins.
TEST_F(WindowOnXvfb, StartsWithoutComposeTablesOrABusLaunch) {
  const test_support::TempFolder home("window-home");
  const std::filesystem::path compose = home / ".XCompose";
  std::ofstream(compose) << "include \"%L\"\n";
  const std::filesystem::path launched = home / "launched";
  const std::filesystem::path launcher = home / "dbus-launch";
  std::ofstream(launcher) << "#!/bin/sh\ntouch '" << launched.string() << "'\nexit 1\n";
  std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
  const std::string path = home.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  const ScopedEnv homeEnv("HOME", home.string().c_str());
  const ScopedEnv pathEnv("PATH", path.c_str());
  const ScopedEnv composeEnv("XCOMPOSEFILE", nullptr);
  const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  const ScopedEnv locale("LC_ALL", "C.UTF-8");
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, compose.c_str(), IN_OPEN), 0);

  WindowOptions options = Titled("quick");
  options.endRequested = [] { return true; };
  bool unchanged = false;
  const int code = window::RunInSdlWindow(options, [&](Backend&, DisplaySink&) {
    unchanged = !std::getenv("XCOMPOSEFILE") && !std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return 0;
  });
  char events[4096];
  const ssize_t opened = read(watch, events, sizeof events);
  close(watch);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(unchanged);
  EXPECT_LE(opened, 0) << "~/.XCompose was read";
  EXPECT_FALSE(std::filesystem::exists(launched)) << "dbus-launch was started";
}

// ---- The viewer, on the real bounce -----------------------------------------------------

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The screenshots a run named on stderr, in order: file and retrace.
std::vector<std::pair<std::string, uint64_t>> ShotsSaid(const std::string& err) {
  std::vector<std::pair<std::string, uint64_t>> shots;
  for (const std::vector<std::string>& match :
       test_support::AllMatches(err, "saved (\\S+\\.png) \\(retrace ([0-9]+)\\)")) {
    shots.emplace_back(match[1], std::stoull(match[2]));
  }
  return shots;
}

// The picture of retrace `retrace` in a straight headless run, as its screenshot file.
std::string HeadlessShot(uint64_t retrace, const std::string& options = "") {
  const test_support::TempFolder folder("viewer-headless");
  const std::string r = "r" + std::to_string(retrace);
  const auto outcome =
      test_support::RunCommand("cd " + folder.path().string() + " && " + BOUNCE_PATH +
                               " --headless " + options + " --stop " + r + " --screenshot " + r);
  if (outcome.exitCode != 0) return "headless run failed: " + outcome.err;
  return ReadFile(folder / "bounce-0001.png");
}

// Whether `ready` holds by `giveUp`, looked at every 20 ms.
template <typename Ready>
bool WaitFor(Ready ready, std::chrono::steady_clock::time_point giveUp) {
  while (!ready()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// An output of the run, there once whole (every output takes its name only then).
auto Written(const std::filesystem::path& path) {
  return [path] { return std::filesystem::exists(path); };
}

// bounce in a window, with keys typed by `drive` once the window is there and, once `ended`
// holds (the run is over: a key typed before would be the program's; a run in a window goes
// at the machine's pace, which falls behind on a loaded machine), keys that dismiss the
// screen it left; its stderr.
template <typename Drive, typename Ended>
test_support::CommandOutcome RunBounce(Display* x, const std::filesystem::path& folder,
                                       const std::string& options, Drive drive, Ended ended,
                                       std::string& failure) {
  test_support::CommandOutcome outcome;
  std::thread program([&] {
    outcome = test_support::RunCommand("cd " + folder.string() + " && " + BOUNCE_PATH + " " +
                                       options + " >/dev/null");
  });
  std::atomic<bool> over{false};
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  const Window window = FindWindow(x, "bounce", giveUp);
  if (!window) {
    failure = "no window appeared";
  } else {
    const std::string focus = "xdotool windowfocus --sync " + std::to_string(window);
    drive(window, focus);
    if (!WaitFor(ended, giveUp)) failure = "the run did not end";
    std::thread dismiss([&] { Dismiss(x, window, focus, over); });
    // Dismiss until the program thread is done.
    while (true) {
      std::this_thread::sleep_for(100ms);
      if (!FindWindow(x, "bounce", std::chrono::steady_clock::now() + 100ms)) break;
      if (std::chrono::steady_clock::now() > giveUp) break;
    }
    over = true;
    dismiss.join();
  }
  program.join();
  return outcome;
}

// Any X protocol error on the window's connection (here: another client destroyed the
// window under it) ends the run with one line and exit status 1, never Xlib's own message;
// the report says that end, never the program's own.
TEST_F(WindowOnXvfb, AnXErrorIsOneLineAndExitStatus1) {
  std::thread destroyer([&] {
    const Window window = FindWindow(x, "gone", std::chrono::steady_clock::now() + 15s);
    if (!window) return;
    std::this_thread::sleep_for(200ms);
    XDestroyWindow(x, window);
    XSync(x, False);
  });
  WindowOptions options = Titled("gone");
  options.endRequested = [] { return true; };  // no key to wait for: the window is gone
  testing::internal::CaptureStderr();
  const int code = window::RunInSdlWindow(options, [&](Backend& backend, DisplaySink& sink) {
    DisplayState display;
    display.mode = 0x13;
    for (uint64_t n = 1; n <= 140; ++n) {
      backend.WaitUntil(RetraceTime(n));
      if (backend.QuitRequested()) return 0;
      display.dac[0].red = static_cast<uint8_t>(n % 64);  // a new picture every retrace
      sink.Retrace(display, n);
    }
    return 99;
  });
  const std::string error = testing::internal::GetCapturedStderr();
  destroyer.join();
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(test_support::MatchesWhole(
      error, "gone: the X server refused a request \\(Bad[A-Za-z]+ [^\n]*\\)\n"))
      << error;

  // The same in a whole run: its report holds that end and the exit code 1.
  const test_support::TempFolder folder("x-error");
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "--report run.json",
      [&](Window window, const std::string&) {
        std::this_thread::sleep_for(200ms);
        XDestroyWindow(x, window);
        XSync(x, False);
      },
      [] { return true; }, failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
  EXPECT_TRUE(test_support::MatchesWhole(
      outcome.err, "bounce: the X server refused a request \\(Bad[A-Za-z]+ [^\n]*\\)\n"))
      << outcome.err;
  const std::string report = ReadFile(folder / "run.json");
  EXPECT_NE(report.find("{\n  \"exit_code\": 1,\n  \"end\": \"display failed\",\n"),
            std::string::npos)
      << report;
}

// Paused, the picture and the retrace count hold still; a step moves on by exactly one
// retrace; a seek back shows exactly the picture of its retrace in a straight headless run,
// and so does a seek forward. A screenshot typed right after such a key is of where the key
// took the machine, however long the machine takes to get there. The display the window
// draws over its picture is on the screen, never in the screenshots.
TEST_F(WindowOnXvfb, PauseStepAndSeekShowTheRetracesOfAStraightRun) {
  const test_support::TempFolder folder("viewer-seek");
  std::string failure;
  unsigned long displayPixel = 0;
  const auto outcome = RunBounce(
      x, folder.path(), "--screenshot r80",
      [&](Window window, const std::string& focus) {
        // Paused after the first second, so that a seek back by a second stays inside the run.
        if (!WaitFor(Written(folder / "bounce-0001.png"), std::chrono::steady_clock::now() + 20s)) {
          failure = "the run did not come to r80";
        }
        // Each screenshot a millisecond after its key (xdotool would wait 12 ms between keys).
        Shell(focus + " key --delay 1 F2 Print sleep 0.7 key --delay 1 Print F3 Print");
        // The display stays for two seconds after a viewer key.
        WaitFor(
            [&] {
              XImage* image = XGetImage(x, window, 12, 12, 1, 1, AllPlanes, ZPixmap);
              if (image) {
                displayPixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
                XDestroyImage(image);
              }
              return displayPixel == 0x102030u;
            },
            std::chrono::steady_clock::now() + 2s);
        Shell(focus + " key --delay 1 F5 Print F6 Print");
        Shell(focus + " key F2 key space");
      },
      [] { return true; },  // the space ends the run: the dismissing keys are bounce's too
      failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(displayPixel, 0x102030u);  // the display's dark box, at its top left

  const auto shots = ShotsSaid(outcome.err);
  ASSERT_EQ(shots.size(), 6u) << outcome.err;
  EXPECT_EQ(shots[0].second, 80u);  // --screenshot r80
  const uint64_t paused = shots[1].second;
  EXPECT_GE(paused, 80u);
  EXPECT_EQ(shots[2].second, paused);  // nothing moved while paused
  EXPECT_EQ(ReadFile(folder / shots[1].first), ReadFile(folder / shots[2].first));
  EXPECT_EQ(shots[3].second, paused + 1);       // one step
  EXPECT_EQ(shots[4].second, paused + 1 - 70);  // back a second
  EXPECT_EQ(shots[5].second, paused + 1);       // and forward again
  for (size_t i : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{5}}) {
    EXPECT_TRUE(ReadFile(folder / shots[i].first) == HeadlessShot(shots[i].second))
        << shots[i].first << " is not the picture of retrace " << shots[i].second;
  }
}

// --at opens the window paused on exactly the picture that a straight headless run has at
// that retrace, after the key events given up to it: the window's screenshots of it, taken a
// while apart, are both that picture (nothing moved); F2 goes on from there.
TEST_F(WindowOnXvfb, AtOpensPausedOnThePictureOfThatRetrace) {
  struct Case {
    const char* options;
    uint64_t retrace;
    const char* keys;
  };
  for (const Case c : {Case{"--at r1", 1, ""}, Case{"--at r600", 600, ""},
                       // 18.549 s: retrace 1300 began 0.03 ms before.
                       Case{"--at 18.549s", 1300, "--tap space@r1200"}}) {
    const test_support::TempFolder folder("viewer-at");
    std::string failure;
    const auto outcome = RunBounce(
        x, folder.path(), std::string(c.options) + " " + c.keys,
        [&](Window, const std::string& focus) {
          Shell(focus + " key Print sleep 0.5 key Print");
          if (!WaitFor(Written(folder / "bounce-0002.png"), std::chrono::steady_clock::now() + 20s))
            failure = "no screenshots";
          Shell(focus + " key F2 key space");
        },
        [] { return true; }, failure);
    ASSERT_EQ(failure, "") << c.options;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    const auto shots = ShotsSaid(outcome.err);
    ASSERT_EQ(shots.size(), 2u) << outcome.err;
    const std::string expected = HeadlessShot(c.retrace, c.keys);
    for (const auto& [file, retrace] : shots) {
      EXPECT_EQ(retrace, c.retrace) << c.options;
      EXPECT_TRUE(ReadFile(folder / file) == expected)
          << c.options << ": " << file << " is not the picture of retrace " << c.retrace;
    }
  }
}

// A paused machine has no wait that ends by itself: a signal still ends the run at once, with
// its report, as it does a run that plays.
TEST_F(WindowOnXvfb, ASignalEndsAPausedRun) {
  const test_support::TempFolder folder("viewer-paused-signal");
  const std::filesystem::path pidFile = folder / "pid";
  std::thread killer([&] {
    const Window window = FindWindow(x, "bounce", std::chrono::steady_clock::now() + 20s);
    if (!window) return;
    // The window may show before the machine has run ahead to r300 (slowly, under a
    // sanitizer on a busy machine): a screenshot waits until it has arrived.
    Shell("xdotool windowfocus --sync " + std::to_string(window) + " key Print");
    WaitFor(Written(folder / "bounce-0001.png"), std::chrono::steady_clock::now() + 20s);
    const pid_t pid = static_cast<pid_t>(std::stol(ReadFile(pidFile)));
    kill(pid, SIGTERM);
  });
  const auto outcome = test_support::RunCommand(
      "cd " + folder.string() + " && timeout -s KILL 30 sh -c '" + std::string(BOUNCE_PATH) +
      " --at r300 --report " + (folder / "run.json").string() + " & echo $! >" + pidFile.string() +
      "; wait $!'");
  killer.join();
  EXPECT_EQ(outcome.exitCode, 143) << outcome.err;
  const std::string report = ReadFile(folder / "run.json");
  EXPECT_NE(report.find("\"end\": \"signal\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"retraces\": 300,"), std::string::npos) << report;
}

// The moment key (Shift+F2) says the moment shown as a command line, whose key events played
// headless to its retrace give the very picture the window shows, and as the page's link of
// the same words.
TEST_F(WindowOnXvfb, TheMomentKeySaysTheLinkToThePictureShown) {
  const test_support::TempFolder folder("viewer-moment");
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "--at r200",
      [&](Window, const std::string& focus) {
        // A typed key, then paused in the fade it began, the link and a screenshot.
        Shell(focus + " key F2 sleep 0.3 key x sleep 0.3 key F2 sleep 0.2 key shift+F2 Print");
        if (!WaitFor(Written(folder / "bounce-0001.png"), std::chrono::steady_clock::now() + 20s))
          failure = "no screenshot";
        Shell(focus + " key F2");
      },
      [] { return true; }, failure);
  ASSERT_EQ(failure, "");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto shots = ShotsSaid(outcome.err);
  ASSERT_EQ(shots.size(), 1u) << outcome.err;
  const auto lines =
      test_support::AllMatches(outcome.err,
                               "bounce: this moment: bounce (--at r([0-9]+)( [^\n]*)?)\n"
                               "bounce: its page: index\\.html\\?play=bounce&(\\S+)\n");
  ASSERT_EQ(lines.size(), 1u) << outcome.err;
  const std::string arguments = lines[0][1];
  EXPECT_EQ(std::stoull(lines[0][2]), shots[0].second) << outcome.err;
  const std::string keys = lines[0][3];
  EXPECT_NE(keys.find("--press x@"), std::string::npos) << outcome.err;
  // The page's link holds the same options and values.
  std::string query;
  std::istringstream words(arguments);
  for (std::string name, value; words >> name >> value;)
    query += (query.empty() ? "" : "&") + name.substr(2) + "=" + value;
  EXPECT_EQ(lines[0][4], query);
  EXPECT_TRUE(ReadFile(folder / shots[0].first) == HeadlessShot(shots[0].second, keys))
      << "the link's keys do not give the picture shown: " << arguments;
}

// The key events of a windowed run, saved with --save-keys, play back headless to the same
// report, whatever the pace was in the window: a pause, and a seek back over a typed key
// whose old future then plays again.
TEST_F(WindowOnXvfb, SavedKeysReplayHeadlessToTheSameReport) {
  const test_support::TempFolder folder("viewer-keys");
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "--save-keys keys.txt --report window.json",
      [&](Window, const std::string& focus) {
        std::this_thread::sleep_for(700ms);
        Shell(focus + " key F2 sleep 0.4 key F2 sleep 0.5 key x sleep 0.3 key F5");
        // Time for the x of the old future to play again and the run to end: nothing that
        // the run leaves is written before the window closes (the report comes after it, and
        // a screenshot due after the end comes at the seek back already).
        std::this_thread::sleep_for(3500ms);
      },
      [] { return true; }, failure);
  ASSERT_EQ(failure, "");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string keys = ReadFile(folder / "keys.txt");
  EXPECT_NE(keys.find("--press x@"), std::string::npos) << keys << outcome.err;
  const auto replay =
      test_support::RunCommand("cd " + folder.path().string() + " && " + BOUNCE_PATH +
                               " --headless --keys keys.txt --report headless.json");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const std::string report = ReadFile(folder / "window.json");
  EXPECT_NE(report.find("\"exit_code\": 0"), std::string::npos) << report;
  EXPECT_EQ(ReadFile(folder / "headless.json"), report);
}

// What the viewer does to the window (its display, the help, the CRT look, other scaling, a
// pause and a step) is never in a recording or a capture: they are those of a straight
// headless run.
TEST_F(WindowOnXvfb, TheViewersDisplayAndLooksAreNeverInARecording) {
  const test_support::TempFolder folder("viewer-record");
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "--stop r300 --record window.gif --capture window",
      [&](Window, const std::string& focus) {
        std::this_thread::sleep_for(500ms);
        Shell(focus + " key F1 key F12 key F9 key F10 sleep 0.3 key F2 sleep 0.5 key F3 key F3 " +
              "sleep 0.3 key F2 key F1");
      },
      Written(folder / "window.gif"), failure);
  ASSERT_EQ(failure, "");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto headless =
      test_support::RunCommand("cd " + folder.path().string() + " && " + BOUNCE_PATH +
                               " --headless --stop r300 --record headless.gif --capture headless");
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  const std::string recorded = ReadFile(folder / "window.gif");
  EXPECT_GT(recorded.size(), 1000u);
  EXPECT_TRUE(recorded == ReadFile(folder / "headless.gif"));
  size_t pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "headless")) {
    ++pictures;
    EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(folder / "window" / entry.path().filename()))
        << entry.path().filename();
  }
  EXPECT_EQ(pictures, 301u);  // every retrace's picture and the one at the end
}

// The looks chosen with the window's keys are kept in the settings file for the next run,
// with the user's own lines and comments as they were.
TEST_F(WindowOnXvfb, TheLooksChosenWithKeysAreKeptInTheSettingsFile) {
  const test_support::TempFolder folder("viewer-settings");
  const std::filesystem::path settings = config_ / "bbs-intros" / "settings";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "# my settings\nscale = 2\ncrt = no  # plain\n";
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "--stop r200 --screenshot r1000",
      [&](Window, const std::string& focus) {
        std::this_thread::sleep_for(500ms);
        Shell(focus + " key F9 key F10 key F12 sleep 0.3");
      },
      Written(folder / "bounce-0001.png"), failure);  // r1000: at the run's end
  ASSERT_EQ(failure, "");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(ReadFile(settings),
            "# my settings\nscale = 2\ncrt = yes  # plain\nscaling = integer\naspect = 1:1\n");
}

// ---- The window's display: its hints and the keys' help ------------------------------------

// The window's pixels, 0xRRGGBB, row by row.
struct Grab {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

std::optional<Grab> GrabWindow(Display* x, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Grab grab{attributes.width, attributes.height, {}};
  grab.pixels.reserve(static_cast<size_t>(grab.width) * static_cast<size_t>(grab.height));
  for (int y = 0; y < grab.height; ++y) {
    for (int x0 = 0; x0 < grab.width; ++x0) {
      grab.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x0, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return grab;
}

// Whether the window shows the part `part` of `image` (in the image's pixels) at `at`.
bool Shows(const Grab& grab, const player::OverlayImage& image, player::Rect part,
           player::Rect at) {
  if (at.x < 0 || at.y < 0 || at.x + part.width > grab.width || at.y + part.height > grab.height)
    return false;
  for (int y = 0; y < part.height; ++y) {
    for (int x0 = 0; x0 < part.width; ++x0) {
      const uint32_t want = image.pixels[static_cast<size_t>(part.y + y) * image.size.width +
                                         static_cast<size_t>(part.x + x0)] &
                            0xFFFFFF;
      if (grab.pixels[static_cast<size_t>(at.y + y) * grab.width + (at.x + x0)] != want) {
        return false;
      }
    }
  }
  return true;
}

// Whether the window shows the display's box of `lines`, whole, near that corner.
bool ShowsBox(const Grab& grab, const std::vector<std::string>& lines,
              player::OverlayCorner corner) {
  const player::Size window{grab.width, grab.height};
  const player::OverlayImage image = player::FitOverlay(lines, window);
  const player::Rect place = player::OverlayPlace(image.size, window, corner);
  return image.size.width > 0 && place.width == image.size.width &&
         place.height == image.size.height &&
         Shows(grab, image, {0, 0, image.size.width, image.size.height}, place);
}

// Whether row `row` of the box at the top left says `text` (in the 8x16 glyphs at scale 1: 6
// pixels around the text, 18 a row), whatever the other rows say.
bool ShowsRow(const Grab& grab, const std::string& text, int row) {
  const player::Size window{grab.width, grab.height};
  const player::OverlayImage line = player::FitOverlay({text}, window);
  const player::Rect place = player::OverlayPlace(line.size, window);
  const player::Rect glyphs{6, 6, static_cast<int>(text.size()) * 8, 16};
  return Shows(grab, line, glyphs, {place.x + 6, place.y + 6 + 18 * row, glyphs.width, 16});
}

// Until `wanted` holds of what the window shows, or `giveUp`.
template <typename Wanted>
bool GrabUntil(Display* x, Window window, std::chrono::steady_clock::time_point giveUp,
               Wanted wanted) {
  return WaitFor(
      [&] {
        const std::optional<Grab> grab = GrabWindow(x, window);
        return grab && wanted(*grab);
      },
      giveUp);
}

// From its first picture the window says for a few seconds how to get the keys' help; a
// screenshot says the file it saved; after the end the foot says that a key closes the window.
TEST_F(WindowOnXvfb, TheDisplaySaysHowToGetTheKeysWhatAShotSavedAndThatAKeyCloses) {
  const test_support::TempFolder folder("window-hints");
  std::string failure;
  const auto outcome = RunBounce(
      x, folder.path(), "",
      [&](Window window, const std::string& focus) {
        auto within = [](auto wait) { return std::chrono::steady_clock::now() + wait; };
        if (!GrabUntil(x, window, within(4s), [](const Grab& grab) {
              return ShowsBox(grab, {"F1: the keys"}, player::OverlayCorner::TopLeft);
            })) {
          failure = "no start hint";
        }
        Shell(focus + " key F2 key ctrl+F5");
        if (!GrabUntil(x, window, within(4s), [](const Grab& grab) {
              return ShowsRow(grab, "saved bounce-0001.png", 2);
            })) {
          failure += "; no word of the screenshot";
        }
        Shell(focus + " key F2 key space");
        if (!GrabUntil(x, window, within(10s), [](const Grab& grab) {
              return ShowsBox(grab, {"press a key to close the window"},
                              player::OverlayCorner::BottomLeft);
            })) {
          failure += "; no end hint";
        }
      },
      [] { return true; }, failure);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "bounce-0001.png"));
}

// The program's keys as --help says them: "  NAME   what it does", wrapped under itself.
std::vector<player::KeyHelpLine> ProgramKeysOfHelp(const std::string& help) {
  std::vector<player::KeyHelpLine> keys;
  std::istringstream lines(help.substr(help.find("Keys of the program:\n") + 21));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    const size_t text = line.find_first_not_of(' ');
    if (text >= 4) {
      keys.back().does += " " + line.substr(text);
    } else {
      const size_t gap = line.find("  ", text);
      keys.push_back(
          {line.substr(text, gap - text), line.substr(line.find_first_not_of(' ', gap))});
    }
  }
  return keys;
}

// F1 lists the program's own keys in the words of its --help, then the viewer's, and in the
// smallest window (--scale 1) the whole help is inside it.
TEST_F(WindowOnXvfb, TheHelpSaysTheProgramsKeysAndFitsTheSmallestWindow) {
  const test_support::TempFolder folder("window-help");
  const std::string keys = "--tap space@r10";
  const auto help = test_support::RunCommand(std::string(BOUNCE_PATH) + " --help");
  const auto headless =
      test_support::RunCommand(std::string(BOUNCE_PATH) + " --headless " + keys + " --report -");
  const std::vector<std::string> retraces =
      test_support::AllMatches(headless.out, "\"retraces\": ([0-9]+)").at(0);
  const uint64_t end = std::stoull(retraces.at(1));
  char status[64];
  std::snprintf(status, sizeof status, "Ended  r%llu  %.2f s  1x",
                static_cast<unsigned long long>(end), static_cast<double>(end) / RetraceHz);
  const player::Size smallest = window::InitialWindowSize(1, {});
  std::vector<std::string> expected = {
      status, window::ShownAs({720, 400}, smallest, Scaling::Sharp, Aspect::Monitor),
      "press a key to close the window", "", "Keys of the program:"};
  auto add = [&](const player::KeyHelpLine& key) {
    expected.push_back(key.keys + std::string(17 - std::min<size_t>(16, key.keys.size()), ' ') +
                       key.does);
  };
  const std::vector<player::KeyHelpLine> programKeys = ProgramKeysOfHelp(help.out);
  ASSERT_EQ(programKeys.size(), 1u) << help.out;
  EXPECT_EQ(programKeys[0].keys, "any key");
  for (const player::KeyHelpLine& key : programKeys) add(key);
  expected.insert(expected.end(), {"", "Keys of the viewer (they never reach the program):"});
  for (const player::KeyHelpLine& key : player::KeyHelp()) add(key);

  std::string failure;
  bool sized = false;
  const auto outcome = RunBounce(
      x, folder.path(), "--scale 1 " + keys,
      [&](Window window, const std::string& focus) {
        auto within = [](auto wait) { return std::chrono::steady_clock::now() + wait; };
        if (!GrabUntil(x, window, within(10s), [](const Grab& grab) {
              return ShowsBox(grab, {"press a key to close the window"},
                              player::OverlayCorner::BottomLeft);
            })) {
          failure = "no end hint";
        }
        Shell(focus + " key F1");
        if (!GrabUntil(x, window, within(4s), [&](const Grab& grab) {
              sized = grab.width == smallest.width && grab.height == smallest.height;
              return ShowsBox(grab, expected, player::OverlayCorner::TopLeft);
            })) {
          failure += "; the help is not shown whole";
        }
      },
      [] { return true; }, failure);
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(sized);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
}

}  // namespace
}  // namespace pc
