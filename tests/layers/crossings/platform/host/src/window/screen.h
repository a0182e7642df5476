// The window module's header.
#pragma once
