// The operations of platform/services.h, each acting on the current machine.
#include "platform/core/machine.h"

using pc::CurrentMachine;

void SetVideoMode(uint8_t mode) {
  CurrentMachine().SetVideoMode(mode);
}
void WriteDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  CurrentMachine().WriteDacEntry(index, r, g, b);
}
void WriteDacBlock(uint8_t first, const uint8_t* bytes, uint16_t count) {
  CurrentMachine().WriteDacBlock(first, bytes, count);
}
Colour ReadDacEntry(uint8_t index) {
  return CurrentMachine().ReadDacEntry(index);
}
void WaitVerticalRetrace() {
  CurrentMachine().WaitVerticalRetrace();
}
uint8_t* VideoMemory() {
  return CurrentMachine().VideoMemory();
}
uint8_t ReadKeyboardPort() {
  return CurrentMachine().ReadKeyboardPort();
}
SavedVector HookKeyboardInterrupt(InterruptHandler handler) {
  return CurrentMachine().HookKeyboardInterrupt(handler);
}
void RestoreKeyboardInterrupt(SavedVector saved) {
  CurrentMachine().RestoreKeyboardInterrupt(saved);
}
void AcknowledgeKeyboard() {
  CurrentMachine().AcknowledgeKeyboard();
}
void PrintDosString(const char* text) {
  CurrentMachine().PrintDosString(text);
}
void ExitToDos(uint8_t code) {
  CurrentMachine().ExitToDos(code);
}
void StartRunTime() {
  CurrentMachine().StartRunTime();
}
void DelayMs(uint16_t ms) {
  CurrentMachine().DelayMs(ms);
}
uint16_t RandomBelow(uint16_t n) {
  return CurrentMachine().RandomBelow(n);
}
void WriteConsoleLine(const char* text, bool lineEnd) {
  CurrentMachine().WriteConsoleLine(text, lineEnd);
}

// The place of a failed allocation is the caller's address within its executable, as a
// segment and offset would name it on DOS: on ELF the return address less the address of the
// executable's own ELF header, where its image starts (the platform is linked into the
// executable). WebAssembly code has no address to return to: there the place is 0000:0000.
#if defined(__ELF__) && !defined(__wasm__)
extern "C" const char __ehdr_start[];  // defined by the linker
#define INTROS_PLACE_OF_CALLER
#endif

uint8_t* AllocateBlock(uint16_t size) {
  uintptr_t place = 0;
#ifdef INTROS_PLACE_OF_CALLER
  place = reinterpret_cast<uintptr_t>(__builtin_return_address(0)) -
          reinterpret_cast<uintptr_t>(__ehdr_start);
#endif
  return CurrentMachine().AllocateBlock(size, place);
}
