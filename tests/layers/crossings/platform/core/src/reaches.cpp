// The core with the window's library and the desktop's header.
#include <SDL.h>

#include <vector>

#include "platform/host/window.h"
#include "platform/machine/clock.h"
