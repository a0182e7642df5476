// Turns the editable assets (indexed PNG pictures, '#'/'.' glyph blocks, UTF-8 text lines)
// into C++ arrays at build time. One mode per kind of asset:
//
//   asset_compiler png    IN OUT SYMBOL [--width W --height H]
//       the colour indices of an 8-bit palette PNG, row by row (SYMBOL[W*H]);
//       also SYMBOL_palette[768]: the PNG's palette as 6-bit DAC values (v >> 2).
//   asset_compiler glyphs IN OUT SYMBOL --width W --height H --count N
//       N glyphs, "glyph CODE" then H rows of W characters ('#' set, '.' clear); one byte
//       per row for W <= 8, bit 7 the leftmost pixel. Codes not given are blank.
//   asset_compiler lines  IN OUT SYMBOL [--pad W] [--line-end crlf|nul|none] [--append TEXT]
//                          [--lines N]
//       the UTF-8 lines of IN in code page 437, each padded with spaces to W (longer is an
//       error), each followed by the line end, then TEXT; SYMBOL_line_lengths[] gives the
//       length of each line before padding, SYMBOL_line_count their number.
//   asset_compiler numbers IN OUT SYMBOL [--count N] [--max M] [--bits 8|16]
//       whitespace-separated whole numbers (';' starts a comment to the end of the line), as
//       bytes (or 16-bit words); exactly N of them when --count is given, each at most M
//       (default 255, or 65535 for words).
//   asset_compiler bytes  IN OUT SYMBOL
//       the file's bytes as they are.
//
// Every mode also takes --section NAME: SYMBOL itself goes into the object file's section
// NAME (the DOS build keeps large constants above its 64 KB of near data that way).
// Every array also has SYMBOL_size. Errors: one line on stderr, exit code 1 (bad input) or
// 2 (bad usage).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/cp437.h"
#include "platform/png/png_codec.h"

namespace {

struct Failure {
  std::string message;
  int exitCode = 1;
};

[[noreturn]] void Fail(const std::string& message, int exitCode = 1) {
  throw Failure{message, exitCode};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The main array's section, when --section is given.
std::string mainSymbol;
std::string mainSection;

void WriteArray(std::ostream& out, const std::string& type, const std::string& symbol,
                const std::vector<int>& values) {
  out << "extern const " << type << " " << symbol << "[" << values.size() << "];\n";
  if (symbol == mainSymbol && !mainSection.empty())
    out << "__attribute__((section(\"" << mainSection << "\")))\n";
  out << "const " << type << " " << symbol << "[" << values.size() << "] = {";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i % 20 == 0) out << "\n   ";
    out << " " << values[i] << ",";
  }
  out << "\n};\n";
  out << "extern const unsigned " << symbol << "_size;\n";
  out << "const unsigned " << symbol << "_size = " << values.size() << ";\n";
}

std::map<std::string, std::string> Options(int argc, char** argv, int first) {
  std::map<std::string, std::string> options;
  for (int i = first; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name.rfind("--", 0) != 0 || i + 1 >= argc) Fail("bad option " + name, 2);
    options[name.substr(2)] = argv[i + 1];
  }
  return options;
}

int IntOption(const std::map<std::string, std::string>& options, const std::string& name,
              int fallback) {
  const auto found = options.find(name);
  if (found == options.end()) return fallback;
  char* end = nullptr;
  const long value = std::strtol(found->second.c_str(), &end, 10);
  if (*end != '\0' || value < 0) Fail("--" + name + " takes a whole number", 2);
  return static_cast<int>(value);
}

void CompilePng(const std::string& in, std::ostream& out, const std::string& symbol,
                const std::map<std::string, std::string>& options) {
  std::string error;
  const std::optional<png_codec::Decoded> image =
      png_codec::ReadFile(in, png_codec::ReadAs::Indexed, error);
  if (!image) Fail(in + ": " + error);
  const int width = IntOption(options, "width", image->width);
  const int height = IntOption(options, "height", image->height);
  if (image->width != width || image->height != height) {
    Fail(in + ": is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
         ", must be " + std::to_string(width) + "x" + std::to_string(height));
  }
  WriteArray(out, "unsigned char", symbol,
             std::vector<int>(image->pixels.begin(), image->pixels.end()));
  std::vector<int> palette(768, 0);
  for (size_t i = 0; i < image->palette.size() && 3 * i < palette.size(); ++i) {
    const png_codec::Colour8 c = image->palette[i];
    palette[3 * i] = c.red >> 2;
    palette[3 * i + 1] = c.green >> 2;
    palette[3 * i + 2] = c.blue >> 2;
  }
  WriteArray(out, "unsigned char", symbol + "_palette", palette);
}

void CompileGlyphs(const std::string& in, std::ostream& out, const std::string& symbol,
                   const std::map<std::string, std::string>& options) {
  const int width = IntOption(options, "width", 8);
  const int height = IntOption(options, "height", 8);
  const int count = IntOption(options, "count", 128);
  if (width < 1 || width > 8) Fail("--width must be 1..8", 2);
  std::vector<int> bytes(static_cast<size_t>(count * height), 0);
  std::vector<bool> seen(static_cast<size_t>(count), false);
  std::istringstream text(ReadFile(in));
  std::string line;
  int lineNumber = 0;
  auto where = [&] { return in + ":" + std::to_string(lineNumber) + ": "; };
  while (std::getline(text, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == ';') continue;
    std::istringstream header(line);
    std::string word;
    int code = -1;
    header >> word >> code;
    if (word != "glyph" || code < 0) Fail(where() + "expected \"glyph CODE\"");
    if (code >= count) Fail(where() + "code " + std::to_string(code) + " out of range");
    if (seen[static_cast<size_t>(code)]) Fail(where() + "glyph " + std::to_string(code) + " twice");
    seen[static_cast<size_t>(code)] = true;
    for (int row = 0; row < height; ++row) {
      if (!std::getline(text, line)) Fail(where() + "glyph ends early");
      ++lineNumber;
      if (static_cast<int>(line.size()) != width)
        Fail(where() + "row is not " + std::to_string(width) + " wide");
      int value = 0;
      for (int column = 0; column < width; ++column) {
        if (line[static_cast<size_t>(column)] == '#') {
          value |= 0x80 >> column;
        } else if (line[static_cast<size_t>(column)] != '.') {
          Fail(where() + "rows hold only '#' and '.'");
        }
      }
      bytes[static_cast<size_t>(code * height + row)] = value;
    }
  }
  WriteArray(out, "unsigned char", symbol, bytes);
}

void CompileLines(const std::string& in, std::ostream& out, const std::string& symbol,
                  const std::map<std::string, std::string>& options) {
  const int pad = IntOption(options, "pad", 0);
  const std::string lineEndName = options.count("line-end") ? options.at("line-end") : "none";
  std::string lineEnd;
  if (lineEndName == "crlf") {
    lineEnd = "\r\n";
  } else if (lineEndName == "nul") {
    lineEnd = std::string(1, '\0');
  } else if (lineEndName != "none") {
    Fail("--line-end is crlf, nul or none", 2);
  }
  const std::string append = options.count("append") ? options.at("append") : "";
  const int expectedLines = IntOption(options, "lines", -1);
  std::string text = ReadFile(in);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::vector<int> bytes;
  std::vector<int> lengths;
  std::istringstream source(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(source, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string converted;
    size_t badAt = 0;
    if (!pc::Utf8ToCp437(line, converted, badAt))
      Fail(in + ":" + std::to_string(lineNumber) + ": character at byte " +
           std::to_string(badAt + 1) + " has no code page 437 form");
    if (pad > 0 && static_cast<int>(converted.size()) > pad)
      Fail(in + ":" + std::to_string(lineNumber) + ": longer than " + std::to_string(pad));
    lengths.push_back(static_cast<int>(converted.size()));
    if (pad > 0) converted.resize(static_cast<size_t>(pad), ' ');
    converted += lineEnd;
    for (const char c : converted) bytes.push_back(static_cast<unsigned char>(c));
  }
  if (expectedLines >= 0 && lineNumber != expectedLines)
    Fail(in + ": has " + std::to_string(lineNumber) + " lines, must have " +
         std::to_string(expectedLines));
  for (const char c : append) bytes.push_back(static_cast<unsigned char>(c));
  WriteArray(out, "unsigned char", symbol, bytes);
  WriteArray(out, "unsigned short", symbol + "_line_lengths", lengths);
  out << "extern const unsigned " << symbol << "_line_count;\n";
  out << "const unsigned " << symbol << "_line_count = " << lengths.size() << ";\n";
}

void CompileNumbers(const std::string& in, std::ostream& out, const std::string& symbol,
                    const std::map<std::string, std::string>& options) {
  const int count = IntOption(options, "count", -1);
  const int bits = IntOption(options, "bits", 8);
  if (bits != 8 && bits != 16) Fail("--bits is 8 or 16", 2);
  const int maximum = IntOption(options, "max", bits == 8 ? 255 : 65535);
  if (maximum > (bits == 8 ? 255 : 65535))
    Fail("--max does not fit in " + std::to_string(bits) + " bits", 2);
  std::vector<int> values;
  std::istringstream text(ReadFile(in));
  std::string line;
  int lineNumber = 0;
  while (std::getline(text, line)) {
    ++lineNumber;
    line = line.substr(0, line.find(';'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      char* end = nullptr;
      const long value = std::strtol(word.c_str(), &end, 0);
      if (*end != '\0' || value < 0 || value > maximum)
        Fail(in + ":" + std::to_string(lineNumber) + ": \"" + word + "\" is not a number in 0.." +
             std::to_string(maximum));
      values.push_back(static_cast<int>(value));
    }
  }
  if (count >= 0 && static_cast<int>(values.size()) != count)
    Fail(in + ": holds " + std::to_string(values.size()) + " numbers, must hold " +
         std::to_string(count));
  WriteArray(out, bits == 8 ? "unsigned char" : "unsigned short", symbol, values);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 5)
      Fail("usage: asset_compiler png|glyphs|lines|numbers|bytes IN OUT SYMBOL [options]", 2);
    const std::string mode = argv[1];
    const std::string in = argv[2];
    const std::string outPath = argv[3];
    const std::string symbol = argv[4];
    auto options = Options(argc, argv, 5);
    mainSymbol = symbol;
    if (const auto section = options.find("section"); section != options.end()) {
      mainSection = section->second;
      options.erase(section);
    }
    std::ostringstream out;
    out << "// Generated from " << in << " by asset_compiler; edit the asset, not this file.\n";
    if (mode == "png") {
      CompilePng(in, out, symbol, options);
    } else if (mode == "glyphs") {
      CompileGlyphs(in, out, symbol, options);
    } else if (mode == "lines") {
      CompileLines(in, out, symbol, options);
    } else if (mode == "numbers") {
      CompileNumbers(in, out, symbol, options);
    } else if (mode == "bytes") {
      const std::string data = ReadFile(in);
      std::vector<int> bytes;
      for (const char c : data) bytes.push_back(static_cast<unsigned char>(c));
      WriteArray(out, "unsigned char", symbol, bytes);
    } else {
      Fail("unknown mode " + mode, 2);
    }
    std::ofstream file(outPath, std::ios::binary);
    file << out.str();
    if (!file) Fail("cannot write " + outPath);
    return 0;
  } catch (const Failure& failure) {
    std::cerr << "asset_compiler: " << failure.message << "\n";
    return failure.exitCode;
  }
}
