#pragma once
// The root window as the program makes it, over a settings file of its own in a fresh folder, with
// the message boxes answered by TMessages; the root, its settings and the folder are gone after each
// test. The window tests derive their fixtures from it.
#include "MessageBox.h"
#include "Paths.h"
#include "QtSettingsStore.h"
#include "RootWin.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace quillon::test {

template <class TMessages = TScriptedMessages> class TRootWindowTest : public ::testing::Test {
protected:
    std::filesystem::path dir = MakeDir();
    TMessages messages;
    TMessageServiceScope scope{messages};
    std::unique_ptr<TQtSettingsStore> store =
        std::make_unique<TQtSettingsStore>(QString::fromStdString((dir / "quillon.ini").string()));
    std::unique_ptr<TQuillonRootWin> root = std::make_unique<TQuillonRootWin>(*store);

    void TearDown() override {
        root.reset();
        store.reset(); // its last write goes before the folder does
        std::filesystem::remove_all(dir);
    }
    TfrmEditWindow& Window(int Index) { return *root->WindowAt(Index); }

private:
    static std::filesystem::path MakeDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quillon-root-XXXXXX").string();
        return AbsolutePath(::mkdtemp(tmpl.data()));
    }
};

} // namespace quillon::test
