// The collection of every match of a line over the kept reverse states against the plain walk: the
// search of the rest of the line again from where each match leaves off.
#include "LineMatches.h"
#include "RETestUtil.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillon {
namespace {

// The plain walk's step: MatchAnchored of the text, then MatchScan of the rest from where each match
// leaves off.
TLineMatches::TSearchRest PlainStep(const TMatchCORE& Finder) {
    return [&Finder](std::string_view Text, std::size_t& From, std::size_t& Start, std::size_t& End) {
        if (From >= Text.size()) return false;
        const std::string_view rest = Text.substr(From);
        if (!(From == 0 ? Finder.MatchAnchored(rest, Start, End) : Finder.MatchScan(rest, Start, End))) return false;
        Start += From;
        End += From;
        From = TLineMatches::After(Text, Start, End);
        return true;
    };
}

// The collection over the kept states from its first search on.
class TKeptMatches : public TLineMatches {
public:
    TKeptMatches(const TMatchCORE& Finder, std::string_view Text) : TLineMatches(Finder, Text, PlainStep(Finder)) {
        PlainBudget = -1;
    }
};

// The collection that takes the plain walk as long as it reads little.
class TMixedMatches : public TLineMatches {
public:
    TMixedMatches(const TMatchCORE& Finder, std::string_view Text) : TLineMatches(Finder, Text, PlainStep(Finder)) {}
};

// Every search from From to its end, as "start:end" texts; each search moves From on by at least a
// byte, so a collection takes at most the text's length and one searches.
template <class TMatches> std::string Collect(const TMatchCORE& Finder, std::string_view Text) {
    TMatches matches(Finder, Text);
    std::string found;
    std::size_t from = 0, start = 0, end = 0;
    for (std::size_t steps = 0; matches.Next(from, start, end); ++steps) {
        if (steps > Text.size()) return found + "(does not end)";
        found += std::to_string(start) + ":" + std::to_string(end) + " ";
    }
    return found;
}

// The plain walk alone.
std::string PlainCollect(const TMatchCORE& Finder, std::string_view Text) {
    std::string found;
    const TLineMatches::TSearchRest step = PlainStep(Finder);
    std::size_t from = 0, start = 0, end = 0;
    for (std::size_t steps = 0; step(Text, from, start, end); ++steps) {
        if (steps > Text.size()) return found + "(does not end)";
        found += std::to_string(start) + ":" + std::to_string(end) + " ";
    }
    return found;
}

std::string Repeat(const std::string& S, int N) {
    std::string r;
    for (int i = 0; i < N; ++i) r += S;
    return r;
}

// Patterns that read far from every place they try: each match is one "a" until the line holds
// what the far alternative needs.
TEST(LineMatches, FarReadingPatternsFindEveryShortMatch) {
    const struct {
        const char* Pattern;
        std::string Line, Expected;
    } cases[] = {
        {".*Z|a", "aaaa", "0:1 1:2 2:3 3:4 "},
        {".*Z|a", "aaZaa", "0:3 3:4 4:5 "},
        {"a[^Z]*Z|a", "aa\raZa", "0:1 1:2 3:5 5:6 "},
        {"(a|b)*c|a", "aabca", "0:4 4:5 "},
        {"(a|b)*c|a", "aaa", "0:1 1:2 2:3 "},
        {"^a|a$", "aaa\naa", "0:1 4:5 5:6 "},
        // An empty match moves the search on by a character; a lone lead byte ends the line.
        {"a*", "ba\x83", "0:0 1:2 2:2 "},
        // A NUL ends each searched text; the search after it goes on past it.
        {"a|$", std::string("aa\0ba", 5), "0:1 1:2 2:2 4:5 "},
    };
    for (const auto& c : cases) {
        TLineRegExp re;
        re.SetRegExp(c.Pattern);
        EXPECT_EQ(Collect<TKeptMatches>(re, c.Line), c.Expected) << c.Pattern;
        EXPECT_EQ(Collect<TMixedMatches>(re, c.Line), c.Expected) << c.Pattern;
        EXPECT_EQ(PlainCollect(re, c.Line), c.Expected) << c.Pattern;
    }
}

// Pattern tokens and text characters as in the reference test: "ア" is 0x83 0x41, its trail byte "A".
const std::vector<std::string> PatternTokens = {"a", "A", "\x83\x41", ".", "[aA]", "[^a]", "\\n", "(",
                                                ")", "|", "*",        "+", "?",    "^",    "$"};
const std::vector<std::string> TextChars = {"a", "A", "\x83\x41", "\n", "\r", "^"};

std::string RandomPattern(std::mt19937& Random) {
    std::string pattern;
    const int tokens = std::uniform_int_distribution<int>(1, 7)(Random);
    for (int i = 0; i < tokens; ++i) pattern += PatternTokens[Random() % PatternTokens.size()];
    return pattern;
}

// Lines of every shape: short and long, with a closing lone lead byte, with a NUL inside.
std::string RandomLine(std::mt19937& Random) {
    const int length = Random() % 4 == 0 ? 200 + static_cast<int>(Random() % 300) : static_cast<int>(Random() % 24);
    std::string line;
    for (int i = 0; i < length; ++i) line += TextChars[Random() % TextChars.size()];
    if (Random() % 6 == 0) line += '\x83';
    if (Random() % 8 == 0 && !line.empty()) line.insert(Random() % line.size(), 1, '\0');
    return line;
}

TEST(LineMatches, KeptStatesFindWhatThePlainWalkFinds) {
    std::mt19937 random(20261212);
    int compared = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::string pattern = RandomPattern(random);
        TLineRegExp re;
        try {
            re.SetRegExp(pattern);
        } catch (const ERegExpParser&) {
            continue;
        }
        for (const TMatchCORE_LineSeparator separator : {mcls_CRLF, mcls_LF}) {
            re.LineSeparator = separator;
            for (int k = 0; k < 4; ++k) {
                const std::string line = RandomLine(random);
                const std::string plain = PlainCollect(re, line);
                ASSERT_EQ(Collect<TKeptMatches>(re, line), plain) << pattern << " in " << testing::PrintToString(line);
                ASSERT_EQ(Collect<TMixedMatches>(re, line), plain) << pattern << " in " << testing::PrintToString(line);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 4000);
}

// A pattern whose reverse states do not fit the automaton's bound (it remembers the last 17
// characters read backwards): the kept states are dropped while the line is read back, and the
// searches of the rest answer instead.
TEST(LineMatches, StatesThatDoNotFitLeaveTheSearchOfTheRest) {
    std::mt19937 random(7);
    std::string line;
    for (int i = 0; i < 200000; ++i) line += random() % 2 ? 'a' : 'b';
    TLineRegExp re;
    re.SetRegExp("[ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab]a[ab]*b" + Repeat("a", 12));
    EXPECT_EQ(Collect<TKeptMatches>(re, line), PlainCollect(re, line));
    EXPECT_GT(re.DFA().Reverse().Flushes(), 0);
}

} // namespace
} // namespace quillon
