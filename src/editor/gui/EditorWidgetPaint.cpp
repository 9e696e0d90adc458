/*
 * Paints the editor's viewport. The editor's state is copied into plain structs for geometry,
 * look, marks, selection and gutters. TEditorPainter turns these into a plan of paint operations
 * for each area, and TPlanRenderer draws the plan. Each line operation also draws the plan the
 * editor builds for that line. After the text come the gutters, ruler and corner, the cursor-row
 * underline, the preedit and the caret, in that order. The caret is a rectangle drawn with XOR,
 * and each caret call repaints its old and new places.
 */
#include "EditorWidget.h"

#include "QtEditorUtils.h"

#include <QPaintEvent>

#include <algorithm>

namespace quillon {

namespace {

// QRect's right and bottom are inclusive; TRect's are taken as exclusive. QRect(0, 0, 10, 5) has
// right 9 and becomes {0, 0, 10, 5}.
TRect ToRect(const QRect& R) { return {R.left(), R.top(), R.right() + 1, R.bottom() + 1}; }

} // namespace

TPaintGeometry TEditorWidget::Geometry() const {
    const TEditor& e = *FEditor;
    TPaintGeometry g;
    g.CharWidth = e.CharWidth();
    g.FontHeight = e.FontHeight();
    g.RowHeight = e.RowHeight();
    g.UnderlineSpace = e.Margin().UnderlineSpace();
    g.TextLeft = e.TextLeft();
    g.TextTop = e.TextTop();
    g.ClientWidth = ClientWidth();
    g.ClientHeight = ClientHeight();
    g.TopRow = e.TopRow();
    g.TopCol = e.TopCol();
    g.ColsPerPage = e.ColsPerPage();
    return g;
}

TPaintLook TEditorWidget::Look() const {
    TEditor& e = *FEditor;
    TPaintLook look;
    look.Color = FColor;
    look.FontColor = FFontColor;
    look.FontStyle = FFontStyle;
    TColourer& colourer = e.ActiveColourerRef();
    // Italic mode is on if the font style is italic, the active colourer reports italic, or, when
    // that colourer is the view's own, the view's colours do.
    look.ItalicMode = HasStyle(FFontStyle, fsItalic) || colourer.HasItalic(colourer) ||
                      (&colourer == &e.View().Colourer() && colourer.HasItalic(e.View().Colors()));
    look.WordWrap = e.WordWrap();
    const TEditorColors& colors = e.View().Colors();
    look.SelectColor = colors.Select().Color();
    look.SelectBkColor = colors.Select().BkColor();
    look.HitColor = colors.Hit().Color();
    look.HitBkColor = colors.Hit().BkColor();
    return look;
}

TPaintMarks TEditorWidget::Marks() const {
    const TEditorMarks& m = FEditor->Marks();
    auto mark = [](const TEditorMark& source) { return TPaintMark{source.Visible(), source.Color()}; };
    return {mark(m.EofMark()), mark(m.RetMark()), mark(m.WrapMark()), mark(m.HideMark()), mark(m.Underline())};
}

TPaintSelection TEditorWidget::Selection() const {
    const TEditor& e = *FEditor;
    TPaintSelection s;
    // A hit selection is drawn like a selection only in the hsDraw hit style.
    s.Drawn = e.IsSelected() || (e.IsHitSelected() && e.HitStyle() == hsDraw);
    s.Hit = e.IsHitSelected();
    s.Box = e.SelectionMode() == 1;
    s.CoverUnderline = e.IsSelectedOrHit();
    s.StartRow = e.SelDraw().StartRow;
    s.EndRow = e.SelDraw().EndRow;
    s.StartCol = e.SelDraw().Start;
    s.EndCol = e.SelDraw().End;
    return s;
}

TGutterLook TEditorWidget::GutterLook() const {
    const TEditor& e = *FEditor;
    const TEditorLeftbar& bar = e.Leftbar();
    TGutterLook g;
    g.Color = FColor;
    g.FontColor = FFontColor;
    g.FontStyle = FFontStyle;
    g.RowHeight = e.RowHeight();
    g.TextTop = e.TextTop();
    g.TopRow = e.TopRow();
    g.ClientHeight = ClientHeight();
    g.ImagebarWidth = e.ImagebarWidth();
    g.ImagebarLeftMargin = e.Imagebar().LeftMargin();
    g.ImagebarDigitWidth = e.Imagebar().DigitWidth();
    g.LeftbarVisible = bar.Visible();
    g.LeftbarEdge = bar.Edge();
    g.ShowNumber = bar.ShowNumber();
    g.LeftbarWidth = e.LeftbarWidth();
    g.LeftbarLeftMargin = bar.LeftMargin();
    g.Numbering = {bar.ShowNumberMode() == nmLine, bar.ZeroBase(), bar.ZeroLead(), bar.Column()};
    // The editor sized the bar for its digits: LeftMargin + digits x CharWidth + RightMargin + 2.
    g.LeftbarDigits = (e.LeftbarWidth() - bar.LeftMargin() - bar.RightMargin() - 2) / std::max(1, e.CharWidth());
    g.LeftbarBkColor = bar.BkColor();
    g.LeftbarColor = bar.Color();
    g.ModifiedBkColor = bar.ModifiedBkColor();
    g.ModifiedColor = bar.ModifiedColor();
    return g;
}

void TEditorWidget::paintEvent(QPaintEvent* Event) {
    QPainter painter(viewport());
    // Each rectangle of the region is painted separately, with its own clip.
    for (const QRect& rect : Event->region()) Paint(painter, rect);
}

QImage TEditorWidget::Render() {
    QImage image(viewport()->size(), QImage::Format_RGB32);
    // The image is filled white first, so parts that Paint leaves untouched are white rather than
    // uninitialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, image.rect());
    return image;
}

void TEditorWidget::Paint(QPainter& Painter, const QRect& Area) {
    TEditor& e = *FEditor;
    e.CutShownRows();
    // Save and restore keep this area's clip from limiting the next rectangle in paintEvent.
    Painter.save();
    Painter.setClipRect(Area);
    const TRect area = ToRect(Area);
    const TPaintGeometry g = Geometry();
    TPaintPlan plan;
    TEditorPainter painter(e.ScreenStrings(), e.ActiveColourerRef(), Marks(), g, Look(), Selection());
    painter.PaintText(area, plan);
    TPlanRenderer renderer(*FFont, g.CharWidth);
    TPaintPlan rowPlan;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const TPaintOp& op = plan[i];
        // Every operation is rendered in plan order. A line operation is followed at once by the
        // editor's own plan for that line and then by the OnDrawLine hook, so they sit on top of
        // it.
        renderer.RenderOp(Painter, plan, i);
        if (op.Kind != poDrawLine) continue;
        rowPlan.clear();
        e.DoDrawLine(op, rowPlan);
        renderer.Render(Painter, rowPlan);
        if (OnDrawLine) OnDrawLine(Painter, op);
    }
    // The first and last rows touched, rounded outward and clamped at the text top. With TopRow
    // 10, TextTop 20 and RowHeight 16, Top 52 gives 10 + 32 / 16 = 12, and Bottom 100 gives 10 +
    // 95 / 16 = 15.
    const int first = g.TopRow + std::max(0, area.Top - g.TextTop) / g.RowHeight;
    const int last = g.TopRow + std::max(0, area.Bottom - g.TextTop + g.RowHeight - 1) / g.RowHeight;
    PaintGutters(Painter, area, first, last);
    // The cursor-row underline is drawn only when nothing is selected or hit, over what the rows
    // drew.
    if (e.Marks().Underline().Visible() && !e.IsSelectedOrHit()) {
        plan.clear();
        painter.DrawUnderline(e.Row(), false, plan);
        renderer.Render(Painter, plan);
    }
    // The preedit and then the caret go last, so the caret's XOR inverts what ends up beneath it.
    PaintPreedit(Painter);
    PaintCaret(Painter);
    Painter.restore();
}

void TEditorWidget::PaintGutters(QPainter& Painter, const TRect& Area, int FirstRow, int LastRow) {
    TEditor& e = *FEditor;
    const TGutterLook look = GutterLook();
    TPaintPlan plan;
    // Both bars for any area left of the text: a mark's picture may reach past the image bar.
    if (Area.Left < e.TextLeft()) {
        if (e.ImagebarWidth() > 0) PaintImagebar(e.ScreenStrings(), FirstRow, LastRow, look, plan);
        if (e.LeftbarWidth() > 0) PaintLeftbar(e.ScreenStrings(), FirstRow, LastRow, look, plan);
    }
    // The text rows' background must not run into the gutters below the last row.
    TPlanRenderer renderer(*FFont, e.CharWidth());
    Painter.save();
    Painter.setClipRect(0, e.TextTop(), e.TextLeft(), ClientHeight(), Qt::IntersectClip);
    // Fills the strip between the two bars and the text with the background colour.
    Painter.fillRect(e.ImagebarWidth() + e.LeftbarWidth(), e.TextTop(),
                     e.TextLeft() - e.ImagebarWidth() - e.LeftbarWidth(), ClientHeight(), QColorOf(FColor));
    renderer.Render(Painter, plan);
    Painter.restore();
    if (Area.Top < e.TextTop()) {
        // The top margin, under the ruler when it is visible.
        Painter.fillRect(e.TextLeft(), 0, ClientWidth() - e.TextLeft(), e.TextTop(), QColorOf(FColor));
        if (e.Ruler().Visible())
            FRuler.Paint(Painter, e.TextLeft(), ClientWidth(), e.TopCol(), e.Col(), e.ColsPerPage());
        TCornerLook corner;
        corner.Color = FColor;
        corner.TextLeft = e.TextLeft();
        corner.TextTop = e.TextTop();
        corner.LeftGutters = e.ImagebarWidth() + e.LeftbarWidth();
        corner.LeftbarEdge = e.Leftbar().Visible() && e.Leftbar().Edge();
        // A bar colour of clNone falls back to the widget's background colour.
        corner.LeftbarBkColor = e.Leftbar().BkColor() == clNone ? FColor : e.Leftbar().BkColor();
        corner.RulerEdge = e.Ruler().Visible() && e.Ruler().Edge();
        corner.RulerBkColor = e.Ruler().BkColor() == clNone ? FColor : e.Ruler().BkColor();
        corner.RulerHeight = e.RulerHeight();
        Painter.drawImage(0, 0, MakeCorner(corner));
    }
}

QRect TEditorWidget::CaretRect() const {
    // During a composition the caret is the preedit cursor, or empty when the input method hides
    // its cursor.
    if (FPreedit.Empty()) return FCaretRect;
    return FPreedit.CursorVisible() ? PreeditCursorRect() : QRect();
}

void TEditorWidget::PaintCaret(QPainter& Painter) {
    const QRect caret = CaretRect();
    // Drawing white with XOR inverts the pixels under the caret.
    if (!CaretVisible() || !FBlinkOn || caret.isEmpty()) return;
    Painter.save();
    Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    Painter.fillRect(caret, Qt::white);
    Painter.restore();
}

void TEditorWidget::InvalidateCaret() {
    const QRect caret = CaretRect();
    // The callers below invalidate before and after a change, so both the old and the new caret
    // places are repainted.
    if (!caret.isEmpty()) viewport()->update(caret);
}

void TEditorWidget::CreateCaret(int Width, int Height) {
    InvalidateCaret();
    FCaretRect.setSize(QSize(Width, Height));
    FCaretCreated = true;
    // A new caret starts hidden until ShowCaret is called.
    FCaretShown = false;
}

void TEditorWidget::DestroyCaret() {
    InvalidateCaret();
    FCaretCreated = FCaretShown = false;
    FBlink.stop();
}

void TEditorWidget::SetCaretPos(int X, int Y) {
    InvalidateCaret();
    FCaretRect.moveTo(X, Y);
    // The blink phase is reset to on, so the caret shows right after it moves.
    FBlinkOn = true;
    InvalidateCaret();
}

void TEditorWidget::ShowCaret() {
    FCaretShown = true;
    FBlinkOn = true;
    FBlink.start();
    InvalidateCaret();
}

void TEditorWidget::HideCaret() {
    FCaretShown = false;
    FBlink.stop();
    InvalidateCaret();
}

} // namespace quillon
