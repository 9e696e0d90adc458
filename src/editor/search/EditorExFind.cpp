// TEditorEx: the find string's matches, and finding them one at a time.
#include "EditorEx.h"

#include "AnsiCase.h"
#include "CaretReach.h"
#include "LineSearch.h"
#include "PlainFind.h"

#include <algorithm>

namespace quillon {

namespace {
bool HoldsNul(std::string_view S) { return S.find('\0') != std::string_view::npos; }
} // namespace

void TEditorEx::TakeWholeLineBreak(std::size_t Length, std::size_t& Start, std::size_t& End, std::size_t& Next) {
    if (Start == Length + 1) Start = Length;
    if (End == Length + 1) {
        End = Length + 2;
        Next = std::max(Next, End);
    }
}

std::string TEditorEx::WithCrLf(std::string_view S) {
    std::string r;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] != '\r' && S[i] != '\n') {
            r += S[i];
            continue;
        }
        r += "\r\n";
        if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
    }
    return r;
}

std::string TEditorEx::SearchPattern() const {
    return FSearchOptions & sfoMatchCase ? FFindString : LowerCaseFileName(FFindString);
}

int TEditorEx::CollectFindMatches(int Row) {
    if (KeepLineMatches(Row, FMarked)) {
        FMatchesRow = FMarked.First;
        FMatchesRowStart = 0;
    }
    return static_cast<int>(FMarked.Matches.size());
}

bool TEditorEx::Holds(const TKeptMatches& Kept, int Row) {
    return Kept.First <= Row && Row <= Kept.Last && Kept.Version == ScreenStrings().Version() &&
           Kept.Options == FSearchOptions && Kept.Pattern == SearchPattern();
}

bool TEditorEx::KeepLineMatches(int Row, TKeptMatches& Kept) {
    if (Holds(Kept, Row)) return false;
    const std::string pattern = SearchPattern();
    Kept.Matches.clear();
    Kept.Last = -1; // kept only once collected: a bad pattern raises every time
    PrepareFinder(pattern);
    CollectLineMatches(LogicalLineText(Row), GetRowAttribute(LastRowOfLine(Row)) == raEndOfText, pattern, Kept.Matches);
    if (Row >= 0) {
        Kept.First = FirstRowOfLine(Row);
        Kept.Last = LastRowOfLine(Row);
        Kept.Version = ScreenStrings().Version();
        Kept.Pattern = pattern;
        Kept.Options = FSearchOptions;
    }
    return true;
}

void TEditorEx::PrepareFinder(const std::string& Pattern) {
    if (FSearchOptions & sfoRegExp) FFinder->SetRegExp(Pattern);
}

void TEditorEx::CollectLineMatches(std::string_view Line, bool EndsText, const std::string& Pattern,
                                   TFindMatchList& Matches) {
    // A NUL ends the search of its line as the end of the text does.
    if (const std::size_t nul = Line.find('\0'); nul != std::string_view::npos) {
        Line = Line.substr(0, nul);
        EndsText = true;
    }
    std::string folded;
    if (!(FSearchOptions & sfoMatchCase)) Line = folded = LowerCaseFileName(Line);
    if (FSearchOptions & sfoRegExp) {
        // "$" matches before the line break under the CR LF separator.
        if (EndsText) {
            CollectRegExp(Line, Line.size(), Matches);
        } else {
            FLineAndBreak.assign(Line).append("\r\n");
            CollectRegExp(FLineAndBreak, Line.size(), Matches);
        }
    } else {
        CollectPlain(Line, Pattern, Matches);
    }
}

void TEditorEx::CollectRegExp(std::string_view Text, std::size_t LineLength, TFindMatchList& Matches) const {
    TLineMatches matches = FFinder->Matches(Text);
    std::size_t from = 0, start = 0, end = 0;
    while (matches.Next(from, start, end)) {
        if (end == start) continue;
        TakeWholeLineBreak(LineLength, start, end, from);
        Matches.push_back({static_cast<int>(start) + 1, static_cast<int>(end - start)});
    }
}

void TEditorEx::CollectPlain(std::string_view Line, std::string_view Pattern, TFindMatchList& Matches) const {
    if (Pattern.empty()) return;
    const bool wholeWord = FSearchOptions & sfoWholeWord;
    const int length = static_cast<int>(Pattern.size());
    std::size_t from = 0, start = 0;
    while (FindPlainFrom(Line, Pattern, from, start)) {
        const int position = static_cast<int>(start) + 1;
        if (!wholeWord || IsWholeWord(Line, position, length)) Matches.push_back({position, length});
    }
}

TCaretReach TEditorEx::NewCaretReach() const { return TCaretReach(ColumnLayout().TabSpaceCount); }

bool TEditorEx::Offered(int FirstRow, const TFindMatch& Match, TCaretReach& Reach) const {
    if (WordWrap()) return true;
    // Unwrapped, the row is the whole line.
    return Reach.Reaches(RowView(FirstRow), static_cast<std::size_t>(Match.Position - 1 + Match.Length));
}

// The matches lie in order and apart, so the ends of those after a match that is not offered lie
// further still: none of them is offered either.
std::optional<TFindMatch> TEditorEx::MatchAfter(int Row, int Start) {
    CollectFindMatches(Row);
    const TFindMatchList& matches = FMarked.Matches;
    const auto it =
        std::find_if(matches.begin(), matches.end(), [Start](const TFindMatch& m) { return m.Position > Start; });
    TCaretReach reach = NewCaretReach();
    if (it == matches.end() || !Offered(FirstRowOfLine(Row), *it, reach)) return std::nullopt;
    return *it;
}

std::optional<TFindMatch> TEditorEx::MatchUpTo(int Row, int Start) {
    CollectFindMatches(Row);
    const int first = FirstRowOfLine(Row);
    TCaretReach reach = NewCaretReach();
    const TFindMatchList& matches = FMarked.Matches;
    const auto it = std::find_if(matches.rbegin(), matches.rend(),
                                 [&](const TFindMatch& m) { return m.Position <= Start && Offered(first, m, reach); });
    if (it == matches.rend()) return std::nullopt;
    return *it;
}

void TEditorEx::MarkMatch(int FirstRow, const TFindMatch& Match, bool CaretToStart) {
    CancelSelection();
    SetCaretToLineOffset(FirstRow, Match.Position - 1);
    SetHitSelLength(Match.Length);
    if (CaretToStart) SetCaretToLineOffset(FirstRow, Match.Position - 1);
}

int TEditorEx::NextSearchStart(int First) const {
    return LineOffset(First, Row(), Col()) + (HitStyle() == hsCaret ? HitSelLength() : 0);
}

int TEditorEx::PrevSearchStart(int First) const { return LineOffset(First, Row(), Col()); }

bool TEditorEx::FindNext() {
    const std::string pattern = SearchPattern();
    if (UsesChunkFind(pattern)) return FindNextInChunks(pattern);
    if (FSearchOptions & sfoRegExp) return FindNextInLines(pattern);
    int row = Row();
    int first = FirstRowOfLine(row);
    std::optional<TFindMatch> match = MatchAfter(row, NextSearchStart(first));
    while (!match && row < RowCount()) {
        row = first = LastRowOfLine(row) + 1;
        match = MatchAfter(row, 0);
    }
    if (!match) return false;
    MarkMatch(first, *match, false);
    return true;
}

bool TEditorEx::FindPrev() {
    const std::string pattern = SearchPattern();
    if (UsesChunkFind(pattern)) return FindPrevInChunks(pattern);
    if (FSearchOptions & sfoRegExp) return FindPrevInLines(pattern);
    int row = Row();
    int first = FirstRowOfLine(row);
    std::optional<TFindMatch> match = MatchUpTo(row, PrevSearchStart(first));
    while (!match) {
        row = first - 1;
        if (row < 0) return false;
        first = FirstRowOfLine(row);
        const int length = static_cast<int>(LogicalLineText(row).size());
        match = MatchUpTo(row, length + 2);
    }
    MarkMatch(first, *match, HitStyle() != hsCaret);
    return true;
}

// ---- The Find command over chunks of lines
//
// A plain find string is sought in chunks of whole logical lines (about kSearchChunkSize bytes each),
// which hold the same matches at the same places as the lines do (PlainFind.h): the command then
// costs about one memmem over the text, not a copy and a search of every line. The rules of the line
// search still apply, line by line: only a match that the caret can select whole is offered
// (CaretReach.h); forwards, a line whose first match after the search start is not offered offers
// none; backwards, the last offered match of a line before the search start (the caret's line) is
// taken. A match never leaves its line, so a chunk of whole lines decides every match in it, and each
// chunk is read once. A line cut at the start of a chunk is searched from a row whose start lies
// inside no occurrence, so that the search passes over the same overlapping occurrences as the
// search of the whole line; a line cut at the end of a chunk goes on in the next where its search
// stopped.

bool TEditorEx::UsesChunkFind(const std::string& Pattern) const {
    return !(FSearchOptions & sfoRegExp) && TChunkFind::Serves(Pattern);
}

int TEditorEx::AppendRows(int Row, int End, std::string& Chunk, std::vector<TLineStart>& Lines,
                          std::vector<std::size_t>& Starts) const {
    bool lineStart = Row == 0 || GetRowAttribute(Row - 1) != raWrapped;
    for (; Row < End && Chunk.size() < kSearchChunkSize; ++Row) {
        if (lineStart) Lines.push_back({Row, Chunk.size()});
        Starts.push_back(Chunk.size());
        // Unwrapped, no match offered reaches past the caret's last column, nor does a whole word look
        // further than the character after it: a long row is read only as far as that.
        const std::string_view row = RowView(Row);
        Chunk += WordWrap() ? row : row.substr(0, kColumnLimit + 4);
        const int attr = GetRowAttribute(Row);
        if (attr == raLineBreak) Chunk += "\r\n";
        lineStart = attr != raWrapped;
    }
    return Row;
}

bool TEditorEx::FindNextInChunks(const std::string& Pattern) {
    const int rows = RowCount(); // a word wrap still being cut is finished first
    const int row = Row();
    if (row >= rows) return false;
    TChunkFind finder(Pattern, FSearchOptions & sfoMatchCase, FSearchOptions & sfoWholeWord);
    std::string chunk;
    std::vector<TLineStart> lines;
    std::vector<std::size_t> starts;
    // A chunk starts with row top; a line cut there counts its matches from there, which the caret
    // reaches without a walk over the rows of the line before (a line may hold a million rows). The
    // first chunk starts with a row of the caret's line at or before it, at a way in (LineSearch.h)
    // from which the line's search goes on: where the search starts in the chunk (never past the
    // caret's line), and where the line's search goes on (matches before the start are passed over as
    // the line's search passes them).
    TLineSearch entry(*this, NulRows(), finder);
    const auto caretStart = static_cast<std::size_t>(std::max(NextSearchStart(row), 0));
    std::size_t from = entry.Enter(row, caretStart), start = entry.Shift() + caretStart;
    int top = entry.Top();
    for (bool caretLine = true;;) {
        chunk.clear();
        lines.clear();
        starts.clear();
        if (top > 0 && GetRowAttribute(top - 1) == raWrapped) lines.push_back({top, 0});
        const int next = AppendRows(top, rows, chunk, lines, starts);
        // A chunk that ends inside a line decides only the matches that end, with the character after
        // them, before its end; the next chunk starts with a row before the others.
        const bool cut = next < rows && GetRowAttribute(next - 1) == raWrapped;
        if (caretLine && (lines.size() > 1 || !cut)) {
            start = std::min(start, lines.size() > 1 ? lines[1].Offset : chunk.size());
            caretLine = false;
        }
        const std::size_t decided = cut ? chunk.size() - std::min(chunk.size(), finder.Length() + 2) : chunk.size();
        finder.SetChunk(chunk);
        std::size_t line = 0, clear = 0; // the bytes of the line from clear back to its start hold no NUL
        for (std::size_t at = finder.Next(from, decided); at != std::string::npos;) {
            if (at < start) {
                at = finder.Next(at + finder.Length(), decided);
                continue;
            }
            while (line + 1 < lines.size() && lines[line + 1].Offset <= at) ++line;
            clear = std::max(clear, lines[line].Offset);
            const bool ended = HoldsNul(std::string_view(chunk).substr(clear, at - clear));
            clear = at;
            const TFindMatch match{static_cast<int>(at - lines[line].Offset) + 1, static_cast<int>(finder.Length())};
            TCaretReach reach = NewCaretReach();
            if (!ended && Offered(lines[line].Row, match, reach)) {
                MarkMatch(lines[line].Row, match, false);
                return true;
            }
            // The line's first match is not offered, or a NUL ended its search before it: the search
            // goes on in the next line.
            at = line + 1 < lines.size() ? finder.Next(lines[line + 1].Offset, decided) : std::string::npos;
        }
        if (next >= rows) return false;
        if (!cut) {
            top = next;
            start = from = 0;
            continue;
        }
        // The cut line goes on from the last row that starts before the undecided matches, and the
        // character before them; unless a NUL before that row ended its search: then the next line.
        std::size_t k = starts.size() - 1;
        while (k > 1 && starts[k] + 2 > decided) --k;
        k = std::max<std::size_t>(k, 1);
        const std::size_t cutLine = lines.back().Offset;
        if (starts[k] > cutLine && HoldsNul(std::string_view(chunk).substr(cutLine, starts[k] - cutLine))) {
            top = LastRowOfLine(next - 1) + 1;
            start = from = 0;
            if (top >= rows) return false;
            continue;
        }
        top += static_cast<int>(k);
        start = std::max(start, decided) - starts[k];
        from = finder.Resume() - starts[k];
    }
}

bool TEditorEx::FindPrevInChunks(const std::string& Pattern) {
    const int rows = RowCount(); // a word wrap still being cut is finished first
    const TEditorScreenStrings& store = ScreenStrings();
    TChunkFind finder(Pattern, FSearchOptions & sfoMatchCase, FSearchOptions & sfoWholeWord);
    // The caret's line is searched before the search start, and alone, in pieces; the lines above it
    // in chunks, but one that fills a chunk alone, which is searched in pieces too.
    TLineSearch line(*this, NulRows(), finder);
    int bottom = rows;
    if (Row() < rows) {
        if (FindPrevInLine(line, Row(), static_cast<std::size_t>(std::max(PrevSearchStart(Row()), 0)), bottom))
            return true;
    }
    std::string chunk;
    std::vector<TLineStart> lines;
    for (int top = bottom; bottom > 0; bottom = top) {
        top = store.LinesAbove(bottom, kSearchChunkSize);
        if (top == FirstRowOfLine(bottom - 1)) {
            if (FindPrevInLine(line, bottom - 1, RowView(bottom - 1).size() + 2, top)) return true;
            continue;
        }
        chunk.clear();
        lines.clear();
        store.AppendLines(top, bottom, std::string::npos, chunk, lines);
        finder.SetChunk(chunk);
        // The last match of the chunk that the caret can select.
        std::optional<std::pair<int, TFindMatch>> last;
        std::size_t at = finder.Next(0);
        TCaretReach reach = NewCaretReach();
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::size_t end = k + 1 < lines.size() ? lines[k + 1].Offset : chunk.size();
            // A NUL ends the search of its line.
            const std::size_t nul = std::string_view(chunk).substr(0, end).find('\0', lines[k].Offset);
            const std::size_t searched = std::min(end, nul);
            reach.Forget(0);
            for (; at < end; at = finder.Next(at + finder.Length())) {
                const TFindMatch match{static_cast<int>(at - lines[k].Offset) + 1, static_cast<int>(finder.Length())};
                if (at < searched && Offered(lines[k].Row, match, reach)) last = {lines[k].Row, match};
            }
        }
        if (last) {
            MarkMatch(last->first, last->second, HitStyle() != hsCaret);
            return true;
        }
    }
    return false;
}

// ---- The Find command for a regular expression, line by line in pieces (LineSearch.h)
//
// A line whose steps read far (LineSearch.h) is answered from its matches collected at once, which
// stay kept (FSearched) while the text and the find string stay as they are: a run of presses in that
// line, as the Replace command's No answers make, collects it once. Unwrapped, a row is read only as
// far as a hit that the caret reaches may start (CaretReach.h); which hits it offers is the caret's
// reach alone, on every path.

namespace {
TFindMatch MatchOf(const TLineHit& Hit) {
    return {static_cast<int>(Hit.Start) + 1, static_cast<int>(Hit.End - Hit.Start)};
}
TLineHit HitOf(int Top, const TFindMatch& Match) {
    const auto start = static_cast<std::size_t>(Match.Position - 1);
    return {Top, start, start + static_cast<std::size_t>(Match.Length)};
}
// The first of Matches that starts at or after At.
TFindMatchList::const_iterator MatchFrom(const TFindMatchList& Matches, std::size_t At) {
    return std::partition_point(Matches.begin(), Matches.end(),
                                [At](const TFindMatch& m) { return static_cast<std::size_t>(m.Position - 1) < At; });
}
} // namespace

const TEditorEx::TKeptMatches& TEditorEx::SearchedLine(int Row) {
    KeepLineMatches(Row, FSearched);
    return FSearched;
}

std::size_t TEditorEx::SearchedRowStart(int Row) const {
    std::size_t start = 0;
    for (int r = FSearched.First; r < Row; ++r) start += RowView(r).size();
    return start;
}

std::optional<TLineHit> TEditorEx::FirstInLine(TLineSearch& Line, int Row, std::size_t Start) {
    if (!Holds(FSearched, Row)) {
        const std::optional<TLineHit> hit =
            Line.First(Row, Start, WordWrap() ? TLineSearch::kNone : TCaretReach::kStartsBefore);
        if (!Line.ReadFar()) return hit;
    }
    const TKeptMatches& line = SearchedLine(Row);
    const auto it = MatchFrom(line.Matches, SearchedRowStart(Row) + Start);
    if (it == line.Matches.end()) return std::nullopt;
    return HitOf(line.First, *it);
}

int TEditorEx::LastSearchedRow(const TLineSearch& Line, int Row) {
    if (Holds(FSearched, Row)) return FSearched.Last;
    return Line.Whole() ? Line.LastRow() : LastRowOfLine(Row);
}

bool TEditorEx::FindPrevInLine(TLineSearch& Search, int Row, std::size_t Start, int& Top) {
    TCaretReach reach = NewCaretReach();
    const auto offered = [&](const TLineHit& h) { return Offered(h.Top, MatchOf(h), reach); };
    const std::size_t limit = WordWrap() ? TLineSearch::kNone : TCaretReach::kStartsBefore;
    const bool kept = Holds(FSearched, Row);
    std::optional<TLineHit> hit;
    if (!kept) {
        hit = Search.Last(Row, Start, limit, offered);
        Top = Search.Top();
    }
    if (kept || Search.ReadFar()) {
        const TKeptMatches& line = SearchedLine(Row);
        Top = line.First;
        // The matches before Start, and unwrapped (the row is the line) before the limit.
        const auto end = MatchFrom(line.Matches, std::min(SearchedRowStart(Row) + Start, limit));
        const auto it = std::find_if(std::make_reverse_iterator(end), line.Matches.rend(),
                                     [&](const TFindMatch& m) { return offered(HitOf(line.First, m)); });
        if (it != line.Matches.rend()) hit = HitOf(line.First, *it);
    }
    if (!hit) return false;
    MarkMatch(hit->Top, MatchOf(*hit), HitStyle() != hsCaret);
    return true;
}

bool TEditorEx::FindNextInLines(const std::string& Pattern) {
    PrepareFinder(Pattern);
    const int rows = RowCount(); // a word wrap still being cut is finished first
    TLineSearch line(*this, NulRows(), *FFinder, !(FSearchOptions & sfoMatchCase), &TakeWholeLineBreak);
    int row = Row();
    for (auto start = static_cast<std::size_t>(std::max(NextSearchStart(row), 0)); row < rows; start = 0) {
        if (const std::optional<TLineHit> hit = FirstInLine(line, row, start)) {
            TCaretReach reach = NewCaretReach();
            if (Offered(hit->Top, MatchOf(*hit), reach)) {
                MarkMatch(hit->Top, MatchOf(*hit), false);
                return true;
            }
        }
        row = LastSearchedRow(line, row) + 1;
    }
    return false;
}

bool TEditorEx::FindPrevInLines(const std::string& Pattern) {
    PrepareFinder(Pattern);
    const int rows = RowCount(); // a word wrap still being cut is finished first
    TLineSearch line(*this, NulRows(), *FFinder, !(FSearchOptions & sfoMatchCase), &TakeWholeLineBreak);
    int row = std::min(Row(), rows), top = rows;
    if (row < rows && FindPrevInLine(line, row, static_cast<std::size_t>(std::max(PrevSearchStart(row), 0)), top))
        return true;
    for (row = top - 1; row >= 0; row = top - 1)
        if (FindPrevInLine(line, row, RowView(row).size() + 2, top)) return true;
    return false;
}

std::string TEditorEx::ReplacementText(std::string_view Replacement) {
    return WithCrLf(Replacement.substr(0, Replacement.find('\0')));
}

void TEditorEx::ReplaceHit(const std::string& Replacement, bool Backward) {
    if (HitStyle() != hsSelect) HitToSelection();
    // The caret goes behind the text as the rows hold it; backwards before it, where the hit started:
    // past the column limit of an unwrapped row the caret behind the text stands clamped, so it
    // tells nothing of where the text begins.
    const int start = SelStart();
    SetSelText(ReplacementText(Replacement));
    if (Backward) SetSelStart(start);
}
} // namespace quillon
