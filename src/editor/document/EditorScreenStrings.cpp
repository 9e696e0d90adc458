#include "EditorScreenStrings.h"

#include "Colourer.h"
#include "EditorUndo.h"
#include "RowStates.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace quillon {
namespace {

// Calls F for every line of Text: lines end at CR, LF or CR LF; a final line break makes no empty
// line, and an empty text is one empty line.
template <class F> void ForEachLine(std::string_view Text, F f) {
    std::size_t pos = 0;
    do {
        std::size_t end = pos;
        while (end < Text.size() && Text[end] != '\r' && Text[end] != '\n') ++end;
        f(Text.substr(pos, end - pos));
        if (end == Text.size()) return;
        pos = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
    } while (pos < Text.size());
}

constexpr std::uint32_t kMarksMask = 0xFFFF0000u;
// ReplaceRows writes at most this many rows in place.
constexpr int kRowsWrittenInPlace = 8;

} // namespace

TEditorScreenStrings::TEditorScreenStrings()
    : FUndoObj(std::make_unique<TEditorUndoObj>(*this)), FWrapOption(std::make_unique<TEditorWrapOption>()) {
    FWrapOption->OnChange = [this](TPersistent*) { WrapOptionChanged(); };
    OnChange = [this](TRowStringList&) { NotifyEditors(); };
}

TEditorScreenStrings::~TEditorScreenStrings() = default;

// Editors

void TEditorScreenStrings::AttachEditor(TAttachedEditor* Editor) { FEditors.push_back(Editor); }

void TEditorScreenStrings::DetachEditor(TAttachedEditor* Editor) { std::erase(FEditors, Editor); }

TAttachedEditor* TEditorScreenStrings::ActiveEditor() const {
    auto it = std::find_if(FEditors.begin(), FEditors.end(), [](TAttachedEditor* e) { return e->Focused(); });
    return it != FEditors.end() ? *it : FirstEditor();
}

void TEditorScreenStrings::NotifyEditors() {
    for (TAttachedEditor* e : FEditors) e->DoChange();
}

void TEditorScreenStrings::ClampEditorRows() {
    const int count = Count();
    const int limit = count > 0 && RowAttribute(count - 1) == raEndOfText ? count - 1 : count;
    for (TAttachedEditor* e : FEditors) {
        if (e->Row() > count - 1) e->SetRow(limit);
        if (e->TopRow() > count - 1) e->SetTopRow(limit);
    }
}

void TEditorScreenStrings::RepaintEditors() {
    for (TAttachedEditor* e : FEditors) e->Refresh();
}

void TEditorScreenStrings::RefreshEditors() {
    RepaintEditors();
    ClampEditorRows();
    for (TAttachedEditor* e : FEditors) e->SetCol(0);
}

void TEditorScreenStrings::SetUpdateInfo(int Row, int OldCount, int StateCount, int NewCount) {
    FUpdateInfo = {Row, OldCount, NewCount, StateCount, true};
}

void TEditorScreenStrings::SetUpdateState(bool Updating) {
    ++FVersion;
    TRowAttributeStringList::SetUpdateState(Updating);
    if (Updating) return;
    FUpdateInfo = {};
    ClampEditorRows();
}

void TEditorScreenStrings::Changing() {
    ++FVersion;
    // A cut changes only waiting rows, where no state is computed: what lies above them stays.
    FComputedTo = FRewrap.Cutting ? std::min(FComputedTo, FRewrap.From) : 0;
    if (!FRewrap.Cutting || FProvisional.Reaches(FRewrap.From)) FProvisional.Drop(*this);
    if (!FSplicing) FLongRowScans.Clear();
    TRowAttributeStringList::Changing();
}

// Marks

std::uint16_t TEditorScreenStrings::GetUsedMarks() const {
    std::uint16_t used = 0;
    for (int m = 0; m < 16; ++m)
        if (FMarkCounts[static_cast<std::size_t>(m)] > 0) used |= static_cast<std::uint16_t>(1u << m);
    return used;
}

void TEditorScreenStrings::AdjustMarkCounts(std::uint16_t Marks, int Delta) {
    for (unsigned m = Marks; m != 0; m &= m - 1) FMarkCounts[static_cast<std::size_t>(std::countr_zero(m))] += Delta;
}

void TEditorScreenStrings::SetRowMarks(int Index, std::uint16_t Value) {
    AdjustMarkCounts(RowMarks(Index), -1);
    TRowAttributeStringList::SetRowMarks(Index, Value);
    AdjustMarkCounts(Value, 1);
}

void TEditorScreenStrings::HandDeletedMarks(int Row, std::uint16_t Marks, bool MarkModified) {
    if (Count() == 0) return;
    int r = std::min(Row, Count() - 1);
    SetRowMarks(r, RowMarks(r) | Marks);
    if (MarkModified) SetRowModified(r, true);
}

// Undo and wrap switches

void TEditorScreenStrings::Undo() {
    if (FUndoObj->CanUndo()) CutRowsReachedBy(FUndoObj->UndoList().back());
    FUndoObj->Undo();
}

void TEditorScreenStrings::Redo() {
    if (FUndoObj->CanRedo()) CutRowsReachedBy(FUndoObj->RedoList().back());
    FUndoObj->Redo();
}

void TEditorScreenStrings::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    if (FirstEditor() && FirstEditor()->Loading()) return;
    FUndoObj->Clear();
    if (FWordWrap)
        BeginRewrap();
    else
        UnwrapAll();
    ResetRowStates();
    RefreshEditors();
    ColouringLeftOver();
}

void TEditorScreenStrings::WrapOptionChanged() {
    if ((FirstEditor() && FirstEditor()->Loading()) || !FWordWrap) return;
    FUndoObj->Clear();
    BeginRewrap();
    ResetRowStates();
    RefreshEditors();
    ColouringLeftOver();
}

void TEditorScreenStrings::Clear() {
    for (TAttachedEditor* e : FEditors) e->CancelSelection();
    FUndoObj->Clear();
    SetUpdateInfo(0, Count(), 0, 0);
    TRowAttributeStringList::Clear();
    FRewrap.From = TRewrapState::kNone;
    FRewrap.CutTail = 0;
    DropHeldRows();
    FUpdateInfo = {};
    for (TAttachedEditor* e : FEditors) {
        e->SetRow(0);
        e->SetCol(0);
    }
    FMarkCounts.fill(0);
}

// Reading rows

int TEditorScreenStrings::LogicalLineStart(int Row) const {
    while (Row > 0 && Row - 1 < Count() && RowAttribute(Row - 1) == raWrapped) --Row;
    return Row;
}

int TEditorScreenStrings::LogicalLineEnd(int Row) const {
    if (Row < 0) return -1;
    while (Row < Count() - 1 && RowAttribute(Row) == raWrapped) ++Row;
    return Row;
}

void TEditorScreenStrings::GetRowsText(int Row, int Count, int& Attr, int& RowCount, std::string& Text) const {
    Text.clear();
    const int last = Row < 0 || Row >= this->Count() ? Row - 1
                     : Count == -1                   ? LogicalLineEnd(Row)
                                                     : std::min(Row + Count, this->Count()) - 1;
    RowCount = std::max(last - Row + 1, 0);
    if (RowCount == 0) {
        Attr = 3;
        return;
    }
    std::size_t size = 0;
    for (int r = Row; r <= last; ++r) size += Get(r).size() + 2;
    Text.reserve(size);
    for (int r = Row; r <= last; ++r) {
        Text += Get(r);
        AddLineBreak(r, Text);
    }
    Attr = RowAttribute(last);
}

std::string TEditorScreenStrings::GetRowsText(int Row, int Count) const {
    int attr = 0, rows = 0;
    std::string text;
    GetRowsText(Row, Count, attr, rows, text);
    return text;
}

void TEditorScreenStrings::AddLineBreak(int Row, std::string& S) const {
    if (Row >= 0 && Row < Count() && RowAttribute(Row) == raLineBreak) S += "\r\n";
}

int TEditorScreenStrings::AppendLines(int Row, int End, std::size_t Size, std::string& Text,
                                      std::vector<TLineStart>& Lines) const {
    End = std::min(End, Count());
    bool lineStart = Row == 0 || RowAttribute(Row - 1) != raWrapped;
    for (; Row < End; ++Row) {
        if (lineStart) Lines.push_back({Row, Text.size()});
        Text += Get(Row);
        const int attr = RowAttribute(Row);
        if (attr == raLineBreak) Text += "\r\n";
        lineStart = attr != raWrapped;
        if (lineStart && Text.size() >= Size) return Row + 1;
    }
    return Row;
}

int TEditorScreenStrings::LinesAbove(int Row, std::size_t Size) const {
    std::size_t size = 0;
    while (Row > 0 && (size < Size || RowAttribute(Row - 1) == raWrapped)) {
        --Row;
        size += Get(Row).size() + (RowAttribute(Row) == raLineBreak ? 2 : 0);
    }
    return Row;
}

std::vector<std::uint32_t> TEditorScreenStrings::FlagsOf(int Row, int Count) const {
    std::vector<std::uint32_t> flags;
    for (int r = Row; r < Row + Count; ++r) flags.push_back(r >= 0 && r < this->Count() ? RowFlags(r) : 0);
    return flags;
}

void TEditorScreenStrings::PutFlags(int Row, const std::vector<std::uint32_t>& Flags) {
    for (std::size_t i = 0; i < Flags.size() && Row + static_cast<int>(i) < Count(); ++i)
        SetRowFlags(Row + static_cast<int>(i), Flags[i]);
}

// Wrapping

TColumnLayout TEditorScreenStrings::Layout() const {
    TColumnLayout layout = FirstEditor() ? FirstEditor()->ColumnLayout() : TColumnLayout{};
    layout.WordWrap = FWordWrap;
    layout.WrapByte = FWrapOption->WrapByte();
    return layout;
}

void TEditorScreenStrings::WrapText(std::string_view Text, TRowAttributeStringList& Dest) const {
    Dest.BeginUpdate();
    Dest.Clear();
    const TColumnLayout layout = Layout();
    std::vector<TWrappedRow> rows;
    ForEachLine(Text, [&](std::string_view line) {
        if (!FWordWrap) {
            Dest.Add(std::string(line));
            return;
        }
        rows.clear();
        WrapLine(line, *FWrapOption, layout, rows);
        for (const TWrappedRow& row : rows) Dest.SetRowAttribute(Dest.Add(std::string(row.Text)), row.Attribute);
    });
    Dest.EndUpdate();
}

int TEditorScreenStrings::WrappedRowCount(std::string_view S) const {
    if (!FWordWrap) return 1;
    std::vector<TWrappedRow> rows;
    WrapLine(S, *FWrapOption, Layout(), rows);
    return static_cast<int>(rows.size());
}

// Changing rows

std::uint16_t TEditorScreenStrings::DeleteRows(int Row, int Count) {
    FinishRewrap();
    return DeleteCutRows(Row, Count);
}

std::uint16_t TEditorScreenStrings::DeleteCutRows(int Row, int Count) {
    if (Row < 0 || Row >= this->Count() || Count <= 0) return 0;
    Count = std::min(Count, this->Count() - Row);
    HeldRowsChanging(Row, Count, 0);
    std::uint16_t marks = 0;
    for (int r = Row; r < Row + Count; ++r) {
        marks |= RowMarks(r);
        AdjustMarkCounts(RowMarks(r), -1);
    }
    Erase(Row, Count);
    return marks;
}

void TEditorScreenStrings::ReplaceRows(int Row, int OldCount, TRowAttributeStringList& NewRows) {
    FinishRewrap();
    ReplaceCutRows(Row, OldCount, NewRows);
}

void TEditorScreenStrings::ReplaceCutRows(int Row, int OldCount, TRowAttributeStringList& NewRows) {
    const int n = NewRows.Count();
    HeldRowsChanging(Row, OldCount, n);
    std::vector<std::uint16_t> marks(static_cast<std::size_t>(n), 0);
    auto marksOf = [&](int i) -> std::uint16_t& { return marks[static_cast<std::size_t>(i)]; };
    if (n <= OldCount) {
        // The first rows of the range go; their marks join the first new row.
        const int gone = OldCount - n;
        for (int i = 0; i < n; ++i) marksOf(i) = RowMarks(Row + gone + i);
        for (int r = Row; r < Row + gone && n > 0; ++r) marksOf(0) |= RowMarks(r);
    } else if (OldCount > 0) {
        // Marks keep their distance from the end of the range; the first row's go to the first new
        // row when the caret is inside its line, else to the row that now holds the old first row.
        const int extra = n - OldCount;
        for (int j = 1; j < OldCount; ++j) marksOf(j + extra) = RowMarks(Row + j);
        TAttachedEditor* active = ActiveEditor();
        marksOf(active && active->Col() != 0 ? 0 : extra) = RowMarks(Row);
    }
    BeginUpdate();
    for (int r = Row; r < Row + OldCount; ++r) AdjustMarkCounts(RowMarks(r), -1);
    // A few rows that both have are written in place, the rest inserted or removed at the end; more
    // are removed and inserted whole, since writing a row in place moves the rest of its block.
    const int common = std::min(n, OldCount) <= kRowsWrittenInPlace ? std::min(n, OldCount) : 0;
    for (int i = 0; i < common; ++i) CopyRow(Row + i, NewRows, i);
    Erase(Row + common, OldCount - common);
    if (Count() == 0)
        TakeRows(NewRows);
    else
        InsertRows(Row + common, NewRows, common, n - common);
    for (int i = 0; i < n; ++i) {
        SetTokenState(Row + i, (TokenState(Row + i) & ~kMarksMask) | static_cast<std::uint32_t>(marksOf(i)) << 16);
        AdjustMarkCounts(marksOf(i), 1);
    }
    EndUpdate();
}

void TEditorScreenStrings::UpdateRows(int Row, int Count, std::string_view Text, std::size_t ChangeEnd) {
    // A change above the waiting rows leaves them waiting.
    CutRowsReachedBy(Row, Count);
    if (Row < 0 || Count < 0 || Row + Count > this->Count() || (Count == 0 && Text.empty())) return;
    // An empty last row holds no text: it only ends a line that fills the row above it. It goes with
    // that row, so that the new rows end as a fresh load of the new text ends them.
    const int lastRow = this->Count() - 1;
    if (Row + Count == lastRow && Get(lastRow).empty() && RowAttribute(lastRow) == raEndOfText) ++Count;
    const int first = RecutStart(Row);
    const int lastOld = Row + Count - 1;
    const bool endsLine = lastOld < 0 || lastOld >= this->Count() - 1 || RowAttribute(lastOld) != raWrapped;
    int rows = 0;
    BeginUpdate();
    if (Row == first && endsLine && Text.empty() && Count > 0) {
        // Whole rows removed: replaying the record inserts them again.
        TUndoData& undo = FUndoObj->NewUndoData();
        undo.Row = Row;
        GetRowsText(Row, Count, undo.Attribute, rows, undo.Text);
        undo.RowCount = 0;
        undo.Flags = FlagsOf(Row, Count);
        HandDeletedMarks(Row, DeleteCutRows(Row, Count), true);
        if (FRewrap.From != TRewrapState::kNone) SetRewrapFrom(FRewrap.From - Count);
        SetUpdateInfo(first, Count, UpdateRowStates(Row, true), 0);
        EndUpdate();
        return;
    }
    // The new text goes on with the rest of the last replaced row's logical line, or with the next
    // logical line when that row ends its line; the rows are re-wrapped until they fall as before.
    // Text is copied only when it flows back into the row above.
    std::string joined;
    std::string_view head = Text;
    if (first < Row) {
        joined = GetRowsText(first, Row - first);
        joined += Text;
        head = joined;
    }
    RewrapRows(first, Row, lastOld, head, head.size() - Text.size() + std::min(ChangeEnd, Text.size()),
               FUndoObj->NewUndoData());
    EndUpdate();
}

bool TEditorScreenStrings::CanReplaceInRows(const std::vector<TRowSplice>& Splices) const {
    if (FWordWrap || Splices.empty()) return false;
    for (std::size_t k = 0; k < Splices.size(); ++k) {
        const TRowSplice& s = Splices[k];
        if (s.Row < 0 || s.Row >= Count() || (k > 0 && s.Row <= Splices[k - 1].Row)) return false;
        const std::size_t size = Get(s.Row).size();
        if (s.Pos > size || s.Length > size - s.Pos || (s.Length == 0 && s.Text.empty()) ||
            std::any_of(s.Text.begin(), s.Text.end(), [](char c) { return c == '\r' || c == '\n'; }))
            return false;
        // The text's end makes no row: emptying the last row there takes the row away (UpdateRows).
        if (s.Text.empty() && s.Length == size && RowAttribute(s.Row) == raEndOfText) return false;
    }
    return true;
}

void TEditorScreenStrings::ReplaceInRows(const std::vector<TRowSplice>& Splices) {
    FinishRewrap();
    if (!CanReplaceInRows(Splices)) return;
    FSplicing = true;
    BeginUpdate();
    ReplaceInRows(Splices, FUndoObj->NewUndoData());
    EndUpdate();
    FSplicing = false;
}

bool TEditorScreenStrings::CanReplaceInRow(int Row, int Index, int Length, std::string_view Text) const {
    return Index >= 0 && Length >= 0 &&
           CanReplaceInRows({{Row, static_cast<std::size_t>(Index), static_cast<std::size_t>(Length), Text}});
}

void TEditorScreenStrings::ReplaceInRow(int Row, int Index, int Length, std::string_view Text) {
    if (!CanReplaceInRow(Row, Index, Length, Text)) return;
    ReplaceInRows({{Row, static_cast<std::size_t>(Index), static_cast<std::size_t>(Length), Text}});
}

void TEditorScreenStrings::ReplaceInRows(const std::vector<TRowSplice>& Splices, TUndoData& Inverse) {
    const int first = Splices.front().Row, rows = Splices.back().Row - first + 1;
    HeldRowsChanging(first, rows, rows);
    Inverse.Row = first;
    Inverse.RowCount = rows;
    Inverse.Attribute = RowAttribute(first);
    Inverse.Splices.clear();
    Inverse.Splices.reserve(Splices.size());
    Inverse.Flags.clear();
    Inverse.Text.clear();
    for (const TRowSplice& s : Splices) {
        Inverse.Splices.push_back({s.Row, static_cast<int>(s.Pos), static_cast<int>(s.Text.size()),
                                   static_cast<int>(s.Length), RowFlags(s.Row)});
        Inverse.Text += Get(s.Row).substr(s.Pos, s.Length);
    }
    SpliceRows(Splices);
    for (const TRowSplice& s : Splices) {
        FLongRowScans.Changed(s.Row, static_cast<int>(s.Pos), static_cast<int>(s.Length),
                              static_cast<int>(s.Text.size()));
        SetRowModified(s.Row, true);
    }
    // The rows' own states stay; the states below the first follow from its new text. Those below
    // the second changed row on are computed again, later for most: every row from the first on is
    // painted again.
    const bool several = Splices.size() > 1;
    if (several && Splices[1].Row + 1 < Count()) MarkNotComputed(Splices[1].Row + 1);
    const int changed = first + 1 < Count() ? UpdateRowStates(first + 1, true) : 0;
    SetUpdateInfo(first, rows, several ? Count() - first : changed, rows);
}

// Colouring states

int TEditorScreenStrings::UpdateRowStates(int Index, bool Invalidate) {
    TAttachedEditor* editor = FirstEditor();
    TColourer* colourer = editor ? editor->ActiveColourer() : nullptr;
    if (!colourer) return 0;
    // An edit looks no further up for a computed row than it looks ahead; a paint must have its state.
    // No state is computed for a row that waits for the cut.
    const int lookAhead = editor->StateLookAhead();
    const int changed = Index < RewrapFrom()
                            ? quillon::UpdateRowStates(
                                  *this, *colourer, Index, std::min(lookAhead, RewrapFrom() - 1 - Index), Invalidate,
                                  Invalidate ? std::max(lookAhead, 1) : std::numeric_limits<int>::max())
                            : 0;
    FProvisional.Confirm(*this);
    ColouringLeftOver();
    return changed;
}

TRowAttributeData TEditorScreenStrings::PaintRowState(int Index) {
    if (!StateComputed(Index) && !FProvisional.Find(Index)) {
        TAttachedEditor* editor = FirstEditor();
        TColourer* colourer = editor ? editor->ActiveColourer() : nullptr;
        const int screen = editor ? std::max(editor->StateLookAhead() / 2, 1) : 1;
        // By the prefix invariant one row tells whether the computed rows reach two screens above.
        const int above = Index - 2 * screen - 1;
        if (above < 0 || StateComputed(above))
            UpdateRowStates(Index, false);
        else if (colourer)
            FProvisional.Compute(*this, *colourer, Index, screen);
    }
    const TRowAttributeData* provisional = FProvisional.Find(Index);
    return provisional ? *provisional : GetRowAttributeData(Index);
}

void TEditorScreenStrings::ResetRowStates() {
    DropHeldRows();
    FProvisional.Drop(*this);
    FLongRowScans.Clear();
    TAttachedEditor* editor = FirstEditor();
    TColourer* colourer = editor && !editor->Loading() ? editor->ActiveColourer() : nullptr;
    if (!colourer) return;
    // The first two screens, and two below the top row when it lies within them; a deeper top row is
    // painted from provisional states until the idle work gets there.
    const int lookAhead = editor->StateLookAhead();
    const int top = editor->TopRow() <= lookAhead ? editor->TopRow() : 0;
    if (editor->InitBracketsFull()) FinishRewrap();
    const int last = editor->InitBracketsFull() ? Count() - 1 : std::min(Count() - 1, top + lookAhead);
    // No state below the cut rows: a cut would leave it standing below rows not computed.
    quillon::ResetRowStates(*this, *colourer, std::min(last, RewrapFrom() - 1));
    ColouringLeftOver();
}

void TEditorScreenStrings::ColouringLeftOver() {
    FComputedTo = 0;
    // The computed rows are a prefix: the last row tells whether any row is left.
    if (Count() == 0 || (StateComputed(Count() - 1) && !RewrapPending())) return;
    for (TAttachedEditor* e : FEditors) e->IdleWorkPending();
}

bool TEditorScreenStrings::ComputeRowStates(int MaxRows) {
    // States are computed over cut rows only (the idle work cuts them first).
    FinishRewrap();
    TAttachedEditor* editor = FirstEditor();
    TColourer* colourer = editor && !editor->Loading() ? editor->ActiveColourer() : nullptr;
    if (!colourer) return false;
    FComputedTo = quillon::ComputeRowStates(*this, *colourer, FComputedTo, MaxRows);
    FProvisional.Confirm(*this);
    return FComputedTo < Count();
}

void TEditorScreenStrings::RowStateChanged(int Index) {
    for (TAttachedEditor* e : FEditors) e->InvalidateRow(Index);
}

// Whole-text rebuilds

template <class Rows>
void TEditorScreenStrings::AppendWrappedLine(std::string_view Line, const TColumnLayout& Layout,
                                             std::vector<TWrappedRow>& Pieces, Rows& Dest) const {
    // A line takes at least a column a byte.
    if (Line.size() < static_cast<std::size_t>(FWrapOption->WrapByte()) &&
        DisplayWidth(Line, Layout) < FWrapOption->WrapByte()) {
        Dest.Add(Line);
        return;
    }
    Pieces.clear();
    WrapLine(Line, *FWrapOption, Layout, Pieces);
    for (const TWrappedRow& piece : Pieces) Dest.SetRowAttribute(Dest.Add(piece.Text), piece.Attribute);
}

// The cut of waiting rows (EditorRewrap.cpp) appends to its own rows.
template void TEditorScreenStrings::AppendWrappedLine(std::string_view, const TColumnLayout&, std::vector<TWrappedRow>&,
                                                      TCutRows&) const;

void TEditorScreenStrings::LoadText(std::string_view Text) {
    const bool wrap = FWordWrap && !(FirstEditor() && FirstEditor()->Loading());
    const TColumnLayout layout = Layout();
    std::vector<TWrappedRow> pieces;
    TRowAttributeStringList rows;
    // The next CR and the next LF are each found by one memchr over the bytes after the last one.
    std::size_t cr = Text.find('\r'), lf = Text.find('\n');
    for (std::size_t pos = 0; pos < Text.size();) {
        if (cr < pos) cr = Text.find('\r', pos);
        if (lf < pos) lf = Text.find('\n', pos);
        const std::size_t end = std::min({cr, lf, Text.size()});
        const std::string_view line = Text.substr(pos, end - pos);
        if (wrap)
            AppendWrappedLine(line, layout, pieces, rows);
        else
            rows.Add(line);
        if (end == Text.size()) rows.SetRowAttribute(rows.Count() - 1, raEndOfText);
        pos = end + (end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n' ? 2 : 1);
    }
    FMarkCounts.fill(0);
    TakeRows(rows);
    FRewrap.From = TRewrapState::kNone;
    FRewrap.CutTail = 0;
    DropHeldRows();
}

} // namespace quillon
