// TEditor: the selection (stream, box and hit forms) and the clipboard.
#include "EditorControl.h"

#include "EditorControlUtils.h"

#include <algorithm>

namespace quillon {

// ---- Selection

int TEditor::SelStart() const {
    // With a selection or a hit, the result is the selection's start offset; otherwise it is the
    // caret's offset.
    if (RowCount() == 0) return 0;
    if (IsSelectedOrHit()) return RowOffset(FSelStr.StartRow) + FSelStr.Start;
    return RowOffset(FRow) + StringIndex(FRow, FCol);
}

void TEditor::BoxRange(int ARow, int& From, int& To) const {
    const std::string cls = ClassString(ARow);
    const int len = static_cast<int>(GetRowString(ARow).size());
    // ColToIndexStart works with 1-based columns and indexes, hence the +1 going in and the -1
    // coming out. From and To are byte positions in the row, with To exclusive.
    From = std::min(len, ColToIndexStart(cls, FSelDraw.Start + 1) - 1);
    // To is kept between From and the row's length, so a box lying past a short row's end gives an
    // empty range.
    To = std::clamp(ColToIndexEnd(cls, FSelDraw.End), From, len);
}

int TEditor::SelLength() const {
    if (!IsSelected()) return 0;
    // End is inclusive, so one row gives End - Start + 1 bytes. This is checked before the box
    // case, so a one-row box counts no CR LF, matching SelText.
    if (FSelStr.StartRow == FSelStr.EndRow) return std::max(0, FSelStr.End - FSelStr.Start + 1);
    int n = 0;
    if (FSelectionMode == 1) {
        for (int r = FSelStr.StartRow; r <= FSelStr.EndRow; ++r) {
            int from = 0, to = 0;
            BoxRange(r, from, to);
            // Each box row counts 2 more bytes for the CR LF that SelText appends to every row.
            n += to - from + 2;
        }
        return n;
    }
    // For rows "abc" (break) and "de", Start 1 and End 0 give (3 - 1) + (0 + 1) + 2 = 5, the
    // length of "bc\r\nd".
    n = static_cast<int>(GetRowString(FSelStr.StartRow).size()) - FSelStr.Start;
    for (int r = FSelStr.StartRow + 1; r < FSelStr.EndRow; ++r) n += static_cast<int>(GetRowString(r).size());
    n += FSelStr.End + 1;
    for (int r = FSelStr.StartRow; r < FSelStr.EndRow; ++r)
        if (GetRowAttribute(r) == raLineBreak) n += 2;
    return n;
}

std::string TEditor::SelText() const {
    if (!IsSelected()) return {};
    const TSelection& s = FSelStr;
    auto piece = [this](int r, int from, int to) { // bytes from..to-1 of row r, clamped
        const std::string t = GetRowString(r);
        from = std::clamp(from, 0, static_cast<int>(t.size()));
        to = std::clamp(to, from, static_cast<int>(t.size()));
        return t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };
    if (s.StartRow == s.EndRow) return piece(s.StartRow, s.Start, s.End + 1);
    std::string text;
    if (FSelectionMode == 1) {
        for (int r = s.StartRow; r <= s.EndRow; ++r) {
            int from = 0, to = 0;
            BoxRange(r, from, to);
            text += piece(r, from, to) + "\r\n";
        }
        return text;
    }
    text = piece(s.StartRow, s.Start, INT32_MAX);
    for (int r = s.StartRow + 1; r <= s.EndRow; ++r) {
        // CR LF goes only after a row that is not wrapped, so a wrapped logical line comes back
        // joined.
        if (GetRowAttribute(r - 1) != raWrapped) text += "\r\n";
        text += r == s.EndRow ? piece(r, 0, s.End + 1) : GetRowString(r);
    }
    return text;
}

void TEditor::SetSelStart(int Value) {
    CancelSelection();
    if (RowCount() == 0) return;
    // Any offset below 1 puts the caret at the top, and one past the text puts it at the last
    // row's reach. The column never goes past RowReach.
    if (Value < 1) {
        SetRowCol(0, 0);
        return;
    }
    int row = 0, rest = 0;
    OffsetToRow(Value, row, rest);
    if (row >= RowCount()) {
        SetRow(RowCount());
        SetRowCol(FRow, RowReach(FRow));
        return;
    }
    const std::string s = GetRowString(row);
    SetRowCol(row,
              std::min(DisplayWidth(std::string_view(s).substr(0, static_cast<std::size_t>(rest))), RowReach(row)));
}

void TEditor::CaretToSelStart() {
    // The byte index is turned into a display column by measuring the width of the row's prefix.
    const std::string s = GetRowString(FSelStr.StartRow);
    SetRowCol(FSelStr.StartRow,
              DisplayWidth(std::string_view(s).substr(
                  0, static_cast<std::size_t>(std::clamp(FSelStr.Start, 0, static_cast<int>(s.size()))))));
}

void TEditor::SetSelLength(int Value) {
    if (RowCount() == 0) return;
    // Setting a length always selects in stream mode.
    SetSelectionMode(0);
    {
        TFlagScope batch(FCaretBatch);
        // A length below 1 collapses any selection onto its start. Otherwise the anchor is set at
        // the selection's start, or at the caret if nothing is selected, and the caret walks Value
        // bytes from there.
        if (Value < 1) {
            if (IsSelectedOrHit()) {
                CaretToSelStart();
                CancelSelection();
            }
        } else {
            if (IsSelectedOrHit()) CaretToSelStart();
            StartSelection();
            int row = 0, rest = 0;
            WalkRows(FRow, StringIndex(FRow, FCol) + Value, row, rest);
            if (row >= RowCount()) {
                SetRow(RowCount());
                SetCol(RowReach(FRow));
            } else {
                const std::string s = GetRowString(row);
                SetRow(row);
                SetCol(std::min(DisplayWidth(std::string_view(s).substr(
                                    0, static_cast<std::size_t>(std::min<int>(rest, static_cast<int>(s.size()))))),
                                RowReach(row)));
            }
        }
    }
    // ExtendSelection runs after the caret has taken its final place, so the range follows that
    // place.
    UpdateCaret();
    if (Value >= 1) ExtendSelection();
}

void TEditor::SetHitSelLength(int Value) {
    // hsSelect makes an ordinary selection. hsDraw sets FHitFlag, so the selection becomes a hit
    // that UpdateSelection still paints. hsCaret makes an unpainted hit for a positive length, and
    // otherwise makes an ordinary selection.
    switch (FHitStyle) {
    case hsSelect: SetSelLength(Value); break;
    case hsDraw: {
        TFlagScope hit(FHitFlag);
        SetSelLength(Value);
        break;
    }
    case hsCaret:
        if (Value <= 0) {
            SetSelLength(Value);
            break;
        }
        {
            TFlagScope hit(FHitFlag);
            SetSelLength(Value);
        }
        // The caret stands at the hit's start, where the searches go on from, with the focus or
        // without; only a caret that shows is widened over the hit.
        CaretToSelStart();
        if (HasCaret()) {
            // A hit spanning rows widens the caret only to the end of its first row. Start 4, End
            // 10 and FCharWidth 8 give 48 pixels, with 2 as the minimum.
            const int endCol = FSelDraw.EndRow > FSelDraw.StartRow ? RowDisplayLength(FSelDraw.StartRow) : FSelDraw.End;
            HideEditorCaret();
            FHost->DestroyCaret();
            FHost->CreateCaret(std::max(2, (endCol - FSelDraw.Start) * FCharWidth), FFontHeight);
            FHitCaret = true;
            ShowEditorCaret();
        }
        break;
    }
    FHitLength = Value;
}

void TEditor::StartSelection() {
    CancelSelection();
    if (RowCount() == 0) return;
    FSelState = ssAnchored;
    FAnchorRow = FRow;
    FAnchorIndex = StringIndex(FRow, FCol);
    // Stream mode anchors within the row's reach, while a box keeps the raw column even past the
    // row's end.
    FAnchorCol = FSelectionMode == 0 ? ColumnInRow(FRow, FCol) : FCol;
    FSelDraw = {FRow, FRow, FAnchorCol, FAnchorCol};
    // An End one below Start is the empty range, since End is inclusive.
    FSelStr = {FRow, FRow, FAnchorIndex, FAnchorIndex - 1};
    FSelPainted = FSelDraw;
}

void TEditor::ExtendSelection() {
    if (FSelState == ssAnchored)
        ActivateSelection();
    else if (FSelState == ssSelected)
        UpdateSelection();
}

void TEditor::ActivateSelection() {
    if (FSelState != ssAnchored) return;
    InvalidateUnderline();
    // The anchored state becomes a hit when FHitFlag is set, and an ordinary selection otherwise.
    FSelState = FHitFlag ? ssHit : ssSelected;
    UpdateSelection();
}

void TEditor::UpdateSelection() {
    if (!IsSelectedOrHit()) return;
    const int i = StringIndex(FRow, FCol);
    FSelStr.StartRow = std::min(FAnchorRow, FRow);
    FSelStr.EndRow = std::max(FAnchorRow, FRow);
    // FSelStr is ordered by row and then by byte, whichever way the caret went. An anchor at row
    // 2, byte 5 with the caret at row 2, byte 2 gives Start 2 and End 4.
    const bool caretAfter = FRow > FAnchorRow || (FRow == FAnchorRow && i > FAnchorIndex);
    FSelStr.Start = caretAfter ? FAnchorIndex : i;
    FSelStr.End = (caretAfter ? i : FAnchorIndex) - 1;

    FSelDraw.StartRow = FSelStr.StartRow;
    FSelDraw.EndRow = FSelStr.EndRow;
    // A box uses the raw column span. Stream mode limits each end column to the reach of its own
    // row.
    if (FSelectionMode == 1) {
        FSelDraw.Start = std::min(FAnchorCol, FCol);
        FSelDraw.End = std::max(FAnchorCol, FCol);
    } else if (FRow == FAnchorRow) {
        FSelDraw.Start = ColumnInRow(FRow, std::min(FAnchorCol, FCol));
        FSelDraw.End = ColumnInRow(FRow, std::max(FAnchorCol, FCol));
    } else if (FAnchorRow < FRow) {
        FSelDraw.Start = ColumnInRow(FAnchorRow, FAnchorCol);
        FSelDraw.End = ColumnInRow(FRow, FCol);
    } else {
        FSelDraw.Start = ColumnInRow(FRow, FCol);
        FSelDraw.End = ColumnInRow(FAnchorRow, FAnchorCol);
    }
    // Hidden hits are not repainted, but FSelPainted is still brought up to date.
    if (FSelState == ssSelected || FHitStyle == hsDraw) SelectionRepaint(FSelPainted, FSelDraw);
    FSelPainted = FSelDraw;
    DoSelectionChange(true);
}

void TEditor::SelectionRepaint(const TSelection& Old, const TSelection& New) {
    if (Old == New || !FHost) return;
    // Rows whose selected part differs: between the old and the new end rows and start rows.
    if (Old.StartRow == New.StartRow && Old.Start == New.Start && FSelectionMode == 0) {
        InvalidateRows(std::min(Old.EndRow, New.EndRow), std::max(Old.EndRow, New.EndRow));
    } else if (Old.EndRow == New.EndRow && Old.End == New.End && FSelectionMode == 0) {
        InvalidateRows(std::min(Old.StartRow, New.StartRow), std::max(Old.StartRow, New.StartRow));
    } else {
        InvalidateRows(std::min(Old.StartRow, New.StartRow), std::max(Old.EndRow, New.EndRow));
    }
    // The invalidated rows are painted at once rather than at the next paint message.
    FHost->UpdateWindow();
}

void TEditor::CancelSelection() {
    // A selection that was only anchored drew nothing, so it is dropped without a repaint.
    if (FSelState == ssAnchored) FSelState = ssNoSelection;
    if (!IsSelectedOrHit()) return;
    FSelState = ssNoSelection;
    FHitLength = 0;
    // A hit-wide caret is rebuilt as a normal caret.
    if (FHitCaret) UpdateCaret();
    // A selection drawn empty needs no repaint. Otherwise the repaint runs from the row above the
    // selection to its last row, from the text's left edge onward.
    if (FHost && !(FSelDraw.StartRow == FSelDraw.EndRow && FSelDraw.Start == FSelDraw.End)) {
        const int from = std::max(FSelDraw.StartRow - 1, FTopRow),
                  to = std::min(FSelDraw.EndRow, FTopRow + FRowsPerPage);
        if (from <= to)
            FHost->Invalidate({TextLeft(), TextTop() + (from - FTopRow) * RowHeight(), ClientWidth(),
                               TextTop() + (to - FTopRow + 1) * RowHeight()});
        FHost->UpdateWindow();
    }
    InvalidateUnderline();
    // The kept column is cleared so the next vertical move starts from the caret itself.
    FKeepColValid = false;
    DoSelectionChange(false);
}

void TEditor::HitToSelection() {
    if (!IsHitSelected()) return;
    // The hsCaret caret stood at the hit's start; it is moved to just after the hit's last byte
    // before the hit becomes an ordinary selection.
    if (FHitStyle == hsCaret) {
        const std::string s = GetRowString(FSelStr.EndRow);
        SetRowCol(FSelStr.EndRow,
                  DisplayWidth(std::string_view(s).substr(
                      0, static_cast<std::size_t>(std::clamp(FSelStr.End + 1, 0, static_cast<int>(s.size()))))));
    }
    FSelState = ssSelected;
}

void TEditor::SetSelectionMode(int Value) {
    // Changing the mode is ignored during a drag.
    if (FMouseState == msDragging || Value == FSelectionMode) return;
    FSelectionMode = Value;
    if (IsSelected()) {
        if (Value == 1 && FHost) FHost->SetCursor(FCaret->Cursors().DefaultCursor());
        // The box and stream shapes differ, so the ranges are recomputed and the whole area is
        // repainted.
        UpdateSelection();
        InvalidateAll();
    }
    DoSelectionModeChange();
}

bool TEditor::IsInSelection(int ARow, int ACol) const {
    if (!IsSelected() || ARow < FSelDraw.StartRow || ARow > FSelDraw.EndRow) return false;
    // In box mode the columns form the half-open span from Start up to End. In stream mode the
    // first row starts at Start, the last row stops before End, and every row between is wholly
    // selected.
    if (FSelectionMode == 1) return ACol >= FSelDraw.Start && ACol < FSelDraw.End;
    if (ARow == FSelDraw.StartRow && ACol < FSelDraw.Start) return false;
    if (ARow == FSelDraw.EndRow && ACol >= FSelDraw.End) return false;
    return true;
}

bool TEditor::CanSelDrag() const { return !FReadOnly && IsSelected() && FSelectionMode == 0 && FCaret->SelMove(); }

void TEditor::RowsWithoutSelection(std::vector<TCutRow>& List) const {
    List.clear();
    if (!IsSelected()) return;
    if (FSelectionMode == 1) {
        for (int r = FSelStr.StartRow; r <= FSelStr.EndRow; ++r) {
            int from = 0, to = 0;
            BoxRange(r, from, to);
            std::string t = GetRowString(r);
            t.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
            // Each box row keeps its attribute, with that row's bytes removed. CutPos is the
            // 1-based byte where the cut was made.
            List.push_back({t, GetRowAttribute(r), from + 1});
        }
        return;
    }
    // A stream selection leaves one row: the start row's prefix joined to the end row's suffix,
    // carrying the end row's attribute.
    std::string t = GetRowString(FSelStr.StartRow).substr(0, static_cast<std::size_t>(FSelStr.Start));
    const std::string end = GetRowString(FSelStr.EndRow);
    if (FSelStr.EndRow < RowCount() && FSelStr.End + 1 < static_cast<int>(end.size()))
        t += end.substr(static_cast<std::size_t>(FSelStr.End + 1));
    List.push_back({t, GetRowAttribute(FSelStr.EndRow), FSelStr.Start + 1});
}

void TEditor::DeleteSelection() {
    if (!IsSelected()) return;
    std::vector<TCutRow> rows;
    RowsWithoutSelection(rows);
    const TSelection sel = FSelStr;
    const int ref = ReferenceRow(sel.StartRow);
    // The offset from the reference row to the cut point is taken before CancelSelection and
    // ReplaceRows change the selection and the rows.
    const int offset = RowsStep(ref, sel.StartRow) + rows.front().CutPos - 1;
    CancelSelection();
    // A box takes columns out of every row it holds.
    ReplaceRows(sel.StartRow, sel.EndRow, BuildText(rows), ref, offset, rows.size() > 1 ? kWholeText : kAtCaret);
}

void TEditor::SelectAll() {
    // The caret stays hidden through both steps and is shown once at the end.
    CaretBeginUpdate();
    SetSelStart(0);
    SetSelLength(GetTextLength());
    CaretEndUpdate();
}

void TEditor::CopyToClipboard() {
    // The host is told whether the text came from a box selection.
    if (IsSelected() && FHost) FHost->SetClipboardText(SelText(), FSelectionMode == 1);
}

void TEditor::CutToClipboard() {
    if (!IsSelected()) return;
    // The text is copied before the selection is deleted.
    CopyToClipboard();
    DeleteSelection();
}

void TEditor::PasteFromClipboard() {
    // A box on the clipboard is pasted as a box.
    if (FHost) Paste(FHost->ClipboardHasBox());
}

void TEditor::PasteBoxFromClipboard() { Paste(true); }

void TEditor::Paste(bool Box) {
    if (!FHost || !FHost->ClipboardHasText()) return;
    const std::string text = FHost->ClipboardText();
    if (Box)
        SetSelTextBox(text);
    else
        SetSelTextBuf(text);
    FHost->ClipboardTextPasted(); // told once the text is in place
}

void TEditor::SetCursorState(int State) {
    if (State == FCursorState) return;
    // The state is recorded even when no host is present or the automatic cursor is off. The drag
    // states show their cursor at once through ShowCursorNow.
    FCursorState = State;
    if (!FHost || !FCaret->AutoCursor()) return;
    const TEditorCursors& c = FCaret->Cursors();
    switch (State) {
    case csrDefault: FHost->SetCursor(c.DefaultCursor()); break;
    case csrLeftMargin: FHost->SetCursor(c.LeftMarginCursor()); break;
    case csrTopMargin: FHost->SetCursor(c.TopMarginCursor()); break;
    case csrInSelection: FHost->SetCursor(c.InSelCursor()); break;
    case csrDragMove: FHost->ShowCursorNow(c.DragSelCursor()); break;
    case csrDragCopy: FHost->ShowCursorNow(c.DragSelCopyCursor()); break;
    default: break;
    }
}

} // namespace quillon
