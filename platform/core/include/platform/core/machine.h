// The emulated PC that bounce and vector run on: a VGA (mode, video memory, DAC with its
// separate read and write index, 80x25 text screen), the keyboard controller with vector 9
// and the BIOS key queue, the retrace clock and vector's run-time services. Every operation
// of platform/services.h acts on the machine that is current on the calling thread.
//
// Time only passes inside WaitVerticalRetrace, DelayMs and port reads. While it passes, the
// machine walks through the moments due in order: key bytes the backend delivers (each one
// runs the handler on vector 9, like an interrupt) and retraces (each one shown to every
// display sink), then returns to the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/bios_keyboard.h"
#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/services.h"

namespace pc {

// Thrown by ExitToDos (and when the run is cut short) to end the program; the program code
// throws and catches nothing itself, so this unwinds straight back to the host.
struct ProgramExit {
  int code = 0;
  // Exited: the program's own exit; Quit: the person watching ended it; RetraceLimit: a
  // test's bound; Stopped: switched off at the moment asked for; Signal: a signal to the
  // process; OutputFailed: what the run wrote could not be written any more; DisplayFailed:
  // the window's display refused it during the run (set by the host, never thrown).
  enum class Reason {
    Exited,
    Quit,
    RetraceLimit,
    Stopped,
    Signal,
    OutputFailed,
    DisplayFailed
  } reason = Reason::Exited;
};

// One thing the machine did, for tests that follow the order of a program's operations.
struct MachineEvent {
  enum class Kind { ModeSet, DacWrite, DacRead, Retrace, Delay, KeyByte, Allocate };
  Kind kind = Kind::ModeSet;
  Ticks at = 0;
  int value = 0;    // mode, DAC index, retrace number, milliseconds, key byte, block size
  Colour colour{};  // for DAC writes and reads
};

struct MachineSetup {
  std::string command = "";                        // typed at the DOS prompt of the start screen
  uint8_t promptAttribute = DefaultTextAttribute;  // the colours of the start screen
  int failAllocation = 0;    // the n-th AllocateBlock finds no memory (0: none fails)
  uint64_t maxRetraces = 0;  // end the run when this retrace falls due (0: no limit)
  // Switch the machine off at this moment, after what falls due then (keys, a retrace).
  std::optional<Ticks> stopAt;
  std::function<void(const MachineEvent&)> onEvent;  // called for every event, if set
};

class Machine {
 public:
  Machine(Backend& backend, MachineSetup setup);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void AddDisplaySink(DisplaySink& sink) { sinks_.push_back(&sink); }

  // The services of platform/services.h.
  void SetVideoMode(uint8_t mode);
  void WriteDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
  void WriteDacBlock(uint8_t first, const uint8_t* bytes, uint16_t count);
  Colour ReadDacEntry(uint8_t index);
  void WaitVerticalRetrace();
  uint8_t* VideoMemory() { return display_.video.pixels; }
  uint8_t ReadKeyboardPort();
  SavedVector HookKeyboardInterrupt(InterruptHandler handler);
  void RestoreKeyboardInterrupt(SavedVector saved);
  void AcknowledgeKeyboard();
  void PrintDosString(const char* text);
  [[noreturn]] void ExitToDos(uint8_t code);
  void StartRunTime();
  void DelayMs(uint16_t ms);
  uint8_t* AllocateBlock(uint16_t size, uintptr_t place);
  uint16_t RandomBelow(uint16_t n);
  void WriteConsoleLine(const char* text, bool lineEnd);

  // The system's own keyboard interrupt handler (what vector 9 holds at start).
  void SystemKeyboardInterrupt();

  // What can be observed from outside.
  const DisplayState& display() const { return display_; }
  uint64_t retraces() const { return clock_.retraces; }
  Ticks now() const { return clock_.now; }
  uint8_t normalAttribute() const { return normalAttribute_; }
  const std::vector<BiosKey>& KeysWaiting() const { return bios_.Waiting(); }
  bool KeyboardHooked() const;
  uint32_t randSeed() const { return randSeed_; }

  // Tells the sinks that the program has ended.
  void Finish();

 private:
  void AdvanceTo(Ticks target);
  void DeliverKeyByte(uint8_t byte);
  void PutDacByte(uint8_t byte);
  void TextPut(uint8_t character, const uint8_t* attribute);
  void TextNewLine(uint8_t fillAttribute);
  void Emit(MachineEvent::Kind kind, int value, Colour colour = {});
  void CheckQuit();

  Backend& backend_;
  MachineSetup setup_;
  std::vector<DisplaySink*> sinks_;
  DisplayState display_{};
  uint8_t dacWriteIndex_ = 0;
  uint8_t dacWriteComponent_ = 0;
  uint8_t dacReadIndex_ = 0;
  uint8_t dacReadComponent_ = 0;
  MachineClock clock_{};
  uint8_t port_ = 0;
  // Vector 9 holds a far address; the machine keeps the handler behind each address it has
  // handed out. The system's handler is at the ROM BIOS's F000:E987, program handlers at
  // addresses of their own. An address it never handed out (0000:0000) holds no handler: key
  // bytes then reach the port only.
  InterruptHandler vector9_ = nullptr;
  std::vector<InterruptHandler> vectorHandlers_;
  bool inInterrupt_ = false;  // no further key interrupt until the handler returns
  BiosKeyboard bios_;
  uint8_t normalAttribute_ = DefaultTextAttribute;
  uint32_t randSeed_ = 0;
  int allocations_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

// The machine the services act on; set by the session that runs a program.
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

}  // namespace pc
