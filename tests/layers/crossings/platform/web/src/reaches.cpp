// The page with the desktop's header and the tests' support.
#include <emscripten/emscripten.h>

#include "platform/host/session.h"
#include "platform/player/link.h"
#include "tests/support/temp_folder.h"
