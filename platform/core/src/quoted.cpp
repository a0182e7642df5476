#include "platform/core/quoted.h"

#include <cstdio>

namespace pc {
namespace {

std::string Escaped(std::string_view text, bool quoted) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\x1b':
        out += "\\e";
        break;
      case '\'':
        out += quoted ? "\\'" : "'";
        break;
      case '\\':
        out += quoted ? "\\\\" : "\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace

std::string Quoted(std::string_view text) {
  return "'" + Escaped(text, true) + "'";
}

std::string WithoutControls(std::string_view text) {
  return Escaped(text, false);
}

}  // namespace pc
