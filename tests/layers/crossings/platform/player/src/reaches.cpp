// The player, which every target shares, with a target's headers.
#include <emscripten.h>

#include "platform/core/keys.h"
#include "platform/host/window.h"
