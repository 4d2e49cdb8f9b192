// The test's own judgement of whether a line is in the interval notation: the
// grammar written out as one regular expression, independent of the reader's
// scan and pattern matching. Tables of lines check it against the reader's
// cases, and the fuzz target checks the reader against it on arbitrary lines.
#pragma once

#include <regex>
#include <string>

namespace notation {

// `line` is the first line as the tool's read leaves it: at most 199
// characters, up to and including the first line end, cut at the first zero
// byte. The opening character may be any character at all; what follows the
// closing character is not looked at.
inline bool recognised(const std::string& line) {
    static const std::regex grammar = [] {
        const std::string space = "[ \\t\\n\\v\\f\\r]";
        const std::string number = space + "*[+-]?[0-9]+";
        const std::string end = number + "(/" + number + ")?";
        return std::regex("[\\s\\S]" + end + "," + end + space + "*[)\\]][\\s\\S]*");
    }();
    return std::regex_match(line, grammar);
}

}  // namespace notation
