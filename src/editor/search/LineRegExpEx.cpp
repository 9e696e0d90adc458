/*
 * Finds a line's matches step by step: FindAll and Matches drive FindFrom, which searches parts of
 * the string that double until the matcher's read stops short of the part's end. FindIn runs one
 * search from From, using the routine chosen by SetRegExp only at offset 0.
 */
#include "LineRegExpEx.h"

#include "EditorUtils.h"
#include "REScanner.h"

#include <algorithm>

namespace quillon {

void TLineRegExpEx::SetRegExp(const std::string& Value) {
    // This is set before the base call, so a pattern the base rejects leaves the plain routine.
    FFirstProc = &TMatchCORE::MatchPlain;
    TLineRegExp::SetRegExp(Value);
    if (HasLineHead() || HasLineTail()) FFirstProc = &TMatchCORE::MatchAnchored;
}

int TLineRegExpEx::FindAll(std::string_view Str, TFindMatchList& List) const {
    TLineMatches matches = Matches(Str);
    std::size_t from = 0, start = 0, end = 0;
    while (matches.Next(from, start, end))
        if (end > start) List.push_back({static_cast<int>(start + 1), static_cast<int>(end - start)});
    return static_cast<int>(List.size());
}

TLineMatches TLineRegExpEx::Matches(std::string_view Str) const {
    return {*this, Str, [this](std::string_view Text, std::size_t& From, std::size_t& Start, std::size_t& End) {
                return FindFrom(Text, From, Start, End);
            }};
}

int TLineRegExpEx::SearchReach() const {
    if (HasLineHead() || HasLineTail()) return -1;
    const int longest = MaxMatchBytes();
    // For example, a longest match of 5 bytes gives a reach of 7.
    return longest < 0 ? -1 : longest + 2;
}

bool TLineRegExpEx::FindFrom(std::string_view Str, std::size_t& From, std::size_t& Start, std::size_t& End,
                             std::size_t Before) const {
    for (std::size_t part = 256;; part *= 2) {
        // The part ends where a character starts, so that its end reads as the end of a text.
        std::size_t cut = std::min(Str.size(), From + part);
        if (cut < Str.size())
            cut = static_cast<std::size_t>(CharStartOf(Str, static_cast<int>(cut), static_cast<int>(From)));
        std::size_t next = From;
        const bool found = FindIn(Str.substr(0, cut), next, Start, End, Before);
        // When the read ended before the cut, a longer part gives the same answer; next is a copy,
        // so a retry restarts at From.
        if (cut == Str.size() || From + ReadEnd() < cut) {
            From = next;
            return found;
        }
    }
}

bool TLineRegExpEx::FindIn(std::string_view Str, std::size_t& From, std::size_t& Start, std::size_t& End,
                           std::size_t Before) const {
    if (From >= Str.size()) return false;
    const std::string_view rest = Str.substr(From);
    const TMatchProc proc = From == 0 ? FFirstProc : &TMatchCORE::MatchScan;
    // Before is made relative to rest, and a Before at or below From becomes 0.
    if (!(this->*proc)(rest, Start, End, Before - std::min(Before, From))) return false;
    Start += From;
    End += From;
    From = TLineMatches::After(Str, Start, End);
    return true;
}
} // namespace quillon
