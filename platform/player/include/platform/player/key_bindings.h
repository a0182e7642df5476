// The viewer's keys, in one table that both routes key events (key_router.h) and says what
// the keys do (the F1 display, --help). A row is a key position with the modifier it needs,
// the action, and the help text of the line it begins; a row without help text adds its key
// to the line above ("F5, Shift+F5   back 1 s, 10 s").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pc::player {

enum class ViewerAction {
  None,
  ToggleFullscreen,
  Screenshot,
  LinkMoment,  // the command line and the page link of the moment shown
  Help,
  TogglePause,
  Step,
  SeekStart,
  SeekBackSecond,
  SeekBackTenSeconds,
  SeekForwardSecond,
  SeekForwardTenSeconds,
  Slower,
  Faster,
  NormalSpeed,
  NextScaling,
  ToggleAspect,
  ToggleCrt,
};

// What a row asks of the modifier keys held with its key.
enum class Modifier {
  None,   // none needed; one held back is left for the key after (it may begin a chord)
  Any,    // none needed; one held with it is the viewer's too
  Shift,  // that one needed, and the viewer's
  Ctrl,
  Alt,
};

// Where a row's key does what its help says: in every front end, or in the window only (how
// the window shows the picture, its screenshots). Elsewhere the key is the viewer's all the
// same (it never reaches the program, so that a run's key events are the same wherever they
// were typed) but does nothing, and the help leaves it out.
enum class Where { Everywhere, WindowOnly };

struct KeyBinding {
  uint16_t key = 0;  // a key position (USB HID usage ID)
  Modifier modifier = Modifier::None;
  ViewerAction action = ViewerAction::None;
  const char* help = nullptr;  // null: the key belongs to the line above
  Where where = Where::Everywhere;
};

std::span<const KeyBinding> KeyBindings();

// The modifiers held down, as the router knows them.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The row for `key` with these modifiers held: of the rows whose modifier is held, Ctrl's,
// then Alt's, then Shift's, then one that needs none; null when the key is not the viewer's.
const KeyBinding* BindingFor(uint16_t key, HeldModifiers held);

// The table's lines of help: the keys ("F5, Shift+F5") and what they do; with `window`
// false, only those of the keys that do something outside the window.
struct KeyHelpLine {
  std::string keys;
  std::string does;
};
std::vector<KeyHelpLine> KeyHelp(bool window = true);

}  // namespace pc::player
