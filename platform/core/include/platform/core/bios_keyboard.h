// The ROM BIOS's own keyboard handler, as a PC/AT BIOS for the enhanced (101/102-key)
// keyboard has it: it follows the keyboard's bytes, keeps the shift and lock states, and
// turns each key that goes down into the word it stores in the key queue (scan code and
// character, as int 16h function 10h hands them out). Shift, Ctrl, Alt and the lock keys change
// only the states; releases, the keyboard's fake shifts, Print Screen, Pause and keys the
// BIOS has no code for store nothing.
//
// Left out, as no program here can tell: the beep of a full queue, the LEDs, Print Screen's
// printing, Pause holding the machine until the next key, Ctrl+Alt+Del's restart (it stores
// nothing) and Ctrl+Break (no key here sends it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// A word of the BIOS key queue: the scan code the BIOS gives (its own for some keys: F11 is
// 0x85, keypad Enter 0xE0) and the character (0 for keys without one, 0xE0 for the cursor
// keys of their own block).
struct BiosKey {
  uint8_t scanCode = 0;
  uint8_t character = 0;
  bool operator==(const BiosKey&) const = default;
};

// The queue holds 16 words and one always stays free, so that a full queue differs from an
// empty one: a key beyond 15 is lost.
inline constexpr size_t BiosKeyQueueSize = 15;

class BiosKeyboard {
 public:
  // One byte the keyboard sent (what the handler reads from the data port).
  void Receive(uint8_t byte);
  const std::vector<BiosKey>& Waiting() const { return queue_; }

 private:
  void KeyDown(uint8_t scanCode, bool extended);
  void KeyUp(uint8_t scanCode, bool extended);
  void KeypadKey(uint8_t scanCode);
  void ToggleKey(uint8_t scanCode, bool& state);
  void Store(uint16_t word);
  bool Shift() const { return leftShift_ || rightShift_; }
  bool Ctrl() const { return leftCtrl_ || rightCtrl_; }
  bool Alt() const { return leftAlt_ || rightAlt_; }

  std::vector<BiosKey> queue_;
  bool extendedPrefix_ = false;  // the last byte was 0xE0
  int pauseBytes_ = 0;           // bytes of Pause's sequence still to come after 0xE1
  bool leftShift_ = false;
  bool rightShift_ = false;
  bool leftCtrl_ = false;
  bool rightCtrl_ = false;
  bool leftAlt_ = false;
  bool rightAlt_ = false;
  bool capsLock_ = false;
  bool numLock_ = false;
  bool scrollLock_ = false;
  bool insert_ = false;
  // Lock keys and Insert held down: their typematic repeats toggle nothing and store nothing.
  bool capsHeld_ = false;
  bool numHeld_ = false;
  bool scrollHeld_ = false;
  bool insertHeld_ = false;
  uint8_t altNumber_ = 0;  // a character code typed on the keypad while Alt is held
};

}  // namespace pc
