// The window module: SDL, the player and the rest of the desktop are its own to include.
#include "screen.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include "platform/player/link.h"
