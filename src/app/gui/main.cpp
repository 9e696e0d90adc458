// Quillon's entry point. One instance runs per user: a later start hands its command line to the
// running instance and ends. The root window opens every list in an edit window of its own.
#include "HandOver.h"
#include "ListFiles.h"
#include "QtDialogs.h"
#include "QtMessageService.h"
#include "QuillonProgram.h"
#include "SingleInstance.h"

#include <QApplication>

#include <QTranslator>
#include <csignal>

using namespace quillon;

int main(int argc, char* argv[]) {
    // A write beyond the file size limit then fails as a write error that the save reports, instead
    // of ending the program with every unsaved window.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv); // takes the options Qt reads itself out of argv
    std::vector<std::string> params(argv + 1, argv + argc);
    // A relative name means the folder this start was run from, not the running instance's.
    if (!params.empty() && !params.front().empty()) params.front() = ShellLongFileName(params.front());
    const std::string commandLine = HandOverMessage(params);
    TSingleInstance instance(TSingleInstance::PerUserName("QuillonMutex"));
    instance.MessageSize = [](std::span<const char> head) {
        return static_cast<qsizetype>(HandOverMessageSize({head.data(), head.size()}));
    };
    if (!instance.Start(commandLine)) return 0;

    QApplication::setApplicationName("Quillon");
    QTranslator qtTexts; // Qt's own buttons and dialogs in Japanese, like the program's texts
    InstallQtTranslation(qtTexts);
    TQtMessageService messages;
    TMessageServiceScope messageScope(messages);
    TQuillonProgram program;
    instance.OnMessage = [&program](std::span<const char> data) {
        program.Root().WMCopyData({data.data(), data.size()});
    };
    program.Start(params);
    return app.exec();
}
