// scaling.h's rectangles as SDL takes them.
#pragma once

#include <SDL.h>

#include "window/scaling.h"

namespace pc::window {

inline SDL_Rect ToSdl(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace pc::window
