/*
 * Turns an input-method event into per-character CP932 bytes and formats, then lays the
 * composition out on editor cells. Set must run first: it records each character's first UTF-16
 * unit, its bytes and its merged format, plus the cursor. Places computes every character's cell
 * corner, then wraps and lifts them. Layout and CursorPoint both build on Places, Layout joining
 * neighbours into runs.
 */
#include "Preedit.h"

#include "EditorClipboard.h"

#include <QInputMethodEvent>

#include <algorithm>

namespace quillon {

void TPreedit::Set(const QInputMethodEvent& Event) {
    Clear();
    FText = Event.preeditString();
    for (qsizetype i = 0; i < FText.size();) {
        // A high surrogate followed by a low one is one character of two units; a lone surrogate
        // counts as a character of one unit.
        const qsizetype units =
            FText.at(i).isHighSurrogate() && i + 1 < FText.size() && FText.at(i + 1).isLowSurrogate() ? 2 : 1;
        int replaced = 0;
        FChars.push_back({static_cast<int>(i), OutsideTextToCp932(FText.mid(i, units), replaced), {}});
        i += units;
    }
    FCursor = static_cast<int>(FText.size());
    FCursorVisible = true;
    bool formatted = false;
    for (const QInputMethodEvent::Attribute& a : Event.attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            FCursor = std::clamp(a.start, 0, static_cast<int>(FText.size()));
            // A cursor attribute of length 0 hides the cursor but still sets its position.
            FCursorVisible = a.length != 0;
        }
        if (a.type != QInputMethodEvent::TextFormat) continue;
        formatted = true;
        const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
        // A negative length counts back from start, so the range is normalised before matching
        // units.
        const int first = std::min(a.start, a.start + a.length), end = std::max(a.start, a.start + a.length);
        for (TChar& c : FChars)
            if (c.Unit >= first && c.Unit < end) c.Format.merge(format);
    }
    if (!formatted)
        for (TChar& c : FChars) c.Format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
}

std::vector<QPoint> TPreedit::Places(const TPreeditArea& Area) const {
    std::vector<QPoint> places;
    places.reserve(FChars.size() + 1);
    int x = Area.Start.x(), y = Area.Start.y();
    // The place right of the last character is laid out as a character of one cell: a cursor there
    // stays inside the area.
    for (std::size_t i = 0; i <= FChars.size(); ++i) {
        const int width = static_cast<int>(i < FChars.size() ? FChars[i].Bytes.size() : 1) * Area.CellWidth;
        // The x > Left test keeps a character that is wider than a whole row at its row start, so
        // it never wraps forever.
        if (x + width > Area.Right && x > Area.Left) {
            x = Area.Left;
            y += Area.RowHeight;
        }
        places.emplace_back(x, y);
        x += width;
    }
    const int below = y + Area.RowHeight - Area.Bottom;
    // Example: RowHeight 16, Start.y 100, last row at 132, Bottom 140: below is 8, rounded up to 1
    // row, capped at 100/16 = 6 rows, so every place moves up 16.
    const int lift = std::min((std::max(0, below) + Area.RowHeight - 1) / Area.RowHeight,
                              std::max(0, Area.Start.y()) / Area.RowHeight);
    for (QPoint& place : places) place.ry() -= lift * Area.RowHeight;
    return places;
}

std::vector<TPreeditPiece> TPreedit::Layout(const TPreeditArea& Area) const {
    const std::vector<QPoint> places = Places(Area);
    std::vector<TPreeditPiece> pieces;
    for (std::size_t i = 0; i < FChars.size(); ++i) {
        const TChar& c = FChars[i];
        const bool continues =
            !pieces.empty() && places[i].y() == places[i - 1].y() && pieces.back().Format == c.Format;
        if (continues)
            pieces.back().Bytes += c.Bytes;
        else
            pieces.push_back({places[i], c.Bytes, c.Format});
    }
    return pieces;
}

QPoint TPreedit::CursorPoint(const TPreeditArea& Area) const {
    std::size_t index = FChars.size();
    if (FCursor < static_cast<int>(FText.size())) {
        // The character holding the cursor's unit: a cursor between the two units of a character
        // stands before it.
        const auto after = std::upper_bound(FChars.begin(), FChars.end(), FCursor,
                                            [](int Unit, const TChar& c) { return Unit < c.Unit; });
        // Example: units 0, 1, 3 with cursor 2: upper_bound finds the character at unit 3, and one
        // step back gives index 1.
        index = static_cast<std::size_t>(after - FChars.begin()) - 1;
    }
    return Places(Area)[index];
}

} // namespace quillon
