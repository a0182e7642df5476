// What the DOS platform's modules share: the pieces of start.asm, port access, the
// address arithmetic of flat real mode and the DOS and BIOS calls.
//
// A pointer is a 32-bit offset from the program's segment base (DosProgramBase), which DS,
// ES and SS hold with 4 GB limits: any linear address is reached as `linear - base`, the
// sum wrapping at 4 GB for the addresses below the program.
#pragma once

#include "platform/machine/pc_hardware.h"
#include "platform/services.h"

// The registers that DosInterrupt loads before `int number` and stores after it.
struct DosRegisters {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
  uint32_t esi = 0;
  uint32_t edi = 0;
  uint32_t ebp = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
  uint16_t flags = 0;
};

inline constexpr uint16_t CarryFlag = 0x0001;

extern "C" {
void DosInterrupt(uint32_t number, DosRegisters* registers);
void DosKeyboardEntry();  // vector 9's entry while a program handler is hooked
extern uint32_t DosProgramBase;
extern InterruptHandler DosKeyboardHandler;
extern uint16_t DosPspSegment;
extern uint8_t DosHasCoprocessor;
// Set by each program: 1 when it cannot run without a numeric co-processor.
extern const uint8_t DosNeedsCoprocessor;
}

// The program's entry, defined by each program (it ends through ExitToDos).
void DosProgramEntry();

// The time and keyboard-port half of the platform comes in two kinds: the machine's own
// (real_time.cpp) and, for the test builds, a virtual clock with scripted keys
// (scripted_time.cpp). Each has these two hooks.
void PrepareTime();             // before the program's first statement
void CalibrateDelay();          // in StartRunTime
void FinishTime(uint8_t code);  // in ExitToDos, before the program ends

inline void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

template <typename T = uint8_t>
inline T* LinearPointer(uint32_t linear) {
  return reinterpret_cast<T*>(linear - DosProgramBase);
}

inline uint32_t LinearAddress(const void* pointer) {
  return DosProgramBase + reinterpret_cast<uint32_t>(pointer);
}

inline uint16_t ProgramSegment() {
  return static_cast<uint16_t>(DosProgramBase >> 4);
}

// DS:DX for a DOS call on `pointer`, anywhere in the first megabyte: the segment is the
// address's paragraph, so DX is 0..15 and DOS may read up to 65,520 bytes from there.
inline void PointDsDx(DosRegisters& r, const void* pointer) {
  const uint32_t linear = LinearAddress(pointer);
  r.ds = static_cast<uint16_t>(linear >> 4);
  r.edx = linear & 0xF;
}

// The BIOS data area.
inline volatile uint16_t& BiosTimerTicks() {
  return *LinearPointer<volatile uint16_t>(0x46C);
}
inline uint8_t BiosVideoMode() {
  return *LinearPointer<volatile uint8_t>(0x449);
}

// Writes the `$`-ended `text` through DOS.
void DosPrint(const char* text);

// DOS files, for the test builds: a handle, or 0 when the file cannot be made or opened
// (DosReadFile: the bytes read, 0 on failure).
uint16_t DosCreateFile(const char* name);
uint16_t DosOpenFile(const char* name);
uint16_t DosReadFile(uint16_t handle, void* buffer, uint16_t bytes);
void DosWriteFile(uint16_t handle, const void* buffer, uint16_t bytes);
void DosCloseFile(uint16_t handle);
