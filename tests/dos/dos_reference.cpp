// The native side of the DOSBox checks: runs one program headless, exactly as the test
// build on DOS will run (see platform/dos/scripted_time.cpp), and writes what both sides
// compare, in the same formats:
//   KEYS.TXT    the key bytes of the script, "tick byte" a line, for the DOS run to deliver
//   START.BIN   the start screen (4,000 bytes of text cells, cursor row and column) and the
//               DAC (768 bytes) that the DOS run sets up before the program starts
//   HASHES.TXT  one hash a retrace of what the monitor shows
//   SCREEN.BIN  the text screen and cursor at exit
//   EXIT.TXT    the exit code
//
//   PICTURES.TXT  one hash a retrace of the picture as a screen shows it in graphics mode
//               (320x200 RGB bytes, each DAC value widened to 8 bits), for screenshots
//
//   dos_reference_<program> OUTDIR [--font FONT.BIN] [KEY@WHEN]...
//   dos_reference_<program> --hash-rgb FILE   prints the hash of a 320x200 RGB screenshot
//   dos_reference_vector --tables FILE        writes vector's own numbers (vector_tables.h)
// Every KEY@WHEN is a tap (as --tap). --font: the ROM's 8x8 glyphs as the emulator has them,
// so that both sides draw the same text.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/dac_colours.h"
#include "platform/core/headless_run.h"
#include "platform/core/key_script.h"
#include "platform/core/machine.h"
#include "platform/core/retrace_hash.h"
#include "platform/machine/pc_hardware.h"
#include "platform/services.h"

#if defined(DOS_REFERENCE_BOUNCE)
#include "bounce_driver.h"
#define PROGRAM_ENTRY BounceMain
#define PROGRAM_COMMAND "BOUNCET"
#else
#include "vector_driver.h"
#include "vector_tables.h"
// As the DOS build runs it: one frame per retrace.
inline void VectorAsOnDos() {
  VectorMain(VectorOptions{.pacedFrames = true});
}
#define PROGRAM_ENTRY VectorAsOnDos
#define PROGRAM_COMMAND "VECTORT"
#endif

extern const unsigned char romFont8x8Glyphs[128 * 8];

namespace {

std::vector<uint8_t> fontOverride;

// The text screen as it lies at TextScreenAddress on the PC: a character and an attribute
// byte for each cell.
static_assert(std::tuple_size_v<decltype(pc::TextScreen::cells)> * 2 == pc::TextScreenBytes);

std::vector<uint8_t> TextBytes(const pc::TextScreen& text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(pc::TextScreenBytes);
  for (const pc::TextCell& cell : text.cells) {
    bytes.push_back(cell.character);
    bytes.push_back(cell.attribute);
  }
  return bytes;
}

uint32_t HashDisplay(const pc::DisplayState& display) {
  pc::DisplayHash hash;
  hash.Mix(display.mode);
  if (display.mode == VideoModeGraphics) {
    hash.MixLittleEndianWords(display.video.pixels, FrameBufferBytes);
  } else {
    const std::vector<uint8_t> text = TextBytes(display.text);
    hash.MixLittleEndianWords(text.data(), static_cast<uint32_t>(text.size()));
    hash.Mix(static_cast<uint32_t>(display.text.cursorRow << 8 | display.text.cursorColumn));
  }
  hash.MixLittleEndianWords(display.dac.bytes(), PaletteBytes);
  return hash.value;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "dos_reference: cannot write " << path << "\n";
    std::exit(1);
  }
}

uint32_t HashRgb(const std::vector<uint8_t>& rgb) {
  pc::DisplayHash hash;
  hash.MixLittleEndianWords(rgb.data(), static_cast<uint32_t>(rgb.size()));
  return hash.value;
}

std::vector<uint8_t> PictureRgb(const pc::DisplayState& display) {
  std::vector<uint8_t> rgb;
  rgb.reserve(3 * FrameBufferBytes);
  const auto colours = pc::ColourTable<pc::PixelOrder::Rgb>(display.dac);
  for (const uint8_t index : display.video.pixels) {
    const pc::Rgb8 colour = colours[index];
    rgb.push_back(colour.red);
    rgb.push_back(colour.green);
    rgb.push_back(colour.blue);
  }
  return rgb;
}

std::vector<uint8_t> ScreenBytes(const pc::TextScreen& text) {
  std::vector<uint8_t> bytes = TextBytes(text);
  bytes.push_back(static_cast<uint8_t>(text.cursorRow));
  bytes.push_back(static_cast<uint8_t>(text.cursorColumn));
  return bytes;
}

#if !defined(DOS_REFERENCE_BOUNCE)
std::ofstream tables;

void TablesEntry() {
  WriteVectorTables([](const void* bytes, uint32_t count) {
    tables.write(static_cast<const char*>(bytes), count);
  });
  ExitToDos(0);
}
#endif

}  // namespace

// The machine's ROM font, or the emulator's when one is given: this definition stands in for
// the platform library's own.
const uint8_t* RomFont8x8(uint8_t code) {
  static constexpr uint8_t Blank[8] = {};
  if (code > 127) return Blank;
  return (fontOverride.empty() ? romFont8x8Glyphs : fontOverride.data()) + code * 8;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: dos_reference OUTDIR [--font FONT.BIN] [KEY@WHEN]...\n";
    return 2;
  }
  if (std::strcmp(argv[1], "--hash-rgb") == 0 && argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    const std::vector<uint8_t> rgb(std::istreambuf_iterator<char>(in), {});
    if (rgb.size() != 3u * FrameBufferBytes) {
      std::cerr << "dos_reference: " << argv[2] << " is not a 320x200 RGB picture\n";
      return 1;
    }
    std::printf("%08x\n", HashRgb(rgb));
    return 0;
  }
#if !defined(DOS_REFERENCE_BOUNCE)
  if (std::strcmp(argv[1], "--tables") == 0 && argc == 3) {
    tables.open(argv[2], std::ios::binary);
    pc::RunHeadless(&TablesEntry, pc::HeadlessRun{});
    tables.close();
    return tables ? 0 : 1;
  }
#endif
  const std::string folder = argv[1];
  pc::HeadlessRun run;
  run.setup.command = PROGRAM_COMMAND;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--font") == 0 && i + 1 < argc) {
      std::ifstream in(argv[++i], std::ios::binary);
      fontOverride.assign(std::istreambuf_iterator<char>(in), {});
      if (fontOverride.size() != 128 * 8) {
        std::cerr << "dos_reference: " << argv[i] << " does not hold 128 glyphs of 8 bytes\n";
        return 1;
      }
      continue;
    }
    pc::ScriptedKey key;
    std::string error;
    if (!pc::ParseScriptedKey(pc::ScriptedKey::Action::Tap, argv[i], key, error)) {
      std::cerr << "dos_reference: " << error << "\n";
      return 2;
    }
    run.keys.push_back(key);
  }

  std::string keys;
  pc::KeyScript script(run.keys);
  uint8_t byte = 0;
  pc::Ticks at = 0;
  while (script.NextKeyByte(~pc::Ticks{0}, byte, at))
    keys += std::to_string(at) + " " + std::to_string(byte) + "\r\n";
  Write(folder + "/KEYS.TXT", std::vector<uint8_t>(keys.begin(), keys.end()));

  pc::NullBackend idle;
  const pc::Machine start(idle, run.setup);
  std::vector<uint8_t> startBytes = ScreenBytes(start.display().text);
  const uint8_t* dac = start.display().dac.bytes();
  startBytes.insert(startBytes.end(), dac, dac + PaletteBytes);
  Write(folder + "/START.BIN", startBytes);

  std::string hashes;
  std::string pictures;
  run.onRetrace = [&](const pc::DisplayState& display, uint64_t) {
    char line[16];
    std::snprintf(line, sizeof line, "%08x\n", HashDisplay(display));
    hashes += line;
    if (display.mode == VideoModeGraphics) {
      std::snprintf(line, sizeof line, "%08x\n", HashRgb(PictureRgb(display)));
      pictures += line;
    }
  };
  const pc::RunResult result = pc::RunHeadless(&PROGRAM_ENTRY, run);
  Write(folder + "/HASHES.TXT", std::vector<uint8_t>(hashes.begin(), hashes.end()));
  Write(folder + "/PICTURES.TXT", std::vector<uint8_t>(pictures.begin(), pictures.end()));
  Write(folder + "/SCREEN.BIN", ScreenBytes(result.finalDisplay.text));
  const std::string code = std::to_string(result.exitCode) + "\n";
  Write(folder + "/EXIT.TXT", std::vector<uint8_t>(code.begin(), code.end()));
  return 0;
}
