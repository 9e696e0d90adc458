/*
 * Keeps the reverse-automaton state at every character start of a line and answers the line's
 * searches from them. Read fills the states back from the end. Replaced and Cut move the stacks'
 * meeting to the edit with Split, drop the old bytes' states and read back until states meet kept
 * ones. Search takes the first accepting state as the leftmost start and finds its longest end
 * with LongestFrom.
 */
#include "ReplaceStates.h"

#include "RELineText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

bool TReplaceStates::Read(std::size_t Start, std::size_t End) {
    FStart = Start;
    FEnd = End;
    FLow.clear();
    FHigh.clear();
    // The flush count is taken before reading back, so a flush during the reading itself makes
    // Kept false.
    FFlushes = FFinder.DFA().Reverse().Flushes();
    // With the meeting at 0, every state lands in FHigh, read from the end down to the line's
    // start.
    ReadBack(0, 0);
    return Kept();
}

bool TReplaceStates::Kept() const { return FFlushes >= 0 && FFlushes == FFinder.DFA().Reverse().Flushes(); }

std::size_t TReplaceStates::Replaced(std::size_t Pos, std::size_t OldLength, std::size_t End, bool Fresh) {
    Split(Pos);
    if (Fresh)
        FHigh.clear();
    else
        FHigh.resize(FHigh.size() - OldLength);
    FEnd = End;
    // When the states are no longer kept, 0 tells the caller that any state may have changed.
    return Kept() ? ReadBack(Pos, 0) : 0;
}

void TReplaceStates::Cut(std::size_t Pos, std::size_t OldLength, std::size_t NewLength, std::size_t Cut) {
    Split(Pos);
    FHigh.resize(FHigh.size() - OldLength);
    FEnd = FEnd - OldLength + NewLength;
    ReadBack(Pos, Cut);
    // States below Cut belong to the line before the break; offsets then count from the new line's
    // start.
    FLow.clear();
    FStart += Cut;
    FEnd -= Cut;
}

void TReplaceStates::Split(std::size_t Pos) {
    // Moves states across until FLow holds exactly Pos of them. For example, FLow of 5 and Pos 3
    // push two onto FHigh, and the sum stays FEnd + 1.
    for (; FLow.size() > Pos; FLow.pop_back()) FHigh.push_back(FLow.back());
    for (; FLow.size() < Pos; FHigh.pop_back()) FLow.push_back(FHigh.back());
}

std::size_t TReplaceStates::PreviousChar(std::size_t Pos) const {
    return static_cast<std::size_t>(RELine::TBackSteps(Bytes()).Previous(static_cast<std::ptrdiff_t>(Pos)));
}

std::size_t TReplaceStates::Window(std::size_t Pos, unsigned char (&Out)[2]) const {
    const std::size_t n = std::min<std::size_t>(2, FEnd - std::min(Pos, FEnd));
    for (std::size_t k = 0; k < 2; ++k) Out[k] = k < n ? Byte(Pos + k) : 0;
    return n;
}

std::size_t TReplaceStates::NextChar(std::size_t Pos) const {
    if (Pos >= FEnd) return FEnd;
    unsigned char bytes[2];
    const std::size_t n = Window(Pos, bytes);
    return Pos + static_cast<std::size_t>(RELine::NextChar(bytes, bytes + n) - bytes);
}

int TReplaceStates::ReadClass(std::size_t& Pos) const {
    unsigned char bytes[2];
    const std::size_t n = Window(Pos, bytes);
    const unsigned char* p = bytes;
    const int c = FFinder.DFA().ReadClass(p, bytes + n);
    Pos += static_cast<std::size_t>(p - bytes);
    return c;
}

bool TReplaceStates::AtLineTail(std::size_t Pos) const {
    return RELine::AtLineTailOf(Bytes(), static_cast<std::ptrdiff_t>(Pos), static_cast<std::ptrdiff_t>(FEnd),
                                FFinder.SeparatorByte());
}

std::size_t TReplaceStates::ReadBack(std::size_t Pos, std::size_t Floor) {
    RELine::TReverseWalk walk(FFinder.DFA(), Bytes(), static_cast<std::ptrdiff_t>(FEnd), FFinder.SeparatorByte());
    if (FHigh.empty()) FHigh.push_back(static_cast<std::uint16_t>(walk.AtEnd()));
    // FHigh's top holds place Q at index FEnd - Q = size - 1, so Q = FEnd + 1 - size.
    auto q = static_cast<std::ptrdiff_t>(FEnd + 1 - FHigh.size());
    int s = FHigh.back();
    std::size_t changed = Pos;
    while (q > static_cast<std::ptrdiff_t>(Floor)) {
        const std::ptrdiff_t p = walk.Back(q, s);
        const auto at = static_cast<std::size_t>(p);
        const auto state = static_cast<std::uint16_t>(s);
        if (at >= Pos) {
            // The 0 keeps FHigh indexed by byte distance from the end.
            if (q - p == 2) FHigh.push_back(0); // the trail byte's place
            FHigh.push_back(state);
        } else {
            // The first state below Pos that equals the kept one ends the reading, since every
            // state before it is unchanged.
            if (FLow[at] == state) break;
            FLow[at] = state;
            changed = at;
        }
        q = p;
    }
    return changed;
}

std::size_t TReplaceStates::LongestFrom(std::size_t Pos, int S, std::size_t& Last) const {
    const TRE_DFA& dfa = FFinder.DFA();
    std::size_t last = std::string::npos;
    for (std::size_t q = Pos; S >= 0;) {
        // Last records each place walked, so Search knows how far the walk read.
        Last = std::max(Last, q);
        // Stepping builds forward states, which may take the room of the kept ones: then the walk goes
        // on to its end unchecked.
        if (Kept() && !dfa.Forward().Meets(S, dfa.Reverse(), State(q))) break;
        if (dfa.Accepting(S) || (dfa.TailAccepts(S) && AtLineTail(q))) last = q;
        S = dfa.Move(S, ReadClass(q));
    }
    return last;
}

bool TReplaceStates::Search(std::size_t From, std::size_t Before, std::size_t& Start, std::size_t& End,
                            std::size_t& ReadEnd) const {
    const TRE_DFA& dfa = FFinder.DFA();
    const TRE_LazyDFA& reverse = dfa.Reverse();
    ReadEnd = From;
    if (From >= FEnd) return false; // as the search of the rest: nothing is left to search
    for (std::size_t q = From, previous = From;; q = NextChar(q)) {
        if (q >= Before) return false;
        ReadEnd = q + 1;
        const int s = State(q);
        // Only the first search takes its start for a line head; after it, a place after an LF is one.
        const bool head = q == From ? From == 0 : q - previous == 1 && Byte(previous) == '\n';
        previous = q;
        // A kept reverse state accepts only where a match can start, so the first such place is
        // the leftmost start.
        if (reverse.Accepting(s) || (head && reverse.AnchorAccepts(s))) {
            std::size_t last = q;
            const auto longest = [&](int S) {
                const std::size_t e = LongestFrom(q, S, last);
                return e == std::string::npos ? std::nullopt : std::optional<std::size_t>(e);
            };
            const std::optional<std::size_t> e =
                head ? RELine::LongestAtHead(dfa, longest) : longest(dfa.InitialState());
            ReadEnd = last + 2; // the walk read the character at its last place
            if (!e) return false;
            Start = q;
            End = *e;
            return true;
        }
        // The end itself is tried once, for an empty match there, before the loop stops.
        if (q == FEnd) return false;
    }
}

} // namespace quillon
