/*
 * Fills in a description of bounce and hands it to RunProgram, whose result becomes the process's
 * exit status.
 */
#include "bounce_driver.h"
#include "platform/host/session.h"
#include "program_keys.h"

int main(int argc, char** argv) {
  pc::ProgramDescription program;
  program.name = "bounce";
  program.summary =
      "two board logos bounce over an advertisement picture; any key fades it to white";
  // Only the function's address is stored; BounceMain is not called on this line.
  program.entry = &BounceMain;
  program.keys = pc::ProgramKeysOf(BounceKeys);
  program.examples = {
      {"bounce --headless --record bounce.gif",
       "Record a whole run without a key as an animated GIF"},
      {"bounce --headless --tap space@r300 --capture pictures",
       "A run that fades at retrace 300, every picture kept as a PNG"},
  };
  return pc::RunProgram(program, argc, argv);
}
