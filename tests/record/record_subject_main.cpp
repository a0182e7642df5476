#include "platform/host/session.h"
#include "record_subject.h"

int main(int argc, char** argv) {
  return pc::RunProgram({"record_subject", "A program to record.", &SubjectMain, {}}, argc, argv);
}
