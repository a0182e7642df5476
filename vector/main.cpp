// The vector program on the hosted PC: the shared command line plus --unpaced.
#include "platform/host/session.h"
#include "program_keys.h"
#include "vector_driver.h"

namespace {

// At file scope because StartVector takes no arguments: main hands out this variable's address,
// and StartVector reads the value when it is called.
bool unpacedFlag = false;  // set by the host's parser from --unpaced

void StartVector() {
  // The option is the flag's opposite: without --unpaced the flag stays false and pacedFrames is
  // true, the same setting DosProgramEntry passes.
  VectorMain(VectorOptions{.pacedFrames = !unpacedFlag});
}

}  // namespace

int main(int argc, char** argv) {
  pc::ProgramDescription program;
  program.name = "vector";
  program.summary = "a wire-frame logo over a dot scroller and a star field, between two bars";
  program.entry = &StartVector;
  program.flags.push_back(pc::ProgramFlag{
      "unpaced",
      "render frames as fast as the machine allows instead of one per retrace; headless, "
      "machine time then moves only 25 ticks a frame once the logo turns, so a retrace takes "
      "14,368 frames (a tenth of a second or more) and the run looks hung: end it with "
      "--stop Nms (--stop 3000ms takes seconds, --stop r300 many)",
      &unpacedFlag});
  program.keys = pc::ProgramKeysOf(VectorKeys);
  program.examples = {
      {"vector --headless --tap esc@r700 --record vector.gif",
       "Ten seconds of the animation, then Escape, as an animated GIF"},
      {"vector --headless --stop 60000ms --capture pictures",
       "The first minute's pictures as PNGs, then the machine is switched off"},
  };
  // Every field is filled in before this call, since the description is handed over here; the
  // result becomes the process's exit status.
  return pc::RunProgram(program, argc, argv);
}
