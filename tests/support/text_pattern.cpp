/*
 * Compiles POSIX extended patterns and searches text with them. Each public function compiles its
 * pattern afresh for the call and asks Find for a match, where an empty vector means none, since a
 * match fills at least the entry for itself. AllMatches alone repeats the search, from where the
 * last match ended.
 */
#include "text_pattern.h"

#include <regex.h>

#include <stdexcept>

namespace test_support {
namespace {

class Pattern {
 public:
  explicit Pattern(const std::string& pattern) {
    const int failed = regcomp(&compiled_, pattern.c_str(), REG_EXTENDED);
    if (failed != 0) {
      char why[256] = {};
      regerror(failed, &compiled_, why, sizeof why);
      throw std::invalid_argument("bad pattern \"" + pattern + "\": " + why);
    }
  }
  ~Pattern() { regfree(&compiled_); }
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // The match at or after `from`, as offsets into `text`; empty if there is none.
  std::vector<regmatch_t> Find(const std::string& text, size_t from) const {
    std::vector<regmatch_t> groups(compiled_.re_nsub + 1);
    // Past the start of the text "^" must not match at `from`: "^a" finds one match in "aa", not
    // two.
    const int flags = from == 0 ? 0 : REG_NOTBOL;
    if (regexec(&compiled_, text.c_str() + from, groups.size(), groups.data(), flags) != 0) {
      return {};
    }
    for (regmatch_t& group : groups) {
      // -1 marks a group that took no part; adding `from` would make it look like a real offset.
      if (group.rm_so < 0) continue;
      group.rm_so += static_cast<regoff_t>(from);
      group.rm_eo += static_cast<regoff_t>(from);
    }
    return groups;
  }

 private:
  regex_t compiled_{};
};

}  // namespace

bool MatchesWhole(const std::string& text, const std::string& pattern) {
  // The parentheses hold an alternation between both anchors: "a|b" would otherwise become "^a|b$"
  // and accept "ax".
  return !Pattern("^(" + pattern + ")$").Find(text, 0).empty();
}

bool MatchesSomewhere(const std::string& text, const std::string& pattern) {
  return !Pattern(pattern).Find(text, 0).empty();
}

std::vector<std::vector<std::string>> AllMatches(const std::string& text,
                                                 const std::string& pattern) {
  const Pattern compiled(pattern);
  std::vector<std::vector<std::string>> matches;
  size_t from = 0;
  // "<=" admits an empty match at the very end: "b*" on "ab" gives "", "b" and "", then `from` is
  // 3 and the loop stops.
  while (from <= text.size()) {
    const std::vector<regmatch_t> groups = compiled.Find(text, from);
    if (groups.empty()) break;
    std::vector<std::string>& match = matches.emplace_back();
    for (const regmatch_t& group : groups) {
      match.push_back(group.rm_so < 0 ? std::string()
                                      : text.substr(group.rm_so, group.rm_eo - group.rm_so));
    }
    // An empty match moves on by one character, so the search always ends.
    from = static_cast<size_t>(groups[0].rm_eo) + (groups[0].rm_eo == groups[0].rm_so ? 1 : 0);
  }
  return matches;
}

}  // namespace test_support
