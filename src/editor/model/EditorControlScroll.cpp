// TEditor: geometry, caret, scrolling and repaint requests.
#include "EditorControl.h"

#include "EditorControlUtils.h"
#include "EditorGutters.h"

#include <algorithm>
#include <cstdlib>

namespace quillon {

// ---- Geometry and metrics

int TEditor::RowHeight() const { return FFontHeight + FMargin->Line() + FMargin->UnderlineSpace(); }

// The widths are the ones cached by CalcGutters, and a hidden bar takes no space.
int TEditor::TextLeft() const {
    return FMargin->Left() + (FImagebar->Visible() ? FImagebarWidth : 0) + (FLeftbar->Visible() ? FLeftbarWidth : 0);
}

int TEditor::TextTop() const { return FMargin->Top() + (FRuler->Visible() ? FRulerHeight : 0); }

// Without a host, the sizes set directly in FWidth and FHeight are used.
int TEditor::ClientWidth() const { return FHost ? FHost->ClientWidth() : FWidth; }
int TEditor::ClientHeight() const { return FHost ? FHost->ClientHeight() : FHeight; }

// The return value is true only when the digit count changed. CalcGutters recomputes the left
// bar's width either way.
bool TEditor::CalcLeftbarDigits() {
    TLeftbarNumbering numbering;
    numbering.ByLine = FLeftbar->ShowNumberMode() == nmLine;
    numbering.ZeroBase = FLeftbar->ZeroBase();
    numbering.ZeroLead = FLeftbar->ZeroLead();
    numbering.Column = FLeftbar->Column();
    const int digits = LeftbarDigits(*FStore, numbering);
    if (digits == FLeftbarDigits) return false;
    FLeftbarDigits = digits;
    return true;
}

// TextLeft and TextTop read the widths cached here, so this must run before they are used after
// any gutter setting changes.
void TEditor::CalcGutters() {
    FRulerHeight = quillon::RulerHeight(FRuler->Visible(), FRuler->Edge());
    CalcLeftbarDigits();
    FLeftbarWidth = quillon::LeftbarWidth(FLeftbar->Visible(), FLeftbar->LeftMargin(), FLeftbarDigits, FCharWidth,
                                          FLeftbar->RightMargin());
    FImagebarWidth = quillon::ImagebarWidth(FImagebar->Visible(), FImagebar->LeftMargin(), FImagebar->DigitWidth(),
                                            FImagebar->MarkWidth(), FImagebar->RightMargin());
}

void TEditor::CalcMetrics() {
    int height = 16, ave = 8;
    // Without a host, a 16-pixel font 8 pixels wide is assumed.
    if (FHost) FHost->FontMetrics(height, ave);
    FFontHeight = height;
    FCharWidth = ave + FMargin->Character();
    CalcGutters();
    const int extent = FHost ? FHost->ScrollBarExtent() : 0;
    // A scroll bar's extent is taken off only along the side that has that bar.
    const int h = FScrollBars == ssHorizontal || FScrollBars == ssBoth ? extent : 0;
    const int v = FScrollBars == ssVertical || FScrollBars == ssBoth ? extent : 0;
    // A font without width or height (no font yet) must not divide by zero.
    FRowsPerPage = std::max(1, (ClientHeight() - TextTop() - 5 - h) / std::max(1, RowHeight()));
    // For example, width 640, TextLeft 40, FCharWidth 8 and a 17-pixel bar give (640 - 40 - 4 -
    // 17) / 8 = 72 columns.
    FColsPerPage = (ClientWidth() - TextLeft() - FCharWidth / 2 - v) / std::max(1, FCharWidth);
}

void TEditor::PointToColRow(int X, int Y, bool Round, int& ACol, int& ARow) const {
    // Points left of the text are shifted one cell further left, so that the division, which
    // truncates toward zero, does not fold them into the first text column.
    if (X < TextLeft()) X -= FCharWidth - 1;
    // Rounding adds half a cell. With TextLeft 40, FCharWidth 8 and FTopCol 0, X 45 gives column 1
    // when rounding and column 0 without. ARow is not clamped.
    if (Round)
        ACol = std::max(0, (X + FCharWidth / 2 - 1 - TextLeft()) / std::max(1, FCharWidth) + FTopCol);
    else
        ACol = std::max(0, (X - TextLeft()) / std::max(1, FCharWidth) + FTopCol);
    ARow = (Y - TextTop()) / std::max(1, RowHeight()) + FTopRow;
}

// ---- Caret

void TEditor::RememberCol(bool Vertical, int Value) {
    // Only vertical moves record a column, and only the first one until FKeepColValid is cleared,
    // so a run of up and down moves keeps returning to the column it started from.
    if (!Vertical || FKeepColValid) return;
    FKeepCol = Value;
    FKeepColValid = true;
}

// A horizontal move forgets the kept column, while a vertical move restores it before the row's
// limits are applied. Each later correction remembers the column as it was before.
void TEditor::AdjustCol(bool Vertical, int Direction) {
    const std::string cls = ClassString(FRow);
    const int len = static_cast<int>(cls.size());
    if (!Vertical)
        FKeepColValid = false;
    else if (FKeepColValid)
        FCol = FKeepCol;
    const int before = FCol;
    if (!FCaret->FreeCaret() && FCol > len) {
        if (FCaret->KeepCaret() && Vertical) RememberCol(true, LeftButtonDown() ? len : before);
        // With FreeRow set, a keyboard vertical move keeps the column past the row's end; a mouse
        // move or a horizontal move still clamps it to the row's length.
        if (!(Vertical && !LeftButtonDown() && FCaret->FreeRow())) FCol = len;
    }
    // Direction decides which way the caret leaves the second half of a double cell or a tab's
    // fill.
    if (ClassAt(cls, FCol) == ccDoubleSecond) {
        RememberCol(Vertical, before);
        FCol += Direction;
    }
    if (!FCaret->InTab())
        while (ClassAt(cls, FCol) == ccTabFill) {
            RememberCol(Vertical, before);
            FCol += Direction;
        }
    // With word wrap, a wrapped row's caret cannot go past its last character, because that place
    // is the next row's start. On a row of length 80 it stops at 79. Any other row limits a column
    // at or past WrapByte to max(len, WrapByte - 1).
    if (FStore->WordWrap() && FCol >= len) {
        RememberCol(Vertical, before);
        const int wrapByte = FStore->WrapOption().WrapByte();
        if (GetRowAttribute(FRow) != raWrapped) {
            if (FCol >= wrapByte) FCol = std::max(len, wrapByte - 1);
        } else {
            FCol = std::max(0, len - 1);
        }
        if (ClassAt(cls, FCol) == ccDoubleSecond) --FCol;
        if (!FCaret->InTab())
            while (ClassAt(cls, FCol) == ccTabFill) --FCol;
    }
    FCol = std::clamp(FCol, 0, LastCaretColumn([&cls](int Col) { return ClassAt(cls, Col) == ccDoubleFirst; }));
    // SetRowCol and SetSelLength set FCaretBatch, so the caret is rebuilt once at the end rather
    // than at each step.
    if (!FCaretBatch) UpdateCaret();
}

void TEditor::SetCol(int Value) {
    // The direction comes from the old column, so a column that lands inside a character moves the
    // way the caret was going.
    const int direction = Value > FCol ? 1 : -1;
    InvalidateRulerMark();
    FCol = Value;
    AdjustCol(false, direction);
    InvalidateRulerMark();
}

void TEditor::SetRow(int Value) {
    // An existing row equal to the current one does nothing. The current row is still set again if
    // it has gone missing, for example after rows were removed.
    if (Value == FRow && HasRow(FRow)) return;
    InvalidateUnderline();
    // Out-of-range values clamp to 0..RowCount. The position past the last row is kept only when
    // the last row is not an end-of-text row.
    if (!HasRow(Value)) Value = std::clamp(Value, 0, RowCount());
    if (!HasRow(Value) && Value > 0 && GetRowAttribute(Value - 1) == raEndOfText) --Value;
    FRow = Value;
    const int col = FCol;
    // The ruler mark leaves its column when the new row moves the caret's column.
    InvalidateRulerMark();
    // Vertical moves pass -1, so a column inside a character moves to that character's start.
    AdjustCol(true, -1);
    if (FCol != col) InvalidateRulerMark();
    InvalidateUnderline();
}

void TEditor::SetRowCol(int ARow, int ACol) {
    if (ARow == FRow && ACol == FCol) return;
    {
        TFlagScope batch(FCaretBatch);
        SetRow(ARow);
        const std::string cls = ClassString(FRow);
        // The column is moved left to a character start here because SetCol's direction may be +1,
        // which would push it to the next character instead.
        if (ClassAt(cls, ACol) == ccDoubleSecond) --ACol;
        if (!FCaret->InTab())
            while (ClassAt(cls, ACol) == ccTabFill) --ACol;
        SetCol(ACol);
    }
    UpdateCaret();
}

bool TEditor::HasCaret() const { return FHost && FHost->Focused(); }

void TEditor::CaretBeginUpdate() {
    // Begin and end calls nest, and only the outermost pair hides and shows the caret. An extra
    // end call below zero is ignored.
    if (++FCaretUpdateCount == 1) HideEditorCaret();
}

void TEditor::CaretEndUpdate() {
    if (FCaretUpdateCount > 0 && --FCaretUpdateCount == 0) ShowEditorCaret();
}

void TEditor::HideEditorCaret() {
    // FCaretShown keeps the hide and show calls to the host paired, so neither is ever sent twice
    // in a row.
    if (!HasCaret() || !FCaretShown) return;
    FHost->HideCaret();
    FCaretShown = false;
}

void TEditor::ShowEditorCaret() {
    // No caret is shown during an update or when the caret is outside the view.
    if (!HasCaret() || FCaretUpdateCount != 0 || FCaretShown || CaretOutOfView()) return;
    FHost->ShowCaret();
    FCaretShown = true;
}

bool TEditor::CaretOutOfView() const {
    // The row at FTopRow + FRowsPerPage, the partly shown row below the page, still counts as in
    // view.
    return FTopRow > FRow || FRow > FTopRow + FRowsPerPage || FCol < FTopCol || FTopCol + FColsPerPage < FCol;
}

void TEditor::GetCaretPoint(int& X, int& Y) const {
    X = TextLeft() + (FCol - FTopCol) * FCharWidth;
    Y = TextTop() + (FRow - FTopRow) * RowHeight();
    // The insert-mode brief caret sits at the bottom of the cell, matching the 2-pixel height
    // RecreateCaret gives it.
    if (!FOverWrite && FCaret->Style() == csBrief) Y += FFontHeight - 2;
}

void TEditor::MoveImeWindow() {
    FImePending = false;
    if (!HasCaret()) return;
    int x = 0, y = 0;
    GetCaretPoint(x, y);
    FHost->SetImePosition(x, y);
}

void TEditor::FollowIme() {
    // While a key repeats, the IME window move is only noted in FImePending; MoveImeWindow clears
    // the flag when the move happens.
    if (FKeyRepeat)
        FImePending = true;
    else
        MoveImeWindow();
}

void TEditor::PlaceCaret() {
    if (!HasCaret()) return;
    int x = 0, y = 0;
    GetCaretPoint(x, y);
    FHost->SetCaretPos(x, y);
}

void TEditor::UpdateCaretPos() {
    if (!HasCaret()) return;
    PlaceCaret();
    FollowIme();
    DoCaretMoved();
}

void TEditor::RecreateCaret() {
    if (!HasCaret()) return;
    // With FCharWidth 9 and a character margin of 1, a cell is 8 pixels wide, and a double
    // character's cell is 16.
    const int w = FCharWidth - FMargin->Character();
    const int cellWidth = ClassAt(ClassString(FRow), FCol) == ccDoubleFirst ? 2 * w : w;
    int width = 2, height = FFontHeight;
    // Overwrite mode uses a full-cell block, the brief style an underline 2 pixels high, and
    // otherwise the caret is a 2-pixel bar.
    if (FOverWrite) {
        width = cellWidth;
    } else if (FCaret->Style() == csBrief) {
        width = cellWidth;
        height = 2;
    }
    HideEditorCaret();
    FHost->DestroyCaret();
    FHost->CreateCaret(width, height);
    // A new caret replaces the hit-wide one made by SetHitSelLength, so FHitCaret is cleared.
    FHitCaret = false;
}

// The view follows the caret with the focus or without: a command run from a dialog moves the
// caret before the focus comes back to the editor.
void TEditor::ScrollCaretIntoView() {
    if (!FHost) return;
    // Vertically, the view scrolls only as far as needed to bring the caret's row onto the page.
    if (FRow < FTopRow)
        SetTopRow(FRow);
    else if (FRow > FTopRow + FRowsPerPage - 1)
        SetTopRow(FRow - (FRowsPerPage - 1));
    // Horizontally, the view jumps at least a quarter page. With 80 columns per page and FTopCol
    // 100, a caret at column 90 brings the top to min(90, 80) = 80, and a caret at 185 brings it
    // to max(106, 120) = 120.
    if (FCol < FTopCol)
        SetTopCol(std::max(0, std::min(FCol, FTopCol - FColsPerPage / 4)));
    else if (FCol > FTopCol + FColsPerPage - 1)
        SetTopCol(
            std::min(std::max(FCol - (FColsPerPage - 1), FTopCol + FColsPerPage / 4), kColumnLimit - FColsPerPage / 2));
}

void TEditor::UpdateCaret() {
    // The view is scrolled before the caret is placed and shown, because ShowEditorCaret refuses a
    // caret that is still out of view.
    RecreateCaret();
    ScrollCaretIntoView();
    UpdateCaretPos();
    ShowEditorCaret();
}

// ---- Scrolling

void TEditor::SetTopRow(int Value) {
    if (!HasRow(Value)) Value = std::clamp(Value, 0, RowCount());
    if (Value == FTopRow) return;
    // The caret stays hidden while the pixels move, so it is not carried along with the scrolled
    // text.
    CaretBeginUpdate();
    // A jump of more than a page still scrolls by just over a page, which leaves no old pixels in
    // view.
    const int delta = std::clamp(Value - FTopRow, -(FRowsPerPage + 1), FRowsPerPage + 1);
    FTopRow = Value;
    if (FHost) {
        ScrollText(0, -delta * RowHeight(), {0, TextTop(), ClientWidth(), ClientHeight()});
        FHost->SetScrollPos(sbVertical, FTopRow);
    }
    PlaceCaret();
    FollowIme();
    CaretEndUpdate();
    DoTopRowChange();
}

void TEditor::SetTopCol(int Value) {
    // The left edge is kept between 0 and half a page short of kColumnLimit.
    Value = std::max(0, std::min(Value, kColumnLimit - FColsPerPage / 2));
    if (Value == FTopCol) return;
    // The ruler mark is invalidated at its old screen place, because its x depends on FTopCol.
    InvalidateRulerMark();
    CaretBeginUpdate();
    const int delta = Value - FTopCol;
    FTopCol = Value;
    if (FHost) {
        ScrollText(-delta * FCharWidth, 0, {TextLeft(), 0, ClientWidth(), ClientHeight()});
        FHost->SetScrollPos(sbHorizontal, FTopCol);
    }
    PlaceCaret();
    FollowIme();
    CaretEndUpdate();
    DoTopColChange();
}

void TEditor::ScrollText(int DX, int DY, const TRect& Rect) {
    if (!FHost) return;
    // Pending paints are flushed before the pixels move, so stale areas are not copied. The second
    // flush paints the strip that the scroll exposed.
    FHost->UpdateWindow();
    FHost->ScrollWindow(DX, DY, Rect);
    FHost->UpdateWindow();
}

void TEditor::ScrollRows(int FromRow, int Rows) {
    if (!FHost) return;
    // With FromRow 10, Rows -2, FTopRow 5, TextTop 20 and RowHeight 18, the rectangle's top is 20
    // + (8 - 5) * 18 = 74.
    Rows = std::clamp(Rows, -(FRowsPerPage + 1), FRowsPerPage + 1);
    // The window moves pixels only inside the scrolled rectangle: rows that move up land above
    // FromRow, so the rectangle starts where they land.
    const int top = TextTop() + std::max(0, std::min(FromRow, FromRow + Rows) - FTopRow) * RowHeight();
    ScrollText(0, Rows * RowHeight(), {TextLeft(), top, ClientWidth(), ClientHeight()});
    // The left gutters below are painted afresh rather than scrolled: the rows carry their marks and
    // modified colours with them, while the row numbers stay where they are.
    if (TextLeft() > 0) FHost->Invalidate({0, top, TextLeft(), ClientHeight()});
}

void TEditor::UpdateScrollBars() {
    // The rows so far: while the word wrap is cut in steps, the bar grows with them.
    FMaxTopRow = std::max(0, FStore->Count() + FRowsPerPage - 1);
    FTopRow = std::min(FTopRow, FMaxTopRow);
    FTopCol = std::max(0, std::min(FTopCol, kColumnLimit - FColsPerPage / 2));
    if (!FHost) return;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        FHost->SetScrollInfo(sbVertical, 0, std::max(FRowsPerPage, FMaxTopRow), FRowsPerPage, FTopRow);
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        FHost->SetScrollInfo(sbHorizontal, 0, FColsPerPage / 2 + kColumnLimit, FColsPerPage, FTopCol);
}

TLResult TEditor::WMScroll(TScrollBarKind Bar, int Code, int Pos) {
    const bool vertical = Bar == sbVertical;
    // The bottom is the whole text's: rows that wait for the word wrap's cut are cut first.
    if (vertical && Code == SB_BOTTOM) FStore->FinishRewrap();
    // The same arithmetic serves both bars, picking rows or columns here. The function returns 0
    // in every case.
    const int top = vertical ? FTopRow : FTopCol;
    const int page = vertical ? FRowsPerPage : FColsPerPage;
    const int last = vertical ? FMaxTopRow : FColsPerPage / 2 + kColumnLimit;
    int delta = 0;
    switch (Code) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = std::min(-1, -page); break;
    case SB_PAGEDOWN: delta = std::max(1, page); break;
    case SB_THUMBPOSITION:
    // A vertical thumb position is read from the host's TrackPos rather than from Pos.
    case SB_THUMBTRACK: delta = (vertical && FHost ? FHost->TrackPos(sbVertical) : Pos) - top; break;
    case SB_TOP: delta = -top; break;
    case SB_BOTTOM: delta = last - top; break;
    default: return 0;
    }
    // The delta is kept inside the range, so a page up of 20 from top row 3 becomes -3.
    delta = std::clamp(delta, -top, last - top);
    if (delta == 0) return 0;
    if (!vertical) {
        SetTopCol(FTopCol + delta);
        return 0;
    }
    SetTopRow(FTopRow + delta);
    // The caret keeps its place on the screen: it moves by the scroll that was applied.
    if (FCaret->LockScroll()) SetRow(FRow + (FTopRow - top));
    return 0;
}

// ---- Painting requests

void TEditor::InvalidateAll() {
    if (FHost) FHost->Invalidate({0, 0, ClientWidth(), ClientHeight()});
}

// Both ends are inclusive and clipped to the page plus the partly shown row below it. With FTopRow
// 10, rows 12 and 13 cover TextTop + 36 to TextTop + 72 when RowHeight is 18.
void TEditor::InvalidateRows(int FromRow, int ToRow) {
    if (!FHost) return;
    FromRow = std::max(FromRow, FTopRow);
    ToRow = std::min(ToRow, FTopRow + FRowsPerPage);
    if (FromRow > ToRow) return;
    FHost->Invalidate({0, TextTop() + (FromRow - FTopRow) * RowHeight(), ClientWidth(),
                       TextTop() + (ToRow - FTopRow + 1) * RowHeight()});
}

void TEditor::InvalidateRow(int ARow) { InvalidateRows(ARow, ARow); }

void TEditor::InvalidateUnderline() {
    if (FMarks->Underline().Visible()) InvalidateRow(FRow);
}

void TEditor::InvalidateRulerMark() {
    // The mark is one cell wide and as tall as the ruler. It must be invalidated both before and
    // after FCol or FTopCol change, so both the old and the new places are repainted.
    if (!FHost || !FRuler->Visible() || FCol < FTopCol || FCol > FTopCol + FColsPerPage) return;
    const int x = TextLeft() + (FCol - FTopCol) * FCharWidth;
    FHost->Invalidate({x, 0, x + FCharWidth, FRulerHeight});
}

void TEditor::ScreenUpdate() {
    const TUpdateInfo& info = FStore->UpdateInfo();
    if (!FHost || !info.Updated) return;
    // For example, UpdateRow 10 with OldRowCount 1 and NewRowCount 3 gives diff 2 and end 13. Rows
    // 10 to 12 are repainted, and the rows from 11 down are scrolled 2 rows lower.
    const int diff = info.NewRowCount - info.OldRowCount;
    const int end = info.UpdateRow + std::max(info.NewRowCount, info.StateRowCount);
    // The rows as they stand: an edit leaves the rows that wait for the word wrap's cut waiting.
    const int rows = FStore->Count();
    // A change of more than a page of rows repaints everything, because scrolling would leave
    // nothing of the old picture in view.
    if (std::abs(diff) > FRowsPerPage) {
        InvalidateAll();
        FHost->UpdateWindow();
        return;
    }
    if (diff != 0) {
        InvalidateRows(info.UpdateRow, end - 1);
        ScrollRows(info.UpdateRow + info.OldRowCount, diff);
        // When the change reaches the end of the text, the row just after it is repainted as well.
        if (end >= rows) InvalidateRow(end);
    } else {
        InvalidateRows(info.UpdateRow, end >= rows ? end : end - 1);
    }
    // Numbers below the change: logical-line numbers shift with any change, row numbers only when
    // rows came or went and the end of the text is in view.
    if (FLeftbar->Visible() && FLeftbar->ShowNumber() &&
        (FLeftbar->ShowNumberMode() == nmLine || (diff != 0 && rows <= FTopRow + FRowsPerPage)))
        InvalidateRows(end, info.UpdateRow + FRowsPerPage);
}

} // namespace quillon
