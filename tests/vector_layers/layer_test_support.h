// Test buffers for the three layers: a work buffer with guard bytes after its 64,000 bytes
// and a gradient whose row y holds colour y, handed to the code under test as its
// FrameBuffers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "frame_buffers.h"

namespace layers_test {

inline constexpr size_t GuardBytes = 4 * 320;
inline constexpr uint8_t GuardValue = 0xA5;

class TestBuffers {
 public:
  TestBuffers() {
    work_.fill(0);
    std::fill(work_.begin() + 64000, work_.end(), GuardValue);
    for (int y = 0; y < 200; ++y)
      std::fill_n(gradient_.begin() + y * 320, 320, static_cast<uint8_t>(y));
    std::fill(gradient_.begin() + 64000, gradient_.end(), GuardValue);
    frame_.workBuffer = work_.data();
    frame_.gradientBuffer = gradient_.data();
  }
  TestBuffers(const TestBuffers&) = delete;
  TestBuffers& operator=(const TestBuffers&) = delete;

  const FrameBuffers& Frame() const { return frame_; }

  uint8_t At(int x, int y) const { return work_[static_cast<size_t>(y * 320 + x)]; }
  void Clear() { std::fill_n(work_.begin(), 64000, 0); }
  bool GuardIntact() const {
    return std::all_of(work_.begin() + 64000, work_.end(),
                       [](uint8_t b) { return b == GuardValue; });
  }
  int CountNonZero() const {
    return static_cast<int>(
        std::count_if(work_.begin(), work_.begin() + 64000, [](uint8_t b) { return b != 0; }));
  }

 private:
  std::array<uint8_t, 64000 + GuardBytes> work_{};
  std::array<uint8_t, 64000 + GuardBytes> gradient_{};
  FrameBuffers frame_{};
};

}  // namespace layers_test
