#pragma once
// The reverse states of the line that replace-all rewrites, kept beside its text and brought up to
// date after each replacement, so that the searches of the line stay linear in it for every pattern.
//
// The one-at-a-time loop that replace-all stands for searches the caret's line from its start after
// every replacement. For a pattern that reads far from each place it tries (".*Z|a", "a[^Z]*Z|a",
// "(a|b)*c|a" over a line of a's) each step of that search reads to the line's end before it takes
// its "a", so a step that is kept from before a replacement has always read the replaced text, and
// searching again from the step before it costs the rest of the line per replacement.
//
// As in TLineMatches (LineMatches.h), the line is read back once with the reverse automaton and its
// state is kept at every character start Q: the NFA states from which a match can go on from Q to an
// end at or after Q. A step then finds its leftmost start as the first Q whose state accepts, and its
// longest match by a forward walk that stops where its NFA set no longer meets the kept one: it
// reads the kept states from where it starts to the character after its match, and the text of its
// match. It depends on nothing else.
//
// The state at Q depends only on the text from Q to the line's end. When the bytes [Pos, Pos + Old)
// become New bytes, the states from Pos + New on stay those kept at the same distance from the end;
// the states before are made again by reading back from there, through the new bytes and on into the
// text before Pos, until a state equals the one kept at the same place: the text before it being
// the same, every state before it is the same too. So a replacement changes the states only from
// where the reading back met the kept ones, and a kept step that read neither the replaced text nor a
// changed state still finds what it found. For the patterns above the reading back meets them a
// character or two before Pos, so replace-all costs time linear in the line. A pattern whose state
// at a place records something of the text far after it that each replacement changes makes each
// reading back go on towards the line's start: a replacement then costs at most the line, as each
// search of the one-at-a-time loop does.
//
// The states are held as the text is: two stacks meeting where the last replacement was made, those
// before it by offset from the line's start, those after it by distance from the line's end, so a
// replacement moves only the states between it and the one before. They take two bytes per byte of
// the line (a state's number is below 65536, see TRE_LazyDFA), and are numbers of the reverse
// automaton's built states, good while it keeps them (Kept).
#include "GapText.h"
#include "LineRegExpEx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon {

class TReplaceStates {
public:
    // The states of a line of Text (Read names it) as Finder searches it; Finder's pattern and
    // separator stay as they are while they are used.
    TReplaceStates(const TLineRegExpEx& Finder, const TGapText& Text) : FFinder(Finder), FText(Text) {}

    // Reads the line that starts at Start and is searched up to End (its length, with the line break
    // that the search sees, or its first NUL, where the search ends) back afresh; false when the
    // states do not fit in the reverse automaton.
    bool Read(std::size_t Start, std::size_t End);
    // Whether the states read are still those of the reverse automaton.
    bool Kept() const;
    // The line's bytes [Pos, Pos + OldLength) were replaced, and it is now searched up to End. Fresh: the
    // end of the line changed (a line joined or cut), so the states after the new bytes are read afresh
    // too. Answers the first offset whose state may have changed (at most Pos).
    std::size_t Replaced(std::size_t Pos, std::size_t OldLength, std::size_t End, bool Fresh);
    // The same when the new bytes hold a line break and the line now starts at Cut of them (an offset
    // of the line before, at most Pos + NewLength): the states before Cut go.
    void Cut(std::size_t Pos, std::size_t OldLength, std::size_t NewLength, std::size_t Cut);

    // The leftmost-longest match [Start, End) (maybe empty) of the search from the character start From
    // (a line head when 0) that starts before Before; false for none. ReadEnd: every state and byte
    // that the search looked at lies before it.
    bool Search(std::size_t From, std::size_t Before, std::size_t& Start, std::size_t& End, std::size_t& ReadEnd) const;
    // The start of the character after the one at the character start Pos (the end at the end).
    std::size_t NextChar(std::size_t Pos) const;
    // The start of the character before the character start Pos (above 0).
    std::size_t PreviousChar(std::size_t Pos) const;

private:
    unsigned char Byte(std::size_t Pos) const { return static_cast<unsigned char>(FText[FStart + Pos]); }
    // The line's bytes as the regex unit's walks read a text (RELineText.h).
    auto Bytes() const {
        return [this](std::ptrdiff_t K) { return Byte(static_cast<std::size_t>(K)); };
    }
    // The bytes at Pos before the end, up to two, into Out (0 after them): answers how many there are.
    std::size_t Window(std::size_t Pos, unsigned char (&Out)[2]) const;
    int State(std::size_t Pos) const { return Pos < FLow.size() ? FLow[Pos] : FHigh[FEnd - Pos]; }
    // The class of the character at Pos, Pos moved past it, as TRE_DFA::ReadClass reads it.
    int ReadClass(std::size_t& Pos) const;
    bool AtLineTail(std::size_t Pos) const;
    // Moves the meeting of the stacks to Pos.
    void Split(std::size_t Pos);
    // Reads back from the lowest state kept after the meeting (the end's when none is) down to Floor,
    // the stacks meeting at Pos; below Pos it stops where a state equals the kept one. Answers the
    // offset of the lowest state that it changed there (Pos when none).
    std::size_t ReadBack(std::size_t Pos, std::size_t Floor);
    // The end of the longest match that the forward automaton reads from Pos in state S, or npos;
    // Last: the furthest place the walk looked at.
    std::size_t LongestFrom(std::size_t Pos, int S, std::size_t& Last) const;

    const TLineRegExpEx& FFinder;
    const TGapText& FText;
    std::size_t FStart = 0, FEnd = 0; // the line's offset in the text, and where its search ends
    int FFlushes = -1;                // the reverse automaton's flushes when the states were read; -1: none read
    // The state at Q: FLow[Q] below FLow.size(), else FHigh[FEnd - Q]; FLow.size() + FHigh.size() = FEnd + 1.
    std::vector<std::uint16_t> FLow, FHigh;
};

} // namespace quillon
