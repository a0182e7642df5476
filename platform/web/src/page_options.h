// The arguments the page gives a program, read with the command line's grammar: none for a
// run in real time; for the deterministic mode, the options its address names, in their order
// (--headless, --press, --release, --tap, --stop, --at), and --hashes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/key_script.h"

namespace pc::web {

struct PageOptions {
  bool headless = false;
  bool hashes = false;  // every retrace's picture hash goes to the page
  std::vector<ScriptedKey> keys;
  std::optional<Moment> stop;
  std::optional<Moment> at;  // the player opens paused there
};

// The longest headless run the page makes: it keeps every retrace's hash and does nothing else
// meanwhile. A later --stop is refused; without one, the run is stopped there.
inline constexpr uint64_t PageRunLimitMs = 10 * 60 * 1000;

// Parses argv as the command line does; false with the one-line message in `error`.
bool ParsePageOptions(int argc, char** argv, PageOptions& out, std::string& error);

}  // namespace pc::web
