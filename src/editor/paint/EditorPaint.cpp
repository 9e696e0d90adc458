/*
 * Turns a repaint rectangle into a list of drawing operations (TPaintPlan) for the editor's text
 * area, emitting no pixels itself. PaintText snaps the rectangle to whole rows and sends each row
 * either straight to PaintRow or first through DrawRowWithSelection, which cuts it into plain and
 * selected parts. PaintRow runs a background pass, a token pass and the end-of-row mark in that
 * order, so later operations overwrite earlier ones. The token pass parses again with a longer
 * look-ahead until the parser's last token lies inside what was read. Every row ends its
 * operations with a poDrawLine hook.
 */
#include "EditorPaint.h"

#include "ColumnLayout.h"
#include "Cp932.h"
#include "EditorUtils.h"

#include <algorithm>
#include <limits>

namespace quillon {

namespace {

// Floor division for positions left of or above an origin.
int FloorDiv(int A, int B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

// The token's colour over a default: clNone keeps the default.
TColor Over(TColor Token, TColor Default) { return Token == clNone ? Default : Token; }

} // namespace

TPaintOp FillOp(const TRect& Rect, TColor Color) {
    TPaintOp op;
    op.Kind = poFill;
    op.Rect = Rect;
    op.BkColor = Color;
    return op;
}

int PaintedLength(std::string_view S) {
    // Caps S at the caret's last column: a 5-byte row gives 5, a 2000-byte row gives 1000, or 1001
    // when a double-byte character starts at column 999.
    return std::min(static_cast<int>(S.size()), LastCaretColumn([S](int Col) { return IsDBCSLeadAt(S, Col); }));
}

// Marks, geometry, look and selection are held as copies, so one painter serves one paint; the
// rows and colourer are held by reference and the column layout is taken from the rows.
TEditorPainter::TEditorPainter(TEditorScreenStrings& Rows, TColourer& Colourer, const TPaintMarks& Marks,
                               const TPaintGeometry& Geometry, const TPaintLook& Look, const TPaintSelection& Selection)
    : FRows(Rows), FColourer(Colourer), FMarks(Marks), FGeometry(Geometry), FLook(Look), FSelection(Selection),
      FLayout(Rows.Layout()) {}

int TEditorPainter::ColumnX(int Col) const {
    // Clamped to TextLeft so a column scrolled off the left lands on the edge: TopCol 3, Col 1,
    // CharWidth 8 and TextLeft 20 give 4, so the result is 20.
    return std::max(FGeometry.TextLeft, (Col - FGeometry.TopCol) * FGeometry.CharWidth + FGeometry.TextLeft);
}

void TEditorPainter::PaintText(const TRect& Rect, TPaintPlan& Plan) {
    const TPaintGeometry& g = FGeometry;
    // Everything above or left of the text origin, such as a gutter, is cut away here; an empty
    // result paints nothing.
    const TRect area = Intersect(Rect, {g.TextLeft, g.TextTop, g.ClientWidth, g.ClientHeight});
    if (area.IsEmpty()) return;
    // Between the rows (the line margin) nothing else paints.
    Plan.push_back(FillOp(area, FLook.Color));
    // Snaps the left edge down to a cell boundary: TextLeft 20, area.Left 37 and CharWidth 8 give
    // 20 + 2*8 = 36.
    const int left = g.TextLeft + FloorDiv(area.Left - g.TextLeft, g.CharWidth) * g.CharWidth;
    // Top rounds down and bottom rounds up to row boundaries: with TextTop 0, RowHeight 16 and
    // area 20..50, top is 16 and bottom is 64, so three rows are painted (first = TopRow + 1, last
    // = first + 2).
    const int top = g.TextTop + (area.Top - g.TextTop) / g.RowHeight * g.RowHeight;
    const int bottom = g.TextTop + (area.Bottom - g.TextTop + g.RowHeight - 1) / g.RowHeight * g.RowHeight;
    const int first = g.TopRow + (top - g.TextTop) / g.RowHeight;
    const int last = first + (bottom - top) / g.RowHeight - 1;
    // A row's rectangle covers only the font height, plus the underline space when a selection or
    // hit exists; the line margin stays as the fill above left it.
    const int height = g.FontHeight + (FSelection.CoverUnderline ? g.UnderlineSpace : 0);
    // The x of column 0, which lies left of TextLeft when the view is scrolled right.
    const int x = g.TextLeft - g.TopCol * g.CharWidth;
    const int count = FRows.Count();
    std::unique_ptr<TColourerParser> parser = FColourer.CreateParser();
    TRect rowRect{left, top, area.Right, top + height};
    for (int row = first; row <= last; ++row) {
        if (row < count) {
            // Only the head of a row that the caret reaches is painted: a long row is neither copied
            // nor expanded for a paint (a wrapped row is short and painted whole, as its line's window
            // needs).
            const int columns = Wrapped(row) ? std::numeric_limits<int>::max() : kCaretReach;
            // The painted head has its tabs expanded, so each byte is one column.
            const std::string_view s = FPainted.Text(FRows.Get(row), columns, FLayout);
            if (FSelection.Drawn)
                DrawRowWithSelection(rowRect, x, *parser, row, s, rowRect.Top, Plan);
            else
                DrawRow(rowRect, x, *parser, row, s, rowRect.Top, Plan);
        } else {
            // Rows past the text are only filled; the EOF mark goes on the first of them when
            // there are no rows or the last row ends in a line break. Otherwise EndOfRowMark draws
            // it on the last row.
            Plan.push_back(FillOp(rowRect, FLook.Color));
            if (row == count && FMarks.Eof.Visible && (count == 0 || FRows.RowAttribute(count - 1) == raLineBreak))
                DrawEof(x, rowRect.Top, Plan);
        }
        rowRect.Top += g.RowHeight;
        rowRect.Bottom += g.RowHeight;
    }
}

void TEditorPainter::DrawRow(const TRect& Rect, int X, TColourerParser& Parser, int Row, std::string_view S, int Y,
                             TPaintPlan& Plan) {
    PaintRow(Rect, X, Parser, Row, S, Y, false, Plan);
}

void TEditorPainter::DrawRowSelected(const TRect& Rect, int X, TColourerParser& Parser, int Row, std::string_view S,
                                     int Y, TPaintPlan& Plan) {
    PaintRow(Rect, X, Parser, Row, S, Y, true, Plan);
}

void TEditorPainter::PaintRow(const TRect& Rect, int X, TColourerParser& Parser, int Row, std::string_view S, int Y,
                              bool Selected, TPaintPlan& Plan) {
    // Lazy colouring (RowStates.h): a row's state is computed when it is first painted, or taken
    // provisionally when the row lies far below the computed ones.
    const TRowAttributeData state = FRows.PaintRowState(Row);
    // Selected parts use the selection or hit colours for the whole background pass.
    const TColor bk = Selected ? SelectBkColor() : FLook.Color;
    const TColor fg = Selected ? SelectTextColor() : FLook.FontColor;
    // In italic mode the background pass only fills, so that each token can be drawn transparently
    // over it. Otherwise the whole text is written opaque in the default colours.
    if (FLook.ItalicMode)
        Plan.push_back(FillOp(Rect, bk));
    else
        TextOut(Rect, X, true, S, Y, fg, bk, FLook.FontStyle, Plan);
    TokenPass(Rect, X, Parser, Row, state, S, Y, Selected, Plan);
    EndOfRowMark(Rect, X, Row, S, Y, Selected, Plan);
}

void TEditorPainter::TokenPass(const TRect& Rect, int X, TColourerParser& Parser, int Row,
                               const TRowAttributeData& State, std::string_view S, int Y, bool Selected,
                               TPaintPlan& Plan) {
    const TPaintGeometry& g = FGeometry;
    const int length = static_cast<int>(S.size());
    const int painted = std::min(length, PaintedLength(S));
    const bool wrapped = Wrapped(Row);
    // The token pass is skipped when the row ends more than five columns left of TopCol: length 10
    // and TopCol 20 give 15 < 20.
    if ((length + 5) * g.CharWidth >= g.TopCol * g.CharWidth) {
        int limit = std::min(X + kColumnLimit * g.CharWidth, Rect.Right);
        // On a wrapped row the parsed text runs on into the following rows, so tokens that start
        // past the row's own length are not drawn.
        if (wrapped) limit = std::min(limit, X + length * g.CharWidth);
        // The last token may need more of the rest of the row or of its line: the row is parsed again
        // with a longer head or window, its tokens' operations replaced.
        const std::size_t planned = Plan.size();
        // Each pass first drops the previous pass's token operations, then doubles the look-ahead
        // until ParseCovers confirms that the last token ended inside the text read.
        for (std::size_t ahead = TLineWindow::MinAhead;; ahead *= 2) {
            Plan.erase(Plan.begin() + static_cast<std::ptrdiff_t>(planned), Plan.end());
            const char* text = ParsedText(Row, S, ahead);
            Parser.NewData(text, State);
            TokensOut(Rect, X, Parser, text, painted, limit, Y, Selected, Plan);
            if (ParseCovers(Row, static_cast<std::size_t>(Parser.SourcePos() + Parser.TokenLength()))) break;
        }
    }
    // The hook is emitted even when the token pass was skipped, carrying the painted head and, on
    // a wrapped row, the next row's stored text.
    TPaintOp hook;
    hook.Kind = poDrawLine;
    hook.Rect = Rect;
    hook.X = X;
    hook.Y = Y;
    hook.Text = S.substr(0, static_cast<std::size_t>(PaintedLength(S)));
    if (wrapped && Row + 1 < FRows.Count()) hook.Text += FRows.RowText(Row + 1);
    hook.Selected = Selected;
    hook.Row = Row;
    Plan.push_back(std::move(hook));
}

void TEditorPainter::TokensOut(const TRect& Rect, int X, TColourerParser& Parser, const char* Text, int Painted,
                               int Limit, int Y, bool Selected, TPaintPlan& Plan) const {
    const TPaintGeometry& g = FGeometry;
    const TColor selText = SelectTextColor(), selBk = SelectBkColor();
    while (Parser.NextToken() != tkEnd) {
        const int pos = Parser.SourcePos();
        // Tokens past the painted length or starting right of Limit end the walk. A token is cut
        // to the painted length, and one lying wholly left of TextLeft is skipped.
        if (pos >= Painted) break;
        const int x = X + pos * g.CharWidth;
        if (x > Limit) break;
        const int size = std::min(Parser.TokenLength(), Painted - pos);
        if (x + size * g.CharWidth <= g.TextLeft) continue;
        const TColourerColor* color = Parser.TokenColor();
        // A token with no colour uses the defaults; clNone in a token's colour keeps the default
        // for that part alone.
        const TColor tokenBk = color ? Over(color->BkColor(), FLook.Color) : FLook.Color;
        const TColor tokenFg = color ? Over(color->Color(), FLook.FontColor) : FLook.FontColor;
        const TFontStyles style = color ? color->Style() : FLook.FontStyle;
        const std::string_view token(Text + pos, static_cast<std::size_t>(size));
        // Selected text was already written in selection colours by the background pass, so in
        // normal mode only a token with a different style is written again. In italic mode every
        // token is written transparently.
        if (Selected) {
            if (FLook.ItalicMode)
                TextOut(Rect, x, false, token, Y, selText, clNone, style, Plan);
            else if (style != FLook.FontStyle)
                TextOut(Rect, x, false, token, Y, selText, selBk, style, Plan);
        } else if (FLook.ItalicMode) {
            // In italic mode a token keeps a transparent background unless it has its own
            // background colour.
            TextOut(Rect, x, false, token, Y, tokenFg, tokenBk == FLook.Color ? clNone : tokenBk, style, Plan);
        } else if (tokenBk != FLook.Color || tokenFg != FLook.FontColor || style != FLook.FontStyle) {
            // In normal mode a token matching all the defaults is skipped, because the background
            // pass already wrote it.
            TextOut(Rect, x, false, token, Y, tokenFg, tokenBk, style, Plan);
        }
    }
}

bool TEditorPainter::Wrapped(int Row) const { return FLook.WordWrap && FRows.RowAttribute(Row) == raWrapped; }

const char* TEditorPainter::ParsedText(int Row, std::string_view S, std::size_t Ahead) {
    if (Wrapped(Row)) return FLine.Row(FRows, Row, S, Ahead);
    // Clamped so that kCaretReach + ahead cannot overflow int.
    const auto ahead = static_cast<int>(std::min<std::size_t>(Ahead, std::numeric_limits<int>::max() - kCaretReach));
    return FParsed.Text(FRows.Get(Row), kCaretReach + ahead, FLayout).data();
}

bool TEditorPainter::ParseCovers(int Row, std::size_t End) const {
    return Wrapped(Row) ? FLine.Covers(End) : FParsed.Covers(End);
}

void TEditorPainter::EndOfRowMark(const TRect& Rect, int X, int Row, std::string_view S, int Y, bool Selected,
                                  TPaintPlan& Plan) const {
    const int painted = PaintedLength(S);
    // The row is longer than what is painted, which is the case for the hidden-text mark.
    const bool cut = static_cast<int>(S.size()) > painted;
    const int x = X + std::min(static_cast<int>(S.size()), painted) * FGeometry.CharWidth;
    if (x >= Rect.Right) return;
    const int attribute = FRows.RowAttribute(Row);
    // At most one mark is drawn, in this order of precedence: hidden text, EOF on the last row
    // (never on a selected part), line break, then wrap.
    if (cut && FMarks.Hide.Visible)
        DrawHideMark(x, Y, MarkColor(FMarks.Hide, Selected), Plan);
    else if (Row == FRows.Count() - 1 && attribute == raEndOfText && FMarks.Eof.Visible) {
        if (!Selected) DrawEof(x, Y, Plan);
    } else if (attribute == raLineBreak && FMarks.Ret.Visible)
        DrawRetMark(x, Y, MarkColor(FMarks.Ret, Selected), Plan);
    else if (attribute == raWrapped && FMarks.Wrap.Visible)
        DrawWrapMark(x, Y, MarkColor(FMarks.Wrap, Selected), Plan);
}

void TEditorPainter::DrawRowWithSelection(const TRect& Rect, int X, TColourerParser& Parser, int Row,
                                          std::string_view S, int Y, TPaintPlan& Plan) {
    const TPaintSelection& sel = FSelection;
    // Rows outside the selection's row range are painted plainly.
    if (Row < sel.StartRow || Row > sel.EndRow) {
        DrawRow(Rect, X, Parser, Row, S, Y, Plan);
        return;
    }
    struct Part {
        int From, To; // x
        bool Selected;
    };
    const int right = FGeometry.ClientWidth;
    std::vector<Part> parts;
    if (sel.Box) {
        // Edges at whole characters: an edge on a second half moves right.
        const int length = std::min(static_cast<int>(S.size()), PaintedLength(S));
        // Example: with a double-byte character at columns 4 and 5, StartCol 5 is a trail byte and
        // moves to 6, so the character is never split.
        auto edge = [&](int col) {
            col = std::min(col, length);
            return col < length && IsDBCSTrailAt(S, col) ? col + 1 : col;
        };
        const int start = edge(sel.StartCol), end = edge(sel.EndCol);
        // An empty part, such as a selection where start equals end, is skipped by the clip test
        // below.
        parts = {
            {ColumnX(0), ColumnX(start), false}, {ColumnX(start), ColumnX(end), true}, {ColumnX(end), right, false}};
    } else if (sel.StartRow == sel.EndRow) {
        parts = {{ColumnX(0), ColumnX(sel.StartCol), false},
                 {ColumnX(sel.StartCol), ColumnX(sel.EndCol), true},
                 {ColumnX(sel.EndCol), right, false}};
    } else if (Row == sel.StartRow) {
        parts = {{ColumnX(0), ColumnX(sel.StartCol), false}, {ColumnX(sel.StartCol), right, true}};
    } else if (Row == sel.EndRow) {
        parts = {{ColumnX(0), ColumnX(sel.EndCol), true}, {ColumnX(sel.EndCol), right, false}};
    } else {
        parts = {{ColumnX(0), right, true}};
    }
    for (const Part& part : parts) {
        const TRect clip = Intersect(Rect, {part.From, Rect.Top, part.To, Rect.Bottom});
        if (clip.IsEmpty()) continue;
        // Each part repaints the whole row clipped to its own x range, so a token that straddles
        // an edge comes out in both styles.
        if (part.Selected)
            DrawRowSelected(clip, X, Parser, Row, S, Y, Plan);
        else
            DrawRow(clip, X, Parser, Row, S, Y, Plan);
    }
}

void TEditorPainter::TextOut(const TRect& Clip, int X, bool FillRect, std::string_view S, int Y, TColor Color,
                             TColor BkColor, TFontStyles Style, TPaintPlan& Plan) const {
    // Text is cut to the caret's last column here too, so no operation carries more than that.
    S = S.substr(0, static_cast<std::size_t>(PaintedLength(S)));
    TPaintOp op;
    op.Kind = poText;
    op.Rect = Clip;
    op.X = X;
    op.Y = Y;
    op.Text = std::string(S);
    op.Color = Color;
    op.BkColor = BkColor;
    op.Style = Style;
    op.FillRect = FillRect;
    Plan.push_back(std::move(op));
}

TColor TEditorPainter::SelectBkColor() const {
    // With no selection background set, the font colour is used, giving inverted text; the text
    // colour below falls back to the control's background.
    return Over(FSelection.Hit ? FLook.HitBkColor : FLook.SelectBkColor, FLook.FontColor);
}

TColor TEditorPainter::SelectTextColor() const {
    return Over(FSelection.Hit ? FLook.HitColor : FLook.SelectColor, FLook.Color);
}

TColor TEditorPainter::MarkColor(const TPaintMark& Mark, bool Selected) const {
    // On a selected part a mark takes the selected text colour, so it stays visible on the
    // selection background.
    return Selected ? SelectTextColor() : Over(Mark.Color, FLook.FontColor);
}

void TEditorPainter::Lines(std::vector<std::pair<int, int>> Points, TColor Color, TPaintPlan& Plan) const {
    TPaintOp op;
    op.Kind = poLines;
    op.Color = Color;
    op.Points = std::move(Points);
    Plan.push_back(std::move(op));
}

void TEditorPainter::DrawEof(int X, int Y, TPaintPlan& Plan) const {
    const TPaintGeometry& g = FGeometry;
    if (X < g.TextLeft) return;
    // The EOF box is six columns wide and clipped to the text area.
    const TRect box = Intersect({X, Y, X + 6 * g.CharWidth, Y + g.FontHeight},
                                {g.TextLeft, g.TextTop, g.ClientWidth, g.ClientHeight});
    TextOut(box, X, true, "[EOF]", Y, Over(FMarks.Eof.Color, FLook.FontColor), FLook.Color, FLook.FontStyle, Plan);
}

void TEditorPainter::DrawRetMark(int X, int Y, TColor Color, TPaintPlan& Plan) const {
    if (X < FGeometry.TextLeft) return;
    const int fh = FGeometry.FontHeight;
    // With FontHeight 16, d is 2 and a is 3: the stem runs from Y + 4 down to Y + 12, with the
    // arrowhead at its bottom.
    const int d = std::max(1, fh / 8), a = std::max(d, 3);
    const int cx = X + FGeometry.CharWidth / 2, bottom = Y + fh - 2 * d;
    Lines({{cx, Y + 2 * d}, {cx, bottom}}, Color, Plan);
    Lines({{cx - a, bottom - a}, {cx, bottom}, {cx + a, bottom - a}}, Color, Plan);
}

void TEditorPainter::DrawWrapMark(int X, int Y, TColor Color, TPaintPlan& Plan) const {
    if (X < FGeometry.TextLeft) return;
    const int x1 = X + FGeometry.CharWidth, cy = Y + FGeometry.FontHeight / 2;
    // With CharWidth 8, d is 24 / 5 = 4. This wrap chevron points left to x1 - d, while the
    // hidden-text chevron below points right to x1.
    const int d = std::max(2, FGeometry.CharWidth * 3 / 5);
    Lines({{x1, cy - d}, {x1 - d, cy}, {x1 + 1, cy + d + 1}}, Color, Plan);
}

void TEditorPainter::DrawHideMark(int X, int Y, TColor Color, TPaintPlan& Plan) const {
    if (X < FGeometry.TextLeft) return;
    const int x1 = X + FGeometry.CharWidth, cy = Y + FGeometry.FontHeight / 2;
    const int d = std::max(2, FGeometry.CharWidth * 3 / 5);
    Lines({{x1 - d, cy - d}, {x1, cy}, {x1 - d - 1, cy + d + 1}}, Color, Plan);
}

int TEditorPainter::UnderlineY(int Row) const {
    const TPaintGeometry& g = FGeometry;
    const int y = g.TextTop + (Row - g.TopRow) * g.RowHeight + g.FontHeight;
    // Gives -1 when the line would fall at or above the text's top or at or below the client's
    // bottom, for example for rows above TopRow.
    return y > g.TextTop && y < g.ClientHeight ? y : -1;
}

void TEditorPainter::DrawUnderline(int Row, bool Erase, TPaintPlan& Plan) const {
    const int y = UnderlineY(Row);
    if (y < 0) return;
    // Erasing redraws the line in the control's background colour.
    const TColor color = Erase ? FLook.Color : Over(FMarks.Underline.Color, FLook.FontColor);
    Lines({{FGeometry.TextLeft, y}, {FGeometry.ClientWidth - 1, y}}, color, Plan);
}

} // namespace quillon
