// Code page 437, the character set of the PC's text mode and ROM fonts, and its mapping to
// Unicode (the graphic forms that the VGA shows for codes 0x01..0x1F and 0x7F).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// The Unicode code point that code page 437 byte `code` shows as.
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a Unicode code point, if it has one.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of `codePoint` to `out`.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes UTF-8 text into code page 437 bytes; false (and `badAt` = the byte offset) where a
// character is not valid UTF-8 or has no code page 437 form.
bool Utf8ToCp437(const std::string& text, std::string& out, size_t& badAt);

}  // namespace pc
