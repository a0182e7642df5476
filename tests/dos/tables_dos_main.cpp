// TABLES.EXE: writes vector's own numbers (vector_tables.h) to TABLES.BIN, for the check
// that the DOS build computes them as the native build does.
#include "dos_machine.h"
#include "vector_tables.h"

extern "C" const uint8_t DosNeedsCoprocessor = 1;

namespace {
uint16_t file = 0;
void WriteToFile(const void* bytes, uint32_t count) {
  DosWriteFile(file, bytes, static_cast<uint16_t>(count));
}
}  // namespace

void DosProgramEntry() {
  file = DosCreateFile("TABLES.BIN");
  WriteVectorTables(&WriteToFile);
  DosCloseFile(file);
  ExitToDos(0);
}
