/*
 * Creates colourers for list kinds from their records, and edits and stores a kind's editor and
 * colourer properties. TKindColourers makes one colourer per kind when it is built and hands out
 * pointers that it still owns. EditKindProperties has copies edited through the callbacks of
 * TPropertyEditor, copies them back only on confirmation, writes both to the store under the
 * kind's value name, and finally calls Apply. LoadKindProperties reads saved editor properties and
 * deletes a saved value that fails to read.
 */
#include "KindProperties.h"

#include "ListKinds.h"
#include "MessageBox.h"
#include "Streams.h"

namespace quillon {

const char* const EditorPropertiesSection = "EditorProperties";
const char* const ColourerPropertiesSection = "ColourerProperties";

std::unique_ptr<TOrvColourer> CreateKindColourer(int Kind) {
    const auto create = KindRecord(Kind).CreateColourer;
    // A record without CreateColourer, such as plain text, gives null.
    return create ? create() : nullptr;
}

bool ColourerFitsKind(int Kind, const TColourer& Colourer) {
    const TListKindInfo& record = KindRecord(Kind);
    // The record must make colourers, and the colourer's class name must equal the record's
    // ColourerClass.
    return record.CreateColourer && Colourer.ClassInfo().ClassName == record.ColourerClass;
}

TKindColourers::TKindColourers() {
    // Slots of kinds whose record makes no colourer stay null.
    for (int kind = 0; kind < kListKindCount; ++kind)
        FColourers[static_cast<std::size_t>(kind)] = CreateKindColourer(kind);
}

TOrvColourer* TKindColourers::Colourer(int Kind) const {
    // Every list kind has one, as its record must make one; plain text and a number that names no
    // kind have none.
    return KindRecord(Kind).CreateColourer ? FColourers[static_cast<std::size_t>(Kind)].get() : nullptr;
}

void CopyColourerColors(TOrvColourer& Dest, const TOrvColourer& Source) {
    // Only the first min(Source count, Dest count) colours are copied; the reserve colour is
    // always copied.
    for (int i = 0; i < Source.ColorCount() && i < Dest.ColorCount(); ++i) Dest.ColorAt(i).Assign(Source.ColorAt(i));
    Dest.Reserve().Assign(Source.Reserve());
}

bool LoadKindProperties(TSettingsStore& Store, int Kind, TEditorExProp& Prop) {
    const std::string name(ListKindInfo(Kind).ValueName);
    // A value that was never saved returns false with no message, and the caller keeps its
    // defaults.
    if (!Store.ValueExists(EditorPropertiesSection, name)) return false;
    try {
        Prop.ReadFromRegistry(Store, EditorPropertiesSection, name);
        return true;
    } catch (const EReadError&) {
        // Removed, so that it is reported this once and the caller stores the set it uses instead.
        Store.DeleteValue(EditorPropertiesSection, name);
        Messages().Show("保存されていたエディタの設定 (" + std::string(ListKindInfo(Kind).Title) +
                            ") が壊れていたため読み込めませんでした。\n既定の設定に置き換えます。",
                        "警告", TMsgIcon::Warning, TMsgButtons::OK);
        return false;
    }
}

namespace {

// Edits copies so that a cancelled dialog leaves Prop and Colourer untouched; a missing callback
// counts as cancelled. The colourer copy is a fresh one of the kind, given Colourer's colours, and
// those colours are copied back only on confirmation.
bool EditCopies(int Kind, TEditorExProp& Prop, TOrvColourer* Colourer, const TPropertyEditor& Editor) {
    TEditorExProp prop;
    prop.Assign(Prop);
    if (!Colourer) {
        if (!Editor.EditEditorProperties || !Editor.EditEditorProperties(prop)) return false;
        Prop.Assign(prop);
        return true;
    }
    std::unique_ptr<TOrvColourer> colourer = CreateKindColourer(Kind);
    CopyColourerColors(*colourer, *Colourer);
    if (!Editor.EditEditorAndColourer || !Editor.EditEditorAndColourer(prop, Kind, *colourer)) return false;
    Prop.Assign(prop);
    CopyColourerColors(*Colourer, *colourer);
    return true;
}

} // namespace

bool EditKindProperties(TSettingsStore& Store, int Kind, TEditorExProp& Prop, TOrvColourer* Colourer,
                        const TPropertyEditor& Editor, const TApplyKindProperties& Apply) {
    // Order matters: the kind is checked first, the text kind drops any colourer, and every other
    // kind needs one that fits it.
    if (KindRecord(Kind).ValueName.empty()) return false; // a number that names no kind
    if (Kind == lkText)
        Colourer = nullptr;
    else if (!Colourer || !ColourerFitsKind(Kind, *Colourer))
        return false;
    if (!EditCopies(Kind, Prop, Colourer, Editor)) return false;
    const std::string name(ListKindInfo(Kind).ValueName);
    // Written only after confirmation; the colourer is stored in its own section under the same
    // value name.
    Prop.WriteToRegistry(Store, EditorPropertiesSection, name);
    if (Colourer) Colourer->WriteToRegistry(Store, ColourerPropertiesSection, name);
    // Apply is optional and is called last, with the values just stored.
    if (Apply) Apply(Kind, Prop, Colourer);
    return true;
}

} // namespace quillon
