// The machine facts with a header of the C++ library.
#include <cstdint>
