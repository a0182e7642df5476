// Time and keys for the test builds: the hosted machine's virtual clock, so that a run in
// an emulator meets the same retraces at the same points of the program as the native
// headless run. Everything else (mode sets, the DAC, video memory, the text screen, DOS)
// is the machine's own.
//
// START.BIN, when there, is the screen the run starts on: the 4,000 bytes of the text
// screen, the cursor's row and column and the 768 bytes of the DAC, as the native run has
// them; KEYS.TXT holds the key bytes to deliver, one a line: the pixel-clock tick at which it
// arrives and the byte, both in decimal. At every retrace a hash of what the VGA shows
// (mode, picture or text screen and cursor, all 256 DAC entries read back from the DAC) is
// kept; at exit HASHES.TXT gets one line per retrace (8 hex digits) and SCREEN.BIN the 4,000
// bytes of the text screen and the cursor's row and column, then FONT.BIN the BIOS's 8x8
// glyphs 0..127 that RomFont8x8 gave. Time passes as on the hosted machine, through the
// same walk of the clock (platform/machine/clock.h). Key times are read in 32 bits and the
// hashes of the first 8,192 retraces are kept: test runs of up to 117 s of machine time.
#include "dos_machine.h"
#include "platform/core/retrace_hash.h"
#include "platform/machine/clock.h"

// The PC's ports and addresses, machine time.
using namespace pc;

namespace {

constexpr uint16_t MaxKeys = 64;
constexpr uint16_t MaxRetraces = 8192;

struct KeyByte {
  uint32_t at = 0;
  uint8_t value = 0;
};

KeyByte keys[MaxKeys];
uint16_t keyCount = 0;
uint16_t nextKey = 0;
uint8_t port = 0;
bool inInterrupt = false;
MachineClock machineClock;
uint32_t* hashes = nullptr;  // MaxRetraces of them, from DOS memory

void ReadStart() {
  const uint16_t file = DosOpenFile("START.BIN");
  if (file == 0) return;
  static uint8_t rest[2 + PaletteBytes];
  DosReadFile(file, LinearPointer(TextScreenAddress), TextScreenBytes);
  const uint16_t length = DosReadFile(file, rest, sizeof rest);
  DosCloseFile(file);
  if (length != sizeof rest) return;
  DosRegisters r;
  r.eax = 0x0200;
  r.edx = uint32_t{rest[0]} << 8 | rest[1];
  r.ds = r.es = ProgramSegment();
  DosInterrupt(0x10, &r);
  WriteDacBlock(0, rest + 2, PaletteEntries);
}

void ReadKeys() {
  static char text[2048];
  const uint16_t file = DosOpenFile("KEYS.TXT");
  if (file == 0) return;
  const uint16_t length = DosReadFile(file, text, sizeof text - 1);
  DosCloseFile(file);
  uint32_t numbers[2] = {};
  int which = 0;
  bool inNumber = false;
  for (uint16_t i = 0; i <= length; ++i) {
    const char c = i < length ? text[i] : '\n';
    if (c >= '0' && c <= '9') {
      numbers[which] = numbers[which] * 10 + static_cast<uint32_t>(c - '0');
      inNumber = true;
      continue;
    }
    if (inNumber) which += 1;
    inNumber = false;
    if (which == 2) {
      if (keyCount < MaxKeys) keys[keyCount++] = {numbers[0], static_cast<uint8_t>(numbers[1])};
      numbers[0] = numbers[1] = 0;
      which = 0;
    }
  }
}

void CursorPlace(uint8_t& row, uint8_t& column) {
  DosRegisters r;
  r.eax = 0x0300;
  r.ds = r.es = ProgramSegment();
  DosInterrupt(0x10, &r);
  row = static_cast<uint8_t>(r.edx >> 8);
  column = static_cast<uint8_t>(r.edx);
}

uint32_t HashDisplay() {
  DisplayHash hash;
  const uint8_t mode = BiosVideoMode();
  hash.Mix(mode);
  if (mode == VideoModeGraphics) {
    hash.MixLittleEndianWords(VideoMemory(), FrameBufferBytes);
  } else {
    hash.MixLittleEndianWords(LinearPointer(TextScreenAddress), TextScreenBytes);
    uint8_t row = 0;
    uint8_t column = 0;
    CursorPlace(row, column);
    hash.Mix(uint32_t{row} << 8 | column);
  }
  uint8_t dac[PaletteBytes];
  for (int e = 0; e < PaletteEntries; ++e) {
    const Colour colour = ReadDacEntry(static_cast<uint8_t>(e));
    dac[3 * e] = colour.red;
    dac[3 * e + 1] = colour.green;
    dac[3 * e + 2] = colour.blue;
  }
  hash.MixLittleEndianWords(dac, PaletteBytes);
  return hash.value;
}

void Deliver(uint8_t byte) {
  port = byte;
  // While no program handler is hooked the byte goes nowhere: the system's handler would
  // only queue it for DOS.
  if (DosKeyboardHandler == nullptr) return;
  inInterrupt = true;
  DosKeyboardHandler();
  inInterrupt = false;
}

// What the machine does as time passes: no real time to wait for and no moment to end at;
// the scripted key bytes; a hash of the display at every retrace.
struct ScriptedSteps {
  Ticks Stop(Ticks stop) const { return stop; }
  void WaitUntil(Ticks) const {}
  bool NextKeyByte(Ticks stop, uint8_t& byte, Ticks& at) const {
    if (inInterrupt || nextKey >= keyCount || keys[nextKey].at > stop) return false;
    at = keys[nextKey].at;
    byte = keys[nextKey++].value;
    return true;
  }
  void DeliverKeyByte(uint8_t byte) const { Deliver(byte); }
  void Retrace(uint64_t retrace) const {
    if (retrace <= MaxRetraces) hashes[retrace - 1] = HashDisplay();
  }
  void Reached(Ticks) const {}
};

void AdvanceTo(Ticks target) {
  ScriptedSteps steps;
  AdvanceMachineTime(machineClock, target, steps);
}

void HexLine(char* out, uint32_t value) {
  for (int i = 7; i >= 0; --i) {
    const uint8_t digit = value & 0xF;
    out[i] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value >>= 4;
  }
  out[8] = '\n';
}

}  // namespace

void PrepareTime() {
  DosRegisters r;
  r.eax = 0x4800;
  r.ebx = MaxRetraces * 4 / 16;
  r.ds = r.es = ProgramSegment();
  DosInterrupt(0x21, &r);
  if ((r.flags & CarryFlag) != 0) {
    DosPrint("No memory for the retrace hashes.\r\n$");
    r.eax = 0x4C01;
    DosInterrupt(0x21, &r);
  }
  hashes = LinearPointer<uint32_t>((r.eax & 0xFFFF) << 4);
  ReadStart();
  ReadKeys();
}

void CalibrateDelay() {}

void WaitVerticalRetrace() {
  // The retrace bit is read as the program would, though the clock is the virtual one.
  (void)InByte(InputStatusPort);
  AdvanceTo(NextRetraceTime(machineClock.now));
}

void DelayMs(uint16_t ms) {
  if (ms != 0) AdvanceTo(machineClock.now + ms * TicksPerMs);
}

uint8_t ReadKeyboardPort() {
  AdvanceTo(machineClock.now + PortReadTicks);
  return port;
}

void FinishTime(uint8_t) {
  static char lines[64 * 9];
  const uint16_t file = DosCreateFile("HASHES.TXT");
  const uint32_t count = machineClock.retraces < MaxRetraces
                             ? static_cast<uint32_t>(machineClock.retraces)
                             : MaxRetraces;
  for (uint32_t first = 0; first < count; first += 64) {
    uint16_t bytes = 0;
    for (uint32_t i = first; i < count && i < first + 64; ++i, bytes += 9)
      HexLine(lines + bytes, hashes[i]);
    DosWriteFile(file, lines, bytes);
  }
  DosCloseFile(file);

  uint8_t cursor[2] = {};
  CursorPlace(cursor[0], cursor[1]);
  const uint16_t screen = DosCreateFile("SCREEN.BIN");
  DosWriteFile(screen, LinearPointer(TextScreenAddress), TextScreenBytes);
  DosWriteFile(screen, cursor, 2);
  DosCloseFile(screen);

  const uint16_t font = DosCreateFile("FONT.BIN");
  DosWriteFile(font, RomFont8x8(0), 128 * 8);
  DosCloseFile(font);
}
