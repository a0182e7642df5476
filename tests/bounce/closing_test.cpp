// What bounce does after its frame loop: the blank white screen, the fade of colour 0, the
// text screen with the closing text, the keys it leaves at the prompt and its exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bounce_assets.h"
#include "bounce_run.h"

namespace {

using Kind = pc::MachineEvent::Kind;

// The last mode set and everything before it, back to the last whole-palette upload.
TEST(ClosingFade, WritesColourZeroFrom63DownTo1EachAfterItsOwnRetrace) {
  for (const uint64_t keyRetrace : {uint64_t{0}, uint64_t{2}, uint64_t{1195}}) {
    SCOPED_TRACE("key at retrace " + std::to_string(keyRetrace));
    const BounceRun run =
        RunBounce(keyRetrace == 0 ? std::vector<pc::ScriptedKey>{}
                                  : std::vector<pc::ScriptedKey>{Tap("space", keyRetrace)});
    const std::vector<pc::MachineEvent>& events = run.events;
    size_t textModeSet = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].kind == Kind::ModeSet && events[i].value == VideoModeText) textModeSet = i;
    }
    ASSERT_GE(textModeSet, 2u * 63 + 1);
    const size_t first = textModeSet - 2 * 63;
    for (int n = 63; n >= 1; --n) {
      const pc::MachineEvent& wait = events[first + 2 * static_cast<size_t>(63 - n)];
      const pc::MachineEvent& write = events[first + 2 * static_cast<size_t>(63 - n) + 1];
      ASSERT_EQ(wait.kind, Kind::Retrace) << "level " << n;
      ASSERT_EQ(write.kind, Kind::DacWrite) << "level " << n;
      EXPECT_EQ(write.value, 0);
      EXPECT_EQ(write.colour.red, n);
      EXPECT_EQ(write.colour.green, n);
      EXPECT_EQ(write.colour.blue, n);
    }
    // Just before the fade: the last upload of the whole palette, all white.
    const pc::MachineEvent& lastUpload = events[first - 1];
    EXPECT_EQ(lastUpload.kind, Kind::DacWrite);
    EXPECT_EQ(lastUpload.value, 255);
    EXPECT_EQ(lastUpload.colour.red + lastUpload.colour.green + lastUpload.colour.blue, 3 * 63);
    EXPECT_EQ(events[textModeSet].at, pc::RetraceTime(run.result.retraces));
  }
}

TEST(ClosingFade, StartsFromABlankWhiteScreen) {
  const uint64_t firstFadeRetrace = 1324 + 1;
  bool seen = false;
  RunBounce({}, [&](const pc::DisplayState& display, uint64_t retrace) {
    if (retrace != firstFadeRetrace) return;
    seen = true;
    int lit = 0;
    for (const uint8_t pixel : display.video.pixels) lit += pixel != 0;
    EXPECT_EQ(lit, 0);
    int notWhite = 0;
    for (const Colour& entry : display.dac.entries)
      notWhite += entry.red != 63 || entry.green != 63 || entry.blue != 63;
    EXPECT_EQ(notWhite, 0);
  });
  EXPECT_TRUE(seen);
}

TEST(ClosingText, StandsOnTheTextScreenWithTheCursorOnTheLineAfterIt) {
  ASSERT_EQ(closingText_size, 154u);
  const BounceRun run = RunBounce({Tap("space", 10)});
  const pc::DisplayState& display = run.result.finalDisplay;
  ASSERT_EQ(display.mode, VideoModeText);
  std::vector<std::string> lines(1);
  for (unsigned i = 0; closingText[i] != '$'; ++i) {
    if (closingText[i] == '\r') continue;
    if (closingText[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(closingText[i]);
    }
  }
  lines.pop_back();  // nothing follows the last line end
  ASSERT_EQ(lines.size(), 7u);
  for (int row = 0; row < pc::TextRows; ++row) {
    std::string shown;
    for (int column = 0; column < pc::TextColumns; ++column)
      shown += static_cast<char>(display.text.at(row, column).character);
    const std::string expected = row < 7 ? lines[static_cast<size_t>(row)] : "";
    EXPECT_EQ(shown, expected + std::string(pc::TextColumns - expected.size(), ' '))
        << "row " << row;
  }
  EXPECT_EQ(display.text.cursorRow, 7);
  EXPECT_EQ(display.text.cursorColumn, 0);
}

// The handler is on vector 9 until the loop ends; keys of the closing fade reach the system.
TEST(KeysWaiting, OnlyKeysOfTheClosingFadeReachThePrompt) {
  struct Case {
    std::string name;
    std::vector<pc::ScriptedKey> keys;
    bool waiting;
  };
  const Case cases[] = {
      {"typed while playing", {Tap("a", 10), Tap("b", 20)}, false},
      {"typed while fading", {Tap("a", 1300), Tap("b", 1310)}, false},
      {"typed during the last frame's upload", {Tap("a", 1324)}, false},
      {"typed as the closing fade begins", {Tap("a", 1325)}, true},
      {"typed during the closing fade", {Tap("a", 1360)}, true},
      {"typed after a key ended the loop early", {Tap("a", 2), Tap("b", 150)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BounceRun run = RunBounce(c.keys);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(!run.result.keysWaiting.empty(), c.waiting);
  }
}

}  // namespace
