// The closing text: seven lines whose lengths and labels the text screen's layout relies on,
// printed through DOS as one "$"-terminated string.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "indexed_png.h"
#include "text_pattern.h"

namespace bounce_assets {
namespace {

std::string ReadText() {
  // Binary mode leaves any CR in the file as it is, so the test below can find one.
  std::ifstream in(AssetPath("closing_text.txt"), std::ios::binary);
  EXPECT_TRUE(in) << "cannot open closing_text.txt";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// getline drops the newline and adds no empty entry after the last one, so seven lines that each
// end in a newline give seven entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

struct LineCase {
  size_t length = 0;
  const char* pattern = "";  // the whole line
};

// The lengths add up to 139; CR LF for each of the seven lines (14) and the closing "$" bring that
// to the 154 bytes checked below.
const LineCase kLines[] = {
    {23, R"(\S+ 1.2 Intro '?(19)?9[0-9] v1\.1)"},
    {0, ""},
    {29, R"( Coding: \S.* \[[^]]+\])"},
    {33, R"(Graphix: \S.* \[[^]]+\])"},
    {0, ""},
    {27, R"(Call \S+:\+[0-9 ]+)"},
    {27, R"(     \S+:\+[0-9 ]+)"},
};

TEST(BounceClosingText, HasSevenPlainLinesOfTheirLengths) {
  const std::string text = ReadText();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.find('$'), std::string::npos) << "\"$\" would end the DOS string early";
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  // A byte of 128 or more fails whether char is signed or not: signed it is below 32, unsigned it
  // is not below 127.
  for (const char c : text) EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), std::size(kLines));
  size_t bytes = 1;  // the "$" after the last line
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + lines[i] + "\"");
    EXPECT_EQ(lines[i].size(), kLines[i].length);
    EXPECT_TRUE(test_support::MatchesWhole(lines[i], kLines[i].pattern));
    bytes += lines[i].size() + 2;  // CR LF
  }
  EXPECT_EQ(bytes, 154u);
}

TEST(BounceClosingText, CreditsAndBoardsLineUp) {
  const std::vector<std::string> lines = Lines(ReadText());
  ASSERT_EQ(lines.size(), 7u);
  // Both colons stand at column 7; the space before "Coding" makes up for the shorter word.
  EXPECT_EQ(lines[2].find(':'), lines[3].find(':'));
  EXPECT_EQ(lines[5].find(':'), lines[6].find(':'));
  // The search starts at column 5, past "Call " in one line and the five spaces in the other.
  EXPECT_EQ(lines[5].find_first_not_of(' ', 5), lines[6].find_first_not_of(' ', 5));
  EXPECT_NE(lines[5].substr(12), lines[6].substr(12)) << "two boards, two numbers";
}

}  // namespace
}  // namespace bounce_assets
