/*
 * Keeps bounded undo and redo lists of TUndoData records and replays them against the owning row
 * store. Each replay returns the inverse record. Undo writes the inverse's change into the
 * replayed record and moves it to the redo list, while Redo stores the inverse as a fresh undo
 * record. ReplayLast brackets every replay with the editor's caret update and the store's update,
 * restores the caret the record saved, then drops it. A new undo record clears the redo list
 * unless Redo itself is recording.
 */
#include "EditorUndo.h"

#include "EditorScreenStrings.h"

namespace quillon {
namespace {

// With no active editor the caret fields stay as they were.
void TakeCaret(TUndoData& Data, const TAttachedEditor* Editor) {
    if (!Editor) return;
    Data.CaretRow = Editor->Row();
    Data.CaretCol = Editor->Col();
}

// Overwrites the change of Dest (not its caret) by that of Source.
void TakeChange(TUndoData& Dest, TUndoData&& Source) {
    Dest.Row = Source.Row;
    Dest.RowCount = Source.RowCount;
    Dest.Attribute = Source.Attribute;
    Dest.Splices = std::move(Source.Splices);
    Dest.Flags = std::move(Source.Flags);
    Dest.Text = std::move(Source.Text);
}

} // namespace

// Saves the active editor's caret in the new record; past FUndoListMax records the oldest falls
// off the front.
TUndoData& TEditorUndoObj::NewUndoData() {
    FUndoList.emplace_back();
    TakeCaret(FUndoList.back(), FOwner.ActiveEditor());
    if (static_cast<int>(FUndoList.size()) > FUndoListMax) FUndoList.pop_front();
    // A fresh edit makes pending redos stale; FReplaying keeps them while Redo records its
    // inverse.
    if (!FReplaying) FRedoList.clear();
    return FUndoList.back();
}

// The redo copy carries the caret as it stands after the undo, not the one saved at the edit.
void TEditorUndoObj::AddRedoData(const TUndoData& Data) {
    FRedoList.push_back(Data);
    TakeCaret(FRedoList.back(), FOwner.ActiveEditor());
}

void TEditorUndoObj::Clear() {
    FUndoList.clear();
    FRedoList.clear();
}

// Handles three record shapes. Splice records patch parts of rows, and wrapped-attribute records
// re-wrap text over rows. The others replace whole rows, or delete them for attribute 3.
TUndoData TEditorUndoObj::Replay(const TUndoData& R, bool IsUndo) {
    TEditorScreenStrings& s = FOwner;
    TUndoData inverse;
    if (!R.Splices.empty()) {
        std::vector<TRowSplice> splices;
        splices.reserve(R.Splices.size());
        std::size_t at = 0;
        // The splice texts lie end to end in R.Text, and at advances by each TextLength. Example:
        // lengths 2 and 3 over "abxyz" give "ab" and "xyz".
        for (const TUndoSplice& u : R.Splices) {
            const auto length = static_cast<std::size_t>(u.TextLength);
            splices.push_back({u.Row, static_cast<std::size_t>(u.Offset), static_cast<std::size_t>(u.Length),
                               std::string_view(R.Text).substr(at, length)});
            at += length;
        }
        s.ReplaceInRows(splices, inverse);
        for (const TUndoSplice& u : R.Splices) s.SetRowFlags(u.Row, u.Flags);
        return inverse;
    }
    if (R.Attribute == raWrapped) {
        // The text goes on with the rows after it and is cut as an edit cuts it: the rows after it are
        // kept from where they start as a row of the text ends, and the rest of a long line that does
        // not fall as before waits for the cut, as after the change that the record undoes.
        s.RewrapRows(R.Row, R.Row, R.Row + R.RowCount - 1, R.Text, R.Text.size(), inverse);
        s.PutFlags(R.Row, R.Flags);
        return inverse;
    }
    inverse.Row = R.Row;
    TRowAttributeStringList rows;
    int curRows = R.RowCount;
    // The text is wrapped into rows, and the last row takes the record's attribute.
    if (R.Attribute != 3) {
        s.WrapText(R.Text, rows);
        rows.SetRowAttribute(rows.Count() - 1, R.Attribute);
    }
    // The rows about to go are saved into the inverse, as text, attribute and flags, so replaying
    // the inverse restores them.
    if (curRows > 0) s.GetRowsText(R.Row, curRows, inverse.Attribute, curRows, inverse.Text);
    inverse.Flags = s.FlagsOf(R.Row, curRows);

    if (R.Attribute != 3) {
        inverse.RowCount = rows.Count();
        s.ReplaceRows(R.Row, curRows, rows);
        s.PutFlags(R.Row, R.Flags);
    } else {
        // On undo the saved flags are put back before the deleted rows' marks are handed on.
        std::uint16_t marks = s.DeleteRows(R.Row, curRows);
        if (IsUndo) s.PutFlags(R.Row, R.Flags);
        s.HandDeletedMarks(R.Row, marks, !IsUndo);
        // RowCount 0 makes the inverse insert its saved text over no rows.
        inverse.RowCount = 0;
    }
    s.SetUpdateInfo(R.Row, curRows, s.UpdateRowStates(R.Row, true), inverse.RowCount);
    return inverse;
}

void TEditorUndoObj::Undo() {
    if (FUndoList.empty()) return;
    // The inverse's change replaces the record's while keeping its caret, so the same record can
    // redo the undo.
    ReplayLast(FUndoList, [this](TUndoData& R) {
        TakeChange(R, Replay(R, true));
        AddRedoData(R);
    });
}

void TEditorUndoObj::Redo() {
    if (FRedoList.empty()) return;
    ReplayLast(FRedoList, [this](TUndoData& R) {
        TUndoData inverse = Replay(R, false);
        // Raised only around NewUndoData so it leaves the rest of the redo list alone.
        FReplaying = true;
        TakeChange(NewUndoData(), std::move(inverse));
        FReplaying = false;
    });
}

void TEditorUndoObj::ReplayLast(std::deque<TUndoData>& List, const std::function<void(TUndoData&)>& Apply) {
    TAttachedEditor* editor = FOwner.ActiveEditor();
    if (editor) editor->CaretBeginUpdate();
    TUndoData& r = List.back();
    // The splicing flag is set only for this update bracket and cleared right after it.
    FOwner.FSplicing = !r.Splices.empty();
    FOwner.BeginUpdate();
    Apply(r);
    FOwner.EndUpdate();
    FOwner.FSplicing = false;
    if (editor) {
        editor->SetRow(r.CaretRow);
        editor->SetCol(r.CaretCol);
        editor->CaretEndUpdate();
    }
    // Popped only after Apply and the caret restore, since r refers into the list.
    List.pop_back();
}

} // namespace quillon
