// The BIOS keyboard handler's states and its table of key words.
#include "platform/core/bios_keyboard.h"

namespace pc {
namespace {

// The words of a key without Shift, Ctrl, Alt, with Shift, with Ctrl and with Alt
// (scan code in the high byte, character in the low one); 0: the BIOS stores nothing. The
// keys that only the enhanced keyboard's BIOS has a code for and whose scan code is one the
// old keyboard's calls hand out (Alt with punctuation, Backspace, Escape, Enter and the
// keypad's -, + and *; keypad 5 without Num Lock) are stored with the character 0xF0: int 16h
// function 10h hands them out with 0, the old function 00h passes over them.
struct KeyWords {
  uint16_t normal = 0;
  uint16_t shift = 0;
  uint16_t ctrl = 0;
  uint16_t alt = 0;
};

constexpr uint8_t LastScanCode = 0x58;

// Scan codes 0x00..0x58. Shift, Ctrl, Alt and the lock keys have no words; the keypad's
// digit keys take their Alt words from the character typed on the keypad instead.
constexpr KeyWords Words[LastScanCode + 1] = {
    {},                                // 00
    {0x011B, 0x011B, 0x011B, 0x01F0},  // 01 Escape
    {0x0231, 0x0221, 0, 0x7800},       // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},  // 03 2 @
    {0x0433, 0x0423, 0, 0x7A00},       // 04 3 #
    {0x0534, 0x0524, 0, 0x7B00},       // 05 4 $
    {0x0635, 0x0625, 0, 0x7C00},       // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},  // 07 6 ^
    {0x0837, 0x0826, 0, 0x7E00},       // 08 7 &
    {0x0938, 0x092A, 0, 0x7F00},       // 09 8 *
    {0x0A39, 0x0A28, 0, 0x8000},       // 0A 9 (
    {0x0B30, 0x0B29, 0, 0x8100},       // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // 0C - _
    {0x0D3D, 0x0D2B, 0, 0x8300},       // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0EF0},  // 0E Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000},  // 10 q
    {0x1177, 0x1157, 0x1117, 0x1100},  // 11 w
    {0x1265, 0x1245, 0x1205, 0x1200},  // 12 e
    {0x1372, 0x1352, 0x1312, 0x1300},  // 13 r
    {0x1474, 0x1454, 0x1414, 0x1400},  // 14 t
    {0x1579, 0x1559, 0x1519, 0x1500},  // 15 y
    {0x1675, 0x1655, 0x1615, 0x1600},  // 16 u
    {0x1769, 0x1749, 0x1709, 0x1700},  // 17 i
    {0x186F, 0x184F, 0x180F, 0x1800},  // 18 o
    {0x1970, 0x1950, 0x1910, 0x1900},  // 19 p
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0},  // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0},  // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0},  // 1C Enter
    {},                                // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // 1E a
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // 1F s
    {0x2064, 0x2044, 0x2004, 0x2000},  // 20 d
    {0x2166, 0x2146, 0x2106, 0x2100},  // 21 f
    {0x2267, 0x2247, 0x2207, 0x2200},  // 22 g
    {0x2368, 0x2348, 0x2308, 0x2300},  // 23 h
    {0x246A, 0x244A, 0x240A, 0x2400},  // 24 j
    {0x256B, 0x254B, 0x250B, 0x2500},  // 25 k
    {0x266C, 0x264C, 0x260C, 0x2600},  // 26 l
    {0x273B, 0x273A, 0, 0x27F0},       // 27 ; :
    {0x2827, 0x2822, 0, 0x28F0},       // 28 ' "
    {0x2960, 0x297E, 0, 0x29F0},       // 29 ` ~
    {},                                // 2A left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},  // 2B \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // 2C z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // 2D x
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // 2E c
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // 2F v
    {0x3062, 0x3042, 0x3002, 0x3000},  // 30 b
    {0x316E, 0x314E, 0x310E, 0x3100},  // 31 n
    {0x326D, 0x324D, 0x320D, 0x3200},  // 32 m
    {0x332C, 0x333C, 0, 0x33F0},       // 33 , <
    {0x342E, 0x343E, 0, 0x34F0},       // 34 . >
    {0x352F, 0x353F, 0, 0x35F0},       // 35 / ?
    {},                                // 36 right Shift
    {0x372A, 0x372A, 0x9600, 0x37F0},  // 37 keypad *
    {},                                // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920},  // 39 Space
    {},                                // 3A Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // 44 F10
    {},                                // 45 Num Lock
    {},                                // 46 Scroll Lock
    {0x4700, 0x4737, 0x7700, 0},       // 47 keypad 7 / Home
    {0x4800, 0x4838, 0x8D00, 0},       // 48 keypad 8 / Up
    {0x4900, 0x4939, 0x8400, 0},       // 49 keypad 9 / Page Up
    {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0},  // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, 0},       // 4B keypad 4 / Left
    {0x4CF0, 0x4C35, 0x8F00, 0},       // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, 0},       // 4D keypad 6 / Right
    {0x4E2B, 0x4E2B, 0x9000, 0x4EF0},  // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, 0},       // 4F keypad 1 / End
    {0x5000, 0x5032, 0x9100, 0},       // 50 keypad 2 / Down
    {0x5100, 0x5133, 0x7600, 0},       // 51 keypad 3 / Page Down
    {0x5200, 0x5230, 0x9200, 0},       // 52 keypad 0 / Insert
    {0x5300, 0x532E, 0x9300, 0},       // 53 keypad . / Delete
    {},                                // 54 System Request
    {},                                // 55
    {0x565C, 0x567C, 0, 0},            // 56 the 102nd key
    {0x8500, 0x8700, 0x8900, 0x8B00},  // 57 F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // 58 F12
};

constexpr uint8_t ExtendedByte = 0xE0;
constexpr uint8_t PauseByte = 0xE1;
constexpr uint8_t Released = 0x80;
constexpr uint8_t ExtendedCharacter = 0xE0;

constexpr uint8_t LeftShiftKey = 0x2A;
constexpr uint8_t RightShiftKey = 0x36;
constexpr uint8_t CtrlKey = 0x1D;
constexpr uint8_t AltKey = 0x38;
constexpr uint8_t CapsLockKey = 0x3A;
constexpr uint8_t NumLockKey = 0x45;
constexpr uint8_t ScrollLockKey = 0x46;
constexpr uint8_t EnterKey = 0x1C;
constexpr uint8_t SlashKey = 0x35;
constexpr uint8_t PrintScreenKey = 0x37;
constexpr uint8_t FirstKeypadKey = 0x47;
constexpr uint8_t KeypadMinusKey = 0x4A;
constexpr uint8_t KeypadFiveKey = 0x4C;
constexpr uint8_t KeypadPlusKey = 0x4E;
constexpr uint8_t InsertKey = 0x52;
constexpr uint8_t DeleteKey = 0x53;

// The digit of a keypad key, for characters typed with Alt held; -1 for the others.
int KeypadDigit(uint8_t scanCode) {
  constexpr int Digits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0, -1};
  return Digits[scanCode - FirstKeypadKey];
}

// The keypad's keys that the cursor block repeats (with the prefix): all but -, 5 and +.
bool IsCursorKey(uint8_t scanCode) {
  return scanCode >= FirstKeypadKey && scanCode <= DeleteKey && scanCode != KeypadMinusKey &&
         scanCode != KeypadPlusKey && scanCode != KeypadFiveKey;
}

bool IsLetter(uint16_t word) {
  const auto character = static_cast<uint8_t>(word & 0xFF);
  return character >= 'a' && character <= 'z';
}

}  // namespace

void BiosKeyboard::Receive(uint8_t byte) {
  if (pauseBytes_ > 0) {  // Pause: 0xE1 0x1D 0x45, then 0xE1 0x9D 0xC5
    --pauseBytes_;
    return;
  }
  if (byte == PauseByte) {
    pauseBytes_ = 2;
    return;
  }
  if (byte == ExtendedByte) {
    extendedPrefix_ = true;
    return;
  }
  const bool extended = extendedPrefix_;
  extendedPrefix_ = false;
  const auto scanCode = static_cast<uint8_t>(byte & ~Released);
  // The shifts the keyboard puts around some extended keys, so that a BIOS without them
  // still sees the key it knew.
  if (extended && (scanCode == LeftShiftKey || scanCode == RightShiftKey)) return;
  if ((byte & Released) != 0) {
    KeyUp(scanCode, extended);
  } else {
    KeyDown(scanCode, extended);
  }
}

void BiosKeyboard::KeyUp(uint8_t scanCode, bool extended) {
  switch (scanCode) {
    case LeftShiftKey:
      leftShift_ = false;
      break;
    case RightShiftKey:
      rightShift_ = false;
      break;
    case CtrlKey:
      (extended ? rightCtrl_ : leftCtrl_) = false;
      break;
    case AltKey:
      (extended ? rightAlt_ : leftAlt_) = false;
      // A character typed on the keypad with Alt is stored when the last Alt comes up.
      if (!Alt() && altNumber_ != 0) {
        Store(altNumber_);
        altNumber_ = 0;
      }
      break;
    case CapsLockKey:
      capsHeld_ = false;
      break;
    case NumLockKey:
      numHeld_ = false;
      break;
    case ScrollLockKey:
      scrollHeld_ = false;
      break;
    case InsertKey:
      insertHeld_ = false;
      break;
    default:
      break;
  }
}

void BiosKeyboard::ToggleKey(uint8_t scanCode, bool& state) {
  bool& held = scanCode == CapsLockKey  ? capsHeld_
               : scanCode == NumLockKey ? numHeld_
                                        : scrollHeld_;
  if (!held) state = !state;
  held = true;
}

void BiosKeyboard::KeyDown(uint8_t scanCode, bool extended) {
  switch (scanCode) {
    case LeftShiftKey:
      leftShift_ = true;
      return;
    case RightShiftKey:
      rightShift_ = true;
      return;
    case CtrlKey:
      (extended ? rightCtrl_ : leftCtrl_) = true;
      return;
    case AltKey:
      (extended ? rightAlt_ : leftAlt_) = true;
      return;
    case CapsLockKey:
      ToggleKey(scanCode, capsLock_);
      return;
    case NumLockKey:
      ToggleKey(scanCode, numLock_);
      return;
    case ScrollLockKey:
      ToggleKey(scanCode, scrollLock_);
      return;
    default:
      break;
  }
  if (scanCode > LastScanCode) return;  // the Windows, Menu and Japanese keys: no code
  if (extended) {
    if (scanCode == EnterKey) {
      Store(Alt() ? 0xA600 : Ctrl() ? 0xE00A : 0xE00D);
    } else if (scanCode == SlashKey) {
      Store(Alt() ? 0xA400 : Ctrl() ? 0x9500 : 0xE02F);
    } else if (scanCode == PrintScreenKey) {
      if (Ctrl() && !Alt()) Store(0x7200);  // alone it prints the screen
    } else if (IsCursorKey(scanCode)) {
      // The cursor block: the keypad's codes with the character 0xE0.
      if (scanCode == InsertKey) {
        if (insertHeld_) return;
        insertHeld_ = true;
        insert_ = !insert_;
      }
      if (scanCode == DeleteKey && Ctrl() && Alt()) return;  // the restart
      const KeyWords& words = Words[scanCode];
      if (Alt()) {
        Store(static_cast<uint16_t>((scanCode + 0x50) << 8));
      } else {
        Store(static_cast<uint16_t>(((Ctrl() ? words.ctrl : words.normal) & 0xFF00) |
                                    ExtendedCharacter));
      }
    }
    return;
  }
  if (scanCode >= FirstKeypadKey && scanCode <= DeleteKey && scanCode != KeypadMinusKey &&
      scanCode != KeypadPlusKey) {
    KeypadKey(scanCode);
    return;
  }
  const KeyWords& words = Words[scanCode];
  if (Alt()) {
    Store(words.alt);
  } else if (Ctrl()) {
    Store(words.ctrl);
  } else {
    // Caps Lock turns Shift around for the letters only.
    const bool shifted = Shift() != (capsLock_ && IsLetter(words.normal));
    Store(shifted ? words.shift : words.normal);
  }
}

// The keypad's keys that are digits with Num Lock (or Shift) and cursor keys without.
void BiosKeyboard::KeypadKey(uint8_t scanCode) {
  const KeyWords& words = Words[scanCode];
  if (Alt()) {
    if (scanCode == DeleteKey) return;  // a point is no digit (and with Ctrl the restart)
    altNumber_ = static_cast<uint8_t>(altNumber_ * 10 + KeypadDigit(scanCode));
    return;
  }
  if (Ctrl()) {
    Store(words.ctrl);
    return;
  }
  const bool digits = numLock_ != Shift();
  if (!digits && scanCode == InsertKey) {
    if (insertHeld_) return;
    insertHeld_ = true;
    insert_ = !insert_;
  }
  Store(digits ? words.shift : words.normal);
}

void BiosKeyboard::Store(uint16_t word) {
  if (word == 0 || queue_.size() >= BiosKeyQueueSize) return;  // full: the key is lost
  queue_.push_back(BiosKey{static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)});
}

}  // namespace pc
