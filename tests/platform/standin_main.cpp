#include "platform/host/session.h"
#include "standin_program.h"

int main(int argc, char** argv) {
  return pc::RunProgram(
      {"standin", "A stand-in program for trying the platform.", &StandinMain, {}}, argc, argv);
}
