// Moments of a run: WHEN as every option takes it (retraces, milliseconds, seconds), and the
// links to a moment, which must read back through the command line's grammar as the same
// moment and the same key events.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/core/key_script.h"
#include "platform/options/moment_link.h"

namespace {

using pc::KeyScript;
using pc::Moment;
using pc::RetraceTime;
using pc::Ticks;
using pc::TicksPerMs;
using pc::TicksPerRetrace;

TEST(Moment, WhenIsARetraceMillisecondsOrSecondsToTheMillisecond) {
  struct Case {
    const char* text;
    bool taken;
    uint64_t retrace;
    uint64_t ms;
  };
  for (const Case c : {
           Case{"r1", true, 1, 0},
           Case{"r42051", true, 42051, 0},
           Case{"0ms", true, 0, 0},
           Case{"1500ms", true, 0, 1500},
           Case{"12.5s", true, 0, 12500},
           Case{"12s", true, 0, 12000},
           Case{"0.043s", true, 0, 43},
           Case{"1.25s", true, 0, 1250},
           Case{"1000000s", true, 0, 1'000'000'000},
           Case{"1000000.001s", false, 0, 0},  // past the longest moment
           Case{"1.2345s", false, 0, 0},       // finer than a millisecond
           Case{"1.s", false, 0, 0},
           Case{".5s", false, 0, 0},
           Case{"s", false, 0, 0},
           Case{"1,5s", false, 0, 0},
           Case{"-1s", false, 0, 0},
           Case{"1.-5s", false, 0, 0},
           Case{"1.+5s", false, 0, 0},
           Case{" 1s", false, 0, 0},
           Case{"1 s", false, 0, 0},
           Case{"1S", false, 0, 0},
           Case{"1e3s", false, 0, 0},
           Case{"r0", false, 0, 0},
           Case{"1.5ms", false, 0, 0},
       }) {
    // Both fields start at 7, so a successful parse must write both: the unit that was not given
    // has to become 0, not keep its old value.
    Moment moment{7, 7};
    EXPECT_EQ(pc::ParseMoment(c.text, moment), c.taken) << c.text;
    // For refused text only the return value is checked, not what is left in the moment.
    if (!c.taken) continue;
    EXPECT_EQ(moment.retrace, c.retrace) << c.text;
    EXPECT_EQ(moment.ms, c.ms) << c.text;
  }
}

TEST(Moment, ATimeShowsThePictureOfTheLastRetraceBegunByThen) {
  // Retrace 1 begins at 14.27 ms, retrace 875 at 12.484 s.
  EXPECT_EQ(pc::RetraceAt(Moment{600, 0}), 600u);
  EXPECT_EQ(pc::RetraceAt(Moment{0, 0}), 1u);  // before the first picture: the first
  EXPECT_EQ(pc::RetraceAt(Moment{0, 14}), 1u);
  EXPECT_EQ(pc::RetraceAt(Moment{0, 15}), 1u);
  // Retrace 2 begins at about 28.54 ms, so 29 ms already shows it, while 15 ms is still within the
  // first.
  EXPECT_EQ(pc::RetraceAt(Moment{0, 29}), 2u);
  EXPECT_EQ(pc::RetraceAt(Moment{0, 12500}), 876u);
  // Retrace 875 begins about 0.7 ms after 12484 ms, so the picture is still that of 874. Rounding
  // to the nearest retrace would give 875 here.
  EXPECT_EQ(pc::RetraceAt(Moment{0, 12484}), 874u);
}

// The flag true marks a press and false a release. The name must be one that KeyByName knows,
// because its result is dereferenced at once.
KeyScript::Event Press(const char* key, Ticks at) {
  return {at, true, *pc::KeyByName(key)};
}
KeyScript::Event Release(const char* key, Ticks at) {
  return {at, false, *pc::KeyByName(key)};
}

// A press and its release become one tap when the release comes next in the list and exactly one
// retrace later. Otherwise each is written by itself. Times on a whole retrace are written as r
// and a number, the others here in milliseconds. An event exactly at the moment still counts: x at
// r600 is kept, y one millisecond later is not.
TEST(MomentLink, SaysTheMomentAndTheKeyEventsUpToItOnTheCommandLineAndInThePageLink) {
  struct Case {
    const char* what;
    std::vector<KeyScript::Event> events;
    uint64_t retrace;
    const char* commandLine;
    const char* pageLink;
  };
  const Ticks r = TicksPerRetrace;
  const Ticks ms = TicksPerMs;
  for (const Case& c : {
           Case{"no key", {}, 600, "bounce --at r600", "index.html?play=bounce&at=r600"},
           Case{"a tap",
                {Press("space", 500 * r), Release("space", 501 * r)},
                600,
                "bounce --at r600 --tap space@r500",
                "index.html?play=bounce&at=r600&tap=space@r500"},
           Case{"a tap in milliseconds, its release one retrace later",
                {Press("esc", 1000 * ms), Release("esc", 1000 * ms + r)},
                600,
                "bounce --at r600 --tap esc@1000ms",
                "index.html?play=bounce&at=r600&tap=esc@1000ms"},
           Case{"typed keys, a whole millisecond each",
                {Press("a", 1234 * ms), Release("a", 1300 * ms)},
                600,
                "bounce --at r600 --press a@1234ms --release a@1300ms",
                "index.html?play=bounce&at=r600&press=a@1234ms&release=a@1300ms"},
           Case{"an event between a press and its release keeps both apart",
                {Press("a", 10 * r), Press("b", 10 * r), Release("a", 11 * r)},
                20,
                "bounce --at r20 --press a@r10 --press b@r10 --release a@r11",
                "index.html?play=bounce&at=r20&press=a@r10&press=b@r10&release=a@r11"},
           Case{"events after the moment are left out, a tap's release is not",
                {Press("x", 600 * r), Release("x", 601 * r), Press("y", 600 * r + ms),
                 Release("y", 700 * r)},
                600,
                "bounce --at r600 --tap x@r600",
                "index.html?play=bounce&at=r600&tap=x@r600"},
           Case{"a key held at the moment",
                {Press("left", 100 * r), Release("left", 900 * r)},
                600,
                "bounce --at r600 --press left@r100",
                "index.html?play=bounce&at=r600&press=left@r100"},
       }) {
    // One call yields both forms, so each case checks that the command line and the page link tell
    // the same keys in the same order.
    const pc::MomentLink link = pc::LinkToMoment("bounce", c.events, c.retrace);
    EXPECT_EQ(link.commandLine, c.commandLine) << c.what;
    EXPECT_EQ(link.pageLink, c.pageLink) << c.what;
  }
}

TEST(MomentLink, ANameOfAnyBytesStaysOneWordAndOneValue) {
  const std::vector<KeyScript::Event> none;
  // The shell form closes the quotes at the apostrophe, adds an escaped one and opens them again.
  // The page form writes each special byte as a percent sign and two hex digits, so & and = in the
  // name cannot split the query. The page address is put in front as given, its space included.
  const pc::MomentLink link =
      pc::LinkToMoment("it's a & b=c+d %#?\n", none, 5, "file:///tmp/a b/index.html");
  EXPECT_EQ(link.commandLine, "'it'\\''s a & b=c+d %#?\n' --at r5");
  EXPECT_EQ(link.pageLink,
            "file:///tmp/a b/index.html?play=it%27s%20a%20%26%20b%3Dc%2Bd%20%25%23%3F%0A&at=r5");
  // An empty name still needs quotes, or the shell would drop the word and shift the ones after
  // it.
  EXPECT_EQ(pc::ShellWord(""), "''");
  EXPECT_EQ(pc::ShellWord("--tap"), "--tap");
  EXPECT_EQ(pc::ShellWord("$(rm)"), "'$(rm)'");
  // A byte above 127 must give just two digits, even where char is signed and the byte would widen
  // to a negative number.
  EXPECT_EQ(pc::QueryValue("\xff"), "%FF");
}

// The words of a command line that holds plain words only.
std::vector<std::string> Words(const std::string& line) {
  // Splits at white space and knows nothing of quotes, so a quoted name with spaces would fall
  // apart here.
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(MomentLink, TheCommandLineReadsBackAsTheSameMomentAndTheSameEvents) {
  const Ticks r = TicksPerRetrace;
  // The list mixes what the link must keep apart: a tap, a time in milliseconds, and two keys
  // whose presses and releases overlap. 7426 ms lies near retrace 520.5, so the events are in
  // order of time, and all come before retrace 1300.
  const std::vector<KeyScript::Event> events = {
      Press("space", 500 * r), Release("space", 501 * r), Press("a", 7426 * TicksPerMs),
      Press("b", 530 * r),     Release("a", 531 * r),     Release("b", 540 * r)};
  const pc::MomentLink link = pc::LinkToMoment("bounce", events, 1300);
  std::vector<std::string> words = Words(link.commandLine);
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged until parsing is done.
  // The first word, bounce, takes the place of the program name in argv[0].
  for (std::string& word : words) argv.push_back(word.data());
  pc::ProgramDescription program;
  program.name = "bounce";
  pc::CommandLine parsed;
  std::string error;
  // The assertion ends the test on a refused line, and the message then shows both the line and
  // the parser's error.
  ASSERT_EQ(
      pc::ParseCommandLine(program, static_cast<int>(argv.size()), argv.data(), parsed, error),
      pc::ParseOutcome::Ok)
      << link.commandLine << ": " << error;
  ASSERT_TRUE(parsed.at);
  EXPECT_EQ(pc::RetraceAt(*parsed.at), 1300u);
  // The tap has to unfold again into a press and a release one retrace later, and the order must
  // survive, since the whole lists are compared.
  EXPECT_EQ(pc::ScriptEvents(parsed.keys), events) << link.commandLine;
}

}  // namespace
