#include "EditorWidget.h"

#include "EditorClipboard.h"
#include "QtEditorUtils.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

#include <algorithm>
#include <utility>

namespace quillon {

void TEditorWidget::inputMethodEvent(QInputMethodEvent* Event) {
    // The attributes change without the text when the conversion moves to another clause.
    FPreedit.Set(*Event);
    viewport()->update();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    QString commit = Event->commitString();
    if (!FLateCommit.isEmpty() && (!commit.isEmpty() || !FPreedit.Empty())) {
        // The input method's first word after EndComposition: the same text committed again is
        // the commit of its reset.
        if (commit == FLateCommit) commit.clear();
        FLateCommit.clear();
    }
    if (!commit.isEmpty()) CommitText(commit);
    Event->accept();
}

void TEditorWidget::CommitText(const QString& Text) {
    FCommitted = true;
    int replaced = 0;
    FComposition = OutsideTextToCp932(Text, replaced);
    FEditor->Perform(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    // The characters of the result follow as typed bytes; the editor's skip count swallows them
    // when it typed the result itself.
    const std::string bytes = std::move(FComposition);
    FComposition.clear();
    TypeBytes(bytes);
    ReportReplaced(replaced, tsTyped);
}

void TEditorWidget::ResetInputMethod() { QGuiApplication::inputMethod()->reset(); }

void TEditorWidget::EndComposition() {
    if (FPreedit.Empty()) return;
    const QString shown = FPreedit.Text();
    FCommitted = false;
    ResetInputMethod();
    if (FCommitted) return;
    FPreedit.Clear();
    viewport()->update();
    CommitText(shown);
    FLateCommit = shown;
}

QVariant TEditorWidget::inputMethodQuery(Qt::InputMethodQuery Query) const {
    switch (Query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        // In a composition the candidates follow its cursor, as they do in a line edit.
        const QRect caret = FPreedit.Empty()
                                ? QRect(FImePos, QSize(std::max(2, FCaretRect.width()), FEditor->FontHeight()))
                                : PreeditCursorRect();
        return caret.translated(viewport()->pos());
    }
    case Qt::ImFont: return FFont->Font();
    case Qt::ImEnabled: return !FEditor->ReadOnly();
    default: return QAbstractScrollArea::inputMethodQuery(Query);
    }
}

std::string TEditorWidget::CompositionResult() { return FComposition; }

void TEditorWidget::SetImePosition(int X, int Y) {
    FImePos = QPoint(X, Y);
    if (!FPreedit.Empty()) viewport()->update();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

// A bar before the character at the cursor, as the composition window draws it.
QRect TEditorWidget::PreeditCursorRect() const {
    return QRect(FPreedit.CursorPoint(PreeditArea()), QSize(2, FEditor->FontHeight()));
}

TPreeditArea TEditorWidget::PreeditArea() const {
    const TEditor& e = *FEditor;
    // A brief caret's point lies low in its row.
    const int rowTop = e.TextTop() + (FImePos.y() - e.TextTop()) / e.RowHeight() * e.RowHeight();
    return {QPoint(FImePos.x(), rowTop), e.TextLeft(), ClientWidth(), ClientHeight(), e.CharWidth(), e.RowHeight()};
}

namespace {

// The line style of an underline style; Qt::NoPen for none.
Qt::PenStyle UnderlinePen(const QTextCharFormat& Format) {
    switch (Format.underlineStyle()) {
    case QTextCharFormat::NoUnderline: return Format.fontUnderline() ? Qt::SolidLine : Qt::NoPen;
    case QTextCharFormat::DashUnderline: return Qt::DashLine;
    case QTextCharFormat::DotLine: return Qt::DotLine;
    case QTextCharFormat::DashDotLine: return Qt::DashDotLine;
    case QTextCharFormat::DashDotDotLine: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The format's brush colour, or Default where it sets none.
QColor BrushColor(const QBrush& Brush, const QColor& Default) {
    return Brush.style() == Qt::NoBrush ? Default : Brush.color();
}

} // namespace

// Each run on the editor's colours where its format sets none, over the text below it.
void TEditorWidget::PaintPreedit(QPainter& Painter) {
    if (FPreedit.Empty()) return;
    const int cw = FEditor->CharWidth(), height = FEditor->FontHeight();
    const int underline = FFont->Ascent() + 1;
    for (const TPreeditPiece& piece : FPreedit.Layout(PreeditArea())) {
        const QTextCharFormat& format = piece.Format;
        const QRect box(piece.Pos, QSize(static_cast<int>(piece.Bytes.size()) * cw, height));
        Painter.fillRect(box, BrushColor(format.background(), QColorOf(FColor)));
        const QColor ink = BrushColor(format.foreground(), QColorOf(FFontColor));
        Painter.setPen(ink);
        FFont->DrawText(Painter, box.left(), box.top(), piece.Bytes, cw,
                        format.fontWeight() >= QFont::Bold ? StyleBit(fsBold) : 0);
        if (const Qt::PenStyle pen = UnderlinePen(format); pen != Qt::NoPen) {
            Painter.setPen(QPen(format.underlineColor().isValid() ? format.underlineColor() : ink, 1, pen));
            Painter.drawLine(box.left(), box.top() + underline, box.right(), box.top() + underline);
        }
    }
}

} // namespace quillon
