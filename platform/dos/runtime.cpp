// What the compiler calls on its own: block copies and fills (every one is a library call
// here, -mstringop-strategy=libcall, because gcc's inline string instructions in 16-bit code
// would use the 16-bit SI, DI and CX) and the 64-bit division helpers of libgcc, which the
// DOS build does not link.
#include "platform/types.h"

// The loops here must stay loops: as calls of memcpy or memmove they would call themselves.
#pragma GCC optimize("no-tree-loop-distribute-patterns")

extern "C" {

void* memcpy(void* destination, const void* source, uint32_t bytes) {
  void* const result = destination;
  uint32_t words = bytes / 4;
  asm volatile(
      "cld\n\t"
      "addr32 rep movsl\n\t"
      "movl %3, %%ecx\n\t"
      "addr32 rep movsb"
      : "+D"(destination), "+S"(source), "+c"(words)
      : "r"(bytes & 3)
      : "memory");
  return result;
}

void* memmove(void* destination, const void* source, uint32_t bytes) {
  uint8_t* to = static_cast<uint8_t*>(destination);
  const uint8_t* from = static_cast<const uint8_t*>(source);
  if (to <= from || to >= from + bytes) return memcpy(destination, source, bytes);
  while (bytes != 0) {
    --bytes;
    to[bytes] = from[bytes];
  }
  return destination;
}

void* memset(void* destination, int value, uint32_t bytes) {
  void* const result = destination;
  const uint32_t pattern = 0x01010101u * static_cast<uint8_t>(value);
  uint32_t words = bytes / 4;
  asm volatile(
      "cld\n\t"
      "addr32 rep stosl\n\t"
      "movl %3, %%ecx\n\t"
      "addr32 rep stosb"
      : "+D"(destination), "+c"(words)
      : "a"(pattern), "r"(bytes & 3)
      : "memory");
  return result;
}

int memcmp(const void* a, const void* b, uint32_t bytes) {
  const uint8_t* x = static_cast<const uint8_t*>(a);
  const uint8_t* y = static_cast<const uint8_t*>(b);
  for (uint32_t i = 0; i < bytes; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return 0;
}

// Unsigned 64-bit division by shift and subtract: rare, so kept short.
uint64_t __udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder) {
  uint64_t quotient = 0;
  uint64_t rest = 0;
  for (int bit = 63; bit >= 0; --bit) {
    rest = (rest << 1) | ((dividend >> bit) & 1);
    if (rest >= divisor) {
      rest -= divisor;
      quotient |= uint64_t{1} << bit;
    }
  }
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

uint64_t __udivdi3(uint64_t a, uint64_t b) {
  return __udivmoddi4(a, b, nullptr);
}

uint64_t __umoddi3(uint64_t a, uint64_t b) {
  uint64_t rest = 0;
  __udivmoddi4(a, b, &rest);
  return rest;
}

int64_t __divdi3(int64_t a, int64_t b) {
  const bool negative = (a < 0) != (b < 0);
  const uint64_t q =
      __udivmoddi4(a < 0 ? -static_cast<uint64_t>(a) : static_cast<uint64_t>(a),
                   b < 0 ? -static_cast<uint64_t>(b) : static_cast<uint64_t>(b), nullptr);
  return negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q);
}

int64_t __moddi3(int64_t a, int64_t b) {
  uint64_t rest = 0;
  __udivmoddi4(a < 0 ? -static_cast<uint64_t>(a) : static_cast<uint64_t>(a),
               b < 0 ? -static_cast<uint64_t>(b) : static_cast<uint64_t>(b), &rest);
  return a < 0 ? -static_cast<int64_t>(rest) : static_cast<int64_t>(rest);
}

}  // extern "C"
