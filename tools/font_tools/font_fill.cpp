// Puts a glyph file in its normal form: glyphs in code order, each named by a comment. For
// the text mode font (--height 16) it also draws the glyphs that follow a rule (shades, box
// drawing, blocks) and builds each accented letter that the file does not hold yet from its
// base letter, so that hand-drawn refinements of those letters are kept.
//
//   font_fill IN OUT --height 8|16 [--recompose]
//
// --recompose builds the accented letters again even where the file holds them.
// Exit codes: 1 bad input, 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accents.h"
#include "glyph_file.h"
#include "regular_glyphs.h"

namespace {

[[noreturn]] void Usage(const char* what) {
  std::fprintf(stderr, "font_fill: %s\nusage: font_fill IN OUT --height 8|16 [--recompose]\n",
               what);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) Usage("needs IN, OUT and --height");
  int height = 0;
  bool recompose = false;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--height" && i + 1 < argc) {
      const std::string value = argv[++i];
      height = value == "8" ? 8 : value == "16" ? 16 : 0;
    } else if (arg == "--recompose") {
      recompose = true;
    } else {
      Usage("bad option");
    }
  }
  if (height == 0) Usage("--height is 8 or 16");
  try {
    fonttools::GlyphFont font =
        fonttools::ReadGlyphFont(argv[1], 8, height, height == 8 ? 128 : 256);
    if (height == fonttools::TextGlyphHeight) {
      for (int code = 0; code < 256; ++code) {
        const auto regular = fonttools::RegularGlyph(code);
        if (!regular.empty()) font.glyphs[code] = regular;
        if (!fonttools::IsComposedLetter(code)) continue;
        if (font.glyphs.count(code) != 0 && !recompose) continue;
        const auto composed = fonttools::ComposeLetter(code, font.glyphs);
        if (!composed.empty()) font.glyphs[code] = composed;
      }
    }
    fonttools::WriteGlyphFont(argv[2], font);
  } catch (const fonttools::GlyphFileError& error) {
    std::fprintf(stderr, "font_fill: %s\n", error.message.c_str());
    return 1;
  }
  return 0;
}
