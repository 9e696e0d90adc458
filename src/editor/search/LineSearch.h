#pragma once
// TLineSearch: the Find command's search of one logical line, read from the rows a piece at a time,
// so that F3 or Shift+F3 in a line of many megabytes neither copies the line nor reads more of it
// than the matches near the search start need.
//
// The matches of a line are those of the line's search (TEditorEx::CollectFindMatches): steps from
// the line's start on, each from where the one before left off (its match's end, or the character
// after an empty match), so which matches a step finds depends on where the search began. A step
// reads only what decides its answer: a regular-expression step reads as far as the engine says it
// read (ReadEnd) and seeks only matches that start before a bound (Before) a little short of what is
// read, so that a step that finds none moves on to the bound; a plain step (TChunkFind) needs its
// occurrence and the character after it. The part of the line read grows as a step needs (twice what
// it holds when a step read all of it) and drops what lies before the search a piece at a time.
//
// Entering a line in its middle. A place p of the line is a way in when no match of any start before
// p reaches past p: the step of the line's search that stands at or before p then passes over no
// match from p on, and finds the first one that a search begun at p finds; from there the two are one.
// When no match is longer than M bytes (a plain string; a regular expression without anchors whose
// matches are bounded), the matches that start in the M bytes before p decide it. The search enters
// at the last way in at or before the place it needs, looking back twice as far each time it finds
// none (a run of matches that overlap one another, as "aa" in a run of a's, has no way in), and at the
// line's start, always one, when that is near (a few KB), when kLookBack bytes hold none or when the
// matches are not bounded. Backwards
// the last match before the search start is sought from a way in before it, then from one a piece
// further back, up to the line's start: every round reads a part of the line nearer its start, so the
// search ends.
//
// What a search holds: the part of the line read, about two pieces, unless a step must read further
// (a pattern whose walks run to the line's end, as ".*Z|a", reads the rest of the line as the line's
// search does).
//
// A NUL ends the search of its line, for a plain string as for a regular expression (the engine's
// every search ends at one): no match starts after the line's first NUL. The way in of a search
// that a NUL in the rows above it ended is no way in: it then reads the line from its start.
//
// Steps that read far. Where the matches are not bounded the search starts at the line's start, and a
// pattern whose steps each read to the line's end before they take a short match (".*Z|a" over a line
// of a's) reads the line once per step: a search from the start to the middle of the line would cost
// the line times its matches. So the steps count what they read; once that is more than about twice
// the line read (far more than steps that each read a character or two past their matches ever read),
// the search gives up (ReadFar) and the caller answers from the line's matches collected at once
// (TLineMatches, linear for every pattern).
#include "LineRegExpEx.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quillon {

class TEditor;
class TChunkFind;

// Which rows above a row of a logical line hold no NUL, each row looked at once while they stay as
// they are.
class TNulRows {
public:
    // Whether a row of the logical line above row Top of Editor holds a NUL.
    bool Above(const TEditor& Editor, int Top);
    // The rows changed: nothing is known of them.
    void Forget() { FFirst = FEnd = -1; }

private:
    int FFirst = -1, FEnd = -1; // rows [FFirst, FEnd) of one line, FFirst its first, hold no NUL
};

// A match of a line: byte offsets from the start of row Top of it.
struct TLineHit {
    int Top = 0;
    std::size_t Start = 0, End = 0;
};

class TLineSearch {
public:
    static constexpr std::size_t kPiece = 65536;      // read at a time
    static constexpr std::size_t kLookBack = 1 << 18; // the furthest a way in is sought before the line's start
    static constexpr std::size_t kNone = std::string::npos;
    // What the line's search does with a match [Start, End) at a line of Length bytes whose CR LF it
    // reads, and with Next, where its next step starts.
    using TBreakRule = void (*)(std::size_t Length, std::size_t& Start, std::size_t& End, std::size_t& Next);

    // A regular-expression search with Finder (its pattern set); Fold: the line is lowered as the
    // pattern is. NulRows: what is known of the rows of Editor as they stand.
    TLineSearch(const TEditor& Editor, TNulRows& NulRows, const TLineRegExpEx& Finder, bool Fold, TBreakRule BreakRule);
    // A plain search with Finder.
    TLineSearch(const TEditor& Editor, TNulRows& NulRows, TChunkFind& Finder);

    // The first match, not empty, at or after Start (bytes from the start of row Row, a character
    // start) of the line of row Row, if it starts before Limit; nullopt when none, or when the steps
    // read far.
    std::optional<TLineHit> First(int Row, std::size_t Start, std::size_t Limit = kNone);
    // The last match, not empty, before Start and before Limit that Take takes; nullopt when none, or
    // when the steps read far. Take sees the matches in order.
    std::optional<TLineHit> Last(int Row, std::size_t Start, std::size_t Limit,
                                 const std::function<bool(const TLineHit&)>& Take);
    // A way in at or before Start (from the start of row Row) Back bytes before it (see above); the
    // search reads the line from row Top() then, and the way in is an offset from that row's start,
    // at least 1 but at the line's start.
    std::size_t Enter(int Row, std::size_t Start, std::size_t Back = 0);
    // The row the offsets count from, and the line's last row once a search read it whole.
    int Top() const { return FTop; }
    // The bytes from the start of row Top() to that of the row the last search was given.
    std::size_t Shift() const { return FShift; }
    bool Whole() const { return FWhole; }
    int LastRow() const { return FRow; }
    // The last search gave up: its steps read far (see above). Its line starts at row Top() then.
    bool ReadFar() const { return FFar; }

private:
    bool WrappedAbove(int Row) const;
    // Starts reading the line at the start of row Top.
    void Open(int Top);
    // Reads about Bytes more of the line (whole characters), or the rest of it.
    void Grow(std::size_t Bytes);
    // Drops a piece or more of what lies before the character start At, keeping the character before it.
    void DropBefore(std::size_t At);
    // Where a step's bound lies, once what is read changed.
    void SetBound();
    // One step of the line's search from From, seeking a match that starts before Until; false when it
    // finds none (From then stands at Until or past it, or the line's search ends).
    bool Step(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until);
    bool RegExpStep(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until);
    bool PlainStep(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until);
    // The end of the longest match that starts at the character start At, At when none.
    std::size_t LongestAt(std::size_t At);
    // The longest a match is, -1 when unbounded (or anchored).
    int MatchBound() const;
    // The last way in at or before Target within Look bytes, from Top's start; kNone when none.
    std::size_t WayIn(std::size_t Target, std::size_t Look, std::size_t Bound);

    const TEditor& FEditor;
    TNulRows& FNulRows;
    const TLineRegExpEx* FFinder = nullptr;
    TChunkFind* FPlain = nullptr;
    bool FFold = false;
    TBreakRule FBreakRule = nullptr;
    int FRows = 0;
    int FTop = 0;           // the offsets count from this row's start
    std::size_t FShift = 0; // see Shift
    int FRow = 0;           // reading goes on at byte FRowPos of this row
    std::size_t FRowPos = 0;
    std::size_t FBegin = 0;       // the offset of FText's first byte
    std::string FText;            // what is read of the line: a character start up to a character start
    bool FWhole = false;          // FText reaches the line's end and its CR LF
    std::size_t FBreakAt = kNone; // where the CR LF stands once read
    std::size_t FBound = kNone;   // where a step's bound lies (a character start), kNone when whole
    std::size_t FNul = kNone;     // the first NUL read from row Top's start, kNone while none is
    bool FStale = true;           // the plain finder does not hold FText yet
    bool FCounted = false;        // the steps count what they read: the matches are not bounded
    std::size_t FRead = 0;        // what the steps of this search read, each from where it started
    bool FFar = false;            // FRead passed its bound
};

} // namespace quillon
