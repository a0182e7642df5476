// Indexed pictures to PNG files, the DAC's 6-bit values widened to 8 bits as
// (v << 2) | (v >> 4) so that 63 becomes 255.
#pragma once

#include <string>

#include "platform/core/display.h"

namespace pc {

inline uint8_t WidenDacValue(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string& error);

}  // namespace pc
