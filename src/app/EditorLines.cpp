/*
 * Gives the list commands the editor's logical lines and an emptiness check. Count comes from the
 * editor's Lines store, while Line reads rows in place when possible.
 */
#include "EditorLines.h"

#include "EditorControl.h"

namespace quillon {

TEditorLines::TEditorLines(const TEditor& Editor) : FEditor(Editor), FLines(Editor.Lines()) {}

std::size_t TEditorLines::Count() const { return static_cast<std::size_t>(FLines.Count()); }

std::string_view TEditorLines::Line(std::size_t Index, std::string& Buffer) const {
    const int line = static_cast<int>(Index);
    // Only without word wrap is the row view handed out; with wrap the line is copied into Buffer.
    if (!FEditor.WordWrap()) return FEditor.RowView(line);
    Buffer = FLines.Get(line);
    return Buffer;
}

bool EditorTextEmpty(const TEditor& Editor) {
    return Editor.RowView(0).empty() && Editor.GetRowAttribute(0) == raEndOfText;
}

} // namespace quillon
