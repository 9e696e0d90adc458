#include "ReplaceStates.h"

#include "Cp932.h"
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
    const bool nul = FText.Find('\0', Start, Start + End) != std::string::npos;
    FFlushes = nul ? -1 : FFinder.DFA().Reverse().Flushes();
    if (FFlushes >= 0) ReadBack(0, 0);
    return Kept();
}

bool TReplaceStates::Kept() const { return FFlushes >= 0 && FFlushes == FFinder.DFA().Reverse().Flushes(); }

std::size_t TReplaceStates::Replaced(std::size_t Pos, std::size_t OldLength, std::size_t End, bool Fresh) {
    Split(Pos);
    if (Fresh) {
        FHigh.clear();
        if (FText.Find('\0', FStart + Pos, FStart + End) != std::string::npos) FFlushes = -1;
    } else {
        FHigh.resize(FHigh.size() - OldLength);
    }
    FEnd = End;
    return Kept() ? ReadBack(Pos, 0) : 0;
}

void TReplaceStates::Cut(std::size_t Pos, std::size_t OldLength, std::size_t NewLength, std::size_t Cut) {
    Split(Pos);
    FHigh.resize(FHigh.size() - OldLength);
    FEnd = FEnd - OldLength + NewLength;
    ReadBack(Pos, Cut);
    FLow.clear();
    FStart += Cut;
    FEnd -= Cut;
}

void TReplaceStates::Split(std::size_t Pos) {
    for (; FLow.size() > Pos; FLow.pop_back()) FHigh.push_back(FLow.back());
    for (; FLow.size() < Pos; FHigh.pop_back()) FLow.push_back(FHigh.back());
}

std::size_t TReplaceStates::PreviousChar(std::size_t Pos) const {
    // A byte outside the lead range ends a character; from the byte after it the lead-range bytes pair.
    std::size_t single = Pos - 1; // bytes [single, Pos - 1) are in the lead range
    while (single > 0 && IsLeadByte(Byte(single - 1))) --single;
    return Pos - ((Pos - 1 - single) % 2 == 1 ? 2 : 1);
}

std::size_t TReplaceStates::NextChar(std::size_t Pos) const {
    if (Pos >= FEnd) return FEnd;
    return Pos + (IsLeadByte(Byte(Pos)) && Pos + 1 < FEnd ? 2 : 1);
}

int TReplaceStates::ReadClass(std::size_t& Pos) const {
    if (Pos >= FEnd) return TRE_DFA::NoClass;
    const unsigned char bytes[2] = {Byte(Pos), Pos + 1 < FEnd ? Byte(Pos + 1) : static_cast<unsigned char>(0)};
    const bool lead = IsLeadByte(bytes[0]);
    if (lead && Pos + 1 == FEnd) return TRE_DFA::NoClass;
    Pos += lead ? 2 : 1;
    return FFinder.DFA().ClassAt(bytes, lead ? 2 : 1);
}

bool TReplaceStates::AtLineTail(std::size_t Pos) const {
    return Pos == FEnd || Byte(Pos) == FFinder.SeparatorByte() || (Pos + 1 == FEnd && IsLeadByte(Byte(Pos)));
}

std::size_t TReplaceStates::ReadBack(std::size_t Pos, std::size_t Floor) {
    const TRE_DFA& dfa = FFinder.DFA();
    const TRE_LazyDFA& reverse = dfa.Reverse();
    const auto tail = [&](std::size_t Q, int S) {
        return dfa.HasLineTail() && AtLineTail(Q) ? reverse.Step(S, TRE_DFA::LineTailClass) : S;
    };
    std::size_t q = FEnd + 1 - FHigh.size();
    int s = FHigh.empty() ? 0 : FHigh.back();
    if (FHigh.empty()) {
        q = FEnd;
        s = tail(q, reverse.InitialState());
        FHigh.push_back(static_cast<std::uint16_t>(s));
    }
    // The offset of the last byte outside the lead range before q - 1 (as in RELine::TBackCursor),
    // sought once per run of lead-range bytes; -1 for none.
    std::ptrdiff_t single = PTRDIFF_MAX;
    std::size_t changed = Pos;
    while (q > Floor) {
        const auto k = static_cast<std::ptrdiff_t>(q);
        if (single >= k - 1)
            for (single = k - 2; single >= 0 && IsLeadByte(Byte(static_cast<std::size_t>(single)));) --single;
        const std::size_t p = q - (((k - single) & 1) ? 2 : 1);
        const unsigned char bytes[2] = {Byte(p), q - p == 2 ? Byte(p + 1) : static_cast<unsigned char>(0)};
        // A lead byte that ends the line is no character: no match reads it.
        s = q - p == 1 && IsLeadByte(bytes[0]) ? reverse.InitialState()
                                               : reverse.Step(s, dfa.ClassAt(bytes, static_cast<int>(q - p)));
        s = tail(p, s);
        const auto state = static_cast<std::uint16_t>(s);
        if (p >= Pos) {
            if (q - p == 2) FHigh.push_back(0); // the trail byte's place
            FHigh.push_back(state);
        } else {
            if (FLow[p] == state) break;
            FLow[p] = state;
            changed = p;
        }
        q = p;
    }
    return changed;
}

std::size_t TReplaceStates::LongestFrom(std::size_t Pos, int S, std::size_t& Last) const {
    const TRE_DFA& dfa = FFinder.DFA();
    std::size_t last = std::string::npos;
    for (std::size_t q = Pos; S >= 0;) {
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
        if (q == FEnd) return false;
    }
}

} // namespace quillon
