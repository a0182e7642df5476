// --report FILE: what the run left behind, as JSON.
#pragma once

#include <string>

#include "platform/host/session.h"

namespace pc {

std::string ReportJson(const RunResult& result);

}  // namespace pc
