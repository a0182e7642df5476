// The vector program on the hosted PC: the shared command line plus --unpaced.
#include "platform/host/session.h"
#include "vector_driver.h"

namespace {

bool unpacedFlag = false;

void StartVector() {
  pacedFrames = !unpacedFlag;
  VectorMain();
}

}  // namespace

int main(int argc, char** argv) {
  pc::ProgramDescription program;
  program.name = "vector";
  program.summary = "a wire-frame logo over a dot scroller and a star field, between two bars";
  program.entry = &StartVector;
  program.flags.push_back(pc::ProgramFlag{
      "unpaced", "render frames as fast as the machine allows instead of one per retrace",
      &unpacedFlag});
  return pc::RunProgram(program, argc, argv);
}
