// The native reference for the browser tests: runs bounce or vector headless with a key script
// and prints the picture hash of every retrace (one line each, 16 hex digits, retrace 1 first),
// as the page's deterministic mode gathers them. The options are read with the command line's
// grammar.
//   retrace_hashes bounce|vector [--press|--release|--tap KEY@WHEN]... [--stop WHEN]
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bounce_driver.h"
#include "platform/core/headless_run.h"
#include "platform/core/picture_hash.h"
#include "platform/options/option_table.h"
#include "vector_driver.h"

namespace {

void StartVector() {
  VectorMain(VectorOptions{.pacedFrames = true});
}

struct Options {
  std::vector<pc::ScriptedKey> keys;
  std::optional<pc::Moment> stop;
};

int Fail(const std::string& error) {
  std::fprintf(stderr, "retrace_hashes: %s\n", error.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("which program: bounce or vector?");
  const std::string program = argv[1];
  pc::ProgramEntry entry = nullptr;
  if (program == "bounce") entry = &BounceMain;
  if (program == "vector") entry = &StartVector;
  if (entry == nullptr) return Fail("no program called " + program);

  static const std::vector<pc::Option<Options>> table = {
      pc::KeyEventOption<Options, pc::ScriptedKey::Action::Press>(),
      pc::KeyEventOption<Options, pc::ScriptedKey::Action::Release>(),
      pc::KeyEventOption<Options, pc::ScriptedKey::Action::Tap>(), pc::StopOption<Options>()};
  Options options;
  std::vector<int> given;
  std::string error;
  if (!pc::ParseOptions(table, argc - 1, argv + 1, options, given, error)) return Fail(error);

  pc::HeadlessRun run;
  run.setup.command = program;
  run.keys = options.keys;
  if (options.stop) run.setup.stopAt = pc::TimeOf(*options.stop);
  pc::IndexedPicture picture;
  run.onRetrace = [&picture](const pc::DisplayState& display, uint64_t retrace) {
    pc::RenderPicture(display, retrace, picture);
    std::printf("%016llx\n", static_cast<unsigned long long>(pc::PictureHash(picture)));
  };
  pc::RunHeadless(entry, run);
  return 0;
}
