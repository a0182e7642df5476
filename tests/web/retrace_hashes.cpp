// The native reference for the browser tests: runs bounce or vector headless with a key script
// and prints the picture hash of every retrace (one line each, 16 hex digits, retrace 1 first),
// as the page's deterministic mode gathers them.
//   retrace_hashes bounce|vector [--press|--release|--tap KEY@WHEN]...
#include <cstdio>
#include <cstring>
#include <string>

#include "bounce_driver.h"
#include "platform/core/headless_run.h"
#include "platform/web/picture_hash.h"
#include "vector_driver.h"

namespace {

void StartVector() {
  VectorMain(VectorOptions{.pacedFrames = true});
}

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

  pc::HeadlessRun run;
  run.setup.command = program;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    pc::ScriptedKey::Action action{};
    if (option == "--press") {
      action = pc::ScriptedKey::Action::Press;
    } else if (option == "--release") {
      action = pc::ScriptedKey::Action::Release;
    } else if (option == "--tap") {
      action = pc::ScriptedKey::Action::Tap;
    } else {
      return Fail("unknown option " + option);
    }
    pc::ScriptedKey key;
    std::string error;
    if (!pc::ParseScriptedKey(action, argv[i + 1], key, error)) return Fail(error);
    run.keys.push_back(key);
  }
  if (argc % 2 != 0) return Fail("an option without its value");

  pc::IndexedPicture picture;
  run.onRetrace = [&picture](const pc::DisplayState& display, uint64_t retrace) {
    pc::RenderPicture(display, retrace, picture);
    std::printf("%016llx\n", static_cast<unsigned long long>(pc::PictureHash(picture)));
  };
  pc::RunHeadless(entry, run);
  return 0;
}
