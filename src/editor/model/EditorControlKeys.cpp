// TEditor: key handling, word movement and typing.
#include "EditorControl.h"

#include "Cp932.h"
#include "EditorControlUtils.h"
#include "RowStates.h"

#include <algorithm>

namespace quillon {

// ---- Word movement

// The columns of the words that start before the row's reach (RowReach): a word move goes no further,
// since every column from the reach on is alike to the caret. Only a head of the row is expanded and
// parsed, longer only when the parse may have read past it (TRowHead).
std::vector<int> TEditor::WordStarts(int ARow) {
    // Tokens that start at or past this column are never collected, so the parse can stop there.
    const int reach = RowReach(ARow);
    const TColumnLayout layout = ColumnLayout();
    std::unique_ptr<TColourerParser> parser = ActiveColourerRef().CreateParser();
    TRowHead head;
    std::vector<int> starts;
    // Each pass expands and parses twice as many columns past the reach as the pass before,
    // starting from TLineWindow::MinAhead. The loop ends only through the return below, and
    // `starts` is refilled from scratch on every pass.
    for (int ahead = static_cast<int>(TLineWindow::MinAhead);; ahead *= 2) {
        starts.clear();
        // Each row is parsed on its own, from InitialRowState() rather than from a state carried
        // over from earlier rows.
        parser->NewData(head.Text(RowView(ARow), reach + ahead, layout).data(), InitialRowState());
        std::size_t end = 0;
        // A zero token kind ends the parse.
        while (int kind = parser->NextToken()) {
            if (parser->SourcePos() >= reach) break;
            end = static_cast<std::size_t>(parser->SourcePos() + parser->TokenLength());
            // Symbol tokens still move `end` forward but add no stop, so a word move passes over
            // them.
            if (kind != tkSymbol) starts.push_back(parser->SourcePos());
        }
        // If the last token seen ends inside the expanded head, the parse never needed text beyond
        // it and the starts are final. Otherwise the head was too short, and the next pass doubles
        // `ahead`.
        if (head.Covers(end)) return starts;
    }
}

// Moves ARow/ACol in place and returns true only when the position actually changed. An invalid
// start position returns false and leaves both untouched.
bool TEditor::WordMove(int& ARow, int& ACol, int Direction) {
    const int count = RowCount();
    // The row past the last is only valid as the empty row after a trailing line break. It is
    // invalid if there are no rows or the last row is the end of text.
    if (ARow < 0 || ARow > count || (ARow == count && (count == 0 || GetRowAttribute(count - 1) == raEndOfText)))
        return false;
    int row = ARow, col = ACol;
    if (Direction < 0) {
        // Backward from column 0 the caret steps to the previous row's reach. If that row ends in
        // a real line break, the line end itself is the stop. A wrapped row continues this line,
        // so the search goes on inside it.
        if (col == 0) {
            if (row == 0) return false;
            --row;
            col = RowReach(row);
            if (GetRowAttribute(row) != raWrapped) {
                ARow = row;
                ACol = col;
                return true;
            }
        }
        const std::vector<int> starts = WordStarts(row);
        // lower_bound finds the first start at or after col, so the entry before it is the last
        // start strictly before the caret. With starts {0,4,9}, col 9 gives 4 and col 5 also gives
        // 4.
        auto it = std::lower_bound(starts.begin(), starts.end(), col);
        if (it != starts.begin()) {
            col = *(it - 1);
        } else if (row == 0) {
            col = 0;
        } else {
            // With no earlier start on this row, the caret goes to the end of the row above.
            --row;
            col = RowReach(row);
        }
    } else {
        // A following row exists if it is stored, or if it is the empty row after this row's final
        // line break.
        const bool nextExists = row + 1 < count || (row + 1 == count && GetRowAttribute(row) == raLineBreak);
        if (col >= RowReach(row) && nextExists) {
            ++row;
            // Setting col to -1 lets upper_bound below also accept a word starting at column 0 of
            // the new row.
            col = -1;
        }
        const std::vector<int> starts = WordStarts(row);
        // upper_bound finds the first start strictly after col. With starts {0,4,9}, col 4 gives 9
        // and col -1 gives 0.
        auto it = std::upper_bound(starts.begin(), starts.end(), col);
        if (it != starts.end()) {
            col = *it;
        } else if (GetRowAttribute(row) == raWrapped) {
            ++row;
            col = 0;
        } else {
            col = RowReach(row);
        }
    }
    const bool changed = row != ARow || col != ACol;
    ARow = row;
    ACol = col;
    return changed;
}

// ---- Keys

void TEditor::WMKeyDown(int Key, TLParam KeyData) {
    // The repeat flag is kept in FKeyRepeat, which also enlarges the page step here and the
    // vertical step in KeyUp/KeyDown.
    FKeyRepeat = (KeyData & KF_REPEAT_BIT) != 0;
    // Delete lies outside the Page Up..Down arrow range checked next, so it is dispatched first.
    if (Key == VK_DELETE) {
        DeleteKey();
        return;
    }
    if (Key < VK_PRIOR || Key > VK_DOWN) return;
    const bool shift = ShiftDown(), ctrl = CtrlDown();
    // The order matters here. A hit selection is dropped, and without Shift any selection is
    // cancelled. With Shift and no selection, one is started at the caret before it moves, so the
    // old position becomes the anchor that the ExtendSelection at the end reaches from.
    if (IsHitSelected()) CancelSelection();
    if (!shift && FSelState != ssNoSelection) CancelSelection();
    if (shift && FSelState == ssNoSelection) StartSelection();
    // The page step is half the visible rows less one, times a speed factor. With FRowsPerPage 20
    // and a range of 2 this gives 19/2*2 = 18 rows.
    const int page =
        (FRowsPerPage - 1) / 2 * (FKeyRepeat ? FSpeed->PageVerticalRangeAc() : FSpeed->PageVerticalRange());
    switch (Key) {
    case VK_PRIOR: PageScroll(-page); break;
    case VK_NEXT: PageScroll(page); break;
    case VK_END:
        // Ctrl+End goes to RowCount(), the row past the last. That row has no reach, so its column
        // becomes 0.
        if (ctrl) SetRow(RowCount());
        SetCol(FRow < RowCount() ? RowReach(FRow) : 0);
        break;
    case VK_HOME:
        if (ctrl)
            SetRowCol(0, 0);
        else
            SetCol(0);
        break;
    case VK_LEFT: KeyLeft(ctrl); break;
    case VK_UP: KeyUp(ctrl); break;
    case VK_RIGHT: KeyRight(ctrl); break;
    case VK_DOWN: KeyDown(ctrl); break;
    default: break;
    }
    if (shift) ExtendSelection();
}

void TEditor::PageScroll(int Delta) {
    // At the top of the text, Page Up only moves the caret to row 0.
    if (FTopRow == 0 && Delta < 0) {
        SetRow(0);
        return;
    }
    if (GetRowAttribute(FTopRow) == raEndOfText && Delta > 0) return;
    // The caret keeps its distance from the top row while the top row is moved and clamped to
    // 0..RowCount().
    const int distance = FRow - FTopRow;
    CaretBeginUpdate();
    SetTopRow(std::max(0, std::min(FTopRow + Delta, RowCount())));
    SetRow(FTopRow + distance);
    CaretEndUpdate();
}

void TEditor::MoveByWord(int Direction) {
    int row = FRow, col = FCol;
    if (WordMove(row, col, Direction)) SetRowCol(row, col);
}

void TEditor::KeyLeft(bool Ctrl) {
    if (Ctrl) {
        MoveByWord(-1);
    } else if (FCol > 0) {
        SetCol(FCol - 1);
    } else if (FRow > 0 && (FCaret->NextLine() || GetRowAttribute(FRow - 1) == raWrapped)) {
        CaretBeginUpdate();
        SetRowCol(FRow - 1, RowReach(FRow - 1));
        CaretEndUpdate();
    }
}

void TEditor::KeyRight(bool Ctrl) {
    if (Ctrl) {
        MoveByWord(1);
        return;
    }
    const int col = FCol;
    // If SetCol left the column unchanged, the caret is at the row's limit. It then steps to the
    // start of the next row, unless this is the end-of-text row or neither NextLine() nor a wrap
    // allows it.
    SetCol(FCol + 1);
    const int attr = GetRowAttribute(FRow);
    if (FCol == col && FRow < RowCount() && attr != raEndOfText && (FCaret->NextLine() || attr == raWrapped)) {
        CaretBeginUpdate();
        SetRowCol(FRow + 1, 0);
        CaretEndUpdate();
    }
}

void TEditor::KeyUp(bool Ctrl) {
    if (FRow <= 0) return;
    // The accelerated step applies only to a repeating key with the caret on the top visible row.
    // Otherwise the caret moves one row.
    const int step = FKeyRepeat && FRow == FTopRow ? FSpeed->CaretVerticalAc() : 1;
    if (!Ctrl) {
        SetRow(FRow - step);
        return;
    }
    // Ctrl+Up scrolls the view. The caret moves only if the scroll would leave it below the last
    // visible row.
    SetTopRow(FTopRow - step);
    if (FRow >= FTopRow + FRowsPerPage) SetRow(FRow - step);
}

void TEditor::KeyDown(bool Ctrl) {
    // The accelerated step applies only on the bottom visible row.
    const int step = FKeyRepeat && FRow == FTopRow + FRowsPerPage - 1 ? FSpeed->CaretVerticalAc() : 1;
    if (!Ctrl) {
        // The caret never moves down past the end-of-text row.
        if (GetRowAttribute(FRow) != raEndOfText) SetRow(FRow + step);
        return;
    }
    SetTopRow(FTopRow + step);
    if (FRow < FTopRow) SetRow(FRow + step);
}

void TEditor::DeleteKey() {
    if (FReadOnly) return;
    if (IsSelected()) {
        DeleteSelection();
        return;
    }
    if (IsHitSelected()) CancelSelection();
    if (FRow < 0 || FRow >= RowCount()) return;
    const std::string_view t = RowView(FRow);
    const int ref = ReferenceRow(FRow);
    const int i = CaretStringIndex(FRow, FCol);
    // When the caret is at or past the end of the row's text, Delete joins the next row on. Blanks
    // fill the gap up to the caret, so the joined text lands at the caret's column. On the
    // end-of-text row there is nothing to join.
    if (i >= static_cast<int>(t.size())) {
        if (GetRowAttribute(FRow) == raEndOfText) return;
        std::string text = std::string(t) + Blanks(i - static_cast<int>(t.size()));
        int end = FRow;
        if (FRow + 1 < RowCount()) {
            end = FRow + 1;
            text += RowText(end);
        }
        ReplaceRows(FRow, end, text, ref, LineOffset(ref, FRow, FCol));
        return;
    }
    const std::string cls = ClassString(FRow);
    int col = FCol;
    while (ClassAt(cls, col) == ccTabFill) --col;
    EraseInRow(CaretStringIndex(FRow, col), ClassAt(cls, col) == ccDoubleFirst ? 2 : 1, ref, col);
}

void TEditor::EraseInRow(int Index, int Length, int Ref, int ACol) {
    const int offset = LineOffset(Ref, FRow, ACol);
    // A splice inside the row is tried first. If the store refuses it, the row is rebuilt with its
    // line break and replaced as a whole.
    if (ReplaceInRow(FRow, Index, Length, {}, Ref, offset)) return;
    std::string text = GetRowString(FRow);
    text.erase(static_cast<std::size_t>(Index), static_cast<std::size_t>(Length));
    FStore->AddLineBreak(FRow, text);
    ReplaceRows(FRow, FRow, text, Ref, offset);
}

void TEditor::BackSpace() {
    if (FReadOnly) return;
    if (IsSelected()) {
        DeleteSelection();
        return;
    }
    // With no rows there is nothing to erase, so the caret only moves left.
    if (RowCount() == 0) {
        SetCol(FCol - 1);
        return;
    }
    if (IsHitSelected()) CancelSelection();
    const std::string_view t = RowView(FRow);
    const int i = CaretStringIndex(FRow, FCol);
    // At the row start, Backspace joins this row to the one above. If that row is wrapped, its
    // last character is the one before the caret, so it is dropped too.
    if (i < 1) {
        if (FRow == 0) return;
        const int prev = FRow - 1;
        std::string kept = GetRowString(prev);
        if (GetRowAttribute(prev) == raWrapped) {
            std::size_t last = 0; // start of the last character
            // k steps two bytes over a lead byte with a trail, so `last` always lands on a
            // character start. For "ab" followed by a double-byte character, last ends at 2 and
            // the resize keeps "ab".
            for (std::size_t k = 0; k < kept.size(); k += IsLeadByte(kept[k]) && k + 1 < kept.size() ? 2 : 1) last = k;
            kept.resize(last);
        }
        const int ref = ReferenceRow(prev);
        const int offset = RowsStep(ref, prev) + static_cast<int>(kept.size());
        std::string text = kept;
        int end = prev;
        // FRow may be the empty row past the last stored row. In that case only the row above is
        // replaced.
        if (FRow < RowCount()) {
            text += RowText(FRow);
            end = FRow;
        }
        ReplaceRows(prev, end, text, ref, offset);
        return;
    }
    bool blanksOnly = std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\t'; });
    // UnIndent applies when the option is on and the row is empty or blank, or the caret sits at
    // the row's indent.
    if (FCaret->BackSpaceUnIndent() && (t.empty() || blanksOnly || FCol == IndentOf(t))) {
        UnIndent();
        return;
    }
    // A caret past the text only moves left, since there is no character before it to erase.
    if (i > static_cast<int>(t.size())) {
        SetCol(FCol - 1);
        return;
    }
    const std::string cls = ClassString(FRow);
    int col = FCol - 1;
    int bytes = 1;
    // On a double-byte character's second column, the caret steps to its first column and two
    // bytes go.
    if (ClassAt(cls, col) == ccDoubleSecond) {
        --col;
        bytes = 2;
    }
    while (ClassAt(cls, col) == ccTabFill) --col;
    EraseInRow(CaretStringIndex(FRow, col), bytes, ReferenceRow(FRow), col);
}

void TEditor::UnIndent() {
    const int lineStart = FStore->LogicalLineStart(FRow);
    int r = FRow - 1;
    int indent = -1;
    // The search walks up the rows. A row of the same logical line counts only with an indent
    // between 1 and FCol-1, while an earlier row counts with any indent below FCol. Row 0 ends the
    // walk whatever its indent.
    for (;; --r) {
        indent = IndentOf(GetRowString(r));
        if (r <= 0) break;
        if (r >= lineStart ? indent > 0 && indent < FCol : indent < FCol) break;
    }
    // If no smaller indent was found, the target column is 0.
    const int target = indent >= 0 && indent < FCol ? indent : 0;
    const std::string t = GetRowString(FRow);
    // A row no wider than the target has nothing to remove, so only the caret moves.
    if (DisplayWidth(t) <= target) {
        SetCol(target);
        return;
    }
    const std::string cls = ClassString(FRow);
    std::string prefix;
    // A target that splits a double-byte character keeps the bytes before it plus one blank for
    // its first half. A target inside a tab's fill keeps the text before the tab plus blanks for
    // the columns up to the target. For a tab at column 4 and target 6, that is two blanks.
    if (ClassAt(cls, target) == ccDoubleSecond) {
        prefix = t.substr(0, static_cast<std::size_t>(CaretStringIndex(FRow, target - 1))) + " ";
    } else if (ClassAt(cls, target) == ccTabFill) {
        int tab = target;
        while (ClassAt(cls, tab) == ccTabFill) --tab;
        prefix = t.substr(0, static_cast<std::size_t>(CaretStringIndex(FRow, tab))) + Blanks(target - tab);
    } else {
        prefix = t.substr(
            0, static_cast<std::size_t>(std::min<int>(CaretStringIndex(FRow, target), static_cast<int>(t.size()))));
    }
    int fill = 0;
    std::size_t restFrom =
        static_cast<std::size_t>(std::min<int>(CaretStringIndex(FRow, FCol), static_cast<int>(t.size())));
    // A caret inside a tab's fill removes the tab byte. Blanks then replace the fill columns from
    // the caret on, so the text after it keeps its columns.
    if (ClassAt(cls, FCol) == ccTabFill) {
        int end = FCol;
        while (ClassAt(cls, end) == ccTabFill) ++end;
        fill = end - FCol;
        restFrom = static_cast<std::size_t>(CaretStringIndex(FRow, FCol)) + 1;
    }
    std::string text = prefix + Blanks(fill) + t.substr(std::min(restFrom, t.size()));
    FStore->AddLineBreak(FRow, text);
    const int ref = ReferenceRow(FRow);
    const int offset = RowsStep(ref, FRow) + static_cast<int>(prefix.size());
    // The blanks of a tab's fill behind the caret are new too.
    ReplaceRows(FRow, FRow, text, ref, offset, offset + fill);
}

void TEditor::TabKey() {
    if (ShiftDown() || CtrlDown() || FReadOnly || !FWantTabs) return;
    // `fill` is the number of columns from the caret to the next tab stop.
    const int fill = CharColumns('\t', false, FCol, ColumnLayout());
    if (FOverWrite)
        SetCol(FCol + fill);
    else
        TypeText(FCaret->SoftTab() ? Blanks(fill) : std::string("\t"));
}

std::string TEditor::IndentText(int Indent) const {
    if (!FCaret->TabIndent()) return Blanks(Indent);
    // Whole tab widths as tabs, the rest as blanks, whatever the wrap margin: the text reads the same
    // unwrapped or wrapped at another width.
    const int tabs = FCaret->TabSpaceCount();
    // For example, Indent 10 with a tab width of 4 gives two tabs and two blanks.
    return std::string(static_cast<std::size_t>(Indent / tabs), '\t') + Blanks(Indent % tabs);
}

int TEditor::ReturnIndent() const {
    // The indent comes from the first row of the caret's logical line, not from the caret's own
    // row.
    if (!FCaret->AutoIndent()) return 0;
    const int first = FStore->LogicalLineStart(FRow);
    const int indent = IndentOf(GetRowString(first));
    // An empty line takes the indent of the line above it; the caret column limits only the line's
    // own indent (a caret inside the leading blanks).
    if (indent < 1 && FCaret->PrevSpaceIndent() && FRow == first && GetRowString(FRow).empty())
        return PrevLineIndent(FRow);
    // A caret inside the leading blanks caps the indent: with an indent of 8 and the caret at
    // column 3, the new line gets 3.
    if (FRow == first && FCol < indent) return FCol;
    return std::max(0, indent);
}

void TEditor::ReturnKey(bool Shift) {
    if (FReadOnly) return;
    if (IsSelected()) {
        if (Shift) return;
        DeleteSelection();
    }
    if (IsHitSelected()) CancelSelection();
    // Past the last row, Return appends an empty line and moves the caret below it.
    if (FRow >= RowCount()) {
        const int row = FRow;
        CaretBeginUpdate();
        FStore->UpdateRows(RowCount(), 0, "\r\n");
        SetRowCol(row + 1, 0);
        CaretEndUpdate();
        return;
    }
    // In overwrite mode, Return inserts nothing and only moves to the next row's start.
    if (FOverWrite) {
        SetRowCol(FRow + 1, 0);
        return;
    }
    const std::string indent = IndentText(ReturnIndent());
    // Shift+Return inserts an indented empty line above the caret's logical line and leaves the
    // caret at the end of that indent.
    if (Shift) {
        const int first = FStore->LogicalLineStart(FRow);
        const int ref = ReferenceRow(first);
        ReplaceRows(first, first - 1, indent + "\r\n", ref, RowsStep(ref, first) + static_cast<int>(indent.size()));
        return;
    }
    const std::string t = GetRowString(FRow);
    const std::size_t i = static_cast<std::size_t>(StringIndex(FRow, FCol));
    // The row is split at the caret, and the new line starts with the indent. The caret offset
    // i+2+indent lands after "\r\n" and the indent.
    std::string text = t.substr(0, i) + "\r\n" + indent + t.substr(i);
    FStore->AddLineBreak(FRow, text);
    const int ref = ReferenceRow(FRow);
    ReplaceRows(FRow, FRow, text, ref, RowsStep(ref, FRow) + static_cast<int>(i + 2 + indent.size()));
}

void TEditor::WMChar(int Key) {
    switch (Key) {
    case VK_BACK: BackSpace(); return;
    case VK_TAB: TabKey(); return;
    case VK_RETURN: ReturnKey(ShiftDown()); return;
    default: break;
    }
    // A key above 0xFF carries a double-byte character, with the lead byte in the high byte and
    // the trail in the low byte, as built by WholeCharacter. A trail below 0x40 is ignored.
    if (Key > 0xFF) {
        const int lead = Key >> 8, trail = Key & 0xFF;
        if (!IsLeadByte(static_cast<char>(lead)) || trail < 0x40) return;
        // FImeSkip counts the bytes of an IME result already typed by WMImeComposition, so the
        // character messages that repeat them are swallowed. A double-byte character uses up two;
        // the max keeps the count from going below zero.
        if (FImeSkip >= 1) {
            FImeSkip = std::max(0, FImeSkip - 2);
        } else if (!FReadOnly) {
            if (FImePending) MoveImeWindow();
            TypeText(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
        return;
    }
    if (IsLeadByte(static_cast<char>(Key))) return; // its trail byte did not follow
    // Only printable ASCII and bytes from 0xA0 up are typed; control characters are dropped.
    if ((Key >= 0x20 && Key <= 0x7E) || Key >= 0xA0) {
        if (FImeSkip >= 1) {
            --FImeSkip;
        } else if (!FReadOnly) {
            if (FImePending) MoveImeWindow();
            TypeText(std::string(1, static_cast<char>(Key)));
        }
    }
}

TWParam TEditor::WholeCharacter(TWParam Key) {
    if (Key > 0xFF || !IsLeadByte(static_cast<char>(Key))) return Key;
    // The trail byte is taken from the host. If it is missing or out of range, Key is returned
    // alone. Otherwise the result is Key*256 + trail.
    const int trail = FHost ? FHost->TakeTrailByte() : -1;
    return trail < 0x40 || trail > 0xFF ? Key : Key * 256 + static_cast<TWParam>(trail);
}

void TEditor::WMImeComposition(TLParam Flags) {
    if (!(Flags & GCS_RESULTSTR) || FReadOnly || !FHost) return;
    const std::string s = FHost->CompositionResult();
    // The result is typed here at once. Recording its byte count makes WMChar skip the same bytes
    // when they arrive as characters.
    FImeSkip = static_cast<int>(s.size());
    TypeText(s);
}

} // namespace quillon
