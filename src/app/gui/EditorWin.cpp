/*
 * Creates and runs one edit window: a vertical splitter holds the frame preview pane over the
 * editor widget, whose editor callbacks are wired to the window's handlers, and a key macro is
 * bound to that editor. The file commands go through the root for dialogs, reading and writing,
 * and end in Saved and SetFileName, which keep the caption and the save and reload actions in
 * step. Closing asks through FormCloseQuery unless Release set FReleased. The stored window size
 * is read once in the constructor and written in the destructor only by the root's single window.
 * Find and replace start from the root's shared search request, and the pane host methods give the
 * pane the editor's lines and caret.
 */
#include "EditorWin.h"

#include "AsciiText.h"
#include "Cp932.h"
#include "EditorExVantor.h"
#include "EditorLines.h"
#include "EditorWidget.h"
#include "KeyMacro.h"
#include "ListCommands.h"
#include "ListKinds.h"
#include "MessageBox.h"
#include "QtDialogs.h"
#include "QtHintWindow.h"
#include "QtText.h"
#include "REScanner.h"
#include "RootWin.h"
#include "SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QSplitter>

#include <filesystem>

namespace quillon {

namespace {

// The settings section that holds LastWinW and LastWinH.
const char kOptions[] = "Options";

// The size a stored value gives: -1 keeps Own, a negative value too; above Screen it is Screen.
int StoredExtent(int stored, int own, int screen) {
    if (stored < 0) return own;
    // Example: a stored width of 2000 on a screen 1920 wide gives 1920, and a stored 800 gives
    // 800.
    return std::min(stored, screen);
}

} // namespace

// The editor widget is built around a TEditorExVantor, which is what Editor() casts back to.
// BuildActions runs before the caption, panel and key macro updates, and the size is settled last.
TfrmEditWindow::TfrmEditWindow(TQuillonRootWin& Root)
    : FRoot(Root), FEditorWidget(new TEditorWidget(std::make_unique<TEditorExVantor>())),
      FFramePane(new TFramePicturePane(*this)), FKeyMacro(std::make_unique<TKeyMacro>()) {
    // An accepted close destroys the window, so the destructor saves the size and notifies the
    // root.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    resize(648, 480);
    setMinimumWidth(320);
    // Index 0 is the pane and index 1 is the editor. The stretch factor makes the editor take the
    // growth when the window is resized, and neither child can be collapsed to nothing.
    Splitter1 = new QSplitter(Qt::Vertical);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(FFramePane);
    Splitter1->addWidget(FEditorWidget);
    Splitter1->setStretchFactor(1, 1);
    setCentralWidget(Splitter1);
    // The pane stays hidden until ShowFramePicture shows it.
    FFramePane->hide();

    TEditorExVantor& editor = Editor();
    FEditorWidget->SetEditorFont("FixedSys", 14);
    editor.SetUndoListMax(1000);
    FEditorWidget->AssignToProp(FEditorProp);
    FHintScreen = std::make_unique<TQtHintWindow>(*FEditorWidget->viewport());
    editor.HintWindow().SetScreen(FHintScreen.get());
    // Each change copies the editor's modified flag to the window, and caret or selection moves
    // let the preview follow the caret.
    editor.OnChange = [this](TEditor&) { EditorChange(); };
    editor.OnCaretMoved = [this](TEditor&) { FFramePane->FollowCaret(); };
    editor.OnSelectionChange = [this](TEditor&, bool) { FFramePane->FollowCaret(); };
    editor.OnSelectionModeChange = [this](TEditor&) { UpdateSelectionModePanel(); };
    editor.OnDblClick = [this](TEditor&) { EditorDblClick(); };
    editor.OnDropFiles = [this](TEditor&, const std::vector<std::string>& Files, int, TPoint) {
        OpenDroppedFiles(Files);
    };
    // Only typed text counts as typed; pasted or dropped text is reported by a message box
    // instead.
    FEditorWidget->OnCharactersReplaced = [this](int Count, TEditorWidget::TTextSource Source) {
        CharactersReplaced(Count, Source == TEditorWidget::tsTyped);
    };
    // The destructor unbinds the macro from the editor again.
    FKeyMacro->SetControl(&editor);
    FKeyMacro->SetShowDialog(false);
    FKeyMacro->OnChange = [this](TPersistent*) { KeyMacroChange(); };
    // The window sees every key of its widgets first, and the editor's mouse moves.
    qApp->installEventFilter(this);
    // Mouse tracking lets the viewport receive moves with no button held, which the hover hint
    // needs.
    FEditorWidget->viewport()->setMouseTracking(true);

    BuildActions();
    UpdateCaption();
    UpdateInsertModePanel();
    UpdateSelectionModePanel();
    KeyMacroChange();
    // Wider than 648 when the menus and the toolbar beside them need it (a narrower row folds their
    // last buttons away behind ">>"), within the screen.
    const int row = std::min(sizeHint().width(), screen()->availableSize().width());
    // This only widens the window, never narrows it.
    if (row > width()) resize(row, height());
    // A stored size overrides the width fitted above. FOpenedSize is taken after it is applied, so
    // SaveWindowSize can tell whether the user resized the window.
    LoadWindowSize();
    FormConstrainedResize();
    FOpenedSize = size();
}

// The filter is removed first so no events reach the window while it is torn down. The members
// FKeyMacro and FHintScreen are destroyed before the base class deletes the editor widget, so the
// editor is unbound from both before that happens.
TfrmEditWindow::~TfrmEditWindow() {
    qApp->removeEventFilter(this);
    // The size is saved only when this window is the root's only window and stands at index 0.
    if (FRoot.WindowCount() == 1 && FRoot.IndexOf(this) == 0) SaveWindowSize();
    FKeyMacro->SetControl(nullptr);
    Editor().HintWindow().SetScreen(nullptr);
    FFramePane->ShowFramePicture(false, {});
    FRoot.Notification(this);
}

TEditorExVantor& TfrmEditWindow::Editor() const { return static_cast<TEditorExVantor&>(FEditorWidget->Editor()); }

// The caption is redrawn only on a change, but the Save action is re-evaluated on every call: it
// needs both a modification and a file name.
void TfrmEditWindow::SetModified(bool Value) {
    if (Value != FModified) {
        FModified = Value;
        UpdateCaption();
    }
    ActionSave->setEnabled(FModified && !FFileName.empty());
}

// An unchanged name returns at once, so nothing is recomputed.
void TfrmEditWindow::SetFileName(const std::string& Value) {
    if (Value == FFileName) return;
    FFileName = Value;
    UpdateCaption();
    ActionReLoad->setEnabled(!FFileName.empty());
    ActionCloseAndOpen->setEnabled(!FFileName.empty());
    KindOrNameChanged();
}

std::vector<std::string> TfrmEditWindow::Lines() const {
    const TEditorStrings& lines = Editor().Lines();
    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) result.push_back(lines.Get(i));
    return result;
}

void TfrmEditWindow::ShowFramePicture(bool Show) {
    // A list kind without a preview always hides the pane, whatever the caller asked.
    Show = Show && OffersFramePreview();
    if (Show && !FFramePane->isVisible()) {
        // Room for the pane above at least 236 pixels of the rest of the window.
        const int height = std::max(Splitter1->sizes().value(0), kFramePanelHeight);
        const int screenHeight = screen() ? screen()->availableGeometry().height() : this->height();
        // Example: in a window 400 high with a pane 200 high, 400 - 200 = 200 is below 236, so the
        // window grows to min(436, screen height).
        if (this->height() - height < 236) resize(width(), std::min(height + 236, screenHeight));
        FFramePane->setVisible(true);
        // The editor gets the rest, at least 1 pixel.
        Splitter1->setSizes({height, std::max(Splitter1->height() - height, 1)});
    }
    // The pane is told about hiding as well as showing, along with the current file name.
    FFramePane->ShowFramePicture(Show, FFileName);
    FFramePane->setVisible(Show);
    ActionShowFramePicture->setChecked(Show);
    FormConstrainedResize();
    UpdatePictureList();
}

void TfrmEditWindow::FormConstrainedResize() {
    setMinimumHeight(FFramePane->isVisible() && OffersFramePreview() ? FFramePane->height() + 236 : 236);
}

void TfrmEditWindow::ActionShowFramePictureExecute() { ShowFramePicture(!FFramePane->isVisible()); }

void TfrmEditWindow::ActionPictureListExecute() {} // the picture list is not offered

void TfrmEditWindow::ActionNew(int Kind) {
    std::vector<std::string> lines;
    // A kind's record may supply NewList to fill in the opening lines. Plain text passes -1
    // instead of its kind.
    if (ListKindInfo(Kind).NewList) ListKindInfo(Kind).NewList(lines);
    FRoot.OpenNewWindow("", &lines, Kind == lkText ? -1 : Kind);
}

void TfrmEditWindow::OpenLongName(const std::string& Name) {
    // A file already shown in some window is only brought forward.
    if (FRoot.ActivateWindowForFile(Name)) return;
    std::string name = Name;
    std::vector<std::string> lines;
    // LoadListFile takes the name by reference, so the name used below may differ from Name.
    if (!FRoot.LoadListFile(name, &lines)) return;
    // This window is reused only when it has no name and no changes; otherwise a new window opens.
    if (!FFileName.empty() || FModified)
        FRoot.OpenNewWindow(name, &lines, -1);
    else
        FRoot.LoadIntoWindow(*this, name, nullptr, -1, &lines);
}

void TfrmEditWindow::OpenFileByName(const std::string& FileName) { OpenLongName(ShellLongFileName(FileName)); }

void TfrmEditWindow::ActionOpenExecute() {
    const std::string name = FRoot.OpenDialog();
    if (!name.empty()) OpenFileByName(name);
}

// The save question comes before the dialog, so cancelling the dialog leaves a list that may
// already have been saved. Unlike OpenLongName, the file always replaces this window's list.
void TfrmEditWindow::ActionCloseAndOpenExecute() {
    if (!FormCloseQuery()) return;
    const std::string chosen = FRoot.OpenDialog();
    if (chosen.empty()) return;
    std::string name = ShellLongFileName(chosen);
    if (FRoot.ActivateWindowForFile(name)) return;
    std::vector<std::string> lines;
    if (FRoot.LoadListFile(name, &lines)) FRoot.LoadIntoWindow(*this, name, nullptr, -1, &lines);
}

void TfrmEditWindow::ActionReLoadExecute() {
    if (FFileName.empty()) return;
    if (Messages().Show("編集中のファイルを読み込みなおします。\r\nよろしいですか？", "確認", TMsgIcon::Question,
                        TMsgButtons::YesNo) != TMsgResult::Yes)
        return;
    // The top row and the caret position are carried across the reload.
    const TEditorPosition position{Editor().TopRow(), Editor().Row(), Editor().Col()};
    std::string name = FFileName;
    std::vector<std::string> lines;
    if (!FRoot.LoadListFile(name, &lines)) return;
    FRoot.LoadIntoWindow(*this, name, &position, -1, &lines);
    if (FFramePane->isVisible()) FFramePane->RebuildPreview(FFileName);
}

void TfrmEditWindow::Saved(const std::string& Name) {
    // Both the editor's flag and the window's are cleared, and so are the editor's row marks. The
    // repaint removes the marks from view.
    Editor().SetModified(false);
    SetModified(false);
    Editor().ClearModifiedRows();
    SetFileName(Name);
    FEditorWidget->viewport()->update();
}

bool TfrmEditWindow::SaveAs(bool KeepName) {
    std::error_code error;
    // The dialog opens in the current file's folder when one exists, or with an empty string
    // otherwise. The error_code form makes a failing check give false rather than throw.
    const std::filesystem::path folder = std::filesystem::path(FFileName).parent_path();
    const std::string chosen = FRoot.SaveDialog(
        !FFileName.empty() && std::filesystem::is_directory(folder, error) ? folder.string() : std::string());
    if (chosen.empty()) return false;
    std::string name = chosen;
    // SaveListFile may change name, and with KeepName a failed write still names the window with
    // it.
    if (!FRoot.SaveListFile(*this, name, Lines())) {
        if (KeepName) SetFileName(name);
        return false;
    }
    Saved(name);
    return true;
}

bool TfrmEditWindow::ActionSaveAsExecute() {
    const bool shown = FFramePane->isVisible();
    if (!SaveAs(false)) return false;
    // A preview that was shown is rebuilt under the new name.
    if (shown && OffersFramePreview()) FFramePane->RebuildPreview(FFileName);
    return true;
}

bool TfrmEditWindow::ActionSaveExecute() {
    // A list without a name goes through the Save As dialog.
    if (FFileName.empty()) return ActionSaveAsExecute();
    std::string name = FFileName;
    if (!FRoot.SaveListFile(*this, name, Lines())) return false;
    Saved(name);
    return true;
}

void TfrmEditWindow::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

bool TfrmEditWindow::FormCloseQuery() {
    if (!FModified) return true;
    // The question is about this list, whichever window was in front: its window is active (the
    // window system has been told, and its answer handled) and the box stands over it.
    BringToFront();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const TCommandWindowScope scope(this);
    switch (Messages().Show("データが変更されています。\r\n保存しますか？", "確認", TMsgIcon::Question,
                            TMsgButtons::YesNoCancel)) {
    // No closes without saving, Yes closes only when the save succeeds, and Cancel or any other
    // answer keeps the window open.
    case TMsgResult::No: return true;
    case TMsgResult::Yes: return FFileName.empty() ? SaveAs(true) : ActionSaveExecute();
    default: return false;
    }
}

// The window never closes while a hit box is being dragged in the preview.
bool TfrmEditWindow::CloseQuery() { return !FFramePane->Dragging() && FormCloseQuery(); }

void TfrmEditWindow::Release() {
    // closeEvent accepts without calling CloseQuery once this is set.
    FReleased = true;
    close();
}

void TfrmEditWindow::closeEvent(QCloseEvent* Event) {
    if (FReleased || CloseQuery())
        Event->accept();
    else
        Event->ignore();
}

void TfrmEditWindow::LoadWindowSize() {
    TSettingsStore& store = FRoot.Store();
    const int w = store.ReadInteger(kOptions, "LastWinW", -1);
    const int h = store.ReadInteger(kOptions, "LastWinH", -1);
    // -1 for both values means nothing was stored; a single -1 keeps that one side as it is.
    if (w == -1 && h == -1) return;
    // Sizes are limited by the primary screen, not by the screen the window is on.
    const QSize screenSize = QGuiApplication::primaryScreen()->availableSize();
    resize(StoredExtent(w, width(), screenSize.width()), StoredExtent(h, height(), screenSize.height()));
}

// A window opened at the stored size (or its own) and not resized leaves the stored values as they
// are, so that a run that changes nothing writes nothing.
void TfrmEditWindow::SaveWindowSize() {
    if (size() == FOpenedSize) return;
    FRoot.Store().WriteInteger(kOptions, "LastWinW", width());
    FRoot.Store().WriteInteger(kOptions, "LastWinH", height());
}

bool TfrmEditWindow::Search(bool Backward, const char* Title, const char* Subject) {
    TEditorExVantor& editor = Editor();
    // A window that has not searched yet takes the shared request instead of searching for nothing.
    if (editor.FindString().empty()) {
        editor.SetFindString(FRoot.SearchRequest().FindText);
        editor.SetSearchOptions(FRoot.SearchRequest().Options);
    }
    bool found = false;
    try {
        found = Backward ? editor.FindPrev() : editor.FindNext();
    } catch (const ERegExpParser& e) {
        ShowSearchError(e, Title);
        return false;
    }
    if (!found) ShowNotFound(Subject);
    return found;
}

void TfrmEditWindow::ShowSearchError(const ERegExpParser& Error, const char* Title) {
    Messages().Show("検索中にエラーが発生しました。\r\n" + Error.Message(), Title, TMsgIcon::Error, TMsgButtons::OK);
}

void TfrmEditWindow::ShowNotFound(const char* Subject) {
    Messages().Show(Subject + ("\"" + Cp932ToUtf8(FRoot.SearchRequest().FindText) + "\"\r\nは見つかりませんでした。"),
                    "検索", TMsgIcon::Information, TMsgButtons::OK);
}

void TfrmEditWindow::ReplaceAll(const TSearchRequest& Request) {
    try {
        // Whether this succeeds or not, the run ends with the not-found message.
        Editor().ReplaceAll(Request.ReplaceText, Request.Backward);
    } catch (const ERegExpParser& e) {
        ShowSearchError(e, "置換");
        return;
    }
    ShowNotFound("置換文字列 ");
}

void TfrmEditWindow::ActionReplaseExecute() {
    TSearchRequest& request = FRoot.SearchRequest();
    bool confirm = false, replaceAll = false;
    if (!FRoot.ReplaceDialog(request, confirm, replaceAll)) return;
    TEditorExVantor& editor = Editor();
    // A caret-style hit becomes a drawn hit while replacing, and the old style is restored at the
    // end.
    const TEditorHitStyle hitStyle = editor.HitStyle();
    if (hitStyle == hsCaret) editor.SetHitStyle(hsDraw);
    editor.SetFindString(request.FindText);
    editor.SetSearchOptions(request.Options);
    const std::string question = "\"" + Cp932ToUtf8(request.FindText) + "\"  を\r\n\"" +
                                 Cp932ToUtf8(request.ReplaceText) + "\"  に 置き換えますか？";
    // Without replaceAll the loop runs once. A No answer skips to the loop test, which ends the
    // run unless replaceAll is set.
    do {
        if (replaceAll && !confirm) {
            ReplaceAll(request);
            break;
        }
        if (!Search(request.Backward, "置換", "置換文字列 ")) break;
        if (confirm) {
            const TMsgResult answer =
                Messages().Show(question, "確認", TMsgIcon::Question, TMsgButtons::YesNoCancelAll);
            if (answer == TMsgResult::Cancel) break;
            if (answer == TMsgResult::No) continue;
            // Example: with All, the current hit is replaced, then the next pass sees replaceAll
            // without confirm and replaces the rest in one ReplaceAll.
            if (answer == TMsgResult::All) confirm = false, replaceAll = true;
        }
        editor.ReplaceHit(request.ReplaceText, request.Backward);
    } while (replaceAll);
    editor.SetHitStyle(hitStyle);
}

void TfrmEditWindow::ActionFindExecute() {
    TSearchRequest& request = FRoot.SearchRequest();
    // Nothing happens when the editor is disabled or holds no text.
    if (!FEditorWidget->isEnabled() || EditorTextEmpty(Editor())) return;
    if (FRoot.SearchDialog(request.FindText, request.Options, request.Backward)) {
        Editor().SetFindString(request.FindText);
        Editor().SetSearchOptions(request.Options);
        Search(request.Backward);
    }
    // Find Next and Find Previous follow the request's text even when the dialog was cancelled.
    ActionFindNext->setEnabled(!request.FindText.empty());
    ActionFindPrev->setEnabled(!request.FindText.empty());
}

void TfrmEditWindow::ActionFindNextExecute() {
    if (!FRoot.SearchRequest().FindText.empty()) Search(false);
}

void TfrmEditWindow::ActionFindPrevExecute() {
    if (!FRoot.SearchRequest().FindText.empty()) Search(true);
}

bool TfrmEditWindow::HasClipboardText() const {
    const TEditorHost* host = Editor().Host();
    // The editor may have no host, and then there is no clipboard text.
    return host && host->ClipboardHasText();
}

void TfrmEditWindow::ActionUndoExecute() {
    if (!Editor().ReadOnly() && Editor().CanUndo()) Editor().Undo();
}
void TfrmEditWindow::ActionRedoExecute() {
    if (!Editor().ReadOnly() && Editor().CanRedo()) Editor().Redo();
}
void TfrmEditWindow::ActionCutExecute() {
    if (!Editor().ReadOnly() && Editor().IsSelected()) Editor().CutToClipboard();
}
void TfrmEditWindow::ActionCopyExecute() {
    if (Editor().IsSelected()) Editor().CopyToClipboard();
}
void TfrmEditWindow::ActionPasteExecute() {
    if (!Editor().ReadOnly() && HasClipboardText()) Editor().PasteFromClipboard();
}
void TfrmEditWindow::ActionBoxPasteExecute() {
    if (!Editor().ReadOnly() && HasClipboardText()) Editor().PasteBoxFromClipboard();
}
// Mode 1 goes to 0; any other mode goes to 1.
void TfrmEditWindow::ActionBoxSelExecute() { Editor().SetSelectionMode(Editor().SelectionMode() == 1 ? 0 : 1); }
void TfrmEditWindow::ActionDeleteExecute() {
    if (!Editor().ReadOnly() && Editor().IsSelected()) Editor().DeleteSelection();
}
void TfrmEditWindow::ActionSelAllExecute() { Editor().SelectAll(); }

void TfrmEditWindow::ActionHelpExecute() {} // the program has no help file

void TfrmEditWindow::ActionAboutExecute() { FRoot.About().ShowAboutBox(); }

void TfrmEditWindow::ActionReNumExecute() {
    // Renumbering needs a kind that offers it, a selection, a writable editor and a CommandDialogs
    // factory set on the root.
    if (!KindOffers(FRoot.KindOf(Editor()), kcRenumber) || !Editor().IsSelected() || Editor().ReadOnly() ||
        !FRoot.CommandDialogs)
        return;
    ReNumSelection(Editor(), *FRoot.CommandDialogs(this));
}

void TfrmEditWindow::ActionFormatExecute() { FormatList(Editor(), FRoot.KindOf(Editor()), FRoot.ListOptions()); }

void TfrmEditWindow::ActionSetEnvExecute() {
    if (FRoot.CommandDialogs) SetEnvironment(FRoot.KindOf(Editor()), FRoot.ListOptions(), *FRoot.CommandDialogs(this));
}

void TfrmEditWindow::ActionGoExecute() {
    if (FRoot.CommandDialogs)
        ConvertList(Editor(), FRoot.KindOf(Editor()), FFileName, FRoot.ListOptions(), *FRoot.CommandDialogs(this));
}

void TfrmEditWindow::ActionConvert(int Conversion) { ConvertSelection(Editor(), static_cast<TStrConvert>(Conversion)); }
void TfrmEditWindow::ActionToUpperExecute() { ActionConvert(scToUpper); }
void TfrmEditWindow::ActionToUpperFileExecute() { ActionConvert(scToUpperFile); }
void TfrmEditWindow::ActionToLowerExecute() { ActionConvert(scToLower); }
void TfrmEditWindow::ActionToLowerFileExecute() { ActionConvert(scToLowerFile); }
void TfrmEditWindow::ActionToHankakuExecute() { ActionConvert(scToHankaku); }
void TfrmEditWindow::ActionToZenkakuExecute() { ActionConvert(scToZenkaku); }

void TfrmEditWindow::ActionEditPropExecute() { FRoot.EditKindSettings(*this); }

void TfrmEditWindow::ActionExitExecute() { close(); }

void TfrmEditWindow::ActionWinArangeHorzExecute() { FRoot.TileSideBySide(*this); }
void TfrmEditWindow::ActionWinArangeVertExecute() { FRoot.TileStacked(*this); }

void TfrmEditWindow::EditorChange() {
    // The window's flag mirrors the editor's, so undoing back to the saved state can clear it.
    SetModified(Editor().Modified());
    FFramePane->FollowCaret();
}

bool TfrmEditWindow::OffersFramePreview() const { return KindOffers(FRoot.KindOf(Editor()), kcFramePreview); }

bool TfrmEditWindow::SelectionSpansRows() const {
    const TSelection& sel = Editor().SelStr();
    // A selection within a single row does not count.
    return Editor().IsSelected() && sel.StartRow != sel.EndRow;
}

// Editor rows are display rows; RowToLine maps them to lines, which differ under word wrap.
int TfrmEditWindow::CaretRow() const { return Editor().RowToLine(Editor().Row()); }

// The caret may stand on the empty row after the last line break, which is no line.
std::string TfrmEditWindow::LineText(int row) const {
    return row >= 0 && row < Editor().Lines().Count() ? Editor().Lines().Get(row) : std::string();
}

void TfrmEditWindow::ReplaceLine(int row, const std::string& text) {
    TEditorExVantor& editor = Editor();
    // The caret's row and column are put back after Put, and both the editor and the window are
    // marked modified.
    const int caretRow = editor.Row(), caretCol = editor.Col();
    editor.Lines().Put(row, text);
    editor.SetRowCol(caretRow, caretCol);
    editor.SetModified(true);
    SetModified(true);
}

void TfrmEditWindow::SetEditorEnabled(bool enabled) { FEditorWidget->setEnabled(enabled); }

void TfrmEditWindow::CharactersReplaced(int Count, bool Typed) {
    // Example: Count 3 gives "CP932 にない 3 文字を "?" に置き換えました。".
    const std::string text = "CP932 にない " + std::to_string(Count) + " 文字を \"?\" に置き換えました。";
    if (Typed) {
        // Panel 3 is the hint panel. FTellsTyped lets EndTypedReport clear it later.
        SetPanelText(3, QStr(text));
        FTellsTyped = true;
    } else
        Messages().Show(text, "文字の置き換え", TMsgIcon::Warning, TMsgButtons::OK);
}

void TfrmEditWindow::EndTypedReport() {
    if (FTellsTyped) SetPanelText(3, QString());
}

} // namespace quillon
