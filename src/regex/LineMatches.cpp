/*
 * Collects a line's successive leftmost-longest matches. Next hands each search to the caller's
 * search of the rest while PlainBudget stays negative-free, charging each call 64 bytes plus what
 * the finder read. Once the budget is spent, Keep reads the line backwards once and stores the
 * reverse state at every character start. SearchKept then finds the first accepting start from
 * those states, and LongestFrom walks forward only while the forward state meets the kept one.
 * Kept states count only while the reverse automaton's flush count is unchanged.
 */
#include "LineMatches.h"

#include "RELineText.h"

#include <cstdint>
#include <utility>

namespace quillon {

using namespace RELine;

// FKept stores state numbers as std::uint16_t, so every kept state number must be below 65536.
static_assert(TRE_LazyDFA::MaxStates <= 0x10000, "a kept state's number fits in 16 bits");

// The budget starts at twice the line plus 64: a 100-byte line allows 264 bytes of plain
// searching.
TLineMatches::TLineMatches(const TMatchCORE& Finder, std::string_view Text, TSearchRest SearchRest)
    : PlainBudget(2 * static_cast<std::ptrdiff_t>(Text.size()) + 64), FFinder(Finder),
      FSearchRest(std::move(SearchRest)), FText(Text), FBegin(reinterpret_cast<TPos>(Text.data())),
      FEnd(TextBounds(Text).second) {}

std::size_t TLineMatches::After(std::string_view Text, std::size_t Start, std::size_t End) {
    // An empty match at offset 3 before a two-byte character moves the search on to 5.
    if (End > Start) return End;
    if (Start >= Text.size()) return Text.size();
    const auto* begin = reinterpret_cast<TPos>(Text.data());
    return static_cast<std::size_t>(NextChar(begin + Start, begin + Text.size()) - begin);
}

bool TLineMatches::Next(std::size_t& From, std::size_t& Start, std::size_t& End) {
    if (From >= FText.size()) return false;
    const TPos from = FBegin + From;
    // The kept states index positions up to the old FEnd, so they are dropped along with it.
    if (from > FEnd) { // past the NUL that ended the text searched so far
        FEnd = TextBounds(FText.substr(From)).second;
        FKeptFrom = nullptr;
    }
    if (PlainBudget >= 0 || from == FEnd || !Keep(from)) {
        const bool found = FSearchRest(FText, From, Start, End);
        // A search that read 100 bytes takes 164 from the budget; Next switches to the kept states
        // once the budget falls below zero.
        PlainBudget -= 64 + static_cast<std::ptrdiff_t>(FFinder.ReadEnd());
        return found;
    }
    if (!SearchKept(from, Start, End)) return false;
    // SearchKept leaves From alone, so Next moves it on here.
    From = After(FText, Start, End);
    return true;
}

bool TLineMatches::Kept() const { return FKeptFrom && FFinder.DFA().Reverse().Flushes() == FKeptFlushes; }

bool TLineMatches::Keep(TPos From) {
    // Kept states from an earlier start still serve any later From, since q - FKeptFrom stays in
    // range.
    if (Kept() && FKeptFrom <= From) return true;
    const TRE_DFA& dfa = FFinder.DFA();
    const int flushes = dfa.Reverse().Flushes();
    // There is one slot per byte from From through FEnd inclusive. Slots at trail bytes stay 0 and
    // are never read.
    FKept.assign(static_cast<std::size_t>(FEnd - From) + 1, 0);
    WalkBack(dfa, From, From, FEnd, FFinder.SeparatorByte(), [this, From](TPos Q, int S) {
        FKept[static_cast<std::size_t>(Q - From)] = static_cast<std::uint16_t>(S);
    });
    FKeptFrom = From;
    FKeptFlushes = flushes;
    // If the walk back made the reverse automaton flush, the stored numbers are already stale.
    if (Kept()) return true;
    PlainBudget = PTRDIFF_MAX; // the states do not fit: the searches of the rest answer from now on
    return false;
}

bool TLineMatches::SearchKept(TPos From, std::size_t& Start, std::size_t& End) const {
    const TRE_DFA& dfa = FFinder.DFA();
    const TRE_LazyDFA& reverse = dfa.Reverse();
    const bool fromIsHead = From == FBegin; // only the first search takes its start for a line head
    for (TPos q = From;; q = NextChar(q, FEnd)) {
        const int s = FKept[static_cast<std::size_t>(q - FKeptFrom)];
        const bool head = IsLineHead(From, q, fromIsHead);
        if (reverse.Accepting(s) || (head && reverse.AnchorAccepts(s))) {
            const TPos e = head ? LongestAtHead(dfa, [&](int State) { return LongestFrom(q, State); })
                                : LongestFrom(q, dfa.InitialState());
            if (!e) return false;
            Start = static_cast<std::size_t>(q - FBegin);
            End = static_cast<std::size_t>(e - FBegin);
            return true;
        }
        // FEnd is tested after the acceptance check, so an empty match at the text's end is still
        // found.
        if (q == FEnd) return false;
    }
}

TLineMatches::TPos TLineMatches::LongestFrom(TPos P, int State) const {
    const TRE_DFA& dfa = FFinder.DFA();
    const TRE_LazyDFA& forward = dfa.Forward();
    const TRE_LazyDFA& reverse = dfa.Reverse();
    const unsigned char separator = FFinder.SeparatorByte();
    TPos last = nullptr;
    for (TPos q = P; State >= 0;) {
        // Stepping builds forward states, which may take the room of the kept ones: then the walk
        // goes on to its end unchecked.
        if (Kept() && !forward.Meets(State, reverse, FKept[static_cast<std::size_t>(q - FKeptFrom)])) break;
        // Each later accepting position overwrites last, so the result is the longest end the walk
        // passed.
        if (dfa.Accepting(State) || (dfa.TailAccepts(State) && AtLineTail(q, FEnd, separator))) last = q;
        State = dfa.Move(State, dfa.ReadClass(q, FEnd));
    }
    return last;
}

} // namespace quillon
