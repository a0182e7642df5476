// What a run left behind, as JSON: the text of --report FILE; and JSON's strings for other
// reports of a run.
#pragma once

#include <string>

#include "platform/core/headless_run.h"

namespace pc {

std::string ReportJson(const RunResult& result);

// Appends `text` as a JSON string: quoted, with quotes, backslashes and control bytes escaped.
void AppendJsonString(std::string& out, const std::string& text);

}  // namespace pc
