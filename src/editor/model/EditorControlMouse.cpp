// TEditor: mouse selection and dragging the selection.
#include "EditorControl.h"

#include "EditorControlUtils.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

// ---- Dragging the selection

std::string TEditor::TextBetween(int Row1, int Index1, int Row2, int Index2) const {
    // On one row, both indexes are clamped, so out-of-range indexes give a shorter or empty string
    // rather than a throw.
    if (Row1 == Row2) {
        const std::string s = GetRowString(Row1);
        Index1 = std::clamp(Index1, 0, static_cast<int>(s.size()));
        return s.substr(static_cast<std::size_t>(Index1),
                        static_cast<std::size_t>(std::clamp(Index2 - Index1, 0, static_cast<int>(s.size()) - Index1)));
    }
    // Across rows, the result is the rest of the first row with its line break, then the middle
    // rows whole, then the last row up to Index2.
    const std::string first = GetRowString(Row1);
    std::string text = first.substr(static_cast<std::size_t>(std::min<int>(Index1, static_cast<int>(first.size()))));
    FStore->AddLineBreak(Row1, text);
    for (int r = Row1 + 1; r < Row2; ++r) text += RowText(r);
    const std::string last = GetRowString(Row2);
    return text + last.substr(0, static_cast<std::size_t>(std::clamp(Index2, 0, static_cast<int>(last.size()))));
}

void TEditor::MoveSelection(int ARow, int ACol) {
    // A drop into the selection itself, or when dragging is not allowed, only cancels the
    // selection.
    if (!CanSelDrag() || IsInSelection(ARow, ACol)) {
        CancelSelection();
        return;
    }
    const TSelection sel = FSelStr;
    const std::string moved = SelText();
    const std::string pointRow = GetRowString(ARow);
    const int pi = CaretStringIndex(ARow, ACol);
    const int len = static_cast<int>(pointRow.size());
    // The drop column may lie past the row's text. `pad` fills that gap with blanks so the moved
    // text lands at the drop column.
    const std::string pad = Blanks(pi - len);
    const int p = std::min(pi, len);
    CancelSelection();
    // The drop point is before the selection when it is on an earlier row, or on the start row at
    // or before the selection's first index. The replaced rows then run from the drop row to the
    // selection's last row; otherwise they run from the selection's first row to the drop row.
    const bool before = ARow < sel.StartRow || (ARow == sel.StartRow && pi <= sel.Start);
    std::string text;
    int first = 0, last = 0, offset = 0, ref = 0;
    if (before) {
        first = ARow;
        last = sel.EndRow;
        ref = ReferenceRow(first);
        text = pointRow.substr(0, static_cast<std::size_t>(p)) + pad + moved;
        // The caret goes right after the moved text. The text between the drop point and the
        // selection follows it, then the rest of the selection's last row after sel.End.
        offset = RowsStep(ref, first) + static_cast<int>(text.size());
        text += TextBetween(ARow, p, sel.StartRow, sel.Start);
        const std::string end = GetRowString(last);
        if (sel.End + 1 < static_cast<int>(end.size())) text += end.substr(static_cast<std::size_t>(sel.End + 1));
    } else {
        first = sel.StartRow;
        last = ARow;
        ref = ReferenceRow(first);
        text = GetRowString(first).substr(0, static_cast<std::size_t>(sel.Start));
        // The selection is left out by resuming at sel.End+1. The text up to the drop point comes
        // next, then the padding and the moved text.
        text += TextBetween(sel.EndRow, sel.End + 1, ARow, p) + pad + moved;
        offset = RowsStep(ref, first) + static_cast<int>(text.size());
        text += pointRow.substr(static_cast<std::size_t>(p));
    }
    // The last replaced row's line break is put back, so the row ending is kept.
    FStore->AddLineBreak(last, text);
    // The moved text leaves a gap on the far side of the caret.
    ReplaceRows(first, last, text, ref, offset, kWholeText);
}

void TEditor::DropSelection(int ARow, int ACol) {
    if (!CanSelDrag() || IsInSelection(ARow, ACol)) {
        CancelSelection();
        return;
    }
    // A copy inserts the selected text at the drop point and leaves the original in place.
    const std::string text = SelText();
    CancelSelection();
    SetRowCol(ARow, ACol);
    SetSelTextBuf(text);
}

void TEditor::CancelDrag(bool Escape) {
    FMouseState = msIdle;
    // Escape with AutoCursor on shows the default cursor at once through the host.
    if (Escape && FCaret->AutoCursor() && FHost) {
        FCursorState = csrDefault;
        FHost->ShowCursorNow(FCaret->Cursors().DefaultCursor());
    } else {
        SetCursorState(csrDefault);
    }
    CancelSelection();
}

void TEditor::Drop(int X, int Y) {
    FMouseState = msIdle;
    SetCursorState(csrDefault);
    // A drop outside the client area or into the selection cancels. Ctrl copies the text;
    // otherwise it is moved.
    const bool inside = X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight();
    if (!inside || IsInSelection(FRow, FCol)) {
        CancelSelection();
        return;
    }
    if (CtrlDown())
        DropSelection(FRow, FCol);
    else
        MoveSelection(FRow, FCol);
}

// ---- Mouse

void TEditor::StartRowSelect(int ARow) {
    // A row past the end-of-text row is pulled back onto that row.
    ARow = std::clamp(ARow, 0, RowCount());
    if (ARow == RowCount() && ARow > 0 && GetRowAttribute(ARow - 1) == raEndOfText) --ARow;
    FRowSelecting = true;
    FRowSelAnchor = ARow;
    ExtendRowSelect(ARow);
}

// A row's end as a selection boundary is the next row's start. For the end-of-text row, which has
// no next row, it is its own display end.
void TEditor::RowEnd(int ARow, int& EndRow, int& EndCol) const {
    if (GetRowAttribute(ARow) == raEndOfText) {
        EndRow = ARow;
        EndCol = RowDisplayLength(ARow);
    } else {
        EndRow = ARow + 1;
        EndCol = 0;
    }
}

// Whole rows from the anchor row to ARow: below the anchor the anchor stays at its row's start and
// the caret goes to the start of the row after ARow; at or above it the anchor moves to the start of
// the row after the anchor row and the caret to ARow's start.
void TEditor::ExtendRowSelect(int ARow) {
    ARow = std::clamp(ARow, 0, RowCount());
    if (ARow == RowCount() && ARow > 0 && GetRowAttribute(ARow - 1) == raEndOfText) --ARow;
    // With the anchor at 5 and ARow 8, the anchor is (5,0) and the caret (9,0). With ARow 3, the
    // anchor is (6,0) and the caret (3,0), so row 5 stays selected.
    int anchorRow = FRowSelAnchor, anchorCol = 0, caretRow = ARow, caretCol = 0;
    if (ARow <= FRowSelAnchor)
        RowEnd(FRowSelAnchor, anchorRow, anchorCol);
    else
        RowEnd(ARow, caretRow, caretCol);
    CaretBeginUpdate();
    // Positions are set only if a selection exists after StartSelection.
    if (FSelState == ssNoSelection) StartSelection();
    if (FSelState != ssNoSelection) {
        FAnchorRow = anchorRow;
        FAnchorCol = anchorCol;
        FAnchorIndex = StringIndex(anchorRow, anchorCol);
        SetRowCol(caretRow, caretCol);
        ExtendSelection();
    }
    CaretEndUpdate();
}

void TEditor::WMLButtonDown(TWParam Keys, int X, int Y) {
    int col = 0, row = 0;
    // A plain press records where it happened for the drag threshold. A press inside the
    // selection, right of the margin, only moves the caret, and in automatic drag mode it arms a
    // drag.
    if (!(Keys & MK_SHIFT)) {
        FPressX = X;
        FPressY = Y;
        PointToColRow(X, Y, false, col, row);
        if (CanSelDrag() && X > TextLeft() && IsInSelection(row, col)) {
            SetRowCol(row, col);
            if (FCaret->SelDragMode() == dmAutomatic) FMouseState = msDragPending;
            return;
        }
        PointToColRow(X, Y, true, col, row);
        // A press in the left margin with row selection on starts selecting whole rows.
        if (X < TextLeft() && FCaret->RowSelect()) {
            CancelSelection();
            StartRowSelect(row);
            return;
        }
        CaretBeginUpdate();
        SetRowCol(row, col);
        StartSelection();
        CaretEndUpdate();
        return;
    }
    // Shift+press extends from the existing anchor, or starts a selection at the caret first.
    if (FSelState == ssNoSelection) StartSelection();
    PointToColRow(X, Y, true, col, row);
    SetRowCol(row, col);
    ExtendSelection();
}

bool TEditor::MovedHalfChar(int X, int Y) const {
    // The threshold is half a character width on either axis: with FCharWidth 8, a move of 4
    // pixels counts.
    return std::abs(X - FPressX) >= FCharWidth / 2 || std::abs(Y - FPressY) >= FCharWidth / 2;
}

void TEditor::WMMouseMove(TWParam Keys, int X, int Y) {
    int col = 0, row = 0;
    // A pending drag becomes a drag once the pointer passes the threshold. The cursor shows a copy
    // while Ctrl is down and a move otherwise.
    if (FMouseState == msDragPending) {
        if (MovedHalfChar(X, Y)) {
            FMouseState = msDragging;
            SetCursorState(CtrlDown() ? csrDragCopy : csrDragMove);
        }
        return;
    }
    if (FMouseState == msDragging) {
        PointToColRow(X, Y, false, col, row);
        // Pointing above the text area aims at the row above the one mapped.
        if (Y < TextTop()) row = std::max(0, row - 1);
        SetRowCol(row, col);
        return;
    }
    if (Keys & MK_LBUTTON) {
        PointToColRow(X, Y, true, col, row);
        if (Y < TextTop()) row = std::max(0, row - 1);
        if (FRowSelecting) {
            ExtendRowSelect(row);
            return;
        }
        SetRowCol(row, col);
        // An anchored selection becomes active only after the threshold, so a small jitter on a
        // click selects nothing.
        if (FSelState == ssAnchored) {
            if (MovedHalfChar(X, Y)) ActivateSelection();
        } else if (IsSelectedOrHit()) {
            UpdateSelection();
        }
        return;
    }
    // With no button down, only the cursor shape changes, according to the region under the
    // pointer.
    PointToColRow(X, Y, false, col, row);
    if (X < TextLeft())
        SetCursorState(csrLeftMargin);
    else if (Y < TextTop())
        SetCursorState(csrTopMargin);
    else if (CanSelDrag() && IsInSelection(row, col))
        SetCursorState(csrInSelection);
    else
        SetCursorState(csrDefault);
}

void TEditor::WMLButtonUp(int X, int Y) {
    // Release ends a drag with a drop, cancels a drag that never passed the threshold, and always
    // ends row selection.
    if (FMouseState == msDragging)
        Drop(X, Y);
    else if (FMouseState == msDragPending)
        CancelDrag(false);
    FRowSelecting = false;
}

} // namespace quillon
