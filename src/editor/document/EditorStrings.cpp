/*
 * Presents the editor's row store as a list of logical lines. Reads map a line index to its first
 * row and join its rows. Writes rebuild the affected rows as text and pass them to Replace, which
 * runs the store's UpdateRows inside a caret update. Without word wrap a line is a row and indices
 * pass straight through; with it, LineStarts supplies each line's first row. BeginUpdate and
 * EndUpdate nest through a counter, and only the outermost pair reaches the store and the editor.
 */
#include "EditorStrings.h"

#include "Streams.h"

#include <algorithm>

namespace quillon {

// Starts with row 0, then records r + 1 after every row that is not wrapped and after the last row
// whatever it is, so the vector ends with the row count. Example: rows wrapped, line break,
// wrapped, last give {0, 2, 4}, which is two lines. An empty store gives {0}, which is no lines.
const std::vector<int>& TEditorStrings::LineStarts() const {
    const TEditorScreenStrings& s = Store();
    // The cached index is reused while the store's Version is unchanged; the members are mutable
    // so this const reader can refresh them.
    if (FLineStartsVersion == s.Version()) return FLineStarts;
    FLineStarts.assign(1, 0);
    const int last = s.Count() - 1;
    for (int r = 0; r <= last; ++r)
        if (s.RowAttribute(r) != raWrapped || r == last) FLineStarts.push_back(r + 1);
    FLineStartsVersion = s.Version();
    return FLineStarts;
}

int TEditorStrings::LineToRow(int Index) const {
    // Without word wrap, line and row numbers coincide and Index is returned unchecked.
    if (!WordWrap()) return Index;
    if (Index < 1) return 0;
    // A line that starts in the rows still waiting for the word wrap's cut starts where the whole cut
    // puts it.
    if (Index < static_cast<int>(LineStarts().size()) &&
        LineStarts()[static_cast<std::size_t>(Index)] >= Store().RewrapFrom())
        Store().FinishRewrap();
    // Read afresh after the possible FinishRewrap so the row returned matches the current rows.
    const std::vector<int>& starts = LineStarts();
    // The last entry is the row count, so Index = Count answers it; anything beyond raises.
    if (Index >= static_cast<int>(starts.size())) throw EStringListError();
    return starts[static_cast<std::size_t>(Index)];
}

// With word wrap the index holds one entry more than there are lines, the final row count.
int TEditorStrings::Count() const { return WordWrap() ? static_cast<int>(LineStarts().size()) - 1 : Store().Count(); }

std::string TEditorStrings::Get(int Index) const {
    if (!WordWrap()) return std::string(Store().Get(Index));
    // Reads from the line's first row; every trailing CR LF pair is then stripped, leaving only
    // the line's characters.
    std::string line = Store().GetRowsText(LineToRow(Index), -1);
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
    return line;
}

std::string TEditorStrings::Text() const { return Store().GetRowsText(0, Store().Count()); }

void TEditorStrings::Replace(int Row, int Count, std::string_view Text, int CaretOffset) {
    // The bracket makes the caret move once, after the rows are replaced.
    FEditor.CaretBeginUpdate();
    Store().UpdateRows(Row, Count, Text);
    FEditor.SetCaretToLineOffset(Row, CaretOffset);
    FEditor.CaretEndUpdate();
}

// Example: a line starting at row 5 whose logical end is row 7 gives First 5 and 3 rows.
int TEditorStrings::LineRows(int Index, int& First) const {
    First = LineToRow(Index);
    // The cut renumbers only the rows from the waiting ones on, so the line's first row stays.
    Store().CutRowsReachedBy(First, Store().LogicalLineEnd(First) - First + 1);
    // Measured again after the cut, since the cut can move the line's last row.
    return Store().LogicalLineEnd(First) - First + 1;
}

// Swaps every row of the line for S plus whatever AddLineBreak adds for the line's last row; the
// caret lands after the new text.
void TEditorStrings::Put(int Index, std::string_view S) {
    FEditor.CancelSelection();
    int first = 0;
    const int rows = LineRows(Index, first);
    // An index mapping past the rows raises EStringListError instead of replacing anything.
    if (first < 0 || first >= Store().Count()) throw EStringListError();
    std::string text(S);
    Store().AddLineBreak(first + rows - 1, text);
    Replace(first, rows, text, static_cast<int>(text.size()));
}

void TEditorStrings::Insert(int Index, std::string_view S) {
    const int row = LineToRow(Index);
    // At the row count this is an append, so Add's handling of an unterminated last row applies.
    if (row == Store().Count()) {
        Add(S);
        return;
    }
    // Rows past the end are ignored without an error.
    if (row > Store().Count()) return;
    FEditor.CancelSelection();
    // The line and its CR LF go in over zero rows, pushing line Index down.
    std::string text = std::string(S) + "\r\n";
    Replace(row, 0, text, static_cast<int>(text.size()));
}

int TEditorStrings::Add(std::string_view S) {
    FEditor.CancelSelection();
    // The line count before the change, which Add returns.
    const int lines = Count();
    TEditorScreenStrings& s = Store();
    s.FinishRewrap(); // the last row's number
    const int n = s.Count();
    // If the store is empty or its last row ends in a break, the line goes after it. Otherwise
    // that row is rewritten as itself, CR LF and S. Example: last row "ab" without a break and S
    // "cd" give "ab\r\ncd" over that one row.
    if (n == 0 || s.RowAttribute(n - 1) == raLineBreak) {
        std::string text = std::string(S) + "\r\n";
        Replace(n, 0, text, static_cast<int>(text.size()));
    } else {
        std::string text = std::string(s.Get(n - 1)) + "\r\n" + std::string(S);
        Replace(n - 1, 1, text, static_cast<int>(text.size()));
    }
    return lines;
}

void TEditorStrings::Delete(int Index) {
    FEditor.CancelSelection();
    int first = 0;
    const int rows = LineRows(Index, first);
    // Replacing the line's rows with nothing removes them together with the line's break.
    Replace(first, rows, "", 0);
}

void TEditorStrings::Clear() { Store().Clear(); }

void TEditorStrings::TakeText(std::string_view Text) {
    Store().LoadText(Text);
    Store().ResetRowStates();
}

void TEditorStrings::SetText(std::string_view S) {
    // Bracketed so the editors repaint once rather than for each store change.
    BeginUpdate();
    Clear();
    TakeText(S);
    EndUpdate();
}

void TEditorStrings::LoadFromFile(const std::filesystem::path& FileName) {
    TFileStream stream(FileName, fmOpenRead);
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    // Trimmed to what Read delivered, in case that is less than Size.
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    // A NUL or a Ctrl+Z ends the text.
    bytes.resize(std::min({bytes.find('\0'), bytes.find('\x1A'), bytes.size()}));
    BeginUpdate();
    Clear();
    TakeText(bytes);
    Store().RefreshEditors();
    EndUpdate();
}

void TEditorStrings::Assign(const std::vector<std::string>& Source) {
    std::string text;
    // Every line, the last included, gets CR LF, so the text ends with a break.
    for (const std::string& line : Source) text.append(line).append("\r\n");
    SetText(text);
    FEditor.SetRow(Store().Count());
    FEditor.SetCol(0);
}

void TEditorStrings::Assign(const TEditorStrings& Source) {
    std::vector<std::string> lines;
    // Lines are copied out first, so Assign(*this) reads its text before Clear empties the store.
    for (int i = 0, n = Source.Count(); i < n; ++i) lines.push_back(Source.Get(i));
    Assign(lines);
}

void TEditorStrings::BeginUpdate() {
    // Nested calls only count; the first one reaches the store and editor.
    if (FUpdateCount++ > 0) return;
    Store().BeginUpdate();
    FEditor.LinesUpdateBegun();
}

// The rows changed inside the bracket are not painted one by one (a text set whole records no
// change of rows at all): every editor repaints once at the end.
void TEditorStrings::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored instead of driving the count below
    // zero.
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    Store().EndUpdate();
    FEditor.LinesUpdateEnded();
    Store().RepaintEditors();
}

} // namespace quillon
