/*
 * Builds the editor's context menu as a tree of named items and binds each item to a call on one
 * TEditor. The constructor fills the tree once. Popup recomputes the enabled and checked states
 * from the editor's current state, and Click runs an item's handler by name. Every lookup searches
 * the whole tree by name, so the bookmark submenus and the top-level commands share one namespace.
 */
#include "EditorPopupMenu.h"

#include "EditorControl.h"

namespace quillon {
namespace {

TEditorMenuItem Separator() { return {"", "-", "", 0, true, false, {}, {}}; }

// Depth-first search that tests an item before its sub-items and returns the first item whose Name
// matches, so a name used twice always resolves to the earlier item.
TEditorMenuItem* FindIn(std::vector<TEditorMenuItem>& Items, const std::string& Name) {
    for (TEditorMenuItem& item : Items) {
        if (item.Name == Name) return &item;
        if (TEditorMenuItem* found = FindIn(item.Items, Name)) return found;
    }
    return nullptr;
}

} // namespace

TEditorPopupMenu::TEditorPopupMenu(TEditor* Editor) : FEditor(Editor) { CreateItems(); }

void TEditorPopupMenu::CreateItems() {
    TEditor* e = FEditor;
    TEditorMenuItem markSet{"MarkSet", "マーク設定", "", 0, true, false, {}, {}};
    TEditorMenuItem markJump{"MarkJump", "マークジャンプ", "", 0, true, false, {}, {}};
    // Adds ten items to each of the two submenus, one per bookmark 0-9. The Tag field holds n so
    // that Popup can test bit n of the used-marks mask.
    for (int n = 0; n <= 9; ++n) {
        const std::string digit(1, static_cast<char>('0' + n));
        markSet.Items.push_back({"MarkSet" + digit, digit, "Shift+Ctrl+" + digit, n, true, false, {}, [e, n] {
                                     // Toggles bookmark n on the caret row. With row marks 0b1000
                                     // and n = 3 the bit is set, so the mark is deleted; with n =
                                     // 2 the bit is clear, so the mark is set.
                                     if (e->GetRowMarks(e->Row()) & (1u << n))
                                         e->DeleteRowMark(e->Row(), n);
                                     else
                                         e->SetRowMark(e->Row(), n);
                                 }});
        markJump.Items.push_back(
            {"MarkJump" + digit, digit, "Ctrl+" + digit, n, true, false, {}, [e, n] { e->GotoRowMark(n); }});
    }
    // Command items are built not enabled and unchecked. Popup sets their state before each
    // showing.
    auto command = [](std::string Name, std::string Caption, std::string ShortCut, std::function<void()> Run) {
        return TEditorMenuItem{std::move(Name), std::move(Caption), std::move(ShortCut), 0, false, false, {},
                               std::move(Run)};
    };
    FItems = {std::move(markSet),
              std::move(markJump),
              Separator(),
              command("Undo", "元に戻す(&U)", "Ctrl+Z", [e] { e->Undo(); }),
              command("Redo", "やり直し(&R)", "Ctrl+A", [e] { e->Redo(); }),
              Separator(),
              command("Cut", "切り取り(&T)", "Ctrl+X", [e] { e->CutToClipboard(); }),
              command("Copy", "コピー(&C)", "Ctrl+C", [e] { e->CopyToClipboard(); }),
              command("Paste", "貼り付け(&P)", "Ctrl+V", [e] { e->PasteFromClipboard(); }),
              command("BoxPaste", "Box貼り付け(&B)", "Ctrl+B", [e] { e->PasteBoxFromClipboard(); }),
              command("Delete", "削除(&D)", "", [e] { e->DeleteSelection(); }),
              Separator(),
              command("SelectAll", "すべて選択(&A)", "", [e] { e->SelectAll(); }),
              Separator(),
              command("BoxSelectionMode", "Box選択モード(&K)", "Ctrl+K", [this, e] {
                  // The item is looked up when it is clicked, so the toggle flips the checked
                  // state that Popup last read from the editor's selection mode (1 box, 0 normal)
                  // and passes the result back.
                  TEditorMenuItem* item = Find("BoxSelectionMode");
                  item->Checked = !item->Checked;
                  e->SetSelectionMode(item->Checked ? 1 : 0);
              })};
    Find("BoxSelectionMode")->Enabled = true;
}

TEditorMenuItem* TEditorPopupMenu::Find(const std::string& Name) { return FindIn(FItems, Name); }

// Must run before the menu is shown. Click refuses disabled items, so stale flags would block
// commands or let them run against the editor's current state.
void TEditorPopupMenu::Popup() {
    TEditor* e = FEditor;
    if (!e) return;
    const bool writable = !e->ReadOnly();
    const bool selected = e->SelLength() > 0;
    // Without a host there is no clipboard to query, so both paste items stay disabled.
    const bool clipboard = e->Host() && e->Host()->ClipboardHasText();
    Find("Undo")->Enabled = e->CanUndo() && writable;
    Find("Redo")->Enabled = e->CanRedo() && writable;
    Find("Cut")->Enabled = selected && writable;
    Find("Delete")->Enabled = selected && writable;
    Find("Copy")->Enabled = selected;
    Find("Paste")->Enabled = clipboard && writable;
    Find("BoxPaste")->Enabled = clipboard && writable;
    Find("SelectAll")->Enabled = e->GetTextLength() > 0;
    TEditorMenuItem* box = Find("BoxSelectionMode");
    box->Enabled = true;
    box->Checked = e->SelectionMode() == 1;
    // A MarkSet or MarkJump item is checked when bit Tag of this mask is set. For example, mask
    // 0x0005 checks items 0 and 2 in both submenus.
    const std::uint16_t used = e->ScreenStrings().GetUsedMarks();
    for (const char* menu : {"MarkSet", "MarkJump"})
        for (TEditorMenuItem& item : Find(menu)->Items) item.Checked = (used & (1u << item.Tag)) != 0;
}

// Does nothing for an unknown name, a disabled item, an item without a handler (such as a
// separator) or a menu without an editor.
void TEditorPopupMenu::Click(const std::string& Name) {
    TEditorMenuItem* item = Find(Name);
    if (FEditor && item && item->Enabled && item->OnClick) item->OnClick();
}

} // namespace quillon
