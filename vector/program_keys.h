// vector's own keys and what each does: the one set of words that its --help and the viewer's
// help of the keys (F1, in the window and on the page) say.
#pragma once

// {the key, what it does}
inline constexpr const char* VectorKeys[][2] = {
    {"Escape",
     "ends the animation: 63 more frames fade to black, then the closing page fades in. No "
     "other key does anything, and without Escape the animation runs for ever. vector looks "
     "at the keyboard once a frame from about retrace 135 on, so an Escape tapped earlier is "
     "missed, as on DOS."},
};
