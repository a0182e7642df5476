/*
 * Hands StandinMain to pc::RunProgram as the program's entry and returns its result as the exit
 * code.
 */
#include "platform/host/session.h"
#include "standin_program.h"

int main(int argc, char** argv) {
  pc::ProgramDescription program;
  program.name = "standin";
  program.summary = "A stand-in program for trying the platform.";
  program.entry = &StandinMain;
  return pc::RunProgram(program, argc, argv);
}
