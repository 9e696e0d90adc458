/*
 * Supplies the settings window's property editor callbacks, and applies a property set to an edit
 * window while keeping its search state and colourer choice.
 */
#include "PropertyWindows.h"

#include "EditorEx.h"
#include "VEdt.h"

namespace quillon {

TPropertyEditor SettingsWindowEditor() {
    TPropertyEditor editor;
    // Both callbacks pass a null owner.
    editor.EditEditorProperties = [](TEditorExProp& Prop) { return EditEditorProperties(&Prop, nullptr); };
    editor.EditEditorAndColourer = [](TEditorExProp& Prop, int Kind, TOrvColourer& Colourer) {
        return EditEditorAndColourer(&Prop, Kind, &Colourer, nullptr);
    };
    return editor;
}

void ApplyPropertiesToWindow(TEditorWidget& Window, const TEditorExProp& Prop, TColourer* Colourer) {
    auto* editor = dynamic_cast<TEditorEx*>(&Window.Editor());
    // AssignProp may reset the find text and search options, so they are read first and put back
    // after. This only works for editors that are TEditorEx.
    const std::string findString = editor ? editor->FindString() : std::string();
    const std::uint8_t searchOptions = editor ? editor->SearchOptions() : 0;
    Window.AssignProp(Prop);
    if (editor) {
        editor->SetSearchOptions(searchOptions);
        editor->SetFindString(findString);
    }
    // With a null Colourer the editor keeps its current one. Otherwise the editor is cleared and
    // then set, even when the same colourer is passed.
    if (Colourer) {
        Window.Editor().SetColourer(nullptr);
        Window.Editor().SetColourer(Colourer);
    }
}

} // namespace quillon
