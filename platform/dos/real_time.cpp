// Time and the keyboard port on the machine itself: the VGA's retrace bit, port 0x60, and a
// busy-wait whose loop count per millisecond is measured against the BIOS timer tick
// (18.2 per second) when the run time starts, as a period run time did.
#include "dos_machine.h"

namespace {

constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t VerticalRetraceBit = 0x08;
constexpr uint16_t KeyboardDataPort = 0x60;
constexpr uint32_t MsPerTimerTick = 55;

uint32_t loopsPerMs = 1;

// The delay's loop: it runs `count` times or until `watched` no longer holds `value`, and
// returns how many rounds were left. Calibration and delay run this same loop, so that
// they cost the same per round.
__attribute__((noinline)) uint32_t Spin(volatile const uint16_t& watched, uint16_t value,
                                        uint32_t count) {
  while (count != 0 && watched == value) --count;
  return count;
}

}  // namespace

void PrepareTime() {}
void FinishTime(uint8_t) {}

void WaitVerticalRetrace() {
  while ((InByte(InputStatusPort) & VerticalRetraceBit) != 0) {
  }
  while ((InByte(InputStatusPort) & VerticalRetraceBit) == 0) {
  }
}

uint8_t ReadKeyboardPort() {
  return InByte(KeyboardDataPort);
}

void CalibrateDelay() {
  volatile uint16_t& ticks = BiosTimerTicks();
  const uint16_t before = ticks;
  while (ticks == before) {
  }
  const uint32_t all = 0xFFFFFFFFu;
  const uint32_t rounds = all - Spin(ticks, ticks, all);
  loopsPerMs = rounds / MsPerTimerTick;
  if (loopsPerMs == 0) loopsPerMs = 1;
}

void DelayMs(uint16_t ms) {
  volatile const uint16_t still = 0;
  for (uint16_t i = 0; i < ms; ++i) Spin(still, 0, loopsPerMs);
}
