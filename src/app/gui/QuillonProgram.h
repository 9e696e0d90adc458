#pragma once
// The program as main() runs it once it is the only instance: the user's settings store, the root
// window, and the dialogs and close requests that live for the whole run. Start opens the first
// edit window; when the last one has gone the application's event loop ends, and the settings are
// written as the object goes (members go in the reverse order: the root, then the store).
#include "CloseRequests.h"
#include "QtSettingsStore.h"
#include "ReNumDlg.h"
#include "RootWin.h"
#include "inscond.h"

#include <string>
#include <vector>

namespace quillon {

class TQuillonProgram {
public:
    TQuillonProgram();
    TQuillonProgram(const TQuillonProgram&) = delete;
    TQuillonProgram& operator=(const TQuillonProgram&) = delete;

    // Opens the first window: the list named by Params' first (already absolute and long), or an
    // empty one. What the run writes from then on is the user's doing (TQtSettingsStore::StartSession).
    void Start(const std::vector<std::string>& Params);
    TQuillonRootWin& Root() { return FRoot; }

private:
    TQtSettingsStore FStore;
    TQuillonRootWin FRoot;
    // Shown modally when needed and only hidden between uses.
    TfrmRenum FRenum;
    TfrmInsCond FInsCond;
    TQtCondDialog FCondDialog{FInsCond};
    // A shutdown, `kill`, a hang-up or the session's end asks as closing the windows does.
    TCloseRequests FCloseRequests;
};

} // namespace quillon
