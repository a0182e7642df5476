// The palette unit. A whole-palette read or write is 256 separate entry transfers, in index
// order; fades compare components unsigned, red, green, blue within each entry.
//
// The demo palette, as BuildDemoPalette leaves a black DAC (e the entry):
//   1..63    (e, e, 0)              yellow, up from black
//   64..126  (63, 126 - e, 0)       yellow to red
//   127..189 (189 - e, e - 126, 0)  red to green
//   190..200 (252 - e, 252 - e, 0)  yellow, 62 down to 52
//   201..231 (0, 0, 2 (e - 201))    blue, the bars
//   232..250 grey 2 (e - 232)
//   251 (1, 1, 0), 252 and the rest black.
#include "palette_unit.h"

#include "platform/services.h"

namespace {

constexpr uint8_t DemoRampLength = 63;
constexpr uint8_t FirstBlue = 201;
constexpr uint8_t LastBlue = 231;
constexpr uint8_t FirstGrey = 232;
constexpr uint8_t LastGrey = 250;

}  // namespace

void SetColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  WriteDacEntry(index, red, green, blue);
}

void GetColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const Colour colour = ReadDacEntry(index);
  red = colour.red;
  green = colour.green;
  blue = colour.blue;
}

void BlackPalette() {
  for (int e = 0; e <= PaletteEntries - 1; ++e) SetColor(static_cast<uint8_t>(e), 0, 0, 0);
}

void ClearPalette(Palette& p) {
  for (Colour& entry : p.entries) entry = Colour{};
}

// GetColor for every entry, the entry's colour taken whole: every closing frame reads the
// whole DAC, so each entry costs as few instructions as it can.
void ReadPalette(Palette& p) {
  for (int e = 0; e <= PaletteEntries - 1; ++e) p[e] = ReadDacEntry(static_cast<uint8_t>(e));
}

void WritePalette(const Palette& p) {
  for (int e = 0; e <= PaletteEntries - 1; ++e)
    SetColor(static_cast<uint8_t>(e), p[e].red, p[e].green, p[e].blue);
}

// A Palette's bytes run entry by entry, red, green, blue within each: the fades' order.
void FadeInFromBlack(const Palette& target, uint16_t delay) {
  // The DAC is not read: the caller has made it black.
  Palette current;
  ClearPalette(current);
  const uint8_t* goal = target.bytes();
  uint8_t* component = current.bytes();
  for (int step = 1; step <= FadeSteps; ++step) {
    for (int i = 0; i < PaletteBytes; ++i) {
      if (goal[i] > component[i]) ++component[i];
    }
    DelayMs(delay);
    WritePalette(current);
  }
}

void FadeToPalette(const Palette& target, uint16_t delay) {
  Palette current;
  ReadPalette(current);
  const uint8_t* goal = target.bytes();
  uint8_t* component = current.bytes();
  for (int step = 1; step <= FadeSteps; ++step) {
    for (int i = 0; i < PaletteBytes; ++i) {
      if (goal[i] < component[i]) --component[i];
      if (goal[i] > component[i]) ++component[i];
    }
    DelayMs(delay);
    WritePalette(current);
  }
}

void FadeStepToward(uint8_t red, uint8_t green, uint8_t blue) {
  Palette current;
  ReadPalette(current);
  // Entry by entry, each component toward its own goal: no index arithmetic per component,
  // since this runs in every closing frame.
  // Up by one if below, then down by one if above, by adding the comparisons: no branch.
  auto step = [](uint8_t& component, uint8_t goal) {
    uint8_t value = component;
    value = static_cast<uint8_t>(value + (value < goal));
    value = static_cast<uint8_t>(value - (value > goal));
    component = value;
  };
  for (Colour& entry : current.entries) {
    step(entry.red, red);
    step(entry.green, green);
    step(entry.blue, blue);
  }
  WritePalette(current);
}

void FadeOutToBlack(uint16_t delay) {
  Palette current;
  ReadPalette(current);
  uint8_t* component = current.bytes();
  for (int step = 1; step <= FadeSteps; ++step) {
    for (int i = 0; i < PaletteBytes; ++i) {
      if (component[i] > 0) --component[i];
    }
    DelayMs(delay);
    WritePalette(current);
  }
}

void BuildDemoPalette() {
  // Four ramps of 63 entries; the last (190..252) has its middle replaced by the two below.
  for (uint8_t i = 1; i <= DemoRampLength; ++i) {
    const uint8_t down = static_cast<uint8_t>(DemoRampLength - i);
    SetColor(i, i, i, 0);
    SetColor(static_cast<uint8_t>(i + 63), 63, down, 0);
    SetColor(static_cast<uint8_t>(i + 126), down, i, 0);
    SetColor(static_cast<uint8_t>(i + 189), down, down, 0);
  }
  for (uint8_t e = FirstBlue; e <= LastBlue; ++e)
    SetColor(e, 0, 0, static_cast<uint8_t>(2 * (e - FirstBlue)));
  for (uint8_t e = FirstGrey; e <= LastGrey; ++e) {
    const uint8_t g = static_cast<uint8_t>(2 * (e - FirstGrey));
    SetColor(e, g, g, g);
  }
}
