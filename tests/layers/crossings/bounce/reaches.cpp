// Program code that reaches past the contract.
#include <cstdio>

#include "platform/core/machine.h"
#include "platform/services.h"
