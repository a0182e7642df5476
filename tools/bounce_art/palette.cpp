// Each ramp is a list of key entries; the entries between two keys are interpolated linearly
// and rounded, which keeps every step between neighbours well under 12 units.
#include "palette.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bounce_art {
namespace {

// A fixed point of a ramp: the palette index and the exact colour it gets, each component in
// 0..63, the range that ReadPaletteText accepts.
struct Key {
  int index = 0;
  Rgb6 colour;
};

// Keys must stand in ascending index order, since WritePaletteText takes the distance to the next
// key as its number of steps. A single key makes a ramp of one entry, as for 80 and 255. The label
// ends up only in the text's comments.
struct Ramp {
  const char* label = "";
  std::vector<Key> keys;  // first and last entry of the ramp included
};

// The ramps must follow each other without gap or overlap from 0 to 255, because the reader
// numbers entries by their position in the text and ignores the written index. Where neighbouring
// indices are both keys, as in 0-15, nothing is interpolated.
const std::vector<Ramp>& Ramps() {
  static const std::vector<Ramp> ramps = {
      {"0-15: the standard text colours",
       {{0, {0, 0, 0}},
        {1, {0, 0, 42}},
        {2, {0, 42, 0}},
        {3, {0, 42, 42}},
        {4, {42, 0, 0}},
        {5, {42, 0, 42}},
        {6, {42, 21, 0}},
        {7, {42, 42, 42}},
        {8, {21, 21, 21}},
        {9, {21, 21, 63}},
        {10, {21, 63, 21}},
        {11, {21, 63, 63}},
        {12, {63, 21, 21}},
        {13, {63, 21, 63}},
        {14, {63, 63, 21}},
        {15, {63, 63, 63}}}},
      {"16-31: grey, light to dark", {{16, {59, 59, 59}}, {31, {8, 8, 8}}}},
      {"32-47: purple to black", {{32, {31, 0, 47}}, {47, {0, 0, 0}}}},
      {"48-55: white to purple", {{48, {63, 63, 63}}, {55, {31, 0, 47}}}},
      {"56-64: white to gold", {{56, {63, 63, 63}}, {64, {63, 55, 18}}}},
      {"65-79: gold through orange to dark red",
       {{65, {59, 49, 15}}, {70, {63, 30, 0}}, {79, {11, 0, 0}}}},
      {"80: lavender", {{80, {43, 30, 63}}}},
      {"81-87: yellow-green to olive", {{81, {49, 63, 16}}, {87, {24, 39, 0}}}},
      {"88-95: pale green to green", {{88, {54, 63, 54}}, {95, {0, 63, 0}}}},
      {"96-111: green to dark green", {{96, {0, 63, 0}}, {111, {1, 16, 0}}}},
      {"112-119: pale cyan to cyan", {{112, {54, 63, 63}}, {119, {0, 63, 63}}}},
      {"120-127: cyan to dark cyan", {{120, {0, 57, 57}}, {127, {0, 16, 16}}}},
      {"128-135: sky blue to dark blue-green", {{128, {23, 47, 63}}, {135, {0, 23, 39}}}},
      {"136-143: pale blue to blue", {{136, {54, 54, 63}}, {143, {0, 1, 63}}}},
      {"144-159: blue to dark blue", {{144, {0, 0, 63}}, {159, {0, 0, 16}}}},
      {"160-167: pale violet to violet", {{160, {60, 54, 63}}, {167, {42, 0, 63}}}},
      {"168-175: violet to dark violet", {{168, {38, 0, 57}}, {175, {10, 0, 16}}}},
      {"176-183: pale magenta to magenta", {{176, {63, 54, 63}}, {183, {63, 0, 63}}}},
      {"184-191: magenta to dark magenta", {{184, {56, 0, 57}}, {191, {16, 0, 16}}}},
      {"192-202: peach to light brown", {{192, {63, 58, 55}}, {202, {63, 39, 24}}}},
      {"203-223: brown, light to dark", {{203, {60, 37, 23}}, {223, {10, 8, 3}}}},
      {"224-231: black", {{224, {0, 0, 0}}, {231, {0, 0, 0}}}},
      {"232-254: hue circle on the levels 10 and 49",
       {{232, {49, 10, 10}},
        {236, {49, 49, 10}},
        {240, {10, 49, 12}},
        {244, {10, 42, 49}},
        {247, {11, 10, 49}},
        {251, {49, 10, 43}},
        {254, {49, 10, 10}}}},
      {"255: white", {{255, {63, 63, 63}}}},
  };
  return ramps;
}

// Rounds to the nearest unit instead of truncating. For red at entry 17, one step of 15 from 59 to
// 8, it gives 59 - 3.4 = 55.6, so 56.
int Mix(int from, int to, int step, int steps) {
  return static_cast<int>(std::lround(from + (to - from) * static_cast<double>(step) / steps));
}

}  // namespace

void WritePaletteText(const std::string& path) {
  std::ostringstream text;
  for (const Ramp& ramp : Ramps()) {
    for (size_t k = 0; k < ramp.keys.size(); ++k) {
      const Key& key = ramp.keys[k];
      // The last key is its own successor, which makes steps 0 and avoids reading past the end of
      // the keys.
      const Key& next = k + 1 < ramp.keys.size() ? ramp.keys[k + 1] : key;
      const int steps = next.index - key.index;
      // The last key of a ramp is written by itself; the others write up to the next key.
      const int count = k + 1 < ramp.keys.size() ? steps : 1;
      // Stops short of the next key, which writes itself on its own turn, so no entry appears
      // twice. Keys 65, 70 and 79 give 5 + 9 + 1 = 15 lines.
      for (int step = 0; step < count; ++step) {
        const int index = key.index + step;
        // With steps 0 the key colour is taken directly, as Mix would divide by zero.
        const Rgb6 c = steps == 0 ? key.colour
                                  : Rgb6{Mix(key.colour.r, next.colour.r, step, steps),
                                         Mix(key.colour.g, next.colour.g, step, steps),
                                         Mix(key.colour.b, next.colour.b, step, steps)};
        char line[80];
        std::snprintf(line, sizeof line, "%2d %2d %2d ; %3d", c.r, c.g, c.b, index);
        text << line;
        // The label is streamed separately, so its length is not bound by the line buffer.
        if (index == ramp.keys.front().index) text << "  ramp " << ramp.label;
        text << "\n";
      }
    }
  }
  // Binary mode keeps "\n" as a single byte on Windows too, so the text has the same bytes on each
  // platform.
  std::ofstream out(path, std::ios::binary);
  out << text.str();
  if (!out) throw std::runtime_error("cannot write " + path);
}

Palette ReadPaletteText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<int> values;
  std::string line;
  while (std::getline(in, line)) {
    // Without a ';' find returns npos and substr keeps the whole line. Blank and comment-only
    // lines add no values.
    std::istringstream words(line.substr(0, line.find(';')));
    int value = 0;
    while (words >> value) {
      if (value < 0 || value > 63) throw std::runtime_error(path + ": component out of 0..63");
      values.push_back(value);
    }
    // The loop also ends on text that is not a number, but then the stream has not reached its
    // end: "12 x" stops at the x and is rejected.
    if (!words.eof()) throw std::runtime_error(path + ": not a number: " + line);
  }
  // The total of 256 * 3 is what counts, not the number per line; the indexing below relies on it.
  if (values.size() != 768) throw std::runtime_error(path + ": must hold 768 components");
  Palette palette(256);
  for (size_t i = 0; i < 256; ++i)
    palette[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
  return palette;
}

}  // namespace bounce_art
