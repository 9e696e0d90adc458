// TEditor: row access, column/offset conversions and row marks.
#include "EditorControl.h"

#include "Cp932.h"
#include "EditorControlUtils.h"
#include "EditorGutters.h"

#include <algorithm>
#include <chrono>

namespace quillon {
namespace {

// The text that one call of the idle work's cut takes: a few tenths of a millisecond of cutting.
constexpr std::size_t kRewrapStepBytes = 256 * 1024;

} // namespace

// ---- Rows

std::string TEditor::GetRowString(int Index) const { return std::string(RowView(Index)); }

// A row outside the store reads as an empty view, so callers can slice or measure any index
// without checking its range first.
std::string_view TEditor::RowView(int Index) const { return HasRow(Index) ? FStore->Get(Index) : std::string_view(); }

// A missing row reports raEndOfText, which RowStep, RowsStep and WalkRows all treat as the end of
// the text.
int TEditor::GetRowAttribute(int Index) const { return HasRow(Index) ? FStore->RowAttribute(Index) : raEndOfText; }

// For a missing row, Data is left exactly as the caller passed it in.
void TEditor::GetRowAttributeData(int Index, TRowAttributeData& Data) const {
    if (HasRow(Index)) Data = FStore->GetRowAttributeData(Index);
}

std::uint16_t TEditor::GetRowMarks(int Index) const { return HasRow(Index) ? FStore->RowMarks(Index) : 0; }

void TEditor::SetRowMarks(int Index, std::uint16_t Marks) {
    // Setting the marks a row already has returns before any repaint is asked for.
    if (!HasRow(Index) || FStore->RowMarks(Index) == Marks) return;
    FStore->SetRowMarks(Index, Marks);
    if (FHost && FImagebar->Visible()) {
        // A mark's picture may be wider than the bar's mark column: the row's whole left gutter.
        const int top = TextTop() + (Index - FTopRow) * RowHeight();
        // The rectangle runs from x 0 to TextLeft, so it covers both the image bar and the left
        // bar, and UpdateWindow paints it at once.
        FHost->Invalidate({0, top, TextLeft(), top + RowHeight()});
        FHost->UpdateWindow();
    }
}

// Passing null or an editor that already shares this store does nothing. Otherwise this editor
// detaches from its own store, takes the source's store and refreshes against its rows.
void TEditor::AttachScreenStrings(TEditor* Source) {
    if (!Source || Source->FStore == FStore) return;
    FStore->DetachEditor(this);
    FStore = Source->FStore;
    FStore->AttachEditor(this);
    Refresh();
}

std::string TEditor::RowText(int Index) const {
    std::string s;
    AppendRowText(s, Index);
    return s;
}

void TEditor::AppendRowText(std::string& S, int Index) const {
    if (!HasRow(Index)) return;
    // The store decides what line break to append after the row's bytes.
    S += FStore->Get(Index);
    FStore->AddLineBreak(Index, S);
}

std::size_t TEditor::RowTextSize(int Index) const {
    if (!HasRow(Index)) return 0;
    // A row ending a logical line counts two more bytes for its CR LF, so "abc" with raLineBreak
    // gives 5, while wrapped rows and the last row count their bytes only.
    return FStore->Get(Index).size() + (GetRowAttribute(Index) == raLineBreak ? 2 : 0);
}

// RowStep is the offset a row takes up: its bytes, plus 2 for a line break, or plus 1 for the
// end-of-text row.
int TEditor::RowStep(int Index) const {
    const int attr = GetRowAttribute(Index);
    return static_cast<int>(RowView(Index).size()) + (attr == raLineBreak ? 2 : attr == raEndOfText ? 1 : 0);
}

int TEditor::RowsStep(int FromRow, int ToRow) const {
    int sum = 0;
    for (int r = std::max(0, FromRow); r < ToRow && HasRow(r); ++r)
        sum += RowStep(r) - (GetRowAttribute(r) == raEndOfText);
    return sum;
}

// ---- Column and offset conversions

TColumnLayout TEditor::ColumnLayout() const {
    TColumnLayout layout;
    layout.Delimiters = FDelimiters;
    layout.TabSpaceCount = FCaret->TabSpaceCount();
    layout.WordWrap = FStore->WordWrap();
    layout.WrapByte = FStore->WrapOption().WrapByte();
    return layout;
}

std::string TEditor::ClassString(int Index) const { return quillon::ClassString(RowView(Index), ColumnLayout()); }

int TEditor::CaretStringIndex(int ARow, int ACol) const {
    const std::string cls = ClassString(ARow);
    // The result can lie past the row's byte length when the column is beyond the row's end;
    // StringIndex is the clamped form.
    return ACol - FillsBefore(cls, ACol + 1);
}

int TEditor::StringIndex(int ARow, int ACol) const {
    // A caret past the row's end maps to the byte just after the row's last byte.
    return std::min(CaretStringIndex(ARow, ACol), static_cast<int>(RowView(ARow).size()));
}

int TEditor::DisplayWidth(std::string_view S) const { return quillon::DisplayWidth(S, ColumnLayout()); }

int TEditor::RowDisplayLength(int Index) const { return DisplayWidth(RowView(Index)); }

int TEditor::RowReach(int Index) const { return ReachWidth(RowView(Index), ColumnLayout()); }

// Below kCaretReach, Col compares with the reach as with the whole width: the two are equal while
// the row is narrower, and both are kCaretReach or more when it is not.
int TEditor::ColumnInRow(int Index, int Col) const {
    return std::min(Col, Col < kCaretReach ? RowReach(Index) : RowDisplayLength(Index));
}

std::string TEditor::ExpandTabs(std::string_view S) const { return quillon::ExpandTabs(S, ColumnLayout()); }

std::string TEditor::ExpandedRowString(int Index) const { return ExpandTabs(RowView(Index)); }

int TEditor::ColToIndexStart(std::string_view Class, int Index) {
    const std::string cls(Class);
    const int len = static_cast<int>(cls.size());
    int c = Index - 1;
    // Columns past the class string's end count one byte each, so the result keeps growing with
    // Index beyond the row.
    if (c >= len) return len - FillsBefore(cls, len) + (c - len) + 1;
    c = std::max(c, 0);
    // A start column on the second half of a double cell, or on tab fill, moves right to the next
    // character. A range that begins inside a character therefore leaves that character out.
    if (cls[static_cast<std::size_t>(c)] == ccDoubleSecond) ++c;
    while (ClassAt(cls, c) == ccTabFill) ++c;
    return c - FillsBefore(cls, c) + 1;
}

// This is the end-side twin of ColToIndexStart, and an Index of 0 or less gives 0. A first half of
// a double cell moves on to take the whole character, and tab fill moves left to the tab itself.
int TEditor::ColToIndexEnd(std::string_view Class, int Index) {
    const std::string cls(Class);
    const int len = static_cast<int>(cls.size());
    int c = Index - 1;
    if (c < 0) return 0;
    if (c >= len) return len - FillsBefore(cls, len) + (c - len) + 1;
    if (cls[static_cast<std::size_t>(c)] == ccDoubleFirst) ++c;
    while (ClassAt(cls, c) == ccTabFill) --c;
    return c - FillsBefore(cls, c) + 1;
}

int TEditor::ColToLinePos(int ARow, int ACol) const {
    // ARow may equal RowCount, the position after the last row, while negative rows or columns
    // give -1.
    if (ARow < 0 || ARow > RowCount() || ACol < 0) return -1;
    const std::string cls = ClassString(ARow);
    // A column inside a character or a tab's fill moves left to where that character starts.
    if (ClassAt(cls, ACol) == ccDoubleSecond) --ACol;
    while (ClassAt(cls, ACol) == ccTabFill) --ACol;
    int pos = StringIndex(ARow, ACol);
    // The byte lengths of the earlier wrapped rows of the same logical line are added, which makes
    // the result a position within the logical line rather than within the row.
    for (int r = FStore->LogicalLineStart(std::min(ARow, RowCount() - 1)); r >= 0 && r < ARow; ++r)
        pos += static_cast<int>(GetRowString(r).size());
    return pos;
}

int TEditor::LineOffset(int FirstRow, int ARow, int ACol) const {
    // A caret row above FirstRow counts as offset 0.
    if (ARow < FirstRow) return 0;
    return RowsStep(FirstRow, ARow) + CaretStringIndex(ARow, ACol);
}

// This is the inverse of LineOffset. With rows "ab" (break, step 4) and "cd" (end), offset 5 gives
// row 1 with Rest 1, offset 4 gives row 1 with Rest 0, and offset 3 gives row 0 with Rest 3. If
// the rows run out, ARow ends on the first missing row.
void TEditor::WalkRows(int FirstRow, int Offset, int& ARow, int& Rest) const {
    ARow = std::max(0, FirstRow);
    Rest = Offset;
    for (; HasRow(ARow); ++ARow) {
        const int step = RowStep(ARow);
        // An offset that exactly fills a row's step carries on to the next row's start. The
        // end-of-text row keeps whatever is left over.
        if (step > Rest || GetRowAttribute(ARow) == raEndOfText) return;
        Rest -= step;
    }
}

void TEditor::OffsetToRow(int Offset, int& ARow, int& Rest) const { WalkRows(0, Offset, ARow, Rest); }

int TEditor::RowOffset(int ARow) const { return RowsStep(0, ARow); }

void TEditor::SetCaretToLineOffset(int FirstRow, int Offset) {
    int row = 0, rest = 0;
    WalkRows(FirstRow, Offset, row, rest);
    if (!HasRow(row)) {
        // SetRow may step back onto an end-of-text last row, so the column is measured on FRow
        // rather than on row.
        SetRow(RowCount());
        SetCol(RowReach(FRow));
        return;
    }
    SetRow(row);
    // The caret's part of the row only: a row of megabytes is not measured for a keystroke.
    SetCol(DisplayWidth(RowView(row).substr(0, static_cast<std::size_t>(std::max(0, rest)))));
}

// The total is in bytes, counting each CR LF as two.
int TEditor::GetTextLength() const { return RowsStep(0, RowCount()); }

// Each row's text is joined, with CR LF added only after line-break rows; wrapped rows and the
// last row join with nothing between them.
std::string TEditor::BuildText(const std::vector<TCutRow>& Rows) {
    std::string s;
    for (const TCutRow& row : Rows) {
        s += row.Text;
        if (row.Attribute == raLineBreak) s += "\r\n";
    }
    return s;
}

// An empty string gives -1. Spaces, tabs and the two-byte sequence tested below are all counted as
// indent, and the result is their display width, not a byte count.
int TEditor::IndentOf(std::string_view S) const {
    if (S.empty()) return -1;
    std::size_t i = 0;
    while (i < S.size()) {
        if (S[i] == ' ' || S[i] == '\t')
            ++i;
        else if (S.substr(i, 2) == "\x81\x40")
            i += 2;
        else
            break;
    }
    return DisplayWidth(S.substr(0, i));
}

int TEditor::PrevLineIndent(int ARow) const {
    // The walk goes back one logical line at a time from the line before ARow's. Each step jumps
    // to that line's first row, and setting r to first makes the next decrement land on the
    // previous line.
    for (int r = FStore->LogicalLineStart(std::min(ARow, RowCount())) - 1; r >= 0; --r) {
        const int first = FStore->LogicalLineStart(r);
        // Lines whose text is empty or only CR LF are skipped, and their indent of -1 is floored
        // at 0.
        if (!FStore->GetRowsText(first, -1).empty() && FStore->GetRowsText(first, -1) != "\r\n")
            return std::max(0, IndentOf(GetRowString(first)));
        r = first;
    }
    return 0;
}

// Without word wrap every row is its own line, so the row number is already the line number.
int TEditor::RowToLine(int ARow) const { return FStore->WordWrap() ? quillon::RowToLine(*FStore, ARow) : ARow; }

// The reference row is the row before ARow, but never before the start of ARow's logical line. A
// row past the end gives ARow - 1, floored at 0.
int TEditor::ReferenceRow(int ARow) const {
    if (!HasRow(ARow)) return std::max(0, ARow - 1);
    return std::max(FStore->LogicalLineStart(ARow), ARow - 1);
}

// ---- Row marks

void TEditor::SetRowMark(int ARow, int Mark) {
    // Marks 0 to 15 map to the 16 bits of the row's mark word, so mark 3 is bit 0x0008.
    if (Mark < 0 || Mark > 15) return;
    const auto bit = static_cast<std::uint16_t>(1u << Mark);
    // Marks 0 to 9 are held by one row at a time. The first row found with the bit loses it before
    // it is set on ARow, and an out-of-range ARow just clears the mark.
    if (Mark <= 9)
        for (int r = 0; r < RowCount(); ++r)
            if (GetRowMarks(r) & bit) {
                SetRowMarks(r, static_cast<std::uint16_t>(GetRowMarks(r) & ~bit));
                break;
            }
    if (ARow >= 0 && ARow < RowCount()) SetRowMarks(ARow, static_cast<std::uint16_t>(GetRowMarks(ARow) | bit));
}

void TEditor::DeleteRowMark(int ARow, int Mark) {
    if (Mark < 0 || Mark > 15 || ARow < 0 || ARow >= RowCount()) return;
    SetRowMarks(ARow, static_cast<std::uint16_t>(GetRowMarks(ARow) & ~(1u << Mark)));
}

void TEditor::GotoRowMark(int Mark) {
    if (Mark < 0 || Mark > 15) return;
    for (int r = 0; r < RowCount(); ++r)
        if (GetRowMarks(r) & (1u << Mark)) {
            // A mark that is off screen is centred by putting it half a page below the top row,
            // and SetTopRow clamps a negative top to 0.
            if (r < FTopRow || r >= FTopRow + FRowsPerPage) SetTopRow(r - FRowsPerPage / 2);
            SetRow(r);
            return;
        }
}

void TEditor::ClearModifiedRows() {
    // Every row's modified flag is cleared, and then the whole client area is repainted.
    for (int r = 0; r < RowCount(); ++r) FStore->SetRowModified(r, false);
    InvalidateAll();
}

void TEditor::IdleWorkPending() {
    // Without a host, no idle work is started.
    if (FHost) FHost->StartIdleWork();
}

bool TEditor::IdleStep() {
    // Each call has a 2 ms budget, checked only after each step, so one step can run past it. The
    // rewrap steps come first and the row-state steps second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    auto due = [&] { return std::chrono::steady_clock::now() >= deadline; };
    // The call returns true when time ran out with work left, and false once both loops report
    // nothing more to do.
    while (FStore->RewrapStep(kRewrapStepBytes))
        if (due()) return true;
    while (FStore->ComputeRowStates(256))
        if (due()) return true;
    return false;
}

void TEditor::CutShownRows() { FStore->CutRowsShownBy(*this); }

} // namespace quillon
