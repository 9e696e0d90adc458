#pragma once
// An editor's text as the list commands read it: its lines where the editor holds them, and whether
// it holds any text at all. Neither copies the text, so a command that reads a few lines, or a menu
// that asks whether there is text, costs nothing that grows with the list.
#include "ListLines.h"

namespace quillon {

class TEditor;
class TEditorStrings;

// The editor's logical lines (its Lines), read in place one at a time. Without word wrap a line is
// one row of the editor's store and is handed out as the store holds it. With word wrap a line's rows
// are joined in the reader's buffer: reading a line may finish the wrap's cut, which moves the rows,
// so no view into the store is handed out then.
class TEditorLines : public TLineSource {
public:
    explicit TEditorLines(const TEditor& Editor);
    std::size_t Count() const override;
    std::string_view Line(std::size_t Index, std::string& Buffer) const override;

private:
    const TEditor& FEditor;
    const TEditorStrings& FLines;
};

// Whether the editor's text is empty: its first row holds nothing and ends the text.
bool EditorTextEmpty(const TEditor& Editor);

} // namespace quillon
