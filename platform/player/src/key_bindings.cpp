// The viewer's keys (see key_bindings.h).
#include "platform/player/key_bindings.h"

#include <algorithm>
#include <iterator>

#include "platform/core/key_positions.h"

namespace pc::player {
namespace {

using P = KeyPosition;
using A = ViewerAction;
using M = Modifier;

constexpr uint16_t At(P position) {
  return static_cast<uint16_t>(position);
}

// F1 ... F12 are consecutive positions.
constexpr uint16_t FunctionKey(int n) {
  // Counted from 1, so FunctionKey(5) is the position of F1 plus 4. The range is not checked: n
  // must stay within 1 to 12.
  return static_cast<uint16_t>(At(P::F1) + n - 1);
}

// In the order of the help's lines.
constexpr KeyBinding Bindings[] = {
    {FunctionKey(1), M::Any, A::Help, "these keys on the screen (again: hide them)"},
    {FunctionKey(2), M::Any, A::TogglePause, "pause, continue"},
    {At(P::Pause), M::Any, A::TogglePause, nullptr},
    {FunctionKey(2), M::Shift, A::LinkMoment, "link to this moment: command line, page (copied)"},
    {FunctionKey(3), M::Any, A::Step, "one retrace forward (pauses)"},
    {FunctionKey(4), M::Any, A::SeekStart, "back to the start"},
    {FunctionKey(5), M::Any, A::SeekBackSecond, "back 1 s, 10 s"},
    {FunctionKey(5), M::Shift, A::SeekBackTenSeconds, nullptr},
    {FunctionKey(6), M::Any, A::SeekForwardSecond, "forward 1 s, 10 s"},
    {FunctionKey(6), M::Shift, A::SeekForwardTenSeconds, nullptr},
    {FunctionKey(7), M::Any, A::Slower, "slower, faster: 1/4x, 1/2x, 1x, 2x, 4x, max"},
    {FunctionKey(8), M::Any, A::Faster, nullptr},
    {FunctionKey(7), M::Shift, A::NormalSpeed, "normal speed"},
    {FunctionKey(9), M::Any, A::NextScaling, "scaling: sharp, integer, nearest, linear",
     Where::WindowOnly},
    {FunctionKey(10), M::Any, A::ToggleAspect, "aspect: 4:3, 1:1", Where::WindowOnly},
    {FunctionKey(12), M::Any, A::ToggleCrt, "CRT look on, off", Where::WindowOnly},
    {FunctionKey(11), M::None, A::ToggleFullscreen, "full screen on, off"},
    {At(P::Enter), M::Alt, A::ToggleFullscreen, nullptr},
    {At(P::KeypadEnter), M::Alt, A::ToggleFullscreen, nullptr},
    // Ctrl+F5 first: on a desktop PrintScreen is often the desktop's own.
    {FunctionKey(5), M::Ctrl, A::Screenshot, "screenshot", Where::WindowOnly},
    {At(P::PrintScreen), M::None, A::Screenshot, nullptr, Where::WindowOnly},
};

// The rows whose modifier is held: the higher, the more it says.
int Rank(Modifier modifier, HeldModifiers held) {
  // A rank of -1 rules the row out, because BindingFor takes only ranks above -1.
  switch (modifier) {
    case Modifier::Ctrl:
      return held.ctrl ? 3 : -1;
    case Modifier::Alt:
      return held.alt ? 2 : -1;
    case Modifier::Shift:
      return held.shift ? 1 : -1;
    case Modifier::None:
    case Modifier::Any:
      break;
  }
  // None ranks like Any and does not demand bare keys: F11 with Shift held still matches its row.
  // The two differ in KeyRouter::Route, which leaves a held-back modifier alone for None but
  // swallows it for the others.
  return 0;
}

std::string KeyName(const KeyBinding& binding) {
  std::string name;
  switch (binding.modifier) {
    case Modifier::Shift:
      name = "Shift+";
      break;
    case Modifier::Ctrl:
      name = "Ctrl+";
      break;
    case Modifier::Alt:
      name = "Alt+";
      break;
    case Modifier::None:
    case Modifier::Any:
      break;
  }
  switch (static_cast<P>(binding.key)) {
    case P::Pause:
      return name + "Pause";
    case P::PrintScreen:
      return name + "PrtScr";
    case P::Enter:
    case P::KeypadEnter:  // either Enter, as the keys say
      return name + "Enter";
    default:
      // Every key without a case above is taken for a function key, so a row for another key needs
      // its own case here. For F5 the difference is 4, plus 1 gives "F5".
      return name + "F" + std::to_string(binding.key - FunctionKey(1) + 1);
  }
}

}  // namespace

std::span<const KeyBinding> KeyBindings() {
  return Bindings;
}

// Picks the row of this key with the highest rank. With Ctrl and Shift held, the F5 rows rank 0, 1
// and 3, so the screenshot wins. `where` plays no part in the choice.
const KeyBinding* BindingFor(uint16_t key, HeldModifiers held) {
  const KeyBinding* best = nullptr;
  int bestRank = -1;
  for (const KeyBinding& binding : Bindings) {
    if (binding.key != key) continue;
    const int rank = Rank(binding.modifier, held);
    // Strictly greater, so among rows of equal rank the earlier one in the table wins.
    if (rank > bestRank) {
      best = &binding;
      bestRank = rank;
    }
  }
  // Null when no row fits, as for Enter without Alt; Route then treats the key as the program's.
  return best;
}

std::vector<KeyHelpLine> KeyHelp(bool window) {
  std::vector<KeyHelpLine> lines;
  for (const KeyBinding& binding : Bindings) {
    // A skipped row with help takes its line with it, so the rows without help that follow it must
    // be WindowOnly too, or their names would join the line before.
    if (!window && binding.where == Where::WindowOnly) continue;
    const std::string name = KeyName(binding);
    // A row without help adds its name to the line above, so its place in the table matters. The
    // test for empty keeps back() below off an empty vector.
    if (binding.help != nullptr || lines.empty()) {
      lines.push_back({name, binding.help != nullptr ? binding.help : ""});
      continue;
    }
    // Shift+F5 turns "F5" into "F5, Shift+F5" this way.
    std::string& keys = lines.back().keys;
    // Keys of the same name (the two Enters) are said once.
    if (keys != name && !keys.ends_with(", " + name)) keys += ", " + name;
  }
  return lines;
}

}  // namespace pc::player
