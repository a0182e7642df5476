/*
 * Makes text printable on one line by replacing control characters with escapes. Quoted also adds
 * quotes, escapes quotes and backslashes, and shortens long text; WithoutControls leaves those two
 * characters as they are.
 */
#include "platform/core/quoted.h"

#include <cstdio>

namespace pc {
namespace {

std::string Escaped(std::string_view text, bool quoted) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed; as unsigned, UTF-8 bytes from 0x80 up pass through instead of
    // testing below 0x20.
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

// The limit counts bytes before escaping, so the result can be longer. Shortened text ends with
// its full size.
std::string Quoted(std::string_view text) {
  if (text.size() <= MaxQuotedBytes) return "'" + Escaped(text, true) + "'";
  // Cut where a character begins, so that no half of a UTF-8 sequence is shown.
  size_t cut = MaxQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return "'" + Escaped(text.substr(0, cut), true) + "'... (" + std::to_string(text.size()) +
         " bytes)";
}

std::string WithoutControls(std::string_view text) {
  return Escaped(text, false);
}

}  // namespace pc
