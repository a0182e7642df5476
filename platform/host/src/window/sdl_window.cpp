// The windowed run. SDL's window, renderer and event loop stay on the thread that called
// RunInWindow; the program runs on a thread of its own against the player's link, sleeping on
// the machine's real-time clock. Each new picture wakes the event loop, which shows the newest
// one it finds (at the display's refresh, where the renderer waits for it). Key events pass
// the KeyRouter on their way to the keyboard. When the program has ended, the window goes
// on showing its last screen, blinking as a text screen does, until a key or the window's
// close.
#include "window/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/key_positions.h"
#include "platform/core/key_script.h"
#include "platform/core/keys.h"
#include "platform/core/machine.h"
#include "platform/core/quoted.h"
#include "platform/host/window.h"
#include "platform/player/key_router.h"
#include "platform/player/link.h"
#include "record/screenshot.h"
#include "window/presenter.h"
#include "window/renderer_presenter.h"
#include "window/scaling.h"
#include "window/steady_sleeper.h"
#include "window/surface_presenter.h"
#include "window/x11_connection.h"

namespace pc {
namespace window {
namespace {

using player::FastestSpeed;
using player::KeyChange;
using player::KeyRouter;
using player::Nanoseconds;
using player::PlayerLink;
using player::RoutedKey;
using player::RunStatus;
using player::Sleeper;
using player::SlowestSpeed;
using player::Speed;
using player::SpeedName;
using player::ViewerAction;

// SDL's scan codes are the key positions (USB HID usage IDs) that the player's router and the
// machine's keyboard take: the window passes them through as they are.
static_assert(SDL_SCANCODE_A == static_cast<int>(KeyPosition::A));
static_assert(SDL_SCANCODE_RETURN == static_cast<int>(KeyPosition::Enter));
static_assert(SDL_SCANCODE_F1 == static_cast<int>(KeyPosition::F1) && SDL_SCANCODE_F12 == 0x45);
static_assert(SDL_SCANCODE_PRINTSCREEN == static_cast<int>(KeyPosition::PrintScreen));
static_assert(SDL_SCANCODE_PAUSE == static_cast<int>(KeyPosition::Pause));
static_assert(SDL_SCANCODE_KP_ENTER == static_cast<int>(KeyPosition::KeypadEnter));
static_assert(SDL_SCANCODE_INTERNATIONAL1 == static_cast<int>(KeyPosition::International1));
static_assert(SDL_SCANCODE_LCTRL == static_cast<int>(KeyPosition::LeftCtrl));
static_assert(SDL_SCANCODE_RGUI == static_cast<int>(KeyPosition::RightGui));
static_assert(SDL_NUM_SCANCODES <= player::KeyPositionLimit);

player::KeyEvent KeyEventOf(const SDL_KeyboardEvent& key) {
  return {static_cast<uint16_t>(key.keysym.scancode), key.type == SDL_KEYDOWN, key.repeat != 0};
}

int NoWindow(const std::string& name, const std::string& cause) {
  // The cause may hold what the environment said, control bytes and all.
  std::cerr << name << ": cannot open a window: "
            << (cause.empty() ? "SDL could not start its video" : WithoutControls(cause))
            << "; run with --headless to play without one\n";
  SDL_Quit();
  return 1;
}

// The video drivers to try and the displays they stand for: the driver asked for in
// SDL_VIDEODRIVER, else those of the displays the environment names. Never SDL's own
// fallbacks, which draw where nobody can see.
struct Displays {
  std::string drivers;  // for SDL_HINT_VIDEODRIVER
  std::string names;    // for the person reading why no window opened
};

Displays DisplaysToTry() {
  Displays displays;
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
    return {asked, "SDL_VIDEODRIVER=" + Quoted(asked)};
  }
  for (const auto& [variable, driver] :
       {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!displays.drivers.empty()) displays.drivers += ',';
    displays.drivers += driver;
    if (!displays.names.empty()) displays.names += " or ";
    displays.names.append(variable).append("=").append(Quoted(value));
  }
  return displays;
}

int RunProgram(const std::string& name, const WindowedProgram& program, PlayerLink& link) {
  try {
    return program(link, link);
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << '\n';
    return 1;
  }
}

// Mesa's software OpenGL (Xvfb, virtual machines) does in a whole core of work what the
// processor does in a few percent of one with the PictureScaler.
bool IsSoftwareOpenGl(const SDL_RendererInfo& info) {
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  if (!name) return false;
  const std::string_view renderer(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// Whether a graphics processor can be reached at all: Mesa and the other OpenGL drivers draw
// on one through a DRI device node (or NVIDIA's own). Without one, OpenGL could only be done
// in software, and starting it merely to find that out costs more than half the window's
// start-up (and most of its memory).
bool GraphicsProcessorReachable() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return ::access("/dev/nvidia0", R_OK | W_OK) == 0;
}

// A renderer that draws on a graphics processor, or null when there is none.
SDL_Renderer* AcceleratedRenderer(SDL_Window* window) {
  if (!GraphicsProcessorReachable()) return nullptr;
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
      IsSoftwareOpenGl(info)) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return renderer;
}

// A new surface's memory (shared with the X server) is given its pages in one go: found one
// at a time by the first picture, they cost it more than its scaling and transfer together.
void MakeReady(SDL_Surface* surface) {
#ifdef MADV_POPULATE_WRITE
  const long page = ::sysconf(_SC_PAGESIZE);
  const auto start =
      reinterpret_cast<uintptr_t>(surface->pixels) & ~static_cast<uintptr_t>(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(surface->pixels) +
                   static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
  // Where the kernel cannot (before Linux 5.14), the first picture finds the pages itself.
  (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

// `windowed` keeps the window's size from before full screen. Back from full screen the
// window gets that size again: on an X server without a window manager nothing else would
// tell SDL, which would go on drawing for the size of the whole screen.
void ToggleFullscreen(SDL_Window* window, Size& windowed) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full && windowed.width > 0) SDL_SetWindowSize(window, windowed.width, windowed.height);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// A key pressed anew (not a repeat, nor the release of a key held since the run).
bool IsFreshPress(const SDL_KeyboardEvent& key, const RoutedKey& routed) {
  if (key.repeat) return false;
  return std::any_of(routed.keys.begin(), routed.keys.end(),
                     [](const KeyChange& k) { return k.pressed; });
}

// The blinking of a text screen left on the window after the program ended.
struct BlinkPhase {
  bool cursor = false;
  bool characters = false;
  bool operator==(const BlinkPhase&) const = default;
};

// The viewer's display stays this long after a viewer key.
constexpr Nanoseconds StatusShown = std::chrono::seconds(2);

// Whole seconds of machine time as retraces.
uint64_t Retraces(int seconds) {
  return static_cast<uint64_t>(std::llround(seconds * RetraceHz));
}

// The key events of a run as a key script says them: on a retrace where they fall on one,
// else in milliseconds (typed keys always reach the keyboard on a whole millisecond).
std::vector<ScriptedKey> AsScript(const std::vector<KeyScript::Event>& events) {
  std::vector<ScriptedKey> script;
  for (const KeyScript::Event& event : events) {
    ScriptedKey key;
    key.action = event.press ? ScriptedKey::Action::Press : ScriptedKey::Action::Release;
    key.key = event.key;
    if (event.at != 0 && event.at % TicksPerRetrace == 0) {
      key.retrace = event.at / TicksPerRetrace;
    } else {
      key.ms = event.at / TicksPerMs;
    }
    script.push_back(key);
  }
  return script;
}

View InitialView(const WindowOptions& options) {
  View view;
  view.scaling = options.scaling;
  view.aspect = options.aspect;
  view.crt = options.crt;
  return view;
}

class WindowedRun {
 public:
  WindowedRun(const WindowOptions& options, const std::string& name, SDL_Window* window,
              Presenter& screen, std::chrono::steady_clock::time_point switchedOn)
      : switchedOn_(switchedOn),
        options_(options),
        name_(name),
        window_(window),
        x11_(X11Connection::Of(window)),
        screen_(screen),
        link_(
            sleeper_, [this] { Wake(); }, options.keys) {}

  int Run(const WindowedProgram& program);
  std::vector<ScriptedKey> KeysPlayed() const { return AsScript(link_.KeyEvents()); }
  WindowLooks Looks() const {
    const View view = screen_.view();
    return {view.scaling, view.aspect, view.crt,
            (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0};
  }

 private:
  void Wake();
  bool WaitForEvents(int timeoutMs);
  bool XFailed();
  void Handle(const SDL_Event& event);
  void Do(ViewerAction action);
  void ShowNewest();
  void UnlessShownBlank();
  void ShowLeftScreen();
  void UpdateOverlay();
  void SaveShot() const;
  void TakeWaitingShot();
  int WaitMs() const;

  std::chrono::steady_clock::time_point switchedOn_;
  const WindowOptions& options_;
  std::string name_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<X11Connection> x11_;  // null off X11
  Size windowed_{};                     // the window's size before full screen
  Presenter& screen_;
  KeyRouter router_;
  SteadySleeper sleeper_;
  PlayerLink link_;
  const Uint32 wakeEvent_ = SDL_RegisterEvents(1);
  std::atomic<bool> wakePending_{false};
  std::atomic<bool> programDone_{false};

  DisplayState display_{};
  uint64_t retrace_ = 0;
  uint64_t shownRetrace_ = 0;  // the retrace whose picture the window shows
  bool haveDisplay_ = false;
  IndexedPicture picture_{};
  BlinkPhase shownPhase_{};
  bool quit_ = false;
  bool dismissed_ = false;
  bool failed_ = false;  // the X server refused a request: the run ends with exit status 1
  // Until the first picture the window stays as the X server made it: a black screen drawn
  // first would cost a whole picture's transfer (several milliseconds) just before the
  // first picture, which comes within a retrace. Only a program that shows nothing by then
  // gets it.
  bool blanked_ = false;
  Nanoseconds blankAt_{0};
  // A screenshot asked for while a step, a seek or a pause is on its way is taken once the
  // machine has arrived; the key events after it wait with it, so that keys act in order
  // however far the machine is behind them.
  bool shotWaiting_ = false;
  std::deque<SDL_Event> heldKeys_;

  // The viewer's display.
  Nanoseconds statusUntil_{0};
  bool help_ = false;
  std::string notice_;  // a word on the last viewer key, shown with the status
};

void WindowedRun::Wake() {
  // At a steady pace the window wakes by itself when the next retrace is due (WaitMs): a
  // wake-up event would cost a round trip through the X server for every picture.
  if (!programDone_ && link_.clock().paced() && !link_.RestartWanted()) return;
  if (wakePending_.exchange(true)) return;
  if (x11_) {
    x11_->Wake();
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

bool WindowedRun::WaitForEvents(int timeoutMs) {
  if (!x11_) return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
  const bool any = x11_->Wait(timeoutMs);
  wakePending_ = false;
  return any;
}

// An X protocol error ends the run, said in one line, as a display that cannot be used.
bool WindowedRun::XFailed() {
  if (failed_ || !x11_) return failed_;
  const std::string error = TakeX11Error();
  if (error.empty()) return false;
  std::cerr << name_ << ": " << error << '\n';
  failed_ = quit_ = true;
  link_.RequestQuit();
  return true;
}

void WindowedRun::Do(ViewerAction action) {
  const RunStatus status = link_.Status();
  // Seeks count from where the keys before have sent the machine, not from the picture the
  // machine has got to so far.
  const uint64_t at = link_.Position();
  const bool canReplay = options_.seekBack;
  auto seekBack = [&](uint64_t retraces) {
    const uint64_t target = at > retraces ? at - retraces : 1;
    if (!link_.SeekTo(target, canReplay)) notice_ = "no seeking back while recording";
  };
  auto speedBy = [&](int step) {
    const int speed = std::clamp(static_cast<int>(status.speed) + step,
                                 static_cast<int>(SlowestSpeed), static_cast<int>(FastestSpeed));
    link_.SetSpeed(static_cast<Speed>(speed));
  };
  View view = screen_.view();
  notice_.clear();
  switch (action) {
    case ViewerAction::None:
      return;
    case ViewerAction::ToggleFullscreen:
      ToggleFullscreen(window_, windowed_);
      return;
    case ViewerAction::Screenshot:
      shotWaiting_ = true;
      return;
    case ViewerAction::Help:
      help_ = !help_;
      break;
    case ViewerAction::TogglePause:
      link_.SetPaused(!status.paused);
      break;
    case ViewerAction::Step:
      link_.Step();
      break;
    case ViewerAction::SeekStart:
      seekBack(at);
      break;
    case ViewerAction::SeekBackSecond:
      seekBack(Retraces(1));
      break;
    case ViewerAction::SeekBackTenSeconds:
      seekBack(Retraces(10));
      break;
    case ViewerAction::SeekForwardSecond:
      link_.SeekTo(at + Retraces(1));
      break;
    case ViewerAction::SeekForwardTenSeconds:
      link_.SeekTo(at + Retraces(10));
      break;
    case ViewerAction::Slower:
      speedBy(-1);
      break;
    case ViewerAction::Faster:
      speedBy(1);
      break;
    case ViewerAction::NormalSpeed:
      link_.SetSpeed(Speed::Normal);
      break;
    case ViewerAction::NextScaling:
      view.scaling = NextScaling(view.scaling);
      break;
    case ViewerAction::ToggleAspect:
      view.aspect = view.aspect == Aspect::Monitor ? Aspect::Square : Aspect::Monitor;
      break;
    case ViewerAction::ToggleCrt:
      view.crt = !view.crt;
      break;
  }
  screen_.SetView(view);
  statusUntil_ = sleeper_.Now() + StatusShown;
  UpdateOverlay();
}

void WindowedRun::UpdateOverlay() {
  std::vector<std::string> lines;
  const bool status = sleeper_.Now() < statusUntil_;
  if (status || help_) {
    const RunStatus run = link_.Status();
    char line[96];
    std::snprintf(line, sizeof line, "%s  r%llu  %.2f s  %s",
                  run.seeking  ? "Seeking"
                  : run.paused ? "Paused"
                               : "Playing",
                  static_cast<unsigned long long>(run.retrace),
                  static_cast<double>(run.retrace) / RetraceHz, SpeedName(run.speed));
    lines.emplace_back(line);
    const View& view = screen_.view();
    lines.push_back(screen_.ShownAs() + (view.crt ? "  CRT" : ""));
    if (!notice_.empty()) lines.push_back(notice_);
  }
  if (help_) {
    lines.emplace_back("");
    for (const WindowKeyHelp& help : WindowKeys()) {
      char line[96];
      std::snprintf(line, sizeof line, "%-16s %s", help.keys, help.does);
      lines.emplace_back(line);
    }
  }
  screen_.SetOverlay(lines);
}

void WindowedRun::Handle(const SDL_Event& event) {
  if (event.type == wakeEvent_) {
    wakePending_ = false;
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      link_.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        link_.RequestQuit();
      } else if ((event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                  event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
                 (haveDisplay_ || blanked_)) {
        screen_.Refresh();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      screen_.Reset();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (shotWaiting_) {
        heldKeys_.push_back(event);
        break;
      }
      const RoutedKey routed = router_.Route(KeyEventOf(event.key));
      if (routed.action != ViewerAction::None) {
        dismissed_ = false;
        Do(routed.action);
      }
      if (!programDone_) {
        for (const KeyChange& key : routed.keys) {
          link_.QueueKey(key.key, key.pressed, sleeper_.Now());
        }
      } else if (IsFreshPress(event.key, routed)) {
        dismissed_ = true;
      }
      break;
    }
    default:
      break;
  }
}

void WindowedRun::SaveShot() const {
  if (!haveDisplay_) return;
  std::string error;
  if (!SaveAndNameScreenshot(display_, shownRetrace_, options_.screenshotDirectory, name_, error)) {
    std::cerr << name_ << ": " << error << '\n';
  }
}

void WindowedRun::TakeWaitingShot() {
  while (shotWaiting_ && link_.Arrived()) {
    ShowNewest();
    SaveShot();
    shotWaiting_ = false;
    while (!shotWaiting_ && !heldKeys_.empty()) {
      const SDL_Event event = heldKeys_.front();
      heldKeys_.pop_front();
      Handle(event);
    }
  }
}

void WindowedRun::ShowNewest() {
  if (!link_.TakePicture(display_, retrace_)) return;
  haveDisplay_ = true;
  shownRetrace_ = retrace_;
  RenderPicture(display_, retrace_, picture_);
  screen_.Show(picture_);
  shownPhase_ = {CursorVisible(retrace_), BlinkOn(retrace_)};
}

void WindowedRun::UnlessShownBlank() {
  if (haveDisplay_ || blanked_ || sleeper_.Now() < blankAt_) return;
  screen_.Refresh();
  blanked_ = true;
}

void WindowedRun::ShowLeftScreen() {
  // The monitor goes on counting retraces after the program is gone.
  const uint64_t now = link_.clock().TicksAt(sleeper_.Now()) / TicksPerRetrace;
  const uint64_t retrace = std::max(retrace_, now);
  const BlinkPhase phase{CursorVisible(retrace), BlinkOn(retrace)};
  if (phase == shownPhase_) return;
  RenderPicture(display_, retrace, picture_);
  screen_.Show(picture_);
  shownPhase_ = phase;
  shownRetrace_ = retrace;
}

int WindowedRun::WaitMs() const {
  constexpr int IdleMs = 250;
  // The pictures on the way wake the window, but not the end of a program's run that a
  // waiting screenshot may have waited for.
  constexpr int ShotWaitingMs = 5;
  if (shotWaiting_) return ShotWaitingMs;
  int wait = IdleMs;
  if (sleeper_.Now() < statusUntil_) {
    // The display goes when its time is up; until then its counter follows the run.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(statusUntil_ - sleeper_.Now()).count();
    wait = static_cast<int>(std::clamp<int64_t>(left, 1, IdleMs));
  }
  if (!programDone_ && link_.clock().paced()) {
    // Until just after the next retrace is due, when its picture will be there.
    const Nanoseconds next = link_.clock().TimeOf(RetraceTime(retrace_ + 1));
    if (next == Sleeper::Forever) return wait;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - sleeper_.Now()).count();
    return static_cast<int>(std::clamp<int64_t>(ms + 1, 1, wait));
  }
  if (!programDone_ || !haveDisplay_ || display_.mode == 0x13) return wait;
  // Until the next retrace at which the text screen's blinking may change.
  constexpr uint64_t BlinkStep = CursorBlinkRetraces;
  const uint64_t now = link_.clock().TicksAt(sleeper_.Now()) / TicksPerRetrace;
  const Nanoseconds next = link_.clock().TimeOf(RetraceTime((now / BlinkStep + 1) * BlinkStep));
  if (next == Sleeper::Forever) return wait;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - sleeper_.Now()).count();
  return static_cast<int>(std::clamp<int64_t>(ms, 1, wait));
}

int WindowedRun::Run(const WindowedProgram& program) {
  blankAt_ = sleeper_.Now() + std::chrono::duration_cast<Nanoseconds>(
                                  std::chrono::duration<double>(1.0 / RetraceHz));
  int exitCode = 0;
  link_.Start(sleeper_.Now() - std::chrono::duration_cast<Nanoseconds>(
                                   std::chrono::steady_clock::now() - switchedOn_));
  std::thread worker([&] {
    // A seek back ends the program's run and starts it afresh, replaying up to its target.
    for (;;) {
      exitCode = RunProgram(name_, program, link_);
      if (!link_.RestartWanted()) {
        programDone_ = true;
        Wake();
      }
      if (!link_.AwaitRestart()) break;
      programDone_ = false;
    }
  });

  while (true) {
    // One wait, then what it gathered, without asking the X server again for every event.
    if (WaitForEvents(WaitMs())) {
      SDL_Event events[16];
      int count = 0;
      while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) >
             0) {
        for (int i = 0; i < count; ++i) Handle(events[i]);
      }
    }
    if (!XFailed()) {
      ShowNewest();
      UnlessShownBlank();
      TakeWaitingShot();
      UpdateOverlay();
    }
    if (programDone_) {
      if (quit_ || dismissed_ || (options_.endRequested && options_.endRequested())) break;
      if (haveDisplay_ && display_.mode != 0x13) ShowLeftScreen();
    }
  }
  link_.RequestQuit();
  worker.join();
  if (options_.keysPlayed) *options_.keysPlayed = KeysPlayed();
  if (failed_ && options_.displayFailed) *options_.displayFailed = true;
  return failed_ ? 1 : exitCode;
}

}  // namespace

int RunInSdlWindow(const WindowOptions& options, const WindowedProgram& program) {
  // The machine is switched on now: its first retraces, due while the window opens, are
  // caught up as soon as the program runs, so that the first picture is not later for it.
  const auto switchedOn = std::chrono::steady_clock::now();
  const std::string name = options.title.empty() ? "window" : options.title;
  // Full screen stays full screen while another window has the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are the session's (run_signals.h), which ends the run cleanly; SDL
  // would turn them into a quit event of its own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A window drawn without a renderer goes to the X server's shared memory directly, not
  // through OpenGL (which, in software, would cost many times the scaling itself).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Displays displays = DisplaysToTry();
  if (displays.drivers.empty()) {
    return NoWindow(name, "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return NoWindow(name, "no display at " + displays.names + " (" + SDL_GetError() + ")");
  }
  // SDL_VIDEODRIVER may name a driver that draws where nobody can see: the run would play
  // unseen, then wait for ever for a key.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  for (const char* unseen : {"dummy", "offscreen", "evdev"}) {
    if (driver == unseen) {
      return NoWindow(name, "the video driver " + Quoted(driver) + " (" + displays.names +
                                ") shows nothing on a screen");
    }
  }

  SDL_Rect usable{};
  Size desktop{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) desktop = {usable.w, usable.h};
  const Size size = InitialWindowSize(options.scale, desktop);
  // Hidden until its renderer is chosen: SDL may make the window afresh for an OpenGL
  // renderer, which would show as a window that opens, closes and opens again.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
  if (!window) return NoWindow(name, SDL_GetError());
  SDL_SetWindowMinimumSize(window, BaseWindowSize.width, BaseWindowSize.height);
  if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);

  SDL_Renderer* renderer = AcceleratedRenderer(window);
  if (!renderer) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
      const std::string cause = SDL_GetError();
      SDL_DestroyWindow(window);
      return NoWindow(name, cause);
    }
    MakeReady(surface);
  }
  SDL_ShowWindow(window);
  // Keys are keys here, never text being composed.
  SDL_StopTextInput();

  int exitCode = 0;
  {
    // The renderer is chosen once: the picture is drawn its way for the whole run.
    std::unique_ptr<Presenter> screen;
    if (renderer) {
      screen = std::make_unique<RendererPresenter>(renderer, InitialView(options));
    } else {
      screen = std::make_unique<SurfacePresenter>(window, InitialView(options));
    }
    WindowedRun run(options, name, window, *screen, switchedOn);
    exitCode = run.Run(program);
    if (options.looksLeft != nullptr) *options.looksLeft = run.Looks();
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  // The errors of the last requests (destroying a window that another client destroyed
  // already) are fetched while they are still kept: SDL_Quit puts back the handler it found,
  // Xlib's own, which would end the process before the report is written.
  SyncX11();
  SDL_Quit();
  ForgetX11();
  if (const std::string error = TakeX11Error(); !error.empty()) {
    std::cerr << name << ": " << error << '\n';
    exitCode = 1;
    if (options.displayFailed) *options.displayFailed = true;
  }
  return exitCode;
}

}  // namespace window
}  // namespace pc
