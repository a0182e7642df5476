#include "platform/core/report.h"

#include <cstdio>
#include <sstream>

namespace pc {
namespace {

void JsonString(std::ostringstream& out, const std::string& text) {
  out << '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out << escaped;
    } else {
      out << c;
    }
  }
  out << '"';
}

const char* EndOf(ProgramExit::Reason reason) {
  switch (reason) {
    case ProgramExit::Reason::Exited:
      return "exit";
    case ProgramExit::Reason::Quit:
      return "window closed";
    case ProgramExit::Reason::RetraceLimit:
      return "retrace limit";
    case ProgramExit::Reason::Stopped:
      return "stopped";
    case ProgramExit::Reason::Signal:
      return "signal";
    case ProgramExit::Reason::OutputFailed:
      return "output failed";
  }
  return "exit";
}

}  // namespace

std::string ReportJson(const RunResult& result) {
  std::ostringstream out;
  const DisplayState& display = result.finalDisplay;
  char virtualMs[32];
  std::snprintf(virtualMs, sizeof virtualMs, "%.3f",
                static_cast<double>(result.ticks) / TicksPerMs);
  out << "{\n  \"exit_code\": " << result.exitCode << ",\n  \"end\": \"" << EndOf(result.reason)
      << "\",\n";
  if (!result.signalName.empty()) {
    out << "  \"signal\": ";
    JsonString(out, result.signalName);
    out << ",\n";
  }
  out << "  \"retraces\": " << result.retraces << ",\n  \"virtual_ms\": " << virtualMs
      << ",\n  \"mode\": " << static_cast<int>(display.mode) << ",\n  \"keys_waiting\": [";
  for (size_t i = 0; i < result.keysWaiting.size(); ++i)
    out << (i ? ", " : "") << static_cast<int>(result.keysWaiting[i]);
  out << "],\n  \"text_screen\": [\n";
  const auto lines = TextScreenLines(display.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    out << "    ";
    JsonString(out, lines[i]);
    out << (i + 1 < lines.size() ? ",\n" : "\n");
  }
  out << "  ],\n  \"cursor\": [" << display.text.cursorRow << ", " << display.text.cursorColumn
      << "],\n  \"dac\": [";
  for (int i = 0; i < PaletteBytes; ++i)
    out << (i ? ", " : "") << static_cast<int>(display.dac.bytes()[i]);
  out << "]\n}\n";
  return out.str();
}

}  // namespace pc
