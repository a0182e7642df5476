// The desktop outside its window module, with SDL and a header of that module.
#include <SDL.h>
#include <gif_lib.h>

#include "window/screen.h"
