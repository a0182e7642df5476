#include "frame_composition.h"

#include "bounce_assets.h"
#include "bounce_state.h"
#include "platform/services.h"
#include "words.h"

void CopyPicture() {
  CopyWords(picture, bounce.backBuffer.pixels, FrameBufferBytes / 2);
}

void PresentBackBuffer() {
  WaitVerticalRetrace();
  CopyWords(bounce.backBuffer.pixels, VideoMemory(), FrameBufferBytes / 2);
}
