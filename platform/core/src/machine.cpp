// The machine's clock, VGA and keyboard. See machine.h for the model of time.
#include "platform/core/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace pc {
namespace {

// Each thread has its own pointer, so SetCurrentMachine must run on the thread that will use the
// machine. CurrentMachine dereferences it without a check.
thread_local Machine* current = nullptr;

// What vector 9 holds before any program hooks it: the system's own keyboard handler.
void SystemHandler() {
  // An interrupt handler takes no arguments, so it finds its machine through the thread's current
  // pointer.
  CurrentMachine().SystemKeyboardInterrupt();
}

// The far addresses that SavedVector tokens name: the system's handler where the ROM BIOS
// keeps it, the n-th other handler seen on vector 9 at n000:0000 from segment 1000 on.
constexpr uint32_t SystemHandlerAddress = 0xF000'E987;
// Counts from 1, since index 0 of vectorHandlers_ is the system's handler: n = 1 gives 1000:0000
// and n = 2 gives 1001:0000.
uint32_t HandlerAddress(size_t n) {
  return static_cast<uint32_t>(0x1000 + n - 1) << 16;
}

}  // namespace

Machine& CurrentMachine() {
  return *current;
}
void SetCurrentMachine(Machine* machine) {
  current = machine;
}

Machine::Machine(Backend& backend, MachineSetup setup)
    : backend_(backend),
      setup_(std::move(setup)),
      vector9_(&SystemHandler),
      vectorHandlers_{&SystemHandler} {
  // The program was started from a DOS prompt: the screen shows the command typed, and the
  // cursor waits on the line below it.
  display_.dac = DefaultTextPalette();
  // The colours go in before the text, because TextPut with a null attribute keeps what the cell
  // already has.
  for (TextCell& cell : display_.text.cells) cell.attribute = setup_.promptAttribute;
  const std::string lines[] = {"C:\\>cd \\INTROS", "", "C:\\INTROS>" + setup_.command};
  for (const std::string& line : lines) {
    for (const char c : line) TextPut(static_cast<uint8_t>(c), nullptr);
    TextNewLine(setup_.promptAttribute);
  }
}

Machine::~Machine() {
  // Clears the pointer only if it names this machine; another machine made current in the meantime
  // stays so.
  if (current == this) current = nullptr;
}

void Machine::Emit(MachineEvent::Kind kind, int value, Colour colour) {
  if (setup_.onEvent) setup_.onEvent(MachineEvent{kind, clock_.now, value, colour});
}

// Ends the program by an exception that unwinds through its own code, so the program needs no
// check for a closed window.
void Machine::CheckQuit() {
  if (backend_.QuitRequested()) throw ProgramExit{0, ProgramExit::Reason::Quit};
}

// ---- Time -------------------------------------------------------------------------------

void Machine::AdvanceTo(Ticks target) {
  // The callbacks through which AdvanceMachineTime acts on this machine. Three of them can throw
  // ProgramExit, directly or through what they call, so AdvanceTo may not return.
  struct Steps {
    Machine& machine;
    // Limits a stop to stopAt when one is set: with stopAt 300 a stop at 500 becomes 300, and one
    // at 200 stays.
    Ticks Stop(Ticks stop) const { return std::min(stop, machine.setup_.stopAt.value_or(stop)); }
    void WaitUntil(Ticks stop) {
      machine.backend_.WaitUntil(stop);
      machine.CheckQuit();
    }
    // While a handler runs the backend is not even asked, so the byte remains there until the
    // handler has returned.
    bool NextKeyByte(Ticks stop, uint8_t& byte, Ticks& at) {
      return !machine.inInterrupt_ && machine.backend_.NextKeyByte(stop, byte, at);
    }
    void DeliverKeyByte(uint8_t byte) { machine.DeliverKeyByte(byte); }
    // The limit is tested after the event and the sinks, so the last permitted retrace is still
    // shown and recorded. A limit of 0 means none.
    void Retrace(uint64_t retrace) {
      machine.Emit(MachineEvent::Kind::Retrace, static_cast<int>(retrace));
      for (DisplaySink* sink : machine.sinks_) sink->Retrace(machine.display_, retrace);
      if (machine.setup_.maxRetraces != 0 && retrace >= machine.setup_.maxRetraces)
        throw ProgramExit{0, ProgramExit::Reason::RetraceLimit};
    }
    void Reached(Ticks stop) const {
      if (machine.setup_.stopAt && stop >= *machine.setup_.stopAt)
        throw ProgramExit{0, ProgramExit::Reason::Stopped};
    }
  } steps{*this};
  AdvanceMachineTime(clock_, target, steps);
}

void Machine::WaitVerticalRetrace() {
  AdvanceTo(NextRetraceTime(clock_.now));
}

// The event is sent for a zero delay too, but the clock then stays where it is.
void Machine::DelayMs(uint16_t ms) {
  Emit(MachineEvent::Kind::Delay, ms);
  if (ms != 0) AdvanceTo(clock_.now + ms * TicksPerMs);
}

void Machine::Finish() {
  for (DisplaySink* sink : sinks_) sink->Finish(display_, clock_.retraces);
}

// ---- VGA --------------------------------------------------------------------------------

void Machine::SetVideoMode(uint8_t mode) {
  Emit(MachineEvent::Kind::ModeSet, mode);
  // A mode other than the graphics one is treated as text. Going to graphics clears the pixels and
  // leaves the text cells alone; going to text replaces the cells and cursor and leaves the pixels
  // alone.
  if (mode == VideoModeGraphics) {
    display_.mode = VideoModeGraphics;
    std::memset(display_.video.pixels, 0, FrameBufferBytes);
    display_.dac = DefaultGraphicsPalette();
  } else {
    display_.mode = VideoModeText;
    display_.text = TextScreen{};
    display_.dac = DefaultTextPalette();
  }
  dacWriteComponent_ = 0;
  dacReadComponent_ = 0;
}

// Takes the bytes of an entry one at a time, in the order red, green, blue. The component counter
// lasts between calls, and the third byte sends the event and moves to the next entry. A byte of
// 64 is stored as 0, since only the low six bits count.
void Machine::PutDacByte(uint8_t byte) {
  Colour& entry = display_.dac[dacWriteIndex_];
  uint8_t* components[3] = {&entry.red, &entry.green, &entry.blue};
  *components[dacWriteComponent_] = byte & 0x3F;  // the DAC keeps six bits
  if (++dacWriteComponent_ == 3) {
    dacWriteComponent_ = 0;
    // Sent before the index moves on, so that it names the entry just completed.
    Emit(MachineEvent::Kind::DacWrite, dacWriteIndex_, entry);
    ++dacWriteIndex_;
  }
}

void Machine::WriteDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  dacWriteIndex_ = index;
  dacWriteComponent_ = 0;
  PutDacByte(r);
  PutDacByte(g);
  PutDacByte(b);
}

// Reads three bytes for each of the `count` entries, so `bytes` must hold 3 * count. The product
// is taken in 32 bits, as it can pass 65,535.
void Machine::WriteDacBlock(uint8_t first, const uint8_t* bytes, uint16_t count) {
  dacWriteIndex_ = first;
  dacWriteComponent_ = 0;
  for (uint32_t i = 0; i < 3u * count; ++i) PutDacByte(bytes[i]);
}

Colour Machine::ReadDacEntry(uint8_t index) {
  dacReadIndex_ = index;
  dacReadComponent_ = 0;
  const Colour colour = display_.dac[dacReadIndex_];
  ++dacReadIndex_;
  Emit(MachineEvent::Kind::DacRead, index, colour);
  return colour;
}

// ---- Keyboard ---------------------------------------------------------------------------

void Machine::DeliverKeyByte(uint8_t byte) {
  // Set before the handler is called, because both a program's handler and the system's take the
  // byte from here.
  port_ = byte;
  Emit(MachineEvent::Kind::KeyByte, byte);
  // The keyboard interrupt. The next byte waits until this handler has returned, as the
  // interrupt controller holds it until end-of-interrupt.
  if (vector9_ == nullptr) return;
  // A handler that reads the port moves the clock, which could deliver another byte inside this
  // call and overwrite port_. The flag makes NextKeyByte hold it back.
  inInterrupt_ = true;
  try {
    vector9_();
  } catch (...) {
    // ProgramExit can pass through the handler; the flag must not stay set, or no further key byte
    // would be delivered.
    inInterrupt_ = false;
    throw;
  }
  inInterrupt_ = false;
}

// Each read costs time, so a program that polls the port in a loop moves the clock and lets keys
// arrive. The port is read after the advance, to include a byte delivered during it.
uint8_t Machine::ReadKeyboardPort() {
  CheckQuit();
  AdvanceTo(clock_.now + PortReadTicks);
  return port_;
}

// Returns a token for the handler being replaced. Hooking A and then B from the start returns
// F000:E987 first; the second call finds A unknown, stores it at index 1 and returns 1000:0000.
SavedVector Machine::HookKeyboardInterrupt(InterruptHandler handler) {
  size_t known = 0;
  while (known < vectorHandlers_.size() && vectorHandlers_[known] != vector9_) ++known;
  // Handlers are only appended, so tokens given out earlier keep their meaning.
  if (known == vectorHandlers_.size()) vectorHandlers_.push_back(vector9_);
  vector9_ = handler;
  return SavedVector{known == 0 ? SystemHandlerAddress : HandlerAddress(known)};
}

// Looks the token up among the addresses that HookKeyboardInterrupt gives out. One that matches
// none leaves the vector null, and DeliverKeyByte then only stores the byte and sends its event.
void Machine::RestoreKeyboardInterrupt(SavedVector saved) {
  vector9_ = nullptr;
  for (size_t i = 0; i < vectorHandlers_.size(); ++i) {
    if (saved.farAddress == (i == 0 ? SystemHandlerAddress : HandlerAddress(i)))
      vector9_ = vectorHandlers_[i];
  }
}

bool Machine::KeyboardHooked() const {
  return vector9_ != &SystemHandler;
}

void Machine::AcknowledgeKeyboard() {
  // Reading the data port frees the controller for the next byte; end-of-interrupt goes to
  // the interrupt controller. Neither changes what a program can observe here.
  (void)port_;
}

void Machine::SystemKeyboardInterrupt() {
  bios_.Receive(port_);
}

// ---- DOS and the text screen ------------------------------------------------------------

void Machine::TextNewLine(uint8_t fillAttribute) {
  TextScreen& text = display_.text;
  text.cursorColumn = 0;
  if (text.cursorRow < TextRows - 1) {
    ++text.cursorRow;
    return;
  }
  // On the last row the screen scrolls up by one line and the cursor row stays. The ranges
  // overlap, which a forward copy allows because it writes below where it reads.
  std::copy(text.cells.begin() + TextColumns, text.cells.end(), text.cells.begin());
  std::fill(text.cells.end() - TextColumns, text.cells.end(), TextCell{' ', fillAttribute});
}

// Writes one character at the cursor and advances it; `attribute` null keeps the cell's.
void Machine::TextPut(uint8_t character, const uint8_t* attribute) {
  TextScreen& text = display_.text;
  TextCell& cell = text.at(text.cursorRow, text.cursorColumn);
  cell.character = character;
  if (attribute != nullptr) cell.attribute = *attribute;
  // Wraps as soon as the last column is filled, so the cursor is on a valid cell for the next
  // character.
  if (++text.cursorColumn == TextColumns)
    TextNewLine(attribute ? *attribute : DefaultTextAttribute);
}

// The text must contain a '$', which ends it and is not printed; a zero byte does not end it.
void Machine::PrintDosString(const char* text) {
  TextScreen& screen = display_.text;
  for (const char* c = text; *c != '$'; ++c) {
    switch (static_cast<uint8_t>(*c)) {
      case '\r':
        screen.cursorColumn = 0;
        break;
      case '\n': {
        // A line feed moves down only, but TextNewLine also returns to column 0, so the column is
        // put back. The start of a line takes both '\r' and '\n'.
        const int column = screen.cursorColumn;
        TextNewLine(DefaultTextAttribute);
        screen.cursorColumn = column;
        break;
      }
      case 7:  // bell
        break;
      case 8:  // backspace
        // Moves back without erasing, and not past the start of the row.
        if (screen.cursorColumn > 0) --screen.cursorColumn;
        break;
      default:
        TextPut(static_cast<uint8_t>(*c), nullptr);
    }
  }
}

// Unlike PrintDosString, this ends at the zero byte, gives control characters no special treatment
// and sets the attribute of each cell it writes.
void Machine::WriteConsoleLine(const char* text, bool lineEnd) {
  for (const char* c = text; *c != '\0'; ++c) TextPut(static_cast<uint8_t>(*c), &normalAttribute_);
  if (lineEnd) TextNewLine(normalAttribute_);
}

void Machine::ExitToDos(uint8_t code) {
  throw ProgramExit{code, ProgramExit::Reason::Exited};
}

// ---- vector's run time ------------------------------------------------------------------

void Machine::StartRunTime() {
  const TextScreen& text = display_.text;
  // Takes the colours at the cursor as the normal ones for WriteConsoleLine, without bit 7, the
  // blink bit.
  normalAttribute_ = text.at(text.cursorRow, text.cursorColumn).attribute & 0x7F;
}

uint8_t* Machine::AllocateBlock(uint16_t size, uintptr_t place) {
  Emit(MachineEvent::Kind::Allocate, size);
  ++allocations_;
  uint8_t* block = nullptr;
  // The count already includes this call, so failAllocation names the call that is to fail. A real
  // shortage gives null as well and takes the same path. Blocks start zeroed, and size 0 still
  // gets one byte.
  if (allocations_ != setup_.failAllocation)
    block = new (std::nothrow) uint8_t[size == 0 ? 1 : size]();
  if (block == nullptr) {
    // The place is split into two 16-bit halves: 0x00012345 prints as 0001:2345.
    std::fprintf(stderr, "Runtime error 203 at %04X:%04X.\n",
                 static_cast<unsigned>((place >> 16) & 0xFFFF),
                 static_cast<unsigned>(place & 0xFFFF));
    throw ProgramExit{203, ProgramExit::Reason::Exited};
  }
  blocks_.emplace_back(block);
  return block;
}

// Steps a linear congruential generator, then scales the seed to 0..n-1 by keeping what lies above
// 32 bits of the product: a seed of 0x80000000 with n = 10 gives 5. An n of 0 gives 0, though the
// seed still moves.
uint16_t Machine::RandomBelow(uint16_t n) {
  randSeed_ = randSeed_ * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(randSeed_) * n) >> 32);
}

}  // namespace pc
