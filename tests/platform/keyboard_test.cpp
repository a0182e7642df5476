// The keyboard: the data port, the hooked handler on vector 9 and the BIOS key queue, fed by
// a key script on virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/headless_run.h"
#include "platform/core/key_positions.h"
#include "platform/services.h"

namespace pc {
// Failures show a word as [scan code, character] in hexadecimal.
void PrintTo(const BiosKey& key, std::ostream* out) {
  char text[16];
  std::snprintf(text, sizeof text, "[%02X %02X]", key.scanCode, key.character);
  *out << text;
}
}  // namespace pc

namespace {

using pc::ScriptedKey;

ScriptedKey Key(ScriptedKey::Action action, const char* name, uint64_t retrace) {
  return ScriptedKey{action, *pc::KeyByName(name), retrace, 0};
}

std::vector<int> handlerBytes;
std::vector<int> portAfterRetrace;

void Handler() {
  handlerBytes.push_back(ReadKeyboardPort());
  AcknowledgeKeyboard();
}

// Hooks vector 9 for retraces 1..10, then hands it back for retraces 11..20.
void HookThenRestore() {
  const SavedVector saved = HookKeyboardInterrupt(&Handler);
  for (int i = 0; i < 10; ++i) {
    WaitVerticalRetrace();
    portAfterRetrace.push_back(ReadKeyboardPort());
  }
  RestoreKeyboardInterrupt(saved);
  for (int i = 0; i < 10; ++i) WaitVerticalRetrace();
  ExitToDos(0);
}

pc::RunResult RunHooked(const std::vector<ScriptedKey>& keys) {
  handlerBytes.clear();
  portAfterRetrace.clear();
  pc::HeadlessRun run;
  run.keys = keys;
  return pc::RunHeadless(&HookThenRestore, run);
}

TEST(Keyboard, AHookedHandlerRunsOnceForEveryByteAndNothingReachesTheQueue) {
  using A = ScriptedKey::Action;
  const pc::RunResult result = RunHooked({Key(A::Tap, "a", 2), Key(A::Tap, "left", 5)});
  EXPECT_EQ(handlerBytes, (std::vector<int>{0x1E, 0x9E, 0xE0, 0x4B, 0xE0, 0xCB}));
  // A key scripted at retrace N arrives before the wait for retrace N returns.
  EXPECT_EQ(portAfterRetrace[1], 0x1E);
  EXPECT_EQ(portAfterRetrace[2], 0x9E);
  EXPECT_TRUE(result.keysWaiting.empty());
}

TEST(Keyboard, WithoutAHandlerKeysWaitInTheBiosQueue) {
  using A = ScriptedKey::Action;
  // Before the hook, retraces 1..10 are hooked; keys from retrace 11 on reach the system.
  std::vector<ScriptedKey> keys = {Key(A::Tap, "x", 3), Key(A::Tap, "enter", 12),
                                   Key(A::Press, "lshift", 13), Key(A::Tap, "up", 14),
                                   Key(A::Release, "lshift", 15)};
  const pc::RunResult result = RunHooked(keys);
  // Releases and Shift are not keys; Shift does not change the cursor block's Up.
  EXPECT_EQ(result.keysWaiting, (std::vector<pc::BiosKey>{{0x1C, '\r'}, {0x48, 0xE0}}));
}

std::vector<int> innerBytes;
void InnerHandler() {
  innerBytes.push_back(ReadKeyboardPort());
  AcknowledgeKeyboard();
}

// A hook over a hook: each saved vector brings back the handler that was there before it.
TEST(Keyboard, EachSavedVectorBringsBackTheHandlerItReplaced) {
  handlerBytes.clear();
  innerBytes.clear();
  using A = ScriptedKey::Action;
  pc::HeadlessRun run;
  run.keys = {Key(A::Press, "a", 2), Key(A::Press, "b", 4), Key(A::Press, "c", 6)};
  const pc::RunResult result = pc::RunHeadless(
      [] {
        const SavedVector system = HookKeyboardInterrupt(&Handler);
        const SavedVector outer = HookKeyboardInterrupt(&InnerHandler);
        for (int i = 0; i < 3; ++i) WaitVerticalRetrace();
        RestoreKeyboardInterrupt(outer);
        for (int i = 0; i < 2; ++i) WaitVerticalRetrace();
        RestoreKeyboardInterrupt(system);
        for (int i = 0; i < 2; ++i) WaitVerticalRetrace();
        ExitToDos(0);
      },
      run);
  EXPECT_EQ(innerBytes, (std::vector<int>{0x1E}));
  EXPECT_EQ(handlerBytes, (std::vector<int>{0x30}));
  EXPECT_EQ(result.keysWaiting, (std::vector<pc::BiosKey>{{0x2E, 'c'}}));
}

TEST(Keyboard, TheQueueHoldsFifteenKeys) {
  std::vector<ScriptedKey> keys;
  for (uint64_t i = 0; i < 20; ++i) keys.push_back(Key(ScriptedKey::Action::Tap, "q", 11 + i / 2));
  const pc::RunResult result = RunHooked(keys);
  EXPECT_EQ(result.keysWaiting.size(), pc::BiosKeyQueueSize);
}

TEST(Keyboard, AHeldKeyRepeatsAfterHalfASecondAtTheTypematicRate) {
  const pc::RunResult result =
      RunHooked({ScriptedKey{ScriptedKey::Action::Press, *pc::KeyByName("space"), 0, 0}});
  (void)result;
  // 10 hooked retraces last 142.7 ms: only the press itself.
  EXPECT_EQ(handlerBytes, (std::vector<int>{0x39}));

  handlerBytes.clear();
  pc::HeadlessRun run;
  run.keys = {ScriptedKey{ScriptedKey::Action::Press, *pc::KeyByName("space"), 0, 0},
              ScriptedKey{ScriptedKey::Action::Release, *pc::KeyByName("space"), 0, 800}};
  pc::RunHeadless(
      [] {
        HookKeyboardInterrupt(&Handler);
        DelayMs(1000);
        ExitToDos(0);
      },
      run);
  // Repeats at 500 ms, 591.7 ms, 683.5 ms, 775.2 ms; the release at 800 ms ends them.
  EXPECT_EQ(handlerBytes, (std::vector<int>{0x39, 0x39, 0x39, 0x39, 0x39, 0xB9}));
}

// Keys typed while the system's handler is on vector 9, as "+name" (goes down), "-name"
// (comes up) and "name" (a tap), one every other retrace.
std::vector<ScriptedKey> Typed(const std::string& keys) {
  using A = ScriptedKey::Action;
  std::vector<ScriptedKey> script;
  uint64_t retrace = 1;
  size_t start = 0;
  while (start < keys.size()) {
    size_t end = keys.find(' ', start);
    if (end == std::string::npos) end = keys.size();
    std::string name = keys.substr(start, end - start);
    A action = A::Tap;
    if (name[0] == '+' || name[0] == '-') {
      action = name[0] == '+' ? A::Press : A::Release;
      name.erase(0, 1);
    }
    script.push_back(Key(action, name.c_str(), retrace));
    retrace += 2;
    start = end + 1;
  }
  return script;
}

std::vector<pc::BiosKey> QueueAfter(const std::string& keys) {
  pc::HeadlessRun run;
  run.keys = Typed(keys);
  return pc::RunHeadless(
             [] {
               for (int i = 0; i < 200; ++i) WaitVerticalRetrace();
               ExitToDos(0);
             },
             run)
      .keysWaiting;
}

// The words an AT BIOS for the enhanced keyboard stores: its own scan codes for F11, F12
// and the keys with Alt, 0xE0 for keypad Enter and / and for the cursor block, the
// character that Shift, Ctrl, Alt, Caps Lock and Num Lock make, nothing for keys it has no
// code for.
TEST(BiosKeyQueue, StoresTheScanCodeAndCharacterABiosGives) {
  struct Case {
    const char* keys;
    std::vector<pc::BiosKey> words;
  };
  const Case cases[] = {
      {"f11 f12 kpenter kpdivide lwin rwin menu kp1 kpmultiply esc",
       {{0x85, 0}, {0x86, 0}, {0xE0, 0x0D}, {0xE0, 0x2F}, {0x4F, 0}, {0x37, '*'}, {0x01, 0x1B}}},
      {"kana ro henkan muhenkan yen oem102", {{0x56, '\\'}}},
      {"a +lshift a -lshift +rshift 2 -rshift", {{0x1E, 'a'}, {0x1E, 'A'}, {0x03, '@'}}},
      {"+lctrl c 2 1 -lctrl +rctrl enter -rctrl", {{0x2E, 3}, {0x03, 0}, {0x1C, '\n'}}},
      {"+lalt x 1 f1 -lalt +ralt tab -ralt", {{0x2D, 0}, {0x78, 0}, {0x68, 0}, {0xA5, 0}}},
      {"capslock q +lshift q -lshift 1 capslock q",
       {{0x10, 'Q'}, {0x10, 'q'}, {0x02, '1'}, {0x10, 'q'}}},
      {"left +lshift left -lshift +lctrl left -lctrl +lalt left -lalt delete insert",
       {{0x4B, 0xE0}, {0x4B, 0xE0}, {0x73, 0xE0}, {0x9B, 0}, {0x53, 0xE0}, {0x52, 0xE0}}},
      {"+lctrl kpenter kpdivide -lctrl +lalt kpenter kpdivide -lalt",
       {{0xE0, 0x0A}, {0x95, 0}, {0xA6, 0}, {0xA4, 0}}},
      {"kp4 numlock kp4 kpperiod +lshift kp4 -lshift numlock kp0",
       {{0x4B, 0}, {0x4B, '4'}, {0x53, '.'}, {0x4B, 0}, {0x52, 0}}},
      {"+lshift f1 f11 -lshift +lctrl f12 -lctrl +lalt f12 -lalt",
       {{0x54, 0}, {0x87, 0}, {0x8A, 0}, {0x8C, 0}}},
      // Codes that only the enhanced keyboard's BIOS gives, with scan codes that the old
      // keyboard's calls hand out too, are marked with the character 0xF0.
      {"+lalt leftbracket backspace esc kpminus -lalt kp5",
       {{0x1A, 0xF0}, {0x0E, 0xF0}, {0x01, 0xF0}, {0x4A, 0xF0}, {0x4C, 0xF0}}},
      // A character typed by its code on the keypad with Alt held; Ctrl+Alt+Delete restarts
      // a PC and stores nothing.
      {"+lalt kp6 kp5 -lalt +lctrl +lalt delete kpperiod -lalt -lctrl", {{0x00, 'A'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(QueueAfter(c.keys), c.words);
  }
}

// Caps Lock and Insert held down repeat, but toggle once and store nothing more; a letter's
// repeats are keys.
TEST(BiosKeyQueue, HeldLockKeysToggleOnce) {
  using A = ScriptedKey::Action;
  pc::HeadlessRun run;
  run.keys = {Key(A::Press, "capslock", 1),   Key(A::Release, "capslock", 100),
              Key(A::Tap, "a", 102),          Key(A::Press, "insert", 104),
              Key(A::Release, "insert", 200), Key(A::Press, "z", 202),
              Key(A::Release, "z", 250)};
  const pc::RunResult result = pc::RunHeadless(
      [] {
        for (int i = 0; i < 300; ++i) WaitVerticalRetrace();
        ExitToDos(0);
      },
      run);
  // The held z: its press and its repeats at 500, 591.7 and 683.5 ms, before its release
  // 48 retraces (684.9 ms) later.
  const std::vector<pc::BiosKey> expected = {{0x1E, 'A'}, {0x52, 0xE0}, {0x2C, 'Z'},
                                             {0x2C, 'Z'}, {0x2C, 'Z'},  {0x2C, 'Z'}};
  EXPECT_EQ(result.keysWaiting, expected);
}

}  // namespace

// The browser's names of key positions reach the same PC keys as the command line's names.
TEST(KeyPositionNamed, NamesThePcKeyAtThatPosition) {
  const struct {
    const char* code;
    const char* key;  // the key's name on the command line
  } cases[] = {
      {"KeyA", "a"},
      {"KeyZ", "z"},
      {"Digit1", "1"},
      {"Digit0", "0"},
      {"F1", "f1"},
      {"F10", "f10"},
      {"F12", "f12"},
      {"Numpad1", "kp1"},
      {"Numpad9", "kp9"},
      {"Numpad0", "kp0"},
      {"NumpadEnter", "kpenter"},
      {"Escape", "esc"},
      {"ArrowLeft", "left"},
      {"ShiftRight", "rshift"},
      {"Backquote", "backquote"},
  };
  for (const auto& c : cases) {
    const std::optional<uint16_t> position = pc::KeyPositionNamed(c.code);
    ASSERT_TRUE(position) << c.code;
    const std::optional<pc::KeyCode> key = pc::PcKeyAt(*position);
    ASSERT_TRUE(key) << c.code;
    EXPECT_EQ(*key, *pc::KeyByName(c.key)) << c.code;
  }
  // Pause and Print Screen send sequences of their own rather than one key's code.
  EXPECT_EQ(pc::KeyPositionNamed("Pause"), static_cast<uint16_t>(pc::KeyPosition::Pause));
  EXPECT_EQ(pc::KeyPositionNamed("PrintScreen"),
            static_cast<uint16_t>(pc::KeyPosition::PrintScreen));
  for (const char* name : {"", "Key", "KeyAA", "Keya", "Digit10", "Digit01", "F0", "F13", "F01",
                           "Numpad10", "NumpadEqual", "Fn", "Unidentified", "keyA", "F1 "}) {
    EXPECT_EQ(pc::KeyPositionNamed(name), std::nullopt) << '"' << name << '"';
  }
}
