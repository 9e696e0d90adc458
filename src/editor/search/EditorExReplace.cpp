// TEditorEx: replacing every occurrence at once.
#include "EditorEx.h"

#include "AnsiCase.h"
#include "EditorUtils.h"
#include "GapText.h"
#include "PlainFind.h"
#include "ReplaceStates.h"

#include <algorithm>

namespace quillon {

bool TEditorEx::ScanStep(std::string_view Work, std::size_t Base, const std::string& Pattern, std::size_t From,
                         int Reach, std::size_t BreakAt, std::size_t Before, TScanStep& Step) const {
    From -= Base;
    Step.Next = From;
    if (FSearchOptions & sfoRegExp) {
        const bool found = FFinder->FindFrom(Work, Step.Next, Step.Start, Step.End, Before - std::min(Before, Base));
        // With nothing left to search, the end of Work tells that there is no match.
        const std::size_t readEnd = From < Work.size() ? From + FFinder->ReadEnd() : Work.size();
        if (!found) {
            Step.ReadEnd = Base + readEnd;
            return false;
        }
        Step.Counted = Step.End > Step.Start;
        if (Step.Counted && BreakAt != std::string::npos)
            TakeWholeLineBreak(BreakAt - Base, Step.Start, Step.End, Step.Next);
        Step.ReadEnd = std::max(readEnd, Step.End);
        Step.Passed = From + FFinder->PassedEnd();
    } else {
        if (Pattern.empty() || !FindPlainFrom(Work, Pattern, Step.Next, Step.Start)) return false;
        Step.End = Step.Next;
        Step.Counted = !(FSearchOptions & sfoWholeWord) ||
                       IsWholeWord(Work, static_cast<int>(Step.Start) + 1, static_cast<int>(Pattern.size()));
        Step.ReadEnd = Step.Passed = Step.Start + static_cast<std::size_t>(Reach);
    }
    // The search steps through the characters from From as this walk does; what it decided at a
    // character before Start - Reach + 1 read nothing from Start on.
    Step.Resume = From;
    if (Reach >= 0 && Step.Start + 1 >= From + static_cast<std::size_t>(Reach)) {
        const std::size_t last = Step.Start + 1 - static_cast<std::size_t>(Reach);
        Step.Resume = StartsChar(Work, From, last) ? last : last - 1;
    }
    for (std::size_t* offset : {&Step.Start, &Step.End, &Step.Next, &Step.Resume, &Step.ReadEnd, &Step.Passed})
        *offset += Base;
    return true;
}

// A plain step reads the occurrence and, for a whole word, the character after it (two bytes); a
// regular expression step as far as the finder's reach.
int TEditorEx::SearchReach(const std::string& Pattern) const {
    if (!(FSearchOptions & sfoRegExp))
        return static_cast<int>(Pattern.size()) + (FSearchOptions & sfoWholeWord ? 2 : 0);
    return FFinder->SearchReach();
}

// ---- Replacing every occurrence
//
// Replacing one occurrence at a time moves the caret, scrolls and paints, and records an undo step
// for each. ReplaceAll instead runs the same searches over a copy of the text and writes the
// changed part back in one change. After each replacement FindNext searches the caret's logical line
// again from its start: a later match may begin inside or right after the text just inserted, whole
// words see the new neighbours, a match found before it may now reach into it and hide one after it,
// and backwards a match may start before the replacement and end inside it. ReplaceAll keeps the
// steps of that search (see TScanStep) and repeats only those that read the changed text: a step
// that read nothing from the replacement on finds the same in the new line, and each step depends
// only on the text from where it searched. So it finds exactly what the search from the start
// finds, in time that grows with the line, not with the line times its replacements, unless a
// regular expression reads far from each place it tries (".*", or "a$" in a long run of a's).
//
// The line of the search is the caret's logical line of the text as it now stands: a match that
// takes the line break joins the next line to it, and a replacement holding line breaks cuts it,
// the search going on in the piece the caret stands in (forwards the last, backwards the first).
// The search goes on from where the replacement leaves the caret in the text: forwards after it,
// backwards before it. Every replacement takes at least one byte, so forwards the text after that
// place, backwards the text before it, shrinks with each one: the replacements always end.
// A NUL ends the search of its line, on every path of the Find command: the line is searched up to
// its first NUL (SearchEnd), which no replacement passes.
//
// The text is held with a gap that follows the replacements (TGapText), so that a replacement of
// another length moves only the bytes between the gap and it, never the rest of the text. Backwards
// the searches read the line before the gap: they seek only matches before the replacement, which
// read past it only as far as their walks do, so the gap stays a little past the replacement and
// moves on only when a step reads up to it.
//
// TReplaceWalk holds the walk: ReplaceNextHit searches the line for its next hit, Rescan is the
// re-scan rule (which kept steps a replacement drops and where the search reads again),
// ReplaceForward and NextLineForward the forward walk, ReplaceBackward and NextLineBackward the
// backward walk.

void TEditorEx::AddSpanBefore(std::vector<TSpan>& Spans, std::size_t Start, std::size_t End, std::size_t NewLength,
                              std::size_t LineEnd) {
    std::size_t end = End, oldEnd = End;
    std::ptrdiff_t shift = 0; // the text as it stands less the old text, after the spans merged so far
    while (!Spans.empty()) {
        const TSpan& b = Spans.back();
        const std::size_t bStart = b.Pos + static_cast<std::size_t>(shift);
        if (bStart > end && (bStart > end + kJoinGap || bStart > LineEnd)) break;
        const std::size_t bEnd = bStart + b.NewLength;
        shift += static_cast<std::ptrdiff_t>(b.NewLength) - static_cast<std::ptrdiff_t>(b.OldLength);
        if (bEnd >= end) {
            end = bEnd;
            oldEnd = b.Pos + b.OldLength;
        } else {
            oldEnd = end - static_cast<std::size_t>(shift);
        }
        Spans.pop_back();
    }
    Spans.push_back({Start, oldEnd - Start, end - Start + NewLength - (End - Start)});
}

void TEditorEx::AddSpanAfter(std::vector<TSpan>& Spans, std::size_t Pos, std::size_t OldLength, std::size_t NewLength,
                             std::size_t LineStart, std::ptrdiff_t& Shift) {
    const std::size_t oldPos = Pos - static_cast<std::size_t>(Shift);
    const std::size_t lastEnd =
        Spans.empty() ? 0 : Spans.back().Pos + Spans.back().OldLength + static_cast<std::size_t>(Shift);
    if (!Spans.empty() && lastEnd >= LineStart && Pos - lastEnd <= kJoinGap) {
        TSpan& last = Spans.back();
        last.NewLength += Pos - lastEnd + NewLength;
        last.OldLength = oldPos + OldLength - last.Pos;
    } else {
        Spans.push_back({oldPos, OldLength, NewLength});
    }
    Shift += static_cast<std::ptrdiff_t>(NewLength) - static_cast<std::ptrdiff_t>(OldLength);
}

const TEditorEx::TScanStep* TEditorEx::TStepStack::Last() const {
    if (!Kept.empty()) return &Kept.back();
    return Marks.empty() ? nullptr : &Marks.back();
}

void TEditorEx::TStepStack::Push(TScanStep& Step, bool Backward) {
    const TScanStep* last = Last();
    Step.ReadBefore = std::max(Step.ReadEnd, last ? last->ReadBefore : 0);
    Kept.push_back(Step);
    if (Backward && Kept.size() >= 2 * kStepRun) {
        Marks.push_back(Kept[kStepRun - 1]);
        Kept.erase(Kept.begin(), Kept.begin() + kStepRun);
    }
}

// ReadBefore grows along the steps. The settled ones go once they are half the steps, so that each
// step is moved about once.
void TEditorEx::TStepStack::Settle(std::size_t From) {
    const auto settled =
        std::partition_point(Kept.begin(), Kept.end(), [From](const TScanStep& s) { return s.ReadBefore <= From; });
    const auto count = static_cast<std::size_t>(settled - Kept.begin());
    if (count > 1 && 2 * count > Kept.size()) Kept.erase(Kept.begin(), settled - 1);
}

void TEditorEx::TStepStack::Clear() {
    Kept.clear();
    Marks.clear();
}

template <typename TLineStep>
std::optional<TEditorEx::TScanStep> TEditorEx::HitAfter(const TLineStep& Step, std::size_t Start, std::size_t& From,
                                                        TStepStack& Steps, bool& Short) {
    TScanStep step;
    while (Step(From, std::string::npos, step, Short)) {
        if (Short) return std::nullopt;
        Steps.Push(step, false);
        From = step.Next;
        if (step.Counted && step.Start >= Start) return step;
    }
    return std::nullopt;
}

template <typename TLineStep, typename TOffered>
std::optional<TEditorEx::TScanStep> TEditorEx::HitBefore(const TLineStep& Step, std::size_t Start,
                                                         const TOffered& Offered, std::size_t& From, TStepStack& Steps,
                                                         bool& Short) {
    // Only matches before Start are sought, so a step reads past it no further than its walks; one at
    // the LF of the line break is taken from the CR before it.
    for (;;) {
        TScanStep step;
        for (bool more = true; more;) {
            more = Step(From, Start + 1, step, Short) && step.Start < Start;
            if (Short) return std::nullopt;
            if (!more) break;
            Steps.Push(step, true);
            From = step.Next;
        }
        const auto hit = std::find_if(Steps.Kept.rbegin(), Steps.Kept.rend(), [&](const TScanStep& s) {
            return s.Counted && s.Start < Start && Offered(s.End);
        });
        if (hit != Steps.Kept.rend()) return *hit;
        if (Steps.Marks.empty()) return std::nullopt;
        // The hit lies further back: the last marked run's steps are made again from the mark before
        // it, up to the steps kept (they are passed over, none of them is a hit).
        if (!Steps.Kept.empty()) Start = Steps.Kept.front().Start;
        Steps.Kept.clear();
        Steps.Marks.pop_back();
        From = Steps.Marks.empty() ? 0 : Steps.Marks.back().Next;
    }
}

std::size_t TEditorEx::RowsStart(int Row) const {
    std::size_t offset = 0;
    for (int r = 0; r < Row && r < RowCount(); ++r)
        offset += RowView(r).size() + (GetRowAttribute(r) == raLineBreak ? 2 : 0);
    return offset;
}

namespace {
// Backwards with an unbounded reach, how far past a replacement the gap leaves the line to read at
// first (doubled while a step reads up to the gap, so that the bytes moved per replacement are about
// what its search reads).
constexpr std::size_t kAhead = 32;
// What a step may read past where the next one starts before it counts against the budget of plain
// steps (see TReplaceWalk::Budget).
constexpr std::size_t kOverread = 16;
} // namespace

struct TEditorEx::TReplaceWalk {
    TReplaceWalk(TEditorEx& Editor, const std::string& Pattern, const std::string& With, const std::string& WorkWith,
                 bool Backward, TReplacePlan& Plan);

    TEditorEx& Editor;
    const std::string& Pattern;
    const std::string& With;     // the replacement
    const std::string& WorkWith; // the replacement as the search reads it
    const bool Backward, RegExp, Fold;
    const std::size_t FirstBreak, LastBreak; // of With
    const int Reach;
    TReplacePlan& Plan;
    TGapText Text, Folded;
    TGapText& Work; // the text as the search reads it
    // The caret's logical line: its first row (backwards, a row of the text before any replacement),
    // its offset, its length and whether a line break follows it; where the search of it starts.
    int First = 0;
    std::size_t LineStart = 0, Length = 0, SearchFrom = 0;
    bool LineBreak = false;
    // The line's first NUL (an offset of the line), where its search ends; npos: none. A hit lies
    // before it, and the replacements hold none.
    std::size_t Nul = std::string::npos;
    // Backwards, the lines after the caret's line, from the last to the next one: their lengths and
    // breaks, for a match that joins one to the line.
    std::vector<std::pair<std::size_t, bool>> Below;
    TCaretReach CaretReach;
    TStepStack Steps;
    std::size_t Next = 0; // where the search of the line goes on
    std::vector<TSpan> Spans;
    std::ptrdiff_t Shift = 0; // forwards: the text as it stands less the old text, before the caret
    std::size_t Ahead = kAhead;
    // The kept reverse states of the line (ReplaceStates.h), which its steps use once UseStates is set:
    // when the steps of a regular expression of unbounded reach have read more than Budget bytes of it
    // past where the steps after them start (a far-reading pattern reads the rest of the line for every
    // match; an ordinary one a character after it).
    TReplaceStates States;
    bool UseStates = false, Reread = false; // Reread: the states were read again in this line
    std::ptrdiff_t Budget = 0;

    // Readies the search of the line from its start.
    void StartLine() {
        Nul = NulIn(0);
        Steps.Clear();
        Next = 0;
        UseStates = Reread = false;
        Budget = RegExp && Reach < 0 ? 4 * static_cast<std::ptrdiff_t>(Length) + 256 : PTRDIFF_MAX;
    }
    // Where the search of the line ends: at its first NUL, else at its end (with the line break a
    // regular expression sees).
    std::size_t SearchEnd() const { return Nul != std::string::npos ? Nul : Length + (RegExp && LineBreak ? 2 : 0); }
    // The line's first NUL at or after From, npos when none.
    std::size_t NulIn(std::size_t From) const {
        const std::size_t at = Work.Find('\0', LineStart + From, LineStart + Length);
        return at == std::string::npos ? at : at - LineStart;
    }
    // A step of the search of the line from its kept states.
    bool StateStep(std::size_t From, std::size_t Before, TScanStep& Step) const;
    // Counts the bytes a step read past From (where the next step starts, or its own start when it
    // found nothing), less kOverread, against Budget; once it is spent the states are read. True when
    // the walk switched to them: the search of the line then starts again with them.
    bool SwitchesToStates(std::size_t From, std::size_t ReadEnd);
    // Whether the kept states still hold (read again once per line when the automaton dropped them);
    // when they do not, the steps of the line are searched again from its start without them.
    bool KeepStates();
    // After the hit [Pos, End) was replaced, the line's states follow the text, and the kept steps
    // that looked at what changed go (Rescan).
    void FollowStates(std::size_t Pos, std::size_t End, bool Fresh);

    // The end of the line that goes on at From, and whether a line break follows it.
    std::size_t LineEnd(std::size_t From, bool& Break) const {
        const std::size_t end = Work.Find('\r', From);
        Break = end != std::string::npos;
        return Break ? end : Work.Size();
    }
    // Whether the caret can select a match of the line that ends at End (CaretReach.h).
    bool Offered(std::size_t End) {
        const auto lineByte = [this](std::size_t K) { return Text[LineStart + K]; };
        return Editor.WordWrap() || CaretReach.Reaches(lineByte, Length, End);
    }
    // Where a backward search of the line starts: behind its end, or without word wrap behind the
    // last byte a hit the caret can select may start at (a byte takes at least one column).
    std::size_t BackwardStart() const {
        return Editor.WordWrap() ? Length + 2 : std::min<std::size_t>(Length + 2, TCaretReach::kStartsBefore);
    }
    void MoveGap(std::size_t Gap) {
        Text.MoveGap(Gap);
        if (Fold) Folded.MoveGap(Gap);
    }
    // The search of the line from Next on, up to a hit that is replaced, or (backwards) up to the end
    // of the line's readable part, which then grows; false once the line holds no further hit.
    bool ReplaceNextHit();
    // The re-scan rule: once [Pos, ...) of the line is replaced, the kept steps that read it go, and
    // Next moves back to where the search must read the line again.
    void Rescan(std::size_t Pos, std::string_view View, std::size_t Base);
    // Replaces [Pos, End) of the line by With; whether the match took the line break (the caller
    // then joins the next line to it), else Length follows the replacement.
    bool Replace(std::size_t Pos, std::size_t End);
    // The forward walk: the hit [Pos, End) replaced in View (the line's readable part, from its
    // offset Base on), the search goes on after it; then in the next line, while there is one.
    void ReplaceForward(std::size_t Pos, std::size_t End, std::string_view View, std::size_t Base);
    bool NextLineForward();
    // The backward walk: the hit [Pos, End) replaced, the search goes on before it; then in the
    // line before, while there is one.
    void ReplaceBackward(std::size_t Pos, std::size_t End);
    bool NextLineBackward();
};

TEditorEx::TReplaceWalk::TReplaceWalk(TEditorEx& Editor, const std::string& Pattern, const std::string& With,
                                      const std::string& WorkWith, bool Backward, TReplacePlan& Plan)
    : Editor(Editor), Pattern(Pattern), With(With), WorkWith(WorkWith), Backward(Backward),
      RegExp(Editor.FSearchOptions & sfoRegExp), Fold(!(Editor.FSearchOptions & sfoMatchCase)),
      FirstBreak(With.find('\r')), LastBreak(With.rfind('\r')), Reach(Editor.SearchReach(Pattern)), Plan(Plan),
      Text(Backward), Folded(Backward), Work(Fold ? Folded : Text), CaretReach(Editor.NewCaretReach()),
      States(*Editor.FFinder, Work) {
    {
        std::string whole = Editor.ScreenStrings().GetRowsText(0, Editor.RowCount());
        if (Fold) {
            std::string low = LowerCaseFileName(whole);
            Folded.Take(low);
        }
        Text.Take(whole);
    }
    First = Editor.FirstRowOfLine(std::min(Editor.Row(), Editor.RowCount() - 1));
    LineStart = Editor.RowsStart(First);
    Length = LineEnd(LineStart, LineBreak) - LineStart;
    if (!Backward)
        SearchFrom = static_cast<std::size_t>(std::max(Editor.NextSearchStart(First), 0));
    else if (Editor.Row() >= Editor.RowCount())
        SearchFrom = BackwardStart();
    else
        SearchFrom = static_cast<std::size_t>(std::max(Editor.PrevSearchStart(First), 0));
    if (Backward && LineBreak) {
        const std::size_t next = LineStart + Length + 2;
        bool nextBreak = false;
        Below.emplace_back(LineEnd(next, nextBreak) - next, nextBreak);
    }
}

bool TEditorEx::TReplaceWalk::ReplaceNextHit() {
    // The line as CollectLineMatches searches it, as far as it lies on the read side of the gap.
    const std::size_t viewEnd = LineStart + SearchEnd();
    const std::size_t viewStart = std::max(Work.Base(), LineStart);
    const std::string_view read = Work.Read();
    std::string_view view =
        read.substr(viewStart - Work.Base(), std::min(viewEnd, Work.Base() + read.size()) - viewStart);
    const std::size_t base = viewStart - LineStart;
    // Backwards the steps that find matches before SearchFrom read no further than the reach past it;
    // with an unbounded reach, a step that read up to the end of a cut line may answer otherwise on
    // the whole.
    if (Backward && Reach >= 0)
        view = view.substr(0, std::min(view.size(), SearchFrom + static_cast<std::size_t>(Reach) - base));
    const std::size_t workEnd = base + view.size();
    const bool cut = Backward && Reach < 0 && viewStart + view.size() < viewEnd;
    const std::size_t breakAt = RegExp && LineBreak ? Length : std::string::npos;
    bool restart = false;
    const auto step = [&](std::size_t From, std::size_t Before, TScanStep& Step, bool& Short) {
        if (UseStates) {
            Short = restart = !KeepStates();
            return !Short && StateStep(From, Before, Step);
        }
        const bool found = Editor.ScanStep(view, base, Pattern, From, Reach, breakAt, Before, Step);
        Short = cut && Step.ReadEnd >= workEnd;
        if (!Short && RegExp && SwitchesToStates(found ? std::max(From, Step.Next) : From, Step.ReadEnd))
            Short = restart = true;
        return found;
    };
    bool shortView = false;
    const auto offered = [this](std::size_t End) { return Offered(End); };
    const std::optional<TScanStep> hit = Backward ? Editor.HitBefore(step, SearchFrom, offered, Next, Steps, shortView)
                                                  : Editor.HitAfter(step, SearchFrom, Next, Steps, shortView);
    if (restart) { // forwards the search reads the line from its start, after the gap
        Steps.Clear();
        Next = 0;
        if (!Backward) MoveGap(LineStart);
        return true;
    }
    if (shortView) {
        // The view grows each time, and is never short once it reaches the line's end.
        const std::size_t gap = std::min(viewEnd, viewStart + view.size() + Ahead);
        Ahead *= 2;
        MoveGap(gap);
        return true;
    }
    if (!hit || !Offered(hit->End)) return false;
    if (!UseStates) Rescan(hit->Start, view, base);
    if (Backward)
        ReplaceBackward(hit->Start, hit->End);
    else
        ReplaceForward(hit->Start, hit->End, view, base);
    return true;
}

bool TEditorEx::TReplaceWalk::StateStep(std::size_t From, std::size_t Before, TScanStep& Step) const {
    std::size_t readEnd = 0;
    if (!States.Search(From, Before, Step.Start, Step.End, readEnd)) {
        Step.ReadEnd = readEnd;
        return false;
    }
    Step.Counted = Step.End > Step.Start;
    Step.Next = Step.Counted ? Step.End : States.NextChar(Step.Start);
    if (Step.Counted && LineBreak) TakeWholeLineBreak(Length, Step.Start, Step.End, Step.Next);
    Step.ReadEnd = std::max(readEnd, Step.End);
    // No kept state before Start accepts: those places stay passed over while their states stay.
    Step.Passed = Step.Start;
    Step.Resume = From;
    return true;
}

bool TEditorEx::TReplaceWalk::SwitchesToStates(std::size_t From, std::size_t ReadEnd) {
    // An ordinary pattern reads a character or two past a match: that is never counted.
    const std::size_t read = ReadEnd - std::min(ReadEnd, From);
    Budget -= static_cast<std::ptrdiff_t>(read - std::min(read, kOverread));
    if (Budget >= 0) return false;
    Budget = PTRDIFF_MAX;
    // The steps made so far read far: they would all look changed after any replacement.
    UseStates = States.Read(LineStart, SearchEnd());
    return UseStates;
}

bool TEditorEx::TReplaceWalk::KeepStates() {
    if (States.Kept()) return true;
    if (!Reread && States.Read(LineStart, SearchEnd())) {
        Reread = true;
        return true;
    }
    UseStates = false;
    return false;
}

void TEditorEx::TReplaceWalk::FollowStates(std::size_t Pos, std::size_t End, bool Fresh) {
    const std::size_t changed = States.Replaced(Pos, End - Pos, SearchEnd(), Fresh);
    if (KeepStates()) {
        Rescan(changed, {}, 0);
    } else {
        Steps.Clear();
        Next = 0;
    }
}

void TEditorEx::TReplaceWalk::Rescan(std::size_t Pos, std::string_view View, std::size_t Base) {
    // The steps that read the replaced text search again, from where the first of them read it.
    // Forwards, where every later replacement lies after this one, a step whose passing over
    // the places before its match read nothing from Pos on searches again from its match.
    while (!Steps.Kept.empty() && Steps.Kept.back().ReadBefore > Pos) {
        const TScanStep& step = Steps.Kept.back();
        Next = !Backward && step.Passed <= Pos ? step.Start : step.Resume;
        Steps.Kept.pop_back();
    }
    // Backwards a marked run whose last step read the replaced text goes whole: the search goes
    // on from the mark before it.
    if (Steps.Kept.empty() && !Steps.Marks.empty() && Steps.Marks.back().ReadBefore > Pos) {
        while (!Steps.Marks.empty() && Steps.Marks.back().ReadBefore > Pos) Steps.Marks.pop_back();
        Next = Steps.Marks.empty() ? 0 : Steps.Marks.back().Next;
    }
    const TScanStep* last = Steps.Last();
    // So do the places before Next that a resumed step passed over without reading the text
    // after them (a step resumes before its start only with a bounded reach): those from
    // which the search reads the replaced text.
    const std::size_t reread = Pos + 1 - std::min(Pos + 1, static_cast<std::size_t>(std::max(Reach, 0)));
    if (Reach >= 0 && reread < Next && (!last || last->Next <= reread))
        Next = reread <= Base ? std::max(Base, last ? last->Next : 0)
                              : static_cast<std::size_t>(CharStartOf(View, static_cast<int>(reread - Base))) + Base;
}

bool TEditorEx::TReplaceWalk::Replace(std::size_t Pos, std::size_t End) {
    const bool joins = End > Length;
    Text.Replace(LineStart + Pos, End - Pos, With);
    CaretReach.Forget(Pos);
    if (Fold) Folded.Replace(LineStart + Pos, End - Pos, WorkWith);
    ++Plan.Replacements;
    if (!joins) Length = Length + With.size() - (End - Pos);
    if (Nul != std::string::npos) Nul = Nul + With.size() - (End - Pos);
    return joins;
}

void TEditorEx::TReplaceWalk::ReplaceForward(std::size_t Pos, std::size_t End, std::string_view View,
                                             std::size_t Base) {
    // The search reads on from Next and Pos on, and the character before (a whole word looks at it).
    std::size_t resume = std::min(Next, Pos);
    std::size_t gap = LineStart;
    if (!UseStates && resume > Base)
        gap += static_cast<std::size_t>(CharStartOf(View, static_cast<int>(resume - 1 - Base))) + Base;
    AddSpanAfter(Spans, LineStart + Pos, End - Pos, With.size(), LineStart, Shift);
    const bool joins = Replace(Pos, End);
    if (joins) { // the match took the line break: the next line joins this one
        Length = LineEnd(LineStart + Pos + With.size(), LineBreak) - LineStart;
        Nul = NulIn(Pos + With.size());
    }
    Plan.Caret = LineStart + Pos + With.size();
    SearchFrom = Pos + With.size();
    if (UseStates && LastBreak == std::string::npos) {
        FollowStates(Pos, End, joins);
        resume = std::min(Next, Pos);
        if (resume > 0) gap += States.PreviousChar(resume);
    }
    if (LastBreak != std::string::npos) {
        // The search goes on in the line that starts after the replacement's last line break.
        const std::size_t cut = Pos + LastBreak + 2;
        if (UseStates && !joins) States.Cut(Pos, End - Pos, With.size(), cut);
        LineStart += cut;
        Length -= cut;
        if (Nul != std::string::npos) Nul -= cut;
        CaretReach.Forget(0);
        SearchFrom -= cut;
        Steps.Clear();
        Next = 0;
        gap = LineStart;
        if (UseStates && joins)
            UseStates = States.Read(LineStart, SearchEnd());
        else if (UseStates)
            KeepStates();
    }
    Steps.Settle(SearchFrom);
    MoveGap(gap);
}

bool TEditorEx::TReplaceWalk::NextLineForward() {
    if (!LineBreak) return false;
    LineStart += Length + 2;
    Length = LineEnd(LineStart, LineBreak) - LineStart;
    CaretReach.Forget(0);
    SearchFrom = 0;
    return true;
}

void TEditorEx::TReplaceWalk::ReplaceBackward(std::size_t Pos, std::size_t End) {
    AddSpanBefore(Spans, LineStart + Pos, LineStart + End, With.size(), LineStart + Length);
    const bool joins = Replace(Pos, End);
    if (joins) { // the match took the line break: the next line joins this one
        Length = Pos + With.size() + Below.back().first;
        LineBreak = Below.back().second;
        Below.pop_back();
        Nul = NulIn(Pos + With.size());
    }
    Plan.Caret = LineStart + Pos;
    SearchFrom = Pos;
    if (FirstBreak != std::string::npos) {
        // The line ends at the replacement's first line break; the pieces after it follow.
        const std::size_t rest = Length - Pos - With.size();
        std::size_t pieceEnd = With.size(), piece = LastBreak + 2;
        Below.emplace_back(pieceEnd - piece + rest, LineBreak);
        while (piece > FirstBreak + 2) {
            pieceEnd = piece - 2;
            piece = With.rfind('\r', pieceEnd - 1) + 2;
            Below.emplace_back(pieceEnd - piece, true);
        }
        Length = Pos + FirstBreak;
        LineBreak = true;
        Nul = std::string::npos; // a NUL stood after the hit
    }
    if (UseStates) FollowStates(Pos, End, joins || FirstBreak != std::string::npos);
    // The search reads what the steps before Pos read (Reach bytes past it), and the byte after the
    // replacement (the end of the bytes read passes for a character start).
    Ahead = kAhead;
    const std::size_t gap = LineStart + Pos + (Reach < 0 ? Ahead : static_cast<std::size_t>(Reach)) + With.size() + 1;
    MoveGap(std::min(gap, LineStart + Length + 2));
}

bool TEditorEx::TReplaceWalk::NextLineBackward() {
    if (First <= 0) return false;
    Below.emplace_back(Length, LineBreak);
    const int previous = Editor.FirstRowOfLine(First - 1);
    Length = 0;
    for (int r = previous; r < First; ++r) Length += Editor.RowView(r).size();
    LineStart -= Length + 2;
    CaretReach.Forget(0);
    LineBreak = true;
    First = previous;
    SearchFrom = BackwardStart();
    return true;
}

void TEditorEx::PlanReplaceAll(const std::string& Replacement, bool Backward, TReplacePlan& Plan) {
    const std::string pattern = SearchPattern();
    PrepareFinder(pattern);
    const std::string with = ReplacementText(Replacement);
    const std::string workWith = FSearchOptions & sfoMatchCase ? with : LowerCaseFileName(with);
    if (RowCount() == 0 || (!Backward && Row() >= RowCount())) return;
    TReplaceWalk walk(*this, pattern, with, workWith, Backward, Plan);
    do {
        walk.StartLine();
        while (walk.ReplaceNextHit()) {
        }
    } while (Backward ? walk.NextLineBackward() : walk.NextLineForward());
    if (Backward) std::reverse(walk.Spans.begin(), walk.Spans.end());
    Plan.Spans = std::move(walk.Spans);
    if (!Plan.Spans.empty()) Plan.Text = std::move(walk.Text).Text();
}

int TEditorEx::ReplaceAll(const std::string& Replacement, bool Backward) {
    // A read-only text keeps its occurrences: searching on from each would find the same one forever.
    if (ReadOnly()) return 0;
    TReplacePlan plan;
    PlanReplaceAll(Replacement, Backward, plan);
    if (plan.Replacements > 0) ApplyReplacePlan(plan);
    return plan.Replacements;
}

void TEditorEx::ApplyReplacePlan(const TReplacePlan& Plan) {
    const std::string_view text = Plan.Text;
    // The rows of the spans' first and last bytes (offsets of the text before the replacements).
    struct TRowOf {
        int Row;
        std::size_t Start; // of the row
    };
    std::vector<TRowOf> rows;
    rows.reserve(Plan.Spans.size() * 2);
    int row = 0;
    std::size_t rowStart = 0;
    auto rowOf = [&](std::size_t Offset) {
        for (;;) {
            const std::size_t next = rowStart + RowView(row).size() + (GetRowAttribute(row) == raLineBreak ? 2 : 0);
            if (Offset < next || row + 1 >= RowCount()) return TRowOf{row, rowStart};
            rowStart = next;
            ++row;
        }
    };
    bool inRows = !WordWrap();
    std::ptrdiff_t shift = 0;
    std::vector<TRowSplice> splices;
    for (const TSpan& span : Plan.Spans) {
        const TRowOf at = rowOf(span.Pos);
        rows.push_back(at);
        const TRowOf last = rowOf(span.Pos + span.OldLength - 1);
        rows.push_back(last);
        const std::string_view now = text.substr(span.Pos + static_cast<std::size_t>(shift), span.NewLength);
        shift += static_cast<std::ptrdiff_t>(span.NewLength) - static_cast<std::ptrdiff_t>(span.OldLength);
        // Unwrapped, a change inside one row is made inside it.
        inRows = inRows && at.Row == last.Row && span.Pos + span.OldLength <= at.Start + RowView(at.Row).size() &&
                 now.find_first_of("\r\n") == std::string_view::npos;
        if (inRows) splices.push_back({at.Row, span.Pos - at.Start, span.OldLength, now});
    }
    const int ref = rows.front().Row;
    const auto caret = static_cast<int>(Plan.Caret - rows.front().Start);
    CancelSelection();
    if (inRows && ReplaceInRows(splices, ref, caret)) return;
    // Otherwise the rows from the first changed line to the last are written again.
    int firstRow = FirstRowOfLine(ref);
    const int lastRow = LastRowOfLine(rows.back().Row);
    const std::size_t oldEnd = RowsStart(lastRow + 1);
    std::size_t start = RowsStart(firstRow);
    // Emptied lines at the end of the text leave their rows as the replacements one by one do.
    if (oldEnd + static_cast<std::size_t>(shift) == start && firstRow > 0) {
        firstRow = FirstRowOfLine(firstRow - 1);
        start = RowsStart(firstRow);
    }
    ReplaceRows(firstRow, lastRow, text.substr(start, oldEnd + static_cast<std::size_t>(shift) - start), firstRow,
                static_cast<int>(Plan.Caret - start));
}
} // namespace quillon
