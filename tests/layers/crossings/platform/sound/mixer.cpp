// A folder that the map does not know.
#include "platform/core/keys.h"
