// Text checked against a pattern: POSIX extended regular expressions (regcomp), with glibc's
// \s and \S; classes are written out ([0-9], not \d) and a "]" in a bracket comes first.
// The matching lives in one small file of its own: std::regex costs each test that includes
// it several seconds of compile time.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Whether the whole of `text` matches `pattern`.
bool MatchesWhole(const std::string& text, const std::string& pattern);

// Whether `pattern` matches somewhere in `text` ("^" ties it to the start).
bool MatchesSomewhere(const std::string& text, const std::string& pattern);

// Every match of `pattern` in `text`, left to right, one after the other: for each, the
// whole match and then its groups (an empty string for a group that took no part).
std::vector<std::vector<std::string>> AllMatches(const std::string& text,
                                                 const std::string& pattern);

}  // namespace test_support
