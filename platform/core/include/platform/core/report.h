// What a run left behind, as JSON: the text of --report FILE.
#pragma once

#include <string>

#include "platform/core/headless_run.h"

namespace pc {

std::string ReportJson(const RunResult& result);

}  // namespace pc
