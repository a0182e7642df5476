// Building and showing one frame: the picture is copied whole into the back buffer, the
// logos are drawn over it, and the finished buffer goes to the screen at a retrace.
#pragma once

// Copies all 64,000 bytes of the picture into the back buffer, as 32,000 words.
void CopyPicture();

// Waits for the next vertical retrace, then copies the back buffer to video memory, as
// 32,000 words.
void PresentBackBuffer();
