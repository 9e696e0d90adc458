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

// A line tail at the offset Q of a text [0, End) whose byte at the offset K is Byte(K): the
// separator, the end of the text, or a lead byte that the text ends in.
template <class TByte>
bool AtLineTailOf(const TByte& Byte, std::ptrdiff_t Q, std::ptrdiff_t End, unsigned char Separator) {
    return Q == End || Byte(Q) == Separator || (Q + 1 == End && IsLeadByte(Byte(Q)));
}

inline bool AtLineTail(TPos P, TPos End, unsigned char Separator) {
    return AtLineTailOf([P](std::ptrdiff_t K) { return P[K]; }, 0, End - P, Separator);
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

// Steps backwards over the characters of a text whose first byte starts a character, the byte at
// the offset K being Byte(K) (so a text need not lie in one piece). A byte outside the lead range
// always ends a character (it is a single-byte character or a trail byte), and from the byte after
// it the lead-range bytes pair up; so the character before the character start K is two bytes
// long when an odd number of bytes lies between K and the last byte outside the lead range before
// K - 1. That byte is found once per run of lead-range bytes, so a walk back over the whole text
// reads every byte a bounded number of times.
template <class TByte> class TBackSteps {
public:
    explicit TBackSteps(TByte Byte) : FByte(std::move(Byte)) {}

    // The start of the character before the character start K (above 0); K falls from call to call.
    std::ptrdiff_t Previous(std::ptrdiff_t K) {
        if (FSingle >= K - 1) {
            FSingle = K - 2;
            while (FSingle >= 0 && IsLeadByte(FByte(FSingle))) --FSingle;
        }
        return K - (((K - FSingle) & 1) ? 2 : 1);
    }

private:
    TByte FByte;
    // Offset of the last byte outside the lead range before the byte before the current
    // position (-1: none); every byte between it and that byte is in the lead range.
    std::ptrdiff_t FSingle = PTRDIFF_MAX;
};

// The reverse automaton's walk back over a text [0, End) read as for TBackSteps: the state at a
// character start Q holds every NFA state from which some match could go on from Q to an end at
// or after Q (the text from Q to its end read back, and a line tail at Q).
template <class TByte> class TReverseWalk {
public:
    TReverseWalk(const TRE_DFA& Dfa, TByte Byte, std::ptrdiff_t End, unsigned char Separator)
        : FDfa(Dfa), FByte(Byte), FSteps(Byte), FEnd(End), FSeparator(Separator) {}

    // The state at the end.
    int AtEnd() const { return Tail(FEnd, FDfa.Reverse().InitialState()); }
    // The start of the character before the character start Q (above 0); S, the state at Q,
    // becomes the state there. Q falls from call to call.
    std::ptrdiff_t Back(std::ptrdiff_t Q, int& S) {
        const TRE_LazyDFA& reverse = FDfa.Reverse();
        const std::ptrdiff_t p = FSteps.Previous(Q);
        const int length = static_cast<int>(Q - p);
        const unsigned char bytes[2] = {FByte(p), length == 2 ? FByte(p + 1) : static_cast<unsigned char>(0)};
        // A lead byte that ends the text is no character: no match reads it.
        S = length == 1 && IsLeadByte(bytes[0]) ? reverse.InitialState() : reverse.Step(S, FDfa.ClassAt(bytes, length));
        S = Tail(p, S);
        return p;
    }

private:
    int Tail(std::ptrdiff_t Q, int S) const {
        const bool tail = FDfa.HasLineTail() && AtLineTailOf(FByte, Q, FEnd, FSeparator);
        return tail ? FDfa.Reverse().Step(S, TRE_DFA::LineTailClass) : S;
    }

    const TRE_DFA& FDfa;
    TByte FByte;
    TBackSteps<TByte> FSteps;
    std::ptrdiff_t FEnd;
    unsigned char FSeparator;
};

// Reads the text [Begin, End) with the reverse automaton from End back to From (both character
// starts, Begin a character start at or before From), calling Visit(Q, State) at every character
// start Q from End down to From with the state at Q (see TReverseWalk).
template <class TVisit>
void WalkBack(const TRE_DFA& Dfa, TPos Begin, TPos From, TPos End, unsigned char Separator, TVisit&& Visit) {
    TReverseWalk walk(
        Dfa, [Begin](std::ptrdiff_t K) { return Begin[K]; }, End - Begin, Separator);
    int s = walk.AtEnd();
    for (std::ptrdiff_t q = End - Begin;; q = walk.Back(q, s)) {
        Visit(Begin + q, s);
        if (Begin + q == From) return;
    }
}

} // namespace quillon::RELine
