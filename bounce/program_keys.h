// bounce's own keys and what each does: the one set of words that its --help and the viewer's
// help of the keys (F1, in the window and on the page) say.
#pragma once

// {the key, what it does}
inline constexpr const char* BounceKeys[][2] = {
    {"any key",
     "pressed or released, fades the picture to white, and the run ends (it also fades by "
     "itself near the end of its 19.8 s run)"},
};
