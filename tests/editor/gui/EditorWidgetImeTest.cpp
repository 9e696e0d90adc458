// The input method's composition on the editor widget: its clauses in their formats, the caret at
// its cursor, its rows at the right and bottom edges, and a mouse press in the middle of it. The
// events come in the order an input method sends them: a pre-edit per keystroke, then a commit.
#include "EditorWidget.h"

#include "Cp932.h"
#include "WidgetEvents.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quillon {
namespace {

using TAttributes = QList<QInputMethodEvent::Attribute>;

// A widget whose input method is played by the test: OnReset is what the input method does when
// the widget resets it.
class TImeWidget : public TEditorWidget {
public:
    std::function<void()> OnReset;

protected:
    void ResetInputMethod() override {
        if (OnReset) OnReset();
    }
};

const QRgb White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0), Blue = qRgb(0, 0, 255);

QTextCharFormat Underlined() {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    return format;
}

// The clause being converted, as an input method highlights it.
QTextCharFormat Focused() {
    QTextCharFormat format = Underlined();
    format.setBackground(QColor(Blue));
    format.setForeground(QColor(White));
    return format;
}

QInputMethodEvent::Attribute Format(int Start, int Length, const QTextCharFormat& Format) {
    return {QInputMethodEvent::TextFormat, Start, Length, Format};
}

QInputMethodEvent::Attribute Cursor(int At, bool Visible = true) {
    return {QInputMethodEvent::Cursor, At, Visible ? 1 : 0, {}};
}

int Count(const QImage& Image, const QRect& Rect, QRgb Colour) {
    int count = 0;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x) count += Image.pixel(x, y) == Colour;
    return count;
}

// Whether some pixel row of Rect is Colour all across: an underline (glyphs leave gaps).
bool LineAcross(const QImage& Image, const QRect& Rect, QRgb Colour) {
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        if (Count(Image, QRect(Rect.left(), y, Rect.width(), 1), Colour) == Rect.width()) return true;
    return false;
}

class EditorWidgetIme : public ::testing::Test {
protected:
    EditorWidgetIme() { ShowFocused(widget, QSize(400, 200)); }

    TEditor& Editor() { return widget.Editor(); }
    void Send(const QString& Preedit, const TAttributes& Attributes, const QString& Commit = {}) {
        QInputMethodEvent event(Preedit, Attributes);
        event.setCommitString(Commit);
        QApplication::sendEvent(&widget, &event);
    }
    // What an input method sends for each keystroke of a composition: the pre-edit so far,
    // underlined, the cursor at its end.
    void Compose(std::initializer_list<const char*> Steps) {
        for (const char* step : Steps) {
            const QString text = QString::fromUtf8(step);
            Send(text, {Format(0, static_cast<int>(text.size()), Underlined()), Cursor(static_cast<int>(text.size()))});
        }
    }
    void Commit(const char* Text) { Send({}, {}, QString::fromUtf8(Text)); }
    // The cells from Col of Row, Cells wide and a font high, in client pixels.
    QRect Cells(int Row, int Col, int Cells) {
        const TEditor& e = Editor();
        return {e.TextLeft() + (Col - e.TopCol()) * e.CharWidth(), e.TextTop() + (Row - e.TopRow()) * e.RowHeight(),
                Cells * e.CharWidth(), e.FontHeight()};
    }
    QRect CaretAt(int Row, int Col) { return {Cells(Row, Col, 0).topLeft(), QSize(2, Editor().FontHeight())}; }
    std::string Text() { return Cp932ToUtf8(Editor().Lines().Text()); }

    TImeWidget widget;
};

TEST_F(EditorWidgetIme, EachClauseIsDrawnInTheFormatTheInputMethodGivesIt) {
    const QString text = QString::fromUtf8("今日はいい天気です"); // clauses of 3 and 6 characters
    Send(text, {Format(0, 3, Underlined()), Format(3, 6, Focused()), Cursor(3, false)});
    const QRect first = Cells(0, 0, 6), second = Cells(0, 6, 12);
    QImage image = widget.Render();
    // The clause being converted stands on the highlight, underlined in its own ink; the other in
    // the editor's colours, underlined.
    EXPECT_GT(Count(image, second, Blue), second.width() * second.height() / 2);
    EXPECT_TRUE(LineAcross(image, second, White));
    EXPECT_EQ(Count(image, first, Blue), 0);
    EXPECT_TRUE(LineAcross(image, first, Black));
    EXPECT_TRUE(widget.CaretRect().isEmpty()); // hidden by the input method
    // Moving to the other clause changes the attributes only: the highlight follows.
    Send(text, {Format(0, 3, Focused()), Format(3, 6, Underlined()), Cursor(0, false)});
    image = widget.Render();
    EXPECT_GT(Count(image, first, Blue), first.width() * first.height() / 2);
    EXPECT_EQ(Count(image, second, Blue), 0);
    // A composition without formats is underlined whole.
    Send(text, {});
    EXPECT_TRUE(LineAcross(widget.Render(), Cells(0, 0, 18), Black));
    EXPECT_EQ(Editor().Lines().Text(), "");
}

TEST_F(EditorWidgetIme, TheCaretIsDrawnWhereTheInputMethodPutsItsCursor) {
    Editor().Lines().SetText("xy");
    Editor().SetRowCol(0, 1);
    const struct {
        const char* Text;
        TAttributes Attributes;
        int Col; // of the caret; -1 none
    } cases[] = {
        {"にほんご", {Cursor(0)}, 1},
        {"にほんご", {Cursor(2)}, 5},
        {"にほんご", {Cursor(4)}, 9},
        {"にほんご", {}, 9}, // no cursor attribute: at the end
        {"にほんご", {Cursor(2, false)}, -1},
        {"a😀b", {Cursor(1)}, 2}, // the emoji is one character, one cell of "?"
        {"a😀b", {Cursor(2)}, 2}, // between its two units: before it
        {"a😀b", {Cursor(3)}, 3},
    };
    // A brief caret lies low in its row; the composition starts at the row's top all the same.
    for (const TEditorCaretStyle style : {csDefault, csBrief})
        for (const auto& [text, attributes, col] : cases) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(col) + " " + std::to_string(style));
            Editor().Caret().SetStyle(style);
            Send(QString::fromUtf8(text), attributes);
            const QRect expected = col < 0 ? QRect() : CaretAt(0, col);
            EXPECT_EQ(widget.CaretRect(), expected);
            // The candidates open at the cursor.
            if (col >= 0) {
                EXPECT_EQ(widget.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
                          expected.translated(widget.viewport()->pos()));
            }
        }
    EXPECT_EQ(Editor().Lines().Text(), "xy");
}

// A composition that the right edge would cut continues on the next row at the text's left edge;
// one whose last row would fall below the bottom is lifted whole.
TEST_F(EditorWidgetIme, ACompositionAtTheRightEdgeIsShownWhole) {
    Editor().SetWordWrap(false);
    const int cols = (widget.ClientWidth() - Editor().TextLeft()) / Editor().CharWidth();
    const int lastRow = (widget.ClientHeight() - Editor().TextTop()) / Editor().RowHeight() - 1;
    ASSERT_GT(lastRow, 1);
    const int col = cols - 3; // room for one double-byte character
    std::string text;
    for (int i = 0; i < 30; ++i) text += std::string(static_cast<std::size_t>(col), 'a') + "\r\n";
    Editor().Lines().SetText(text);
    const QString preedit = QString::fromUtf8("にほんごにゅうりょく"); // 10 characters, 20 cells
    const struct {
        int CaretRow, FirstRow; // the composition starts on FirstRow
    } cases[] = {{0, 0}, {3, 3}, {lastRow, lastRow - 1}};
    for (const auto& [caretRow, firstRow] : cases) {
        SCOPED_TRACE(caretRow);
        Editor().SetRowCol(caretRow, col);
        ASSERT_EQ(Editor().TopRow(), 0);
        Send(preedit, {});
        const QImage image = widget.Render();
        // The first character at the caret, the other nine underlined on the next row.
        EXPECT_TRUE(LineAcross(image, Cells(firstRow, col, 2), Black));
        EXPECT_TRUE(LineAcross(image, Cells(firstRow + 1, 0, 18), Black));
        EXPECT_EQ(widget.CaretRect(), CaretAt(firstRow + 1, 18));
        EXPECT_LE(widget.CaretRect().bottom(), widget.ClientHeight());
        Send({}, {});
    }
}

// With an input method that commits on its reset at once, one that commits later (its commit
// arrives through the event loop after the click), and one that drops the composition: each time
// the composition's text stays once where it was typed, and the click places the caret.
TEST_F(EditorWidgetIme, AMousePressDuringACompositionLeavesItsTextOnceWhereItWasTyped) {
    enum { AtOnce, Later, Dropped };
    for (const int ime : {AtOnce, Later, Dropped}) {
        SCOPED_TRACE(ime);
        Editor().Lines().SetText("abcdef\r\n\r\nstuvwx");
        Editor().SetRowCol(2, 3);
        widget.OnReset = [this, ime] {
            if (ime == AtOnce) Commit("にほんご");
            if (ime == Dropped) Send({}, {});
        };
        Compose({"ｎ", "に", "にｈ", "にほ", "にほｎ", "にほん", "にほんｇ", "にほんご"});
        const QPoint click = Cells(0, 2, 0).topLeft() + QPoint(1, 2);
        QTest::mousePress(widget.viewport(), Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(widget.viewport(), Qt::LeftButton, Qt::NoModifier, click);
        if (ime == Later) {
            Send({}, {});
            Commit("にほんご");
        }
        EXPECT_TRUE(widget.PreeditText().isEmpty());
        EXPECT_EQ(Editor().Row(), 0);
        EXPECT_EQ(Editor().Col(), 2);
        Compose({"あ"});
        Commit("あ");
        EXPECT_EQ(Text(), "abあcdef\r\n\r\nstuにほんごvwx");
        // A later composition of the same text is typed as usual.
        Compose({"に", "にほ", "にほん", "にほんご"});
        Commit("にほんご");
        EXPECT_EQ(Text(), "abあにほんごcdef\r\n\r\nstuにほんごvwx");
    }
}

} // namespace
} // namespace quillon
