/*
 * Refills backBuffer whole, which erases the last frame's logos, and shows it.
 */
#include "frame_composition.h"

#include "bounce_assets.h"
#include "bounce_state.h"
#include "platform/services.h"
#include "words.h"

void CopyPicture() {
  CopyWords(picture, backBuffer.pixels, FrameBufferBytes / 2);
}

void PresentBackBuffer() {
  // Copying mid-scan could show parts of two frames.
  WaitVerticalRetrace();
  CopyWords(backBuffer.pixels, VideoMemory(), FrameBufferBytes / 2);
}
