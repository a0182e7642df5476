// The report, written with plain string appends: no iostreams, whose locale machinery would
// be most of the browser build's code.
#include "platform/core/report.h"

#include <cstdio>

namespace pc {
namespace {

// Goes through std::to_string because appending a uint8_t directly would add it as a character.
void Numbers(std::string& out, const uint8_t* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) out += ", ";
    out += std::to_string(values[i]);
  }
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
    case ProgramExit::Reason::DisplayFailed:
      return "display failed";
  }
  // Reached only by a value that is none of the enumerators.
  return "exit";
}

}  // namespace

// Appends the text as a JSON string with its quotes. Bytes from 0x80 up are copied unchanged, so
// the output is valid UTF-8 only if the input is.
void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Builds the object by hand in a fixed order, so each piece must supply its own commas and line
// breaks.
std::string ReportJson(const RunResult& result) {
  std::string out;
  const DisplayState& display = result.finalDisplay;
  char virtualMs[32];
  // Divides as double to keep the part of a millisecond, shown to three decimals.
  std::snprintf(virtualMs, sizeof virtualMs, "%.3f",
                static_cast<double>(result.ticks) / TicksPerMs);
  out += "{\n  \"exit_code\": " + std::to_string(result.exitCode) + ",\n  \"end\": \"" +
         EndOf(result.reason) + "\",\n";
  // The key is left out altogether when there is no signal name.
  if (!result.signalName.empty()) {
    out += "  \"signal\": ";
    AppendJsonString(out, result.signalName);
    out += ",\n";
  }
  out += "  \"retraces\": " + std::to_string(result.retraces) +
         ",\n  \"virtual_ms\": " + virtualMs + ",\n  \"mode\": " + std::to_string(display.mode) +
         ",\n  \"keys_waiting\": [";
  // Each word of the BIOS key queue as [scan code, character], oldest first.
  for (size_t i = 0; i < result.keysWaiting.size(); ++i) {
    const BiosKey& key = result.keysWaiting[i];
    out += (i != 0 ? ", [" : "[") + std::to_string(key.scanCode) + ", " +
           std::to_string(key.character) + "]";
  }
  out += "],\n  \"text_screen\": [\n";
  const auto lines = TextScreenLines(display.text);
  for (size_t i = 0; i < lines.size(); ++i) {
    out += "    ";
    AppendJsonString(out, lines[i]);
    // JSON allows no comma after the last element.
    out += i + 1 < lines.size() ? ",\n" : "\n";
  }
  out += "  ],\n  \"cursor\": [" + std::to_string(display.text.cursorRow) + ", " +
         std::to_string(display.text.cursorColumn) + "],\n  \"dac\": [";
  // The palette is one flat list of PaletteBytes numbers, not a list per colour.
  Numbers(out, display.dac.bytes(), PaletteBytes);
  out += "]\n}\n";
  return out;
}

}  // namespace pc
