#include "LineSearch.h"

#include "AnsiCase.h"
#include "EditorControl.h"
#include "EditorUtils.h"
#include "PlainFind.h"

#include <algorithm>
#include <cstring>

namespace quillon {

namespace {
// How far short of what is read a regular-expression step's bound lies: room for the walks from
// before it, which read past it only as far as their matches might go.
constexpr std::size_t kMargin = 16384;
// Where a way in is first sought before the place needed; then twice as far each time.
constexpr std::size_t kFirstLook = 256;
// Within this many bytes after the line's start the search enters at the start.
constexpr std::size_t kNear = 4096;
// What the steps may read before they read far: twice the line read, and this many bytes more.
constexpr std::size_t kFarSlack = 4096;
} // namespace

TLineSearch::TLineSearch(const TEditor& Editor, TNulRows& NulRows, const TLineRegExpEx& Finder, bool Fold,
                         TBreakRule BreakRule)
    : FEditor(Editor), FNulRows(NulRows), FFinder(&Finder), FFold(Fold), FBreakRule(BreakRule) {}

TLineSearch::TLineSearch(const TEditor& Editor, TNulRows& NulRows, TChunkFind& Finder)
    : FEditor(Editor), FNulRows(NulRows), FPlain(&Finder) {}

std::optional<TLineHit> TLineSearch::First(int Row, std::size_t Start, std::size_t Limit) {
    std::size_t from = Enter(Row, Start);
    const std::size_t start = FShift + Start, limit = Limit == kNone ? kNone : FShift + Limit;
    for (std::size_t s = 0, e = 0; Step(from, s, e, limit) && s < limit;)
        if (e > s && s >= start) return TLineHit{FTop, s, e};
    return std::nullopt;
}

std::optional<TLineHit> TLineSearch::Last(int Row, std::size_t Start, std::size_t Limit,
                                          const std::function<bool(const TLineHit&)>& Take) {
    std::size_t back = 0;
    for (std::size_t step = kFirstLook;; step = std::min(step * 2, kPiece)) {
        const std::size_t in = Enter(Row, Start, back);
        const std::size_t end = std::min(FShift + Start, Limit == kNone ? kNone : FShift + Limit);
        std::optional<TLineHit> last;
        std::size_t from = in;
        for (std::size_t s = 0, e = 0; Step(from, s, e, end) && s < end;)
            if (e > s && Take(TLineHit{FTop, s, e})) last = TLineHit{FTop, s, e};
        if (FFar) return std::nullopt;
        if (last) return last;
        if (in == 0) return std::nullopt; // the line's start: every match before Start was seen
        // The matches before this way in, from one further back.
        Row = FTop;
        Start = in;
        back = step;
    }
}

std::size_t TLineSearch::Enter(int Row, std::size_t Start, std::size_t Back) {
    const int bound = MatchBound();
    int top = Row;
    FShift = 0;
    FCounted = bound < 0 && !FPlain;
    FRead = 0;
    FFar = false;
    // Near the line's start the search enters there: reading from it costs less than seeking a way in.
    while (FShift + Start < Back + kNear && WrappedAbove(top)) FShift += FEditor.RowView(--top).size();
    if (bound >= 0 && WrappedAbove(top)) {
        const auto m = static_cast<std::size_t>(bound);
        for (std::size_t look = kFirstLook; look <= kLookBack; look *= 2) {
            while (FShift + Start < Back + look + m && WrappedAbove(top)) FShift += FEditor.RowView(--top).size();
            if (!WrappedAbove(top)) break; // the line's start is near: the search enters there
            Open(top);
            if (const std::size_t in = WayIn(FShift + Start - Back, look, m); in != kNone) {
                if (!FNulRows.Above(FEditor, top)) return in;
                break; // the line's search ends before the way in: it is read from the start
            }
        }
    }
    while (WrappedAbove(top)) FShift += FEditor.RowView(--top).size();
    Open(top);
    return 0;
}

bool TLineSearch::WrappedAbove(int Row) const { return Row > 0 && FEditor.GetRowAttribute(Row - 1) == raWrapped; }

bool TNulRows::Above(const TEditor& Editor, int Top) {
    int r = Top;
    for (; r > 0 && Editor.GetRowAttribute(r - 1) == raWrapped; --r) {
        if (FFirst < r && r <= FEnd) { // the rows from here up to the line's start hold none
            r = FFirst;
            break;
        }
        const std::string_view row = Editor.RowView(r - 1);
        if (!row.empty() && std::memchr(row.data(), 0, row.size())) return true;
    }
    FEnd = r == FFirst ? std::max(FEnd, Top) : Top;
    FFirst = r;
    return false;
}

int TLineSearch::MatchBound() const {
    if (FPlain) return static_cast<int>(FPlain->Length());
    return FFinder->SearchReach() < 0 ? -1 : FFinder->MaxMatchBytes();
}

std::size_t TLineSearch::WayIn(std::size_t Target, std::size_t Look, std::size_t Bound) {
    // Matches that start before lo end before lo + Bound, where the places looked at begin.
    const std::size_t lo = Target - Look - Bound;
    std::size_t found = kNone, reach = 0; // reach: the furthest end of a match that starts before the place
    for (std::size_t at = 0; at <= Target; at += CharLength(FText, at)) {
        while (!FWhole && FText.size() < at + 2) Grow(kPiece);
        if (at >= FText.size()) break;
        if (at < lo) continue;
        if (reach <= at && at >= lo + Bound && at > 0) found = at;
        reach = std::max(reach, LongestAt(at));
    }
    return found;
}

std::size_t TLineSearch::LongestAt(std::size_t At) {
    if (FPlain) {
        while (!FWhole && FText.size() < At + FPlain->Length()) Grow(kPiece);
        if (FStale) FPlain->SetChunk(FText);
        FStale = false;
        return FPlain->OccursIn(At, At + 1) ? At + FPlain->Length() : At;
    }
    // The match and the character that ends its walk.
    const std::size_t span = static_cast<std::size_t>(FFinder->MaxMatchBytes()) + 4;
    while (!FWhole && FText.size() < At + span) Grow(kPiece);
    std::size_t s = 0, e = 0;
    std::size_t end = FFinder->MatchScan(std::string_view(FText).substr(At, span), s, e, 1) && s == 0 ? At + e : At;
    if (FBreakAt != kNone && end > At && end == FBreakAt + 1) end = FBreakAt + 2; // the search takes the whole CR LF
    return end;
}

void TLineSearch::Open(int Top) {
    FRows = FEditor.RowCount();
    FTop = FRow = Top;
    FRowPos = FBegin = 0;
    FText.clear();
    FWhole = false;
    FBreakAt = kNone;
    FNul = kNone;
    SetBound();
}

void TLineSearch::Grow(std::size_t Bytes) {
    for (std::size_t added = 0; added < Bytes && !FWhole;) {
        const std::string_view row = FEditor.RowView(FRow);
        std::size_t end = std::min(row.size(), FRowPos + (Bytes - added));
        if (end < row.size()) {
            end = static_cast<std::size_t>(CharStartOf(row, static_cast<int>(end), static_cast<int>(FRowPos)));
            if (end == FRowPos) end += CharLength(row, FRowPos);
        }
        const std::string_view piece = row.substr(FRowPos, end - FRowPos);
        if (const void* nul = FNul == kNone && !piece.empty() ? std::memchr(piece.data(), 0, piece.size()) : nullptr)
            FNul = FBegin + FText.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data());
        if (FFold)
            FText += LowerCaseFileName(piece);
        else
            FText += piece;
        added += piece.size();
        FRowPos = end;
        if (FRowPos < row.size()) continue;
        const int attr = FEditor.GetRowAttribute(FRow);
        if (attr == raWrapped && FRow + 1 < FRows) {
            ++FRow;
            FRowPos = 0;
            continue;
        }
        if (attr == raLineBreak) {
            FBreakAt = FBegin + FText.size();
            FText += "\r\n";
        }
        FWhole = true;
    }
    SetBound();
}

void TLineSearch::DropBefore(std::size_t At) {
    if (At - FBegin < kPiece + 2) return;
    const auto keep = static_cast<std::size_t>(CharStartOf(FText, static_cast<int>(At - FBegin - 1), 0));
    FText.erase(0, keep);
    FBegin += keep;
    SetBound();
}

void TLineSearch::SetBound() {
    FStale = true;
    const std::size_t margin = FPlain ? FPlain->Length() + 2 : kMargin;
    if (FWhole)
        FBound = kNone;
    else if (FText.size() <= margin)
        FBound = FBegin;
    else
        FBound = FBegin + static_cast<std::size_t>(CharStartOf(FText, static_cast<int>(FText.size() - margin), 0));
}

bool TLineSearch::Step(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until) {
    // A match at the LF of the line's CR LF counts from the CR: one byte more is searched.
    if (Until != kNone) ++Until;
    if (From >= std::min(Until, FNul)) return false;
    while (!FWhole && FBound <= From) Grow(kPiece);
    if (FPlain) return PlainStep(From, Start, End, Until);
    const bool found = RegExpStep(From, Start, End, Until);
    FFar = FCounted && FRead > 2 * (FBegin + FText.size()) + kFarSlack;
    return found && !FFar;
}

bool TLineSearch::RegExpStep(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until) {
    for (;;) {
        const std::string_view text = FText;
        const std::size_t until = std::min(Until, FNul);
        const std::size_t f = From - FBegin, bound = std::min(FWhole ? kNone : FBound, until);
        // A bound past what is read bounds nothing, and a search without one looks for the pattern's
        // literal first.
        const std::size_t before = bound >= FBegin + text.size() ? kNone : bound - FBegin;
        std::size_t next = f, s = 0, e = 0;
        const bool found = FFinder->FindFrom(text, next, s, e, before);
        if (!FWhole && f + FFinder->ReadEnd() >= text.size()) { // the rest of the line may decide
            Grow(text.size());
            continue;
        }
        FRead += FFinder->ReadEnd();
        if (found && FBegin + s < bound) {
            Start = FBegin + s;
            End = FBegin + e;
            From = FBegin + next;
            if (FBreakAt != kNone && End > Start) FBreakRule(FBreakAt, Start, End, From);
            return true;
        }
        // No match starts before the bound, and none after the line's first NUL.
        if (bound == until) return false;
        From = bound;
        DropBefore(From);
        while (!FWhole && FBound <= From) Grow(kPiece);
    }
}

bool TLineSearch::PlainStep(std::size_t& From, std::size_t& Start, std::size_t& End, std::size_t Until) {
    for (;;) {
        if (FStale) FPlain->SetChunk(FText);
        FStale = false;
        const std::size_t until = std::min(Until, FNul);
        const std::size_t bound = std::min(FWhole ? kNone : FBound, until);
        const std::size_t at = FPlain->Next(From - FBegin, bound == kNone ? kNone : bound - FBegin);
        From = FBegin + FPlain->Resume();
        if (at != kNone) {
            Start = FBegin + at;
            End = Start + FPlain->Length();
            return true;
        }
        if (bound == until) return false;
        DropBefore(From);
        while (!FWhole && FBound <= From) Grow(kPiece);
    }
}

} // namespace quillon
