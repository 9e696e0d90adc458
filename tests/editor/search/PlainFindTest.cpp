/*
 * Checks the plain-search helpers: CharClassAt gives the class of the byte at a one-based index,
 * IsWholeWord uses those classes to test a match's edges, and TChunkFind finds a pattern in a
 * chunk of lines. ChunkMatches drives TChunkFind as a line search does, each Next starting at the
 * end of the match before it, so overlapping occurrences are passed over. Bounded Next calls leave
 * a Resume point for the search that follows, and Serves decides which patterns TChunkFind takes
 * at all.
 */
#include "PlainFind.h"
#include "FindMatchText.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

using test::Sj;

// Index 1 is the first byte: "a" has class '1' there and '0' at 0 and at 2, before and past the
// text. Both bytes of a double-byte character share its class, as "Ａ" at 1 and at 2 shows.
TEST(CharClasses, ByTable) {
    const struct {
        const char* Utf8;
        int Index;
        char Class;
    } cases[] = {
        {"a", 1, '1'},  {"-", 1, '1'},  {"9", 1, '1'},  {" ", 1, '0'},  {"_", 1, '0'},  {"@", 1, '0'},  {"a", 0, '0'},
        {"a", 2, '0'},  {"ｱ", 1, '2'},  {"｡", 1, '0'},  {"Ａ", 1, '3'}, {"Ａ", 2, '3'}, {"１", 1, '3'}, {"ア", 1, '4'},
        {"ア", 2, '4'}, {"あ", 1, '5'}, {"漢", 2, '6'}, {"　", 1, '0'}, {"ー", 1, '0'}, {"々", 1, '0'}, {"\t", 1, '0'},
    };
    for (const auto& c : cases) EXPECT_EQ(CharClassAt(Sj(c.Utf8), c.Index), c.Class) << c.Utf8 << " " << c.Index;
    EXPECT_EQ(CharClassAt(std::string("\0a", 2), 1), '0');
}

TEST(CharClasses, WholeWords) {
    const struct {
        const char* Utf8;
        int Pos, Len;
        bool Whole;
    } cases[] = {
        {"the cat.", 5, 3, true},  {"concat", 4, 3, false}, {"x-ab ab", 3, 2, false}, {"x-ab ab", 6, 2, true},
        {"cat", 1, 3, true},       {"cat", 0, 3, false},    {"cat", 4, 1, false},     {"カタカナ漢字", 9, 4, true},
        {"漢字カナ", 1, 2, false}, {"ab", 1, 1, false},
    };
    // Pos is one-based too. "x-ab ab" at 3 is not whole because "-" has the letters' class '1'; in
    // "カタカナ漢字", 9 and 4 count two bytes per character, and the change of class to '6' bounds the
    // word.
    for (const auto& c : cases) EXPECT_EQ(IsWholeWord(Sj(c.Utf8), c.Pos, c.Len), c.Whole) << c.Utf8 << " " << c.Pos;
}

// ---- TChunkFind

// The matches of a chunk, each searched from the end of the one before, as "offset offset ...".
std::string ChunkMatches(std::string_view Chunk, const std::string& Pattern, bool MatchCase, bool WholeWord) {
    TChunkFind finder(Pattern, MatchCase, WholeWord);
    finder.SetChunk(Chunk);
    std::string found;
    for (std::size_t at = finder.Next(0); at != std::string::npos; at = finder.Next(at + finder.Length()))
        found += (found.empty() ? "" : " ") + std::to_string(at);
    return found;
}

TEST(ChunkFind, MatchesAsTheLineSearchFindsThem) {
    const struct {
        const char* Note;
        std::string Chunk, Pattern; // the pattern as the search gives it: lowered unless case matters
        bool MatchCase, WholeWord;
        const char* Found;
    } cases[] = {
        {"an overlapping occurrence is passed over", "aaaaa", "aa", true, false, "0 2"},
        {"each line searched from its start", "aaa\r\naaa", "aa", true, false, "0 5"},
        {"a longer overlap", "seeseesees", "sees", true, false, "0 6"},
        {"never on a trail byte", Sj("ア") + "a", "a", false, false, "2"},
        {"a trail byte is never lowered", Sj("ア") + "\x83\x61", Sj("ア"), false, false, "0"},
        {"single-byte letters lowered", "xAa", "aa", false, false, "1"},
        {"case kept", "xAa", "aa", true, false, ""},
        {"whole words", "cat catcat cat", "cat", true, true, "0 11"},
        {"a word that is not whole still passes its overlap over", "aa aaa", "aa", true, true, "0"},
        {"a line break is a delimiter", "ab\r\nab", "ab", true, true, "0 4"},
        {"after a lead byte", "\x83" + std::string("ab"), "ab", true, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChunkMatches(c.Chunk, c.Pattern, c.MatchCase, c.WholeWord), c.Found) << c.Note;
}

// A chunk that ends inside a line decides the matches before a bound; the search goes on from Resume,
// past the last occurrence it passed over, not from the bound.
TEST(ChunkFind, StopsBeforeTheBoundAndResumesPastTheLastOccurrence) {
    TChunkFind finder("aa", true, true);
    finder.SetChunk("aaaab");
    EXPECT_EQ(finder.Next(0, 3), std::string::npos); // "aaaab" holds no whole word
    EXPECT_EQ(finder.Resume(), 4u);                  // the occurrence at 2 runs past the bound
    EXPECT_EQ(finder.Next(0, 0), std::string::npos);
    EXPECT_EQ(finder.Resume(), 0u);
    // Without whole words, an occurrence that starts at the bound is not before it, so Resume
    // stays 1. With bound 2 the match at 1 is found and Resume is its end, 3; OccursIn(2, 4) is
    // false because that occurrence starts at 1.
    TChunkFind any("aa", true, false);
    any.SetChunk("xaax");
    EXPECT_EQ(any.Next(0, 1), std::string::npos);
    EXPECT_EQ(any.Resume(), 1u);
    EXPECT_EQ(any.Next(0, 2), 1u);
    EXPECT_EQ(any.Resume(), 3u);
    EXPECT_FALSE(any.OccursIn(0, 1));
    EXPECT_TRUE(any.OccursIn(0, 2));
    EXPECT_FALSE(any.OccursIn(2, 4));
}

TEST(ChunkFind, ServesEveryPlainStringOfWholeCharactersWithoutLineBreaks) {
    for (const std::string& p : {std::string("aa"), std::string("sees"), Sj("ア"), std::string("Q7Q")})
        EXPECT_TRUE(TChunkFind::Serves(p)) << p;
    // Rejected: the empty pattern, a CR, an LF, a code 0, and a string that ends in the middle of
    // a character.
    for (const std::string& p :
         {std::string(), std::string("a\r"), std::string("a\n"), std::string("a\0", 2), std::string("a\x83")})
        EXPECT_FALSE(TChunkFind::Serves(p)) << p;
}

} // namespace
} // namespace quillon
