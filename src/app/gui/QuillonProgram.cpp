#include "QuillonProgram.h"

#include "ListCommandDialogs.h"

#include <QApplication>

namespace quillon {

TQuillonProgram::TQuillonProgram() : FRoot(FStore) {
    FRoot.OnLastWindowClosed = [] { QCoreApplication::quit(); };
    QApplication::setQuitOnLastWindowClosed(false);
    FRoot.CommandDialogs = [this](QWidget* owner) { return std::make_unique<TQtListCommandDialogs>(owner, FRenum); };
    FRoot.ConditionDialog = &FCondDialog;
    FCloseRequests.OnCloseQuery = [this] { return FRoot.FormCloseQuery(); };
}

void TQuillonProgram::Start(const std::vector<std::string>& Params) {
    FRoot.FormCreate(Params);
    // Start-up has filled in the settings it found missing; with the values that a run which changes
    // nothing writes at its end put in now, what differs at the end is what the user changed.
    FRoot.StoreSettings();
    FStore.StartSession();
}

} // namespace quillon
