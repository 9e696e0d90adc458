// The edit window's list-aware commands on the field under the caret: item search in the kinds that offer it,
// item hints and quick descriptions, relation jumps, and the enemy condition codes.
#include "EditorWin.h"

#include "AsciiText.h"
#include "Cp932.h"
#include "EditorExVantor.h"
#include "EditorLines.h"
#include "EditorWidget.h"
#include "EnemyCondition.h"
#include "ItemHints.h"
#include "ItemSearch.h"
#include "ListKinds.h"
#include "QtHintWindow.h"
#include "RelationJumps.h"
#include "RootWin.h"

#include <QApplication>
#include <QLabel>

namespace quillon {

// ---- Fields

void TfrmEditWindow::WithFieldTokens(const std::function<void()>& Query) {
    // For kinds with kcFieldTokens and a TOrvColourer, Query runs with the colourer in pmSimple.
    // Afterwards the colourer is set to pmFull, whatever mode it was in before, including when
    // Query throws. For other kinds, Query runs unchanged.
    const int kind = FRoot.KindOf(Editor());
    auto* colourer = dynamic_cast<TOrvColourer*>(Editor().Colourer());
    if (!colourer || !KindOffers(kind, kcFieldTokens)) {
        Query();
        return;
    }
    colourer->SetParseMode(pmSimple);
    try {
        Query();
    } catch (...) {
        colourer->SetParseMode(pmFull);
        throw;
    }
    colourer->SetParseMode(pmFull);
}

// The result depends on the parse mode WithFieldTokens sets, so token kinds are always read
// through it.
int TfrmEditWindow::CaretTokenKind() {
    int kind = 0;
    WithFieldTokens([&] { kind = Editor().TokenKindFromCaret(); });
    return kind;
}

TKindField TfrmEditWindow::CaretField() { return KindField(FRoot.KindOf(Editor()), CaretTokenKind()); }

std::string TfrmEditWindow::CaretToken() {
    std::string token;
    WithFieldTokens([&] { Editor().TokenFromCaret(token); });
    return std::string(Trim(token));
}

// Returns false whenever there is a selection, so the hint applies only to the token under a bare
// caret.
bool TfrmEditWindow::HasCaretItemHint() {
    return !Editor().IsSelected() && HasItemHint(FRoot.KindOf(Editor()), CaretTokenKind());
}

bool TfrmEditWindow::CanGoRelationHere() {
    return CanGoRelation(FRoot.KindOf(Editor()), CaretTokenKind(), Editor().IsSelected());
}

// With a selection, only kinds whose ConditionsWithSelection is set may edit. The caret must also
// be on an Enemy or MySelf field of a kind that offers kcConditions.
bool TfrmEditWindow::CanEditCondition() {
    const int kind = FRoot.KindOf(Editor());
    if (Editor().IsSelected() && !KindRecord(kind).ConditionsWithSelection) return false;
    const TKindField field = CaretField();
    return KindOffers(kind, kcConditions) && (field == TKindField::Enemy || field == TKindField::MySelf);
}

// ---- Moving the caret

void TfrmEditWindow::CenterCaret(bool CenterAlways, bool WasVisible) {
    // WasVisible must be measured before the caret moves. The view scrolls only when centring is
    // forced or the target line was off-screen.
    TEditorExVantor& editor = Editor();
    if (WasVisible && !CenterAlways) return;
    editor.SetTopRow(CenterCaretRow(editor.Row(), editor.TopRow(), editor.RowsPerPage(), editor.RowCount()));
}

// Example: with TopRow 10 and 30 rows per page, rows 10 to 39 count as visible.
bool TfrmEditWindow::LineVisible(int Line) const {
    const TEditorExVantor& editor = Editor();
    const int row = editor.Lines().LineToRow(Line);
    return row >= editor.TopRow() && row < editor.TopRow() + editor.RowsPerPage();
}

// Clears any selection, puts the caret at Col on the hit's row and marks Length characters as the
// hit.
void TfrmEditWindow::ShowItemHit(int Line, int Col, int Length) {
    TEditorExVantor& editor = Editor();
    const bool visible = LineVisible(Line);
    editor.CancelSelection();
    editor.SetCaretToLineOffset(editor.Lines().LineToRow(Line), Col);
    editor.SetHitSelLength(Length);
    CenterCaret(false, visible);
}

// Keeps the caret's current column and clears the hit mark.
void TfrmEditWindow::GoToLine(int Line, bool CenterAlways) {
    TEditorExVantor& editor = Editor();
    const bool visible = LineVisible(Line);
    editor.CancelSelection();
    editor.SetRowCol(editor.Lines().LineToRow(Line), editor.Col());
    editor.SetHitSelLength(0);
    CenterCaret(CenterAlways, visible);
}

// ---- Item search

void TfrmEditWindow::ActionFindItemExecute() {
    const int kind = FRoot.KindOf(Editor());
    if (!KindOffers(kind, kcItemSearch)) return;
    // The search runs only when the dialog returns true.
    if (FRoot.ItemSearchDialog(kind, FRoot.ItemSearchRequest())) FindItem(FindItemFirst);
}

void TfrmEditWindow::ActionFindItemNextExecute() {
    if (CanFindItemNext(FRoot.KindOf(Editor()), FRoot.ItemSearchRequest())) FindItem(FindItemNext);
}

void TfrmEditWindow::ActionFindItemPrevExecute() {
    if (CanFindItemNext(FRoot.KindOf(Editor()), FRoot.ItemSearchRequest())) FindItem(FindItemPrev);
}

// Scan chooses the first, next or previous hit. Nothing happens when the editor is disabled,
// empty, or its kind has no colourer.
void TfrmEditWindow::FindItem(TItemScan Scan) {
    if (!FEditorWidget->isEnabled() || EditorTextEmpty(Editor())) return;
    TOrvColourer* colourer = FRoot.Colourer(FRoot.KindOf(Editor()));
    TItemHit hit;
    if (colourer && Scan(TEditorLines(Editor()), CaretRow(), *colourer, FRoot.ItemSearchRequest(), hit))
        ShowItemHit(hit.Row, hit.Col, hit.Length);
}

// ---- Item hints

void TfrmEditWindow::ActionCheatExecute() {
    // Clears both quick-hint flags and hides the small hint before the full viewer opens. The
    // viewer is optional; without one the lookup result is dropped.
    FHoverHint = FCaretHint = false;
    HideItemHint();
    std::string title, body;
    if (ItemHintLookup(FRoot.HintFolders, FRoot.KindOf(Editor()), CaretTokenKind(), title, body) && FRoot.HintViewer)
        FRoot.HintViewer(title, body);
}

// AtCaret chooses between the caret's token and the token under FMousePos. Without a description
// the hint is hidden; otherwise the text is converted to CP932 for the editor.
void TfrmEditWindow::ShowItemHintAt(bool AtCaret) {
    TEditorExVantor& editor = Editor();
    int kind = 0;
    std::string token;
    WithFieldTokens([&] {
        if (AtCaret) {
            kind = editor.TokenKindFromCaret();
            editor.TokenFromCaret(token);
        } else {
            kind = editor.TokenKindFromPos(FMousePos.x(), FMousePos.y());
            editor.TokenFromPos(FMousePos.x(), FMousePos.y(), token);
        }
    });
    std::string text;
    if (!ItemDescription(FRoot.KindOf(editor), kind, Trim(token), text)) {
        HideItemHint();
        return;
    }
    if (AtCaret) {
        editor.ShowHintAtCaret(Utf8ToCp932(text));
        return;
    }
    editor.ShowHintAtCursor(Utf8ToCp932(text));
    // Qt override cursors stack, so FHandCursor ensures the cursor is pushed only once;
    // HideItemHint pops it only once.
    if (!FHandCursor) QApplication::setOverrideCursor(Qt::PointingHandCursor);
    FHandCursor = true;
}

void TfrmEditWindow::HideItemHint() {
    Editor().HideHint();
    if (FHandCursor) QApplication::restoreOverrideCursor();
    FHandCursor = false;
}

// ---- Relation jumps

void TfrmEditWindow::ActionGoRelationExecute() {
    if (!FEditorWidget->isEnabled()) return;
    // The kind's Relations value picks the jump: within the same list, or from a command line to a
    // motion list or a Z motion list.
    switch (KindRecord(FRoot.KindOf(Editor())).Relations) {
    case TKindRelations::SameList: GoRelationInMotion(); break;
    case TKindRelations::MotionList: GoRelationFromCommand(false); break;
    case TKindRelations::ZMotionList: GoRelationFromCommand(true); break;
    case TKindRelations::None: break;
    }
}

void TfrmEditWindow::GoRelationInMotion() {
    int target = 0;
    if (quillon::GoRelationInMotion(TEditorLines(Editor()), CaretRow(), CaretField(), target)) GoToLine(target, false);
}

// Reuses the window that already has the target file, or loads the file and opens a new window,
// which is then taken as the last window. The jump happens only if the frame's row is found (a row
// of -1 means not found).
void TfrmEditWindow::GoRelationFromCommand(bool Vantor) {
    const TKindField field = CaretField();
    const std::string line = LineText(CaretRow());
    TRelationTarget target;
    const bool found = Vantor ? GoRelationFromZCommand(line, field, FFileName, target)
                              : quillon::GoRelationFromCommand(line, field, FFileName, target);
    if (!found) return;
    std::string file = target.File.string();
    TfrmEditWindow* window = FRoot.WindowForFile(file);
    if (window) {
        FRoot.ActivateWindowForFile(file);
    } else {
        std::vector<std::string> lines;
        if (!FRoot.LoadListFile(file, &lines)) return;
        FRoot.OpenNewWindow(file, &lines, -1);
        window = FRoot.WindowAt(FRoot.WindowCount() - 1);
    }
    const int row = GoToFrame(TEditorLines(window->Editor()), target.Frame);
    if (row >= 0) window->GoToLine(row, true);
}

// ---- Enemy conditions

void TfrmEditWindow::ActionInsertConditionExecute() {
    // Needs a kind that offers conditions, a writable editor and a condition dialog. The returned
    // code replaces the selection, or is inserted at the caret.
    if (!KindOffers(FRoot.KindOf(Editor()), kcConditions) || Editor().ReadOnly() || !FRoot.ConditionDialog) return;
    if (const std::optional<std::string> code = InsertCondition(*FRoot.ConditionDialog)) Editor().SetSelTextBuf(*code);
}

void TfrmEditWindow::ActionEditConditionExecute() {
    if (!CanEditCondition() || Editor().ReadOnly() || !FRoot.ConditionDialog) return;
    const std::optional<std::string> text = EditCondition(CaretToken(), *FRoot.ConditionDialog);
    if (!text) return;
    // Selects the token in the same parse mode CaretToken used, so the text replaced is the token
    // that was edited.
    WithFieldTokens([this] { Editor().SelectTokenFromCaret(); });
    Editor().SetSelTextBuf(*text);
}

} // namespace quillon
