#pragma once
// Every match of one line, searched for one after another, in time linear in the line.
//
// A collection of matches searches the rest of the line again from where each match leaves off.
// One search (LineRegExp.h) is linear in the text it reads, but for a pattern that can read far
// (".*Z|a", "a[^Z]*Z|a", "(a|b)*c|a" over a line of a's) each search must read to the line's end
// to rule out a longer match through the far-reaching alternative before it takes "a": k matches
// cost k times the rest of the line.
//
// So the collection searches the rest (by the caller's search, which reads no more of the rest
// than it needs) only while those searches read no more than about twice the line; then it reads
// the line backwards once with the reverse automaton (REDFA.h) and keeps, at
// every character start Q, the reverse state there: the NFA states from which a match can go on
// from Q to an end at or after Q. Every later search of the line then rests on two facts:
//   - a match starts at Q exactly when that state accepts (or accepts on a line head, and Q is
//     one): the leftmost start at or after the search's start is the first such Q, found by
//     looking at the kept states in order, without a walk;
//   - a forward walk that stands at Q in a state whose NFA set meets the kept one can still
//     reach a match end, and one whose set does not cannot: the walk stops there, and the
//     longest match it has passed is the longest from its start.
// So a search walks forward only over its own match and the character after it, and looks at
// each kept state between its start and the match once. Matches do not overlap and each search
// starts after the last match (a character after an empty one): the collection reads the line
// once backwards and a bounded number of times forwards, whatever the pattern. The kept states
// take two bytes per byte of the line (a state's number is below 65536, see TRE_LazyDFA).
//
// The kept states are numbers of the reverse automaton's built states, good while it keeps them.
// When it drops them (a pattern whose states overflow the automaton's bound, or a forward walk
// that takes their room), the line is read back again from the current search's start; when that
// reading drops them too, the search of the rest answers instead, step by step, as it always may.
//
// The answers are those of the searches of the rest one after another: MatchAnchored of the line
// first (the line's start is a line head), then MatchScan of the rest from where each search
// leaves off (the rest's start is no line head), a NUL ending each searched text, and each search
// going on after the last match (After).
#include "LineRegExp.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quillon {

class TLineMatches {
public:
    // The search of the rest of Text from the byte offset From, as Next: it finds the match that
    // the searches above find and moves From on, and the Finder's ReadEnd then tells how far past
    // From it read.
    using TSearchRest =
        std::function<bool(std::string_view Text, std::size_t& From, std::size_t& Start, std::size_t& End)>;

    // The matches of Text with the current pattern and line separator of Finder, which must stay
    // as they are, as must Text, while the collection is used.
    TLineMatches(const TMatchCORE& Finder, std::string_view Text, TSearchRest SearchRest);

    // The leftmost-longest match [Start, End) (maybe empty) of the search from the byte offset From
    // (a character start), and From moved on to where the next search starts (After); false when
    // no match is left.
    bool Next(std::size_t& From, std::size_t& Start, std::size_t& End);
    // Where the search of Text goes on after its match [Start, End): at the end of the match, or
    // after the character that an empty match stands before (no other match starts between).
    static std::size_t After(std::string_view Text, std::size_t Start, std::size_t End);

protected:
    // What the searches of the rest may still read before the kept states take over; a search
    // costs a few bytes more than it reads.
    std::ptrdiff_t PlainBudget;

private:
    using TPos = const unsigned char*;
    // The search from From over the kept states.
    bool SearchKept(TPos From, std::size_t& Start, std::size_t& End) const;
    // Whether the kept states hold from From to FEnd, reading the text back again when needed.
    bool Keep(TPos From);
    bool Kept() const; // whether the reverse automaton still has the kept states
    // The end of the longest match that the forward automaton reads from P in State, or nullptr.
    TPos LongestFrom(TPos P, int State) const;

    const TMatchCORE& FFinder;
    TSearchRest FSearchRest;
    std::string_view FText;
    TPos FBegin;
    TPos FEnd;                        // where the current search's text ends: its first NUL, or Text's end
    TPos FKeptFrom = nullptr;         // the states are kept from here to FEnd; nullptr: none
    int FKeptFlushes = 0;             // the reverse automaton's flushes when they were kept
    std::vector<std::uint16_t> FKept; // the reverse state at FKeptFrom + k (at character starts)
};

} // namespace quillon
