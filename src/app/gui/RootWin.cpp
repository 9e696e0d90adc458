/*
 * The root of the program, which owns every edit window in FWindows. It opens windows and loads
 * files into them, detecting each list's kind and applying that kind's stored properties and
 * colourer. It asks every window before closing, cycles focus between windows and tiles them. It
 * loads the settings when built and writes them through FStore in StoreSettings and the
 * destructor. Windows leave the list through Notification, and when the list empties
 * OnLastWindowClosed is called.
 */
#include "RootWin.h"

#include "CanpeForm.h"
#include "EditorExVantor.h"
#include "EditorWidget.h"
#include "EditorWin.h"
#include "KindProperties.h"
#include "ListCommands.h"
#include "ListKinds.h"
#include "Paths.h"
#include "PropertyWindows.h"
#include "QtDIBImage.h"
#include "QtFileDialog.h"
#include "QtText.h"
#include "Repl.h"
#include "SettingsStore.h"
#include "Srch.h"
#include "SrchItem.h"
#include "WindowTiling.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <memory>

namespace quillon {

namespace {

// Restores a minimised window, shows it and gives it the focus above the other windows.
// The smallest outer size a window is tiled to: its own minimum, frame included. (Narrower than its
// menus and toolbars, their last buttons fold away behind ">>".)
QSize TilingMinimumSize(const QMainWindow& window) {
    // The minimum size is the larger of the size hint and the explicit minimum, plus the frame.
    // For example, a 300x200 minimum with a frame geometry 16x39 larger than the client geometry
    // gives 316x239.
    return window.minimumSizeHint().expandedTo(window.minimumSize()) +
           (window.frameGeometry().size() - window.geometry().size());
}

// The root's two dialogs live as long as it does, so each opens where it was last used.
std::function<std::string()> OpenFileDialog() {
    // The dialog is held by shared_ptr, so every copy of the returned function drives the same
    // dialog. The default extension is lst.
    auto dialog = std::make_shared<TFileDialog>(TFileDialogProperties{
        TFileDialogKind::Open, {}, QString::fromStdString(ListFileFilter()), QStringLiteral("lst")});
    return [dialog] { return dialog->Execute(); };
}

std::function<std::string(const std::string&)> SaveFileDialog() {
    auto dialog = std::make_shared<TFileDialog>(
        TFileDialogProperties{TFileDialogKind::Save, QStringLiteral("保存ファイル名の指定"),
                              QString::fromStdString(ListFileFilter()), QStringLiteral("qes")});
    // The starting folder is passed in on each call.
    return [dialog](const std::string& initialDir) { return dialog->Execute(initialDir); };
}

} // namespace

TQuillonRootWin::TQuillonRootWin(TSettingsStore& Store)
    : OpenDialog(OpenFileDialog()), SaveDialog(SaveFileDialog()), PropertyEditor(SettingsWindowEditor()), FStore(Store),
      FAbout(Store),
      FColourers(std::make_unique<TKindColourers>()), FSettings{*FColourers,    FHistory,        FMakerOptions,
                                                                FMotionOptions, FCommandOptions, FZCommandOptions} {
    SearchDialog = [this](std::string& Text, std::uint8_t& Options, bool& Backward) {
        return ExecuteSearchDialog(FStore, Text, Options, Backward);
    };
    ReplaceDialog = [this](TSearchRequest& Request, bool& Confirm, bool& ReplaceAll) {
        return ExecuteReplaceDialog(FStore, Request.FindText, Request.ReplaceText, Confirm, ReplaceAll,
                                    Request.Backward, Request.Options);
    };
    ItemSearchDialog = [this](int ListKind, TItemSearchRequest& Request) {
        return TfrmSrchItem::Execute(FStore, ListKind, Request);
    };
    HintViewer = ShowItemHint;
    HintFolders = HintFoldersOf(QCoreApplication::applicationDirPath().toStdString());
    FAbout.SetTitle("Quillonについて");
    FAbout.SetShowVerHelp(false);
    FAbout.SetShowAboutHelp(false);
    FAbout.SetShowDelReg(true);
    FAbout.SetLogo(ProgramLogo());
    FAbout.CheckVersion(true);
    // Default colours are set for each list kind from lkMotion up to kListKindCount before
    // LoadSettings, so stored colours replace them.
    for (int kind = lkMotion; kind < kListKindCount; ++kind) Colourer(kind)->SetDefaultColors();
    CleanObsoleteSettings(FStore);
    LoadSettings(FStore, FSettings);
}

TQuillonRootWin::~TQuillonRootWin() {
    // This is cleared first so that windows going away here cannot end the application from inside
    // the destructor. The loop runs over a copy because Notification erases windows from FWindows.
    OnLastWindowClosed = nullptr;
    for (TfrmEditWindow* window : std::vector(FWindows)) delete window;
    StoreSettings();
    FAbout.Shutdown(); // with the about box's check box ticked, removes every setting just written
}

void TQuillonRootWin::StoreSettings() {
    FAbout.SaveVersion();
    SaveSettings(FStore, FSettings);
}

void TQuillonRootWin::FormCreate(const std::vector<std::string>& Params) {
    // Only the first parameter is used. LoadListFile may rewrite fileName, and if loading fails an
    // empty window opens instead.
    if (!Params.empty()) {
        std::string fileName = Params.front();
        std::vector<std::string> lines;
        if (LoadListFile(fileName, &lines)) {
            OpenNewWindow(fileName, &lines, -1);
            return;
        }
    }
    OpenNewWindow("", nullptr, -1);
}

void TQuillonRootWin::WMCopyData(std::string_view Data) { ReceiveCommandLine(Data, *this); }

bool TQuillonRootWin::FormCloseQuery() {
    // First pass: any window that refuses cancels the whole close before any window is released.
    // The second pass releases them all.
    for (TfrmEditWindow* window : std::vector(FWindows))
        if (!window->CloseQuery()) return false;
    for (TfrmEditWindow* window : std::vector(FWindows)) window->Release();
    return true;
}

TfrmEditWindow* TQuillonRootWin::WindowForFile(const std::string& FileName) const {
    // Windows with no file name are skipped, and names are compared as long file names.
    const std::string name = ShellLongFileName(FileName);
    for (TfrmEditWindow* window : FWindows)
        if (!window->FileName().empty() && SameFile(window->FileName(), name)) return window;
    return nullptr;
}

bool TQuillonRootWin::ActivateWindowForFile(const std::string& FileName) {
    TfrmEditWindow* window = WindowForFile(FileName);
    if (window) window->BringToFront();
    return window != nullptr;
}

bool TQuillonRootWin::LoadListFile(std::string& FileName, std::vector<std::string>* Lines) {
    return quillon::LoadListFile(FileName, Lines, FHistory);
}

void TQuillonRootWin::OpenNewWindow(const std::string& FileName, const std::vector<std::string>* Lines, int KindHint) {
    const bool first = FWindows.empty();
    auto* window = new TfrmEditWindow(*this);
    FWindows.push_back(window);
    window->Editor().Caret().SetSelDragMode(dmManual);
    // The first window keeps its default position. Each later one moves 24 pixels per window
    // already open; the third moves by (48, 48).
    if (!first) window->move(window->pos() + QPoint(24, 24) * static_cast<int>(FWindows.size() - 1));
    LoadIntoWindow(*window, FileName, nullptr, KindHint, Lines);
    window->BringToFront();
    window->EditorWidget().setFocus();
}

void TQuillonRootWin::LoadIntoWindow(TfrmEditWindow& Window, const std::string& FileName,
                                     const TEditorPosition* Position, int KindHint,
                                     const std::vector<std::string>* Lines) {
    TEditorExVantor& editor = Window.Editor();
    if (Lines) {
        editor.Lines().Assign(*Lines);
        // The detected kind is combined with KindHint, which is -1 from OpenNewWindow.
        ApplyFileKind(Window, KindWithHint(DetectFileKind(*Lines, FileName), KindHint));
        Window.SetFileName(FileName);
    } else {
        editor.Lines().Clear();
        ApplyFileKind(Window, lkText);
        Window.SetFileName("");
    }
    editor.SetModified(false);
    editor.ClearModifiedRows();
    Window.SetModified(false);
    // A saved position is used only when lines were loaded. Otherwise the frame picture is hidden
    // and the caret goes to 0,0.
    if (Position && Lines) {
        Window.EditorWidget().setFocus();
        editor.SetTopRow(Position->TopRow);
        editor.SetRowCol(Position->Row, Position->Col);
    } else {
        Window.ShowFramePicture(false);
        editor.SetRowCol(0, 0);
    }
    editor.SetSelLength(0);
}

bool TQuillonRootWin::SaveListFile(TfrmEditWindow& Window, std::string& FileName,
                                   const std::vector<std::string>& Lines) {
    int kind = 0;
    // SaveListFile reports the kind the file was saved as, and that kind is applied to the window
    // after a successful save.
    if (!quillon::SaveListFile(FileName, &Lines, FHistory, kind)) return false;
    ApplyFileKind(Window, kind);
    return true;
}

void TQuillonRootWin::ApplyFileKind(TfrmEditWindow& Window, int Kind) {
    TEditorExProp& prop = Window.EditorProp();
    // A set that is missing or cannot be read is stored afresh: the kind's from the common one,
    // the common one from the window's built-in properties.
    if (Kind == lkText || !LoadKindProperties(FStore, Kind, prop)) {
        if (!LoadKindProperties(FStore, lkText, prop))
            prop.WriteToRegistry(FStore, EditorPropertiesSection, std::string(ListKindInfo(lkText).ValueName));
        if (Kind != lkText)
            prop.WriteToRegistry(FStore, EditorPropertiesSection, std::string(ListKindInfo(Kind).ValueName));
    }
    Window.EditorWidget().AssignProp(prop);
    Window.Editor().SetColourer(Colourer(Kind));
    Window.KindApplied(Kind);
}

bool TQuillonRootWin::EditKindSettings(TfrmEditWindow& Window) {
    const int kind = Window.ListKind();
    auto apply = [this](int Kind, const TEditorExProp& Prop, TOrvColourer* KindColourer) {
        for (TfrmEditWindow* window : FWindows) {
            if (window->ListKind() != Kind) continue;
            // The window whose prop is the edited one skips the Assign to itself.
            if (&window->EditorProp() != &Prop) window->EditorProp().Assign(Prop);
            ApplyPropertiesToWindow(window->EditorWidget(), Prop, KindColourer);
        }
    };
    return EditKindProperties(FStore, kind, Window.EditorProp(), Colourer(kind), PropertyEditor, apply);
}

TListOptions TQuillonRootWin::ListOptions() {
    return {FMotionOptions, FCommandOptions, FZCommandOptions, FMakerOptions};
}

int TQuillonRootWin::KindOf(const TEditorExVantor& Editor) const {
    const auto window =
        std::ranges::find_if(FWindows, [&Editor](const TfrmEditWindow* item) { return &item->Editor() == &Editor; });
    // An editor that belongs to no window counts as lkText.
    return window == FWindows.end() ? lkText : (*window)->ListKind();
}

void TQuillonRootWin::ActivateWindow(int Index) {
    TfrmEditWindow* window = WindowAt(Index);
    if (window->isMinimized()) window->showNormal();
    window->show();
}

void TQuillonRootWin::ActivateStep(TfrmEditWindow& Current, int Step) {
    const int count = WindowCount();
    // An unknown window counts as index 0. With 4 windows, current 0 and step -1, k = 1 gives ((0
    // - 1) % 4 + 4) % 4 = 3. Minimised windows are skipped, and if every other window is minimised
    // nothing happens.
    const int current = std::max(IndexOf(&Current), 0);
    for (int k = 1; k < count; ++k) {
        TfrmEditWindow* window = WindowAt(((current + Step * k) % count + count) % count);
        if (window->isMinimized()) continue;
        window->BringToFront();
        return;
    }
}

std::vector<std::filesystem::path> TQuillonRootWin::HintFoldersOf(const std::filesystem::path& ProgramDir) {
    const std::filesystem::path userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    // Hints are looked for in the program folder, then "quillon" under the user's data location,
    // then the data folder given relative to the binary.
    return {ProgramDir, userData / "quillon", (ProgramDir / QUILLON_DATA_FROM_BIN).lexically_normal()};
}

void TQuillonRootWin::ActivateNextWindow(TfrmEditWindow& Current) { ActivateStep(Current, 1); }
void TQuillonRootWin::ActivatePrevWindow(TfrmEditWindow& Current) { ActivateStep(Current, -1); }

void TQuillonRootWin::ApplicationEventsHint(const std::string& Hint) {
    // The hint goes to panel 3 of the active edit window, and is dropped if the active window is
    // not one.
    if (auto* window = dynamic_cast<TfrmEditWindow*>(QApplication::activeWindow())) window->SetPanelText(3, QStr(Hint));
}

void TQuillonRootWin::Tile(TfrmEditWindow& Current, bool SideBySide) {
    // The current window comes first, so it gets the first place. Minimised windows are left out.
    std::vector<TfrmEditWindow*> windows{&Current};
    for (TfrmEditWindow* window : FWindows)
        if (window != &Current && !window->isMinimized()) windows.push_back(window);
    std::vector<TMinimumSize> minimums; // outer sizes, frames included
    for (TfrmEditWindow* window : windows) {
        // Maximised windows are restored before they are measured and placed.
        if (window->isMaximized()) window->showNormal();
        const QSize minimum = TilingMinimumSize(*window);
        minimums.push_back({minimum.width(), minimum.height()});
    }
    // A WorkArea callback, when set, replaces the screen's available geometry.
    const QRect area = WorkArea ? WorkArea(Current) : Current.screen()->availableGeometry();
    const std::vector<TRect> places = TileRects(
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()}, minimums, SideBySide);
    for (size_t k = 0; k < windows.size(); ++k) {
        const TRect& place = places[k];
        const QSize frame = windows[k]->frameGeometry().size() - windows[k]->geometry().size();
        windows[k]->move(place.Left, place.Top); // a window's position is its frame's
        // The frame is subtracted so that each window's outer size fills its place.
        windows[k]->resize(QSize(place.Width(), place.Height()) - frame);
    }
}

void TQuillonRootWin::TileSideBySide(TfrmEditWindow& Current) { Tile(Current, true); }
void TQuillonRootWin::TileStacked(TfrmEditWindow& Current) { Tile(Current, false); }

int TQuillonRootWin::WindowCount() const { return static_cast<int>(FWindows.size()); }

// at() throws for an index that is out of range.
TfrmEditWindow* TQuillonRootWin::WindowAt(int Index) const { return FWindows.at(static_cast<size_t>(Index)); }

int TQuillonRootWin::IndexOf(const TfrmEditWindow* Window) const {
    const auto it = std::find(FWindows.begin(), FWindows.end(), Window);
    return it == FWindows.end() ? -1 : static_cast<int>(it - FWindows.begin());
}

void TQuillonRootWin::Notification(TfrmEditWindow* Window) {
    std::erase(FWindows, Window);
    // Called when a window goes. The callback runs only when this removal empties the list.
    if (FWindows.empty() && OnLastWindowClosed) OnLastWindowClosed();
}

} // namespace quillon
