/*
 * Hands SubjectMain to the platform's runner and returns the runner's result as exit code.
 */
#include "platform/host/session.h"
#include "record_subject.h"

int main(int argc, char** argv) {
  pc::ProgramDescription program;
  program.name = "record_subject";
  program.summary = "A program to record.";
  program.entry = &SubjectMain;
  return pc::RunProgram(program, argc, argv);
}
