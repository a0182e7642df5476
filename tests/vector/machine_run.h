// Running a piece of vector's code as the program on a fresh headless machine, with every
// event of the machine kept in order.
#pragma once

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/core/headless_run.h"

// DAC entries compared and printed in test messages.
inline bool operator==(const Colour& a, const Colour& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline void PrintTo(const Colour& c, std::ostream* out) {
  *out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

namespace vector_test {

using Kind = pc::MachineEvent::Kind;

struct EventLog {
  std::vector<pc::MachineEvent> events;

  void Attach(pc::MachineSetup& setup) {
    setup.onEvent = [this](const pc::MachineEvent& event) { events.push_back(event); };
  }
  std::vector<int> ValuesOf(Kind kind) const {
    std::vector<int> values;
    for (const pc::MachineEvent& event : events)
      if (event.kind == kind) values.push_back(event.value);
    return values;
  }
};

// `body` runs as the program's entry; it may clear `log` to keep only what follows.
inline pc::RunResult RunOnMachine(std::function<void()> body, EventLog* log = nullptr,
                                  pc::HeadlessRun run = {}) {
  static std::function<void()> current;
  current = std::move(body);
  if (log != nullptr) log->Attach(run.setup);
  return pc::RunHeadless([] { current(); }, run);
}

}  // namespace vector_test
