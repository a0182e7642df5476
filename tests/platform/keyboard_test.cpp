// The keyboard: the data port, the hooked handler on vector 9 and the BIOS key queue, fed by
// a key script on virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/headless_run.h"
#include "platform/services.h"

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
  EXPECT_EQ(result.keysWaiting,
            (std::vector<uint8_t>{0x1C, 0x48}));  // releases and Shift are not keys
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
  EXPECT_EQ(result.keysWaiting, (std::vector<uint8_t>{0x2E}));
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

}  // namespace
