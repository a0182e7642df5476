#pragma once

// A stand-in program: mode 0x13 with a test pattern in colour 1 turned red, then waits
// for Escape (at most 200 retraces), prints two lines in text mode and exits with code 0.
void StandinMain();
