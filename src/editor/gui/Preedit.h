#pragma once
// The input method's composition as the editor shows it.
//
// While the user composes, the input method sends the pre-edit text with its attributes: text
// formats for ranges of it (its clauses, the one being converted highlighted) and the cursor inside
// it. TPreedit keeps them and lays the composition out on the editor's cells as the system's
// composition window shows it: from the caret over the text after it, each character on cells of
// its own (one per byte of its CP932 form), in the format of the ranges that cover it. A character
// that the right edge would cut starts the next row at the text's left edge, so the whole
// composition stays readable; when its last row would fall below the bottom edge the whole
// composition is lifted by as many rows (never above the top edge). Nothing of it is typed: the
// text reaches the editor only when the input method commits it.
//
// Positions inside the text (ranges, the cursor) count UTF-16 units, as Qt gives them; a character
// outside the basic plane is one character of two units.
#include <QPoint>
#include <QString>
#include <QTextCharFormat>

#include <string>
#include <vector>

class QInputMethodEvent;

namespace quillon {

// Where a composition is laid out, in client pixels.
struct TPreeditArea {
    QPoint Start;              // the top-left corner of its first cell: the caret's cell
    int Left = 0;              // where a continued row starts: the text's left edge
    int Right = 0, Bottom = 0; // the client area's edges (exclusive)
    int CellWidth = 1, RowHeight = 1;
};

// A run of the composition on one row in one format.
struct TPreeditPiece {
    QPoint Pos;        // the top-left corner of its first cell
    std::string Bytes; // CP932, one cell per byte
    QTextCharFormat Format;
};

class TPreedit {
public:
    // The pre-edit text and attributes of Event. An event that formats no range gives its whole
    // text a single underline; one without a cursor attribute puts a visible cursor at the end.
    void Set(const QInputMethodEvent& Event);
    void Clear() { *this = TPreedit(); }
    bool Empty() const { return FText.isEmpty(); }
    const QString& Text() const { return FText; }
    bool CursorVisible() const { return FCursorVisible; }

    // The composition's runs in text order, laid out in Area.
    std::vector<TPreeditPiece> Layout(const TPreeditArea& Area) const;
    // The top-left corner of the cell where the cursor stands in Area: that of the character at the
    // cursor, or right of the last character.
    QPoint CursorPoint(const TPreeditArea& Area) const;

private:
    struct TChar {
        int Unit = 0;      // its first UTF-16 unit in the text
        std::string Bytes; // its CP932 form ("?" when CP932 lacks it)
        QTextCharFormat Format;
    };
    // Each character's top-left corner in Area, then the place right of the last one.
    std::vector<QPoint> Places(const TPreeditArea& Area) const;

    QString FText;
    std::vector<TChar> FChars; // in text order, covering the text
    int FCursor = 0;           // the cursor's UTF-16 unit
    bool FCursorVisible = false;
};

} // namespace quillon
