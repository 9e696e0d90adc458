// TEditorEx: the find string's matches, and finding them one at a time.
#include "EditorEx.h"

#include "AnsiCase.h"
#include "CaretReach.h"
#include "PlainFind.h"

#include <algorithm>

namespace quillon {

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
    const std::string pattern = SearchPattern();
    const std::uint64_t version = ScreenStrings().Version();
    if (FMatchesFirst <= Row && Row <= FMatchesLast && FMatchesVersion == version && FMatchesPattern == pattern &&
        FMatchesOptions == FSearchOptions)
        return static_cast<int>(FMatches.size());
    FMatches.clear();
    FMatchesLast = -1; // kept only once collected: a bad pattern raises every time
    PrepareFinder(pattern);
    CollectLineMatches(LogicalLineText(Row), GetRowAttribute(LastRowOfLine(Row)) == raEndOfText, pattern, FMatches);
    if (Row >= 0) {
        FMatchesFirst = FMatchesRow = FirstRowOfLine(Row);
        FMatchesLast = LastRowOfLine(Row);
        FMatchesRowStart = 0;
        FMatchesVersion = version;
        FMatchesPattern = pattern;
        FMatchesOptions = FSearchOptions;
    }
    return static_cast<int>(FMatches.size());
}

void TEditorEx::PrepareFinder(const std::string& Pattern) {
    if (FSearchOptions & sfoRegExp) FFinder->SetRegExp(Pattern);
}

void TEditorEx::CollectLineMatches(std::string_view Line, bool EndsText, const std::string& Pattern,
                                   TFindMatchList& Matches) {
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
    const auto it =
        std::find_if(FMatches.begin(), FMatches.end(), [Start](const TFindMatch& m) { return m.Position > Start; });
    TCaretReach reach = NewCaretReach();
    if (it == FMatches.end() || !Offered(FirstRowOfLine(Row), *it, reach)) return std::nullopt;
    return *it;
}

std::optional<TFindMatch> TEditorEx::MatchUpTo(int Row, int Start) {
    CollectFindMatches(Row);
    const int first = FirstRowOfLine(Row);
    TCaretReach reach = NewCaretReach();
    const auto it = std::find_if(FMatches.rbegin(), FMatches.rend(),
                                 [&](const TFindMatch& m) { return m.Position <= Start && Offered(first, m, reach); });
    if (it == FMatches.rend()) return std::nullopt;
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
    if (const std::string pattern = SearchPattern(); UsesChunkFind(pattern)) return FindNextInChunks(pattern);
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
    if (const std::string pattern = SearchPattern(); UsesChunkFind(pattern)) return FindPrevInChunks(pattern);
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
// A plain find string that TChunkFind serves is sought in chunks of whole logical lines (about
// kSearchChunkSize bytes each), which hold the same matches at the same places as the lines do
// (PlainFind.h): the command then costs about one memmem over the text, not a copy and a search of
// every line. The rules of the line search still apply, line by line: only a match that the caret
// can select whole is offered (CaretReach.h); forwards, a line whose first match after the search
// start is not offered offers none; backwards, the last offered match of a line before the search
// start (the caret's line) is taken. A match never leaves its line, so a chunk of whole lines
// decides every match in it, and each chunk is read once.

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
    // first chunk starts with the caret's row, or the row before it for the character before a match.
    int top = row > 0 && GetRowAttribute(row - 1) == raWrapped ? row - 1 : row;
    // Where the search starts in the chunk: never past the caret's line.
    std::size_t start = static_cast<std::size_t>(std::max(NextSearchStart(top), 0));
    for (bool first = true;; first = false) {
        chunk.clear();
        lines.clear();
        starts.clear();
        if (top > 0 && GetRowAttribute(top - 1) == raWrapped) lines.push_back({top, 0});
        const int next = AppendRows(top, rows, chunk, lines, starts);
        if (first) start = std::min(start, lines.size() > 1 ? lines[1].Offset : chunk.size());
        // A chunk that ends inside a line decides only the matches that end, with the character after
        // them, before its end; the next chunk starts with a row before the others.
        const bool cut = next < rows && GetRowAttribute(next - 1) == raWrapped;
        const std::size_t decided = cut ? chunk.size() - std::min(chunk.size(), finder.Length() + 2) : chunk.size();
        finder.SetChunk(chunk);
        std::size_t line = 0;
        for (std::size_t at = finder.Next(start); at != std::string::npos && at < decided;) {
            while (line + 1 < lines.size() && lines[line + 1].Offset <= at) ++line;
            const TFindMatch match{static_cast<int>(at - lines[line].Offset) + 1, static_cast<int>(finder.Length())};
            TCaretReach reach = NewCaretReach();
            if (Offered(lines[line].Row, match, reach)) {
                MarkMatch(lines[line].Row, match, false);
                return true;
            }
            // The line's first match is not offered: the search goes on in the next line.
            at = line + 1 < lines.size() ? finder.Next(lines[line + 1].Offset) : std::string::npos;
        }
        if (next >= rows) return false;
        if (!cut) {
            top = next;
            start = 0;
            continue;
        }
        // The cut line goes on from the last row that starts before the undecided matches, and the
        // character before them.
        std::size_t k = starts.size() - 1;
        while (k > 1 && starts[k] + 2 > decided) --k;
        k = std::max<std::size_t>(k, 1);
        top += static_cast<int>(k);
        start = std::max(start, decided) - starts[k];
    }
}

bool TEditorEx::FindPrevInChunks(const std::string& Pattern) {
    const int rows = RowCount(); // a word wrap still being cut is finished first
    const TEditorScreenStrings& store = ScreenStrings();
    TChunkFind finder(Pattern, FSearchOptions & sfoMatchCase, FSearchOptions & sfoWholeWord);
    // The caret's line is searched before the search start, and alone; the lines above it in chunks.
    int caretLine = -1, top = rows, bottom = rows;
    std::size_t before = 0;
    if (Row() < rows) {
        caretLine = top = FirstRowOfLine(Row());
        bottom = LastRowOfLine(Row()) + 1;
        before = static_cast<std::size_t>(std::max(PrevSearchStart(caretLine), 0));
    } else {
        top = store.LinesAbove(rows, kSearchChunkSize);
    }
    std::string chunk;
    std::vector<TLineStart> lines;
    for (;;) {
        chunk.clear();
        lines.clear();
        store.AppendLines(top, bottom, std::string::npos, chunk, lines);
        finder.SetChunk(chunk);
        // The last match of the chunk that its line's bound leaves.
        std::optional<std::pair<int, TFindMatch>> last;
        std::size_t line = 0;
        TCaretReach reach = NewCaretReach();
        for (std::size_t at = finder.Next(0); at != std::string::npos; at = finder.Next(at + 1)) {
            for (; line + 1 < lines.size() && lines[line + 1].Offset <= at; ++line) reach.Forget(0);
            const std::size_t offset = at - lines[line].Offset;
            const TFindMatch match{static_cast<int>(offset) + 1, static_cast<int>(finder.Length())};
            if ((lines[line].Row != caretLine || offset < before) && Offered(lines[line].Row, match, reach))
                last = {lines[line].Row, match};
        }
        if (last) {
            MarkMatch(last->first, last->second, HitStyle() != hsCaret);
            return true;
        }
        if (top == 0) return false;
        bottom = top;
        top = store.LinesAbove(top, kSearchChunkSize);
    }
}

std::string TEditorEx::ReplacementText(std::string_view Replacement) {
    return WithCrLf(Replacement.substr(0, Replacement.find('\0')));
}

void TEditorEx::ReplaceHit(const std::string& Replacement, bool Backward) {
    if (HitStyle() != hsSelect) HitToSelection();
    // The caret goes behind the text as the rows hold it.
    const std::string with = ReplacementText(Replacement);
    SetSelText(with);
    if (Backward) SetSelStart(SelStart() - static_cast<int>(with.size()));
}
} // namespace quillon
