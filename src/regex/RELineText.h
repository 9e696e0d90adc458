#pragma once
// A line as the searches read it: its bounds, its characters, where lines begin and end in it,
// and the reverse automaton's walk back over it. Shared by the search of one match (LineRegExp)
// and the collection of every match of a line (LineMatches).
#include "Cp932.h"
#include "REDFA.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace quillon::RELine {

using TPos = const unsigned char*;

// The searched bytes: the view up to its first NUL.
inline std::pair<TPos, TPos> TextBounds(std::string_view Text) {
    const auto* begin = reinterpret_cast<TPos>(Text.data());
    const void* nul = Text.empty() ? nullptr : std::memchr(begin, 0, Text.size());
    return {begin, nul ? static_cast<TPos>(nul) : begin + Text.size()};
}

// The start of the character after the one at P; a closing lone lead byte is one byte.
inline TPos NextChar(TPos P, TPos End) { return P + ((IsLeadByte(*P) && P + 1 < End) ? 2 : 1); }

// A line tail: the separator, the end of the text, or a lead byte that the text ends in.
inline bool AtLineTail(TPos P, TPos End, unsigned char Separator) {
    return P == End || *P == Separator || (P + 1 == End && IsLeadByte(*P));
}

// Whether Hit starts a character, P (at or before it) being a character start: a byte outside
// the lead range always ends a character, and from there the lead-range bytes pair up, so Hit
// is a trail byte exactly when an odd run of lead-range bytes stands between P and it (and
// then Hit + 1 starts a character).
inline bool StartsCharacter(TPos P, TPos Hit) {
    std::size_t run = 0;
    for (TPos k = Hit; k > P && IsLeadByte(k[-1]); --k) ++run;
    return run % 2 == 0;
}

// Whether the character start P is a line head: the text's start when BeginIsHead, else the
// place after an LF that is a character of its own (the trail byte of a pair is no line end).
inline bool IsLineHead(TPos Begin, TPos P, bool BeginIsHead) {
    return P == Begin ? BeginIsHead : P[-1] == '\n' && StartsCharacter(Begin, P - 1);
}

// The end of the longest match from a line head, given LongestFrom(State): the end of the longest
// match that the forward automaton reads from the head in State, or none (nullptr, or an empty optional
// offset).
template <class TLongestFrom> auto LongestAtHead(const TRE_DFA& Dfa, TLongestFrom&& LongestFrom) {
    const int init = Dfa.InitialState();
    if (!Dfa.HasLineHead()) return LongestFrom(init);
    // Both are tried even when no match reads the line head: on the empty text no other
    // start position is left to find a match that does not read it.
    const auto e1 = LongestFrom(Dfa.Move(init, TRE_DFA::LineHeadClass));
    const auto e2 = LongestFrom(init);
    return e1 && (!e2 || e2 < e1) ? e1 : e2;
}

// Steps backwards over the characters of a text whose first byte starts a character. A byte
// outside the lead range always ends a character (it is a single-byte character or a trail
// byte), and from the byte after it the lead-range bytes pair up; so the character before the
// character start P is two bytes long when an odd number of bytes lies between P and the last
// byte outside the lead range before P - 1. That byte is found once per run of lead-range
// bytes, so a walk back over the whole text reads every byte a bounded number of times.
class TBackCursor {
public:
    explicit TBackCursor(TPos Begin) : FBegin(Begin) {}

    TPos Previous(TPos P) {
        const std::ptrdiff_t k = P - FBegin;
        if (FSingle >= k - 1) {
            FSingle = k - 2;
            while (FSingle >= 0 && IsLeadByte(FBegin[FSingle])) --FSingle;
        }
        return P - (((k - FSingle) & 1) ? 2 : 1);
    }

private:
    TPos FBegin;
    // Offset of the last byte outside the lead range before the byte before the current
    // position (-1: none); every byte between it and that byte is in the lead range.
    std::ptrdiff_t FSingle = PTRDIFF_MAX;
};

// Reads the text [Begin, End) with the reverse automaton from End back to From (both character
// starts, Begin a character start at or before From), calling Visit(Q, State) at every character
// start Q from End down to From with the state after reading back to Q (a line tail at Q read):
// the state holds every NFA state from which some match could go on from Q to an end at or after Q.
template <class TVisit>
void WalkBack(const TRE_DFA& Dfa, TPos Begin, TPos From, TPos End, unsigned char Separator, TVisit&& Visit) {
    const TRE_LazyDFA& reverse = Dfa.Reverse();
    TBackCursor back(Begin);
    int s = reverse.InitialState();
    for (TPos q = End;;) {
        if (Dfa.HasLineTail() && AtLineTail(q, End, Separator)) s = reverse.Step(s, TRE_DFA::LineTailClass);
        Visit(q, s);
        if (q == From) return;
        const TPos p = back.Previous(q);
        const int length = static_cast<int>(q - p);
        // A lead byte that ends the text is no character: no match reads it.
        s = length == 1 && IsLeadByte(*p) ? reverse.InitialState() : reverse.Step(s, Dfa.ClassAt(p, length));
        q = p;
    }
}

} // namespace quillon::RELine
