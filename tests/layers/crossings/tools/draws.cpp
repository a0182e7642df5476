// A build tool with the desktop's session.
#include "platform/host/session.h"
#include "platform/png/png_codec.h"
