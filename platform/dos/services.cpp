// The operations of platform/services.h on a real PC: the video BIOS for mode sets and the
// font, the VGA's DAC ports and memory, the keyboard controller and interrupt controller,
// DOS for the interrupt vector, strings, memory and exit. The time and keyboard-port
// operations live in real_time.cpp (or scripted_time.cpp for the test builds).
#include "dos_machine.h"

// The PC's ports and addresses.
using namespace pc;

namespace {

constexpr uint8_t OutOfMemoryCode = 203;

constexpr uint8_t BlankGlyph[8] = {};
const uint8_t* romFont = nullptr;  // the BIOS's 8x8 glyphs 0..127
uint8_t normalAttribute = 0x07;
uint32_t randSeed = 0;

DosRegisters Registers(uint32_t eax) {
  DosRegisters r;
  r.eax = eax;
  r.ds = ProgramSegment();
  r.es = ProgramSegment();
  return r;
}

void Video(DosRegisters& r) {
  DosInterrupt(0x10, &r);
}

void Dos(DosRegisters& r) {
  DosInterrupt(0x21, &r);
}

void HexWord(char* out, uint16_t value) {
  for (int i = 3; i >= 0; --i) {
    const uint8_t digit = value & 0xF;
    out[i] = static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
    value = static_cast<uint16_t>(value >> 4);
  }
}

}  // namespace

// ---- Display (VGA) ----------------------------------------------------------------------

void SetVideoMode(uint8_t mode) {
  DosRegisters r = Registers(mode);
  Video(r);
}

void WriteDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  OutByte(DacWriteIndexPort, index);
  OutByte(DacDataPort, r);
  OutByte(DacDataPort, g);
  OutByte(DacDataPort, b);
}

void WriteDacBlock(uint8_t first, const uint8_t* bytes, uint16_t count) {
  OutByte(DacWriteIndexPort, first);
  const uint32_t total = 3u * count;
  for (uint32_t i = 0; i < total; ++i) OutByte(DacDataPort, bytes[i]);
}

Colour ReadDacEntry(uint8_t index) {
  OutByte(DacReadIndexPort, index);
  Colour colour;
  colour.red = InByte(DacDataPort);
  colour.green = InByte(DacDataPort);
  colour.blue = InByte(DacDataPort);
  return colour;
}

uint8_t* VideoMemory() {
  return LinearPointer(VideoMemoryAddress);
}

// ---- Keyboard ---------------------------------------------------------------------------

SavedVector HookKeyboardInterrupt(InterruptHandler handler) {
  DosRegisters get = Registers(0x3500 | KeyboardVector);
  Dos(get);
  SavedVector saved;
  saved.farAddress = (uint32_t{get.es} << 16) | (get.ebx & 0xFFFF);
  DosKeyboardHandler = handler;
  DosRegisters set = Registers(0x2500 | KeyboardVector);
  set.edx = reinterpret_cast<uint32_t>(&DosKeyboardEntry);
  Dos(set);
  return saved;
}

void RestoreKeyboardInterrupt(SavedVector saved) {
  DosRegisters set = Registers(0x2500 | KeyboardVector);
  set.ds = static_cast<uint16_t>(saved.farAddress >> 16);
  set.edx = saved.farAddress & 0xFFFF;
  Dos(set);
  DosKeyboardHandler = nullptr;
}

void AcknowledgeKeyboard() {
  (void)InByte(KeyboardDataPort);
  OutByte(InterruptControllerPort, EndOfInterrupt);
}

// ---- DOS and firmware -------------------------------------------------------------------

void DosPrint(const char* text) {
  DosRegisters r = Registers(0x0900);
  PointDsDx(r, text);
  Dos(r);
}

void PrintDosString(const char* text) {
  DosPrint(text);
}

void ExitToDos(uint8_t code) {
  FinishTime(code);
  DosRegisters r = Registers(0x4C00u | code);
  Dos(r);
  __builtin_unreachable();
}

// The video BIOS names where its 8x8 glyphs 0..127 lie (function 1130h, BH = 3).
const uint8_t* RomFont8x8(uint8_t code) {
  if (code > 127) return BlankGlyph;
  if (romFont == nullptr) {
    DosRegisters r = Registers(0x1130);
    r.ebx = 0x0300;
    Video(r);
    romFont = LinearPointer((uint32_t{r.es} << 4) + (r.ebp & 0xFFFF));
  }
  return romFont + 8 * code;
}

// ---- vector's run time ------------------------------------------------------------------

void StartRunTime() {
  DosRegisters r = Registers(0x0800);  // the character and attribute under the cursor
  Video(r);
  normalAttribute = static_cast<uint8_t>((r.eax >> 8) & 0x7F);
  CalibrateDelay();
}

uint8_t* AllocateBlock(uint16_t size) {
  const uint16_t caller =
      static_cast<uint16_t>(reinterpret_cast<uint32_t>(__builtin_return_address(0)));
  DosRegisters r = Registers(0x4800);
  r.ebx = (uint32_t{size} + 15) / 16;
  Dos(r);
  if ((r.flags & CarryFlag) == 0) return LinearPointer((r.eax & 0xFFFF) << 4);
  // The place is the caller's offset in the program's code, which starts the program's
  // first segment: segment 0000 as a map file names it.
  char message[] = "Runtime error 203 at 0000:0000.\r\n$";
  HexWord(message + 26, caller);
  DosPrint(message);
  ExitToDos(OutOfMemoryCode);
}

uint16_t RandomBelow(uint16_t n) {
  randSeed = randSeed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(randSeed) * n) >> 32);
}

// Straight into the text screen; the cursor is the BIOS's (page 0).
void WriteConsoleLine(const char* text, bool lineEnd) {
  DosRegisters where = Registers(0x0300);
  Video(where);
  int row = (where.edx >> 8) & 0xFF;
  int column = where.edx & 0xFF;
  uint8_t* const screen = LinearPointer(TextScreenAddress);
  const auto newLine = [&]() {
    column = 0;
    if (row < TextRows - 1) {
      ++row;
      return;
    }
    for (int i = 0; i < 2 * TextColumns * (TextRows - 1); ++i)
      screen[i] = screen[i + 2 * TextColumns];
    for (int i = 0; i < TextColumns; ++i) {
      screen[2 * (TextColumns * (TextRows - 1) + i)] = ' ';
      screen[2 * (TextColumns * (TextRows - 1) + i) + 1] = normalAttribute;
    }
  };
  for (const char* c = text; *c != '\0'; ++c) {
    uint8_t* cell = screen + 2 * (row * TextColumns + column);
    cell[0] = static_cast<uint8_t>(*c);
    cell[1] = normalAttribute;
    if (++column == TextColumns) newLine();
  }
  if (lineEnd) newLine();
  DosRegisters move = Registers(0x0200);
  move.edx = static_cast<uint32_t>((row << 8) | column);
  Video(move);
}

// ---- DOS files (the test builds' outputs) -----------------------------------------------

uint16_t DosCreateFile(const char* name) {
  DosRegisters r = Registers(0x3C00);
  PointDsDx(r, name);
  Dos(r);
  return (r.flags & CarryFlag) != 0 ? 0 : static_cast<uint16_t>(r.eax);
}

uint16_t DosOpenFile(const char* name) {
  DosRegisters r = Registers(0x3D00);
  PointDsDx(r, name);
  Dos(r);
  return (r.flags & CarryFlag) != 0 ? 0 : static_cast<uint16_t>(r.eax);
}

uint16_t DosReadFile(uint16_t handle, void* buffer, uint16_t bytes) {
  DosRegisters r = Registers(0x3F00);
  r.ebx = handle;
  r.ecx = bytes;
  PointDsDx(r, buffer);
  Dos(r);
  return (r.flags & CarryFlag) != 0 ? 0 : static_cast<uint16_t>(r.eax);
}

void DosWriteFile(uint16_t handle, const void* buffer, uint16_t bytes) {
  DosRegisters r = Registers(0x4000);
  r.ebx = handle;
  r.ecx = bytes;
  PointDsDx(r, buffer);
  Dos(r);
}

void DosCloseFile(uint16_t handle) {
  DosRegisters r = Registers(0x3E00);
  r.ebx = handle;
  Dos(r);
}

// ---- Start ------------------------------------------------------------------------------

// Called by start.asm on the program's stack, with the data segments flat.
extern "C" [[noreturn]] void DosMain() {
  // Keep only what the program needs, from its PSP to the top of its start-up stack, so
  // that AllocateBlock can take the rest.
  extern char DosMemoryEnd[];  // from link.ld: the end of the program's memory
  DosRegisters shrink = Registers(0x4A00);
  shrink.es = DosPspSegment;
  shrink.ebx = (LinearAddress(DosMemoryEnd) >> 4) - DosPspSegment;
  Dos(shrink);
  PrepareTime();
  DosProgramEntry();
  ExitToDos(0);
}
