#include "EditorRewrap.h"

#include "EditorScreenStrings.h"
#include "EditorUndo.h"
#include "RowStates.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quillon {
namespace {

// A waiting line is cut in runs of its rows of at least this much text.
constexpr std::size_t kRunBytes = 64 * 1024;

// Where the byte At of the text of NewRows lies: its row, the bytes of that row before it and the
// row's size (a row's line break counting as two bytes of it).
struct TRowPlace {
    int Row;
    std::size_t Before, Size;
};
TRowPlace PlaceOf(std::size_t At, const TRowAttributeStringList& NewRows) {
    auto size = [&](int Row) { return NewRows.Get(Row).size() + (NewRows.RowAttribute(Row) == raLineBreak ? 2 : 0); };
    int row = 0;
    std::size_t start = 0;
    for (; row < NewRows.Count() - 1 && start + size(row) <= At; ++row) start += size(row);
    return {row, At - start, size(row)};
}

// The rows of NewRows that hold most of their bytes before the byte At of their text.
int RowsMostlyBefore(std::size_t At, const TRowAttributeStringList& NewRows) {
    const TRowPlace place = PlaceOf(At, NewRows);
    return place.Row + (place.Before * 2 >= place.Size ? 1 : 0);
}

} // namespace

// The re-wrap of an edit

void TEditorScreenStrings::CutRowsReachedBy(const TUndoData& Record) {
    // A record replays as the change it undoes was made: above the waiting rows they keep waiting.
    CutRowsReachedBy(Record.Row, Record.RowCount);
}

int TEditorScreenStrings::RecutStart(int Row) const {
    const std::size_t reach = static_cast<std::size_t>(TRowCutter::LookAhead(FWrapOption->WrapByte()));
    int first = Row;
    for (std::size_t distance = 0; first > 0 && RowAttribute(first - 1) == raWrapped; --first) {
        distance += Get(first - 1).size();
        if (first < Row && distance >= reach) break;
    }
    return first;
}

int TEditorScreenStrings::RowsCutByEdit() const {
    // The colouring walk after a change reaches two screens below its first row, which no waiting
    // row may be; the editor that shows the change cuts through three screens below its top row.
    int rows = 2;
    for (const TAttachedEditor* e : FEditors) rows = std::max(rows, e->StateLookAhead() * 3 / 2 + 2);
    return rows;
}

TEditorScreenStrings::TRewrap TEditorScreenStrings::WrapUntilResync(std::string_view Head, int Next, int First,
                                                                    int MinRows, TRowAttributeStringList& Dest) const {
    Dest.BeginUpdate();
    Dest.Clear();
    // The rows of Head's whole lines; its last line (empty when Head ends with a line break) goes on
    // with the rows from Next.
    const std::size_t lastLine = Head.find_last_of("\r\n") + 1;
    if (lastLine > 0) WrapText(Head.substr(0, lastLine), Dest);
    const bool tail = Next < Count();
    TRewrap result{Next - 1, false};
    if (!FWordWrap) {
        // Every row is a line of its own: the next one is taken in whole.
        if (lastLine < Head.size() || tail) {
            std::string line(Head.substr(lastLine));
            if (tail) line += Get(Next);
            Dest.Add(line);
        }
        result.Last = tail ? Next : Next - 1;
        Dest.EndUpdate();
        return result;
    }
    if (lastLine == Head.size() && lastLine > 0 && !tail) {
        Dest.EndUpdate();
        return result;
    }
    // The old rows are read only as far as the cutting looks ahead; starts[i] is where row Next + i
    // begins in the line.
    std::string line(Head.substr(lastLine));
    std::vector<std::size_t> starts;
    const std::size_t lookAhead = static_cast<std::size_t>(TRowCutter::LookAhead(FWrapOption->WrapByte()));
    bool lineEnded = !tail;
    auto read = [&](std::size_t Offset) {
        while (!lineEnded && line.size() - Offset < lookAhead) {
            starts.push_back(line.size());
            line += Get(result.Last + 1);
            ++result.Last;
            lineEnded = result.Last == Count() - 1 || RowAttribute(result.Last) != raWrapped;
        }
    };
    TRowCutter cutter(*FWrapOption, Layout());
    std::size_t next = 0; // the first old row not yet passed, as an index of starts
    for (std::size_t offset = 0;;) {
        read(offset);
        while (next < starts.size() && starts[next] < offset) ++next;
        // From a row that starts where an old row starts, the cutting repeats the old rows.
        const int old = Next + static_cast<int>(next);
        if (next < starts.size() && starts[next] == offset && Dest.Count() > 0 && old > First) {
            Dest.EndUpdate();
            return {old - 1, true};
        }
        // The rest of a long line waits, from a row start of the new cut.
        if (!lineEnded && offset >= Head.size() - lastLine && Dest.Count() >= MinRows) {
            Dest.SetRowAttribute(Dest.Add(std::string_view(line).substr(offset)), raWrapped);
            Dest.EndUpdate();
            return {result.Last, true, Dest.Count() - 1};
        }
        const TWrappedRow row = cutter.Cut(std::string_view(line).substr(offset));
        Dest.SetRowAttribute(Dest.Add(std::string(row.Text)), row.Attribute);
        if (row.Attribute == 0) break;
        offset += row.Text.size();
        if (offset == line.size() && lineEnded && FWrapOption->FollowRetMark()) {
            Dest.SetRowAttribute(Dest.Count() - 1, 0);
            break;
        }
    }
    Dest.EndUpdate();
    return result;
}

void TEditorScreenStrings::RewrapRows(int First, int Row, int LastOld, std::string_view Head, std::size_t ChangeEnd,
                                      TUndoData& Inverse) {
    TRowAttributeStringList newRows;
    const TRewrap rewrap = WrapUntilResync(Head, LastOld + 1, First, RowsCutByEdit(), newRows);
    const int last = rewrap.Last;
    const int n = newRows.Count();
    if (!rewrap.Resynced) {
        // The new last row ends as the old one did; at the end of the text, as the new text does.
        const bool endsText = last == Count() - 1;
        const bool lineBreak = last > LastOld ? RowAttribute(last) == raLineBreak
                                              : !Head.empty() && (Head.back() == '\n' || Head.back() == '\r');
        newRows.SetRowAttribute(n - 1, !endsText ? RowAttribute(last) : lineBreak ? raLineBreak : raEndOfText);
    }
    const int oldCount = last - First + 1;
    Inverse.Row = First;
    int rows = 0;
    GetRowsText(First, oldCount, Inverse.Attribute, rows, Inverse.Text);
    // The rows from the one above Row through the one that holds the change's last byte (for a change
    // that only took bytes out, the byte before them) are modified; so are the rows that the replaced
    // ones became. Rows above the one above Row that are cut as before keep their bits, and those
    // after keep the modified bits of the old rows after the replaced ones, row for row: counted from
    // the end when the rows fell back into place or the line ended (the rows of the re-wrapped line,
    // as many more as it grew); when the rest of the line waits, after the rows that hold most of
    // their bytes in Head (the row where Head ends holds the start of the old rows after it).
    const int changed = PlaceOf(ChangeEnd > 0 ? ChangeEnd - 1 : 0, newRows).Row + 1;
    const int replaced =
        rewrap.Waiting >= 0 ? RowsMostlyBefore(Head.size(), newRows) : n - std::min(last - LastOld, n - 1);
    const int written = std::max(replaced, changed);
    int kept = 0;
    while (kept < std::min(Row - 1 - First, written) && newRows.Get(kept) == Get(First + kept) &&
           newRows.RowAttribute(kept) == RowAttribute(First + kept))
        ++kept;
    for (int i = 0; i < n; ++i) {
        const int old = i < kept ? First + i : rewrap.Waiting >= 0 ? LastOld + 1 + i - replaced : last - (n - 1 - i);
        newRows.SetRowModified(i, (i >= kept && i < written) || (old <= last && RowModified(old)));
    }
    Inverse.RowCount = n;
    Inverse.Flags = FlagsOf(First, oldCount);
    if (rewrap.Waiting >= 0) {
        // The row that waits ends where a later cut puts it: the step holds the rows above it, and
        // its text, the end of the old rows, goes on after them as the rest of the line does.
        Inverse.Text.resize(Inverse.Text.size() - newRows.Get(rewrap.Waiting).size());
        Inverse.RowCount = rewrap.Waiting;
    }

    ReplaceCutRows(First, oldCount, newRows);
    // Waiting rows that the re-wrap passed are cut now; those below it moved with it.
    if (FRewrap.From != TRewrapState::kNone)
        SetRewrapFrom(FRewrap.From > last ? FRewrap.From + n - oldCount : First + n);
    if (rewrap.Waiting >= 0) WaitFrom(First + rewrap.Waiting);
    SetUpdateInfo(First, oldCount, UpdateRowStates(First, true), n);
}

// Rows of whole lines

template <class F, class Rows>
void TEditorScreenStrings::AppendLineRows(int First, int Last, std::string& Joined, F Build, Rows& Dest) const {
    std::string_view line = Get(First);
    if (Last > First) {
        Joined.clear();
        for (int r = First; r <= Last; ++r) Joined += Get(r);
        line = Joined;
    }
    const int from = Dest.Count();
    Build(line, Dest);
    const int made = Dest.Count() - from;
    for (int r = First; r <= Last; ++r) {
        const int to = from + std::min(r - First, made - 1);
        if (const std::uint16_t marks = RowMarks(r))
            Dest.SetRowMarks(to, static_cast<std::uint16_t>(Dest.RowMarks(to) | marks));
    }
}

void TEditorScreenStrings::CarryModified(int First, int Last, TCutRows& Dest, int From) const {
    // Rows are spans of the bytes of their run; the rows that end the line also hold the place of its
    // line break, so that an empty row that ends it holds something.
    const bool endsLine = Last == Count() - 1 || RowAttribute(Last) != raWrapped;
    auto spanEnd = [&](std::size_t Start, std::size_t Size, bool LineEnd) { return Start + Size + (LineEnd ? 1 : 0); };
    int old = First;          // the first old row that reaches past start
    std::size_t oldStart = 0; // where row old begins
    std::size_t start = 0;    // where new row i begins
    for (int i = From; i < Dest.Count(); ++i) {
        const std::size_t size = Dest.Texts[static_cast<std::size_t>(i)].size();
        const std::size_t end = spanEnd(start, size, endsLine && i == Dest.Count() - 1);
        // The old row that holds the most of the row's bytes, as the rows of a line shifted by a few
        // bytes fall (by position from the line's end).
        std::size_t most = 0;
        bool modified = false;
        std::size_t at = oldStart;
        for (int k = old; k <= Last && at < end; at += Get(k).size(), ++k) {
            const std::size_t over =
                std::min(end, spanEnd(at, Get(k).size(), endsLine && k == Last)) - std::max(start, at);
            if (over > most) {
                most = over;
                modified = RowModified(k);
            }
        }
        SetModified(Dest.Items[static_cast<std::size_t>(i)], modified);
        start += size;
        while (old < Last && oldStart + Get(old).size() <= start) oldStart += Get(old++).size();
    }
}

int TEditorScreenStrings::LineRunEnd(int First, std::size_t Bytes) const {
    int last = First;
    for (std::size_t bytes = Get(First).size(); bytes < Bytes && last < Count() - 1 && RowAttribute(last) == raWrapped;
         bytes += Get(last).size())
        ++last;
    return last;
}

void TEditorScreenStrings::AppendRunRows(std::string_view Run, TRowCutter& Cutter, int WrapByte, TCutRows& Dest) {
    // A cut reads at most LookAhead bytes, and a row that holds that many is wrapped: the rows cut
    // here are those of the whole line.
    const std::size_t reach = static_cast<std::size_t>(TRowCutter::LookAhead(WrapByte));
    std::size_t offset = 0;
    while (Run.size() - offset > reach) {
        const std::string_view row = Cutter.Cut(Run.substr(offset)).Text;
        Dest.SetRowAttribute(Dest.Add(row), raWrapped);
        offset += row.size();
    }
    Dest.SetRowAttribute(Dest.Add(Run.substr(offset)), raWrapped);
}

void TEditorScreenStrings::UnwrapAll() {
    if ((FirstEditor() && FirstEditor()->Loading()) || Count() == 0) return;
    for (TAttachedEditor* e : FEditors) e->CancelSelection();
    TChangeEvent onChange = std::move(OnChange);
    OnChange = nullptr;
    BeginUpdate();
    const int lastAttr = RowAttribute(Count() - 1);
    TRowAttributeStringList rows;
    rows.SetCapacity(Count());
    std::string joined;
    for (int first = 0; first < Count();) {
        const int last = LogicalLineEnd(first);
        AppendLineRows(
            first, last, joined, [](std::string_view line, TRowAttributeStringList& Dest) { Dest.Add(line); }, rows);
        first = last + 1;
    }
    FMarkCounts.fill(0);
    for (int r = 0; r < rows.Count(); ++r) AdjustMarkCounts(rows.RowMarks(r), 1);
    TakeRows(rows);
    FRewrap.From = TRewrapState::kNone;
    FRewrap.CutTail = 0;
    DropHeldRows();
    SetRowAttribute(Count() - 1, lastAttr == raWrapped ? raEndOfText : lastAttr);
    EndUpdate();
    OnChange = std::move(onChange);
}

// Waiting and held rows

void TEditorScreenStrings::BeginRewrap() {
    if ((FirstEditor() && FirstEditor()->Loading()) || Count() == 0) return;
    for (TAttachedEditor* e : FEditors) e->CancelSelection();
    FRewrap.From = 0;
    FRewrap.CutTail = 0;
    // A new cut carries no modified bits: the cut then hands on those that edits set meanwhile.
    WalkRows(0, [](std::string_view, TRowItem& Item) {
        SetModified(Item, false);
        return true;
    });
    for (TAttachedEditor* e : FEditors) CutRowsShownBy(*e);
}

void TEditorScreenStrings::WaitFrom(int Row) {
    if (FRewrap.From == TRewrapState::kNone) {
        // Only the rest of Row's line waits: the lines below stay cut and hold their states.
        int end = Row;
        WalkRows(Row, [&](std::string_view, const TRowItem& Item) {
            return ++end < Count() && Item.Attribute == raWrapped;
        });
        FRewrap.CutTail = Count() - end;
        Hold(end);
    }
    // The waiting rows were computed or not as a whole (the prefix rule): the one after Row tells.
    if (Row + 1 < WaitEnd() && StateComputed(Row + 1)) MarkNotComputed(Row + 1);
    SetRewrapFrom(std::min(FRewrap.From, Row));
}

void TEditorScreenStrings::SetRewrapFrom(int Row) {
    FRewrap.From = Row < WaitEnd() ? Row : TRewrapState::kNone;
    if (FRewrap.From == TRewrapState::kNone) FRewrap.CutTail = 0;
}

void TEditorScreenStrings::Hold(int Row) {
    if (Row >= Count() || Row >= FRewrap.HeldFrom) return;
    // The rows between were computed from the state that reaches Row, which may change now.
    if (FRewrap.HeldFrom != TRewrapState::kNone)
        TRowAttributeStringList::MarkNotComputed(Row, FRewrap.HeldFrom);
    else
        FRewrap.HeldFrom = Row;
}

void TEditorScreenStrings::HeldRowsChanging(int Row, int Count, int NewCount) {
    if (FRewrap.HeldFrom == TRewrapState::kNone) return;
    if (Row + Count <= FRewrap.HeldFrom) {
        FRewrap.HeldFrom += NewCount - Count;
        return;
    }
    // A row's state depends on the rest of its logical line: the held rows from the change's line on
    // lose theirs.
    const int from = LogicalLineStart(Row);
    if (from <= FRewrap.HeldFrom) {
        TRowAttributeStringList::MarkNotComputed(FRewrap.HeldFrom);
        DropHeldRows();
    } else {
        TRowAttributeStringList::MarkNotComputed(from);
    }
}

TRowAttributeData TEditorScreenStrings::GetRowAttributeData(int Index) const {
    if (Index < FRewrap.HeldFrom) return TRowAttributeStringList::GetRowAttributeData(Index);
    TRowAttributeData data = NotComputedRowState();
    data.RowAttribute = RowAttribute(Index);
    return data;
}

void TEditorScreenStrings::PutRowState(int Index, const TRowAttributeData& Data) {
    if (Index >= FRewrap.HeldFrom) {
        // The state that reaches the held rows is known: they are right when it is the one they hold.
        const int held = FRewrap.HeldFrom;
        const bool right = Index == held && SameRowState(TRowAttributeStringList::GetRowAttributeData(held), Data);
        DropHeldRows();
        if (!right) TRowAttributeStringList::MarkNotComputed(held);
    }
    TRowAttributeStringList::PutRowState(Index, Data);
}

void TEditorScreenStrings::MarkNotComputed(int From) {
    if (From <= FRewrap.HeldFrom)
        TRowAttributeStringList::MarkNotComputed(From, std::min(FRewrap.HeldFrom, Count()));
    else
        TRowAttributeStringList::MarkNotComputed(From);
}

int TEditorScreenStrings::FirstNotComputed(int From) const {
    return From >= FRewrap.HeldFrom ? std::max(From, 0)
                                    : std::min(TRowAttributeStringList::FirstNotComputed(From), FRewrap.HeldFrom);
}

// Cutting the waiting rows

void TEditorScreenStrings::RewrapThrough(int Row) {
    if (Row >= RewrapFrom()) CutWaitingRows(Row, 0);
}

void TEditorScreenStrings::CutRowsShownBy(const TAttachedEditor& Editor) {
    RewrapThrough(std::max(Editor.Row(), Editor.TopRow() + Editor.StateLookAhead() * 3 / 2));
}

void TEditorScreenStrings::FinishRewrap() { CutWaitingRows(std::numeric_limits<int>::max(), 0); }

void TEditorScreenStrings::CutRowsReachedBy(int Row, int Count) {
    // The row after the change is re-wrapped with it.
    if (Row + Count + 1 >= RewrapFrom()) FinishRewrap();
}

bool TEditorScreenStrings::RewrapStep(std::size_t Bytes) {
    CutWaitingRows(RewrapFrom(), Bytes);
    return RewrapPending();
}

int TEditorScreenStrings::TCutRows::Add(std::string_view Text) {
    Items.emplace_back();
    Texts.push_back(Text);
    return Count() - 1;
}

void TEditorScreenStrings::TCutRows::SetRowAttribute(int Index, int Value) {
    Items[static_cast<std::size_t>(Index)].Attribute = static_cast<std::uint8_t>(Value);
}

void TEditorScreenStrings::TCutRows::Clear() {
    Items.clear();
    Texts.clear();
    Joined.clear();
}

void TEditorScreenStrings::CutWaitingRows(int Row, std::size_t Bytes) {
    if (!RewrapPending()) return;
    const TColumnLayout layout = Layout();
    TRowCutter cutter(*FWrapOption, layout);
    // A run cuts rows of its own only when it holds more than a cut reads.
    const std::size_t minRun = 4 * static_cast<std::size_t>(TRowCutter::LookAhead(FWrapOption->WrapByte()));
    std::vector<TWrappedRow> pieces;
    TCutRows rows;
    std::string single; // never filled: a line of one row is cut in place
    std::size_t cut = 0;
    auto more = [&] { return RewrapPending() && (FRewrap.From <= Row || cut < Bytes); };
    // The last row of a line narrower than the margin is cut into itself: it stays in place with its
    // modified bit (its colouring state is not computed, as every waiting row's). Such rows are walked
    // in their blocks, as most rows of a text of short lines are.
    const std::size_t margin = static_cast<std::size_t>(FWrapOption->WrapByte());
    // A row without a tab is as wide as it is long.
    auto stays = [&](std::string_view text, const TRowItem& item) {
        return item.Attribute != raWrapped && text.size() < margin &&
               (text.find('\t') == std::string_view::npos || DisplayWidth(text, layout) < FWrapOption->WrapByte());
    };
    auto stay = [&](std::string_view text, TRowItem& item) {
        if (FRewrap.From >= WaitEnd() || !(FRewrap.From <= Row || cut < Bytes) || !stays(text, item)) return false;
        cut += text.size();
        ++FRewrap.From;
        return true;
    };
    FRewrap.Cutting = true;
    BeginUpdate();
    while (more()) {
        WalkRows(FRewrap.From, stay);
        if (!more()) break;
        // The lines to the end of the old rows' block, those that stay included, put in place of their
        // old rows at once: no old row moves but by its own cut, save the rest of the block where the
        // cut stops and a line that reaches into the next block.
        const int from = FRewrap.From, blockEnd = std::min(BlockEnd(from), WaitEnd());
        int next = from; // the first old row not taken
        rows.Clear();
        bool rest = false; // the last new row is the uncut rest of a line
        auto wanted = [&] { return next < blockEnd && (from + rows.Count() <= Row || cut < Bytes); };
        // Such rows among them are taken as they are.
        auto take = [&](std::string_view text, TRowItem& item) {
            if (!wanted() || !stays(text, item)) return false;
            rows.Items.push_back(item);
            rows.Texts.push_back(text);
            cut += text.size();
            ++next;
            return true;
        };
        while (!rest && (WalkRows(next, take), wanted())) {
            // A long line is cut a run of its rows at a time: the bytes a step has left, or a run
            // of kRunBytes for the rows asked for.
            const int last = LineRunEnd(next, cut < Bytes ? std::max(Bytes - cut, minRun) : kRunBytes);
            rest = last < Count() - 1 && RowAttribute(last) == raWrapped;
            const int made = rows.Count();
            AppendLineRows(
                next, last, last > next ? rows.Joined.emplace_back() : single,
                [&](std::string_view line, TCutRows& Dest) {
                    if (rest)
                        AppendRunRows(line, cutter, FWrapOption->WrapByte(), Dest);
                    else
                        AppendWrappedLine(line, layout, pieces, Dest);
                    cut += line.size();
                },
                rows);
            CarryModified(next, last, rows, made);
            // The line's last row ends as its old last row did.
            const int endAttr = RowAttribute(last);
            if (!rest) rows.SetRowAttribute(rows.Count() - 1, endAttr == raWrapped ? raEndOfText : endAttr);
            next = last + 1;
        }
        for (int r = from; r < next; ++r) AdjustMarkCounts(RowMarks(r), -1);
        for (const TRowItem& item : rows.Items) AdjustMarkCounts(item.Marks, 1);
        HeldRowsChanging(from, next - from, rows.Count());
        ReplaceItems(from, next - from, rows.Items.data(), rows.Texts.data(), rows.Count());
        FRewrap.From = from + rows.Count() - (rest ? 1 : 0);
        // The new rows are not computed, so no row after them may be.
        if (FRewrap.From < WaitEnd() && StateComputed(FRewrap.From)) MarkNotComputed(FRewrap.From);
    }
    SetRewrapFrom(FRewrap.From);
    EndUpdate();
    FRewrap.Cutting = false;
}

} // namespace quillon
