// Time and the keyboard port on the machine itself: the VGA's retrace bit, port 0x60, and a
// busy-wait whose loop count per millisecond is measured against the BIOS timer tick
// (18.2 per second) when the run time starts, as a period run time did.
//
// Built with DOS_MEASURED it is the speed build: the programmable interval timer counts at
// 1.193 MHz between retrace waits, so that a frame that took longer than a retrace shows as
// a missed retrace; at exit SPEED.TXT says how many were missed. Its keyboard port shows
// Escape's press from the 700th read on, so that vector ends by itself.
#include "dos_machine.h"
#include "platform/machine/clock.h"

// The PC's ports and addresses.
using namespace pc;

namespace {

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

#if defined(DOS_MEASURED)
// The timer's units in a retrace, to the nearest: 1,193,182 Hz / 70.086 Hz = 17,024.47.
constexpr auto TimerUnitsPerRetrace =
    static_cast<uint32_t>((TimerHz * TicksPerRetrace + PixelClockHz / 2) / PixelClockHz);
constexpr uint16_t EscapeAfterReads = 700;

uint32_t lastWait = 0;  // 0: no wait to measure from
uint32_t waits = 0;
uint32_t missed = 0;
uint32_t longest = 0;
uint16_t portReads = 0;

// Timer units since midnight: the BIOS's tick count and the counter within the tick.
uint32_t TimerNow() {
  volatile uint16_t& ticks = BiosTimerTicks();
  for (;;) {
    const uint16_t before = ticks;
    OutByte(TimerControlPort, 0x00);  // latch counter 0
    const uint8_t low = InByte(TimerCounterPort);
    const uint8_t high = InByte(TimerCounterPort);
    if (ticks == before) return (uint32_t{before} << 16) + (0xFFFFu - (uint32_t{high} << 8 | low));
  }
}

void MeasureWait() {
  const uint32_t now = TimerNow();
  if (lastWait != 0 && now > lastWait) {
    const uint32_t interval = now - lastWait;
    ++waits;
    if (interval > longest) longest = interval;
    missed += (interval + TimerUnitsPerRetrace / 2) / TimerUnitsPerRetrace - 1;
  }
  lastWait = now;
}

void Decimal(char*& out, uint32_t value) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
}

void Text(char*& out, const char* text) {
  while (*text != '\0') *out++ = *text++;
}
#endif

}  // namespace

void PrepareTime() {
#if defined(DOS_MEASURED)
  // Counter 0 in mode 2 (rate generator), still dividing by 65536: the BIOS clock keeps its
  // rate, and the counter counts down by one per timer unit.
  OutByte(TimerControlPort, 0x34);
  OutByte(TimerCounterPort, 0);
  OutByte(TimerCounterPort, 0);
#endif
}

void FinishTime(uint8_t) {
#if defined(DOS_MEASURED)
  OutByte(TimerControlPort, 0x36);  // back to mode 3, as the BIOS left it
  OutByte(TimerCounterPort, 0);
  OutByte(TimerCounterPort, 0);
  char line[96];
  char* out = line;
  Text(out, "waits ");
  Decimal(out, waits);
  Text(out, " missed ");
  Decimal(out, missed);
  Text(out, " longest_us ");
  Decimal(out, static_cast<uint32_t>(uint64_t{longest} * 1000000 / TimerHz));
  Text(out, "\r\n");
  const uint16_t file = DosCreateFile("SPEED.TXT");
  DosWriteFile(file, line, static_cast<uint16_t>(out - line));
  DosCloseFile(file);
#endif
}

void WaitVerticalRetrace() {
  while ((InByte(InputStatusPort) & VerticalRetraceBit) != 0) {
  }
  while ((InByte(InputStatusPort) & VerticalRetraceBit) == 0) {
  }
#if defined(DOS_MEASURED)
  MeasureWait();
#endif
}

uint8_t ReadKeyboardPort() {
#if defined(DOS_MEASURED)
  if (portReads >= EscapeAfterReads) return 1;
  ++portReads;
#endif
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
#if defined(DOS_MEASURED)
  lastWait = 0;  // the fades' delays are no frames
#endif
  volatile const uint16_t still = 0;
  for (uint16_t i = 0; i < ms; ++i) Spin(still, 0, loopsPerMs);
}
