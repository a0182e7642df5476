// The PC's facts that the machine's models and the DOS platform both use: the I/O ports of
// the VGA, the keyboard controller, the interrupt controller and the timer, where the
// screens lie in memory, the text screen's size and its blink periods. Freestanding: only
// platform/types.h.
#pragma once

#include "platform/types.h"

namespace pc {

// The VGA's DAC: an entry's index to the read or the write index port, then its three
// components through the data port.
inline constexpr uint16_t DacReadIndexPort = 0x3C7;
inline constexpr uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr uint16_t DacDataPort = 0x3C9;
// The input status register; bit 3 is set during the vertical retrace.
inline constexpr uint16_t InputStatusPort = 0x3DA;
inline constexpr uint8_t VerticalRetraceBit = 0x08;

// The keyboard controller's data port: the last byte the keyboard sent. Its interrupt is
// vector 9, acknowledged with end-of-interrupt to the interrupt controller.
inline constexpr uint16_t KeyboardDataPort = 0x60;
inline constexpr uint8_t KeyboardVector = 9;
inline constexpr uint16_t InterruptControllerPort = 0x20;
inline constexpr uint8_t EndOfInterrupt = 0x20;

// The programmable interval timer: counter 0 (the BIOS clock's 18.2 ticks per second) and
// its control port, counting at 1.193 MHz.
inline constexpr uint16_t TimerCounterPort = 0x40;
inline constexpr uint16_t TimerControlPort = 0x43;
inline constexpr uint32_t TimerHz = 1'193'182;

// Mode 0x13's picture and the 80x25 text screen (a character and an attribute byte per cell,
// rows top first) in the first megabyte.
inline constexpr uint32_t VideoMemoryAddress = 0xA0000;
inline constexpr uint32_t TextScreenAddress = 0xB8000;
inline constexpr int TextColumns = 80;
inline constexpr int TextRows = 25;
inline constexpr uint16_t TextScreenBytes = 2 * TextColumns * TextRows;

// The text mode blinks at fixed divisions of the retrace rate: the cursor is shown for 8
// retraces and hidden for 8, blinking characters shown for 16 and hidden for 16.
inline constexpr uint64_t CursorBlinkRetraces = 8;
inline constexpr uint64_t CharacterBlinkRetraces = 16;

constexpr bool CursorVisible(uint64_t retrace) {
  return (retrace / CursorBlinkRetraces) % 2 == 0;
}
constexpr bool BlinkOn(uint64_t retrace) {
  return (retrace / CharacterBlinkRetraces) % 2 == 0;
}

}  // namespace pc
