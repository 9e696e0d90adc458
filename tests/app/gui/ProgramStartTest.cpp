// The program itself, started as a user starts it, with what may stand in its settings file's place.
#include "ProgramRuns.h"
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quillon;

// A FIFO at the settings file blocked the start in open(), before any window, holding the
// single-instance socket so that every later start hung behind it; a folder there had to be
// survived too. The program runs its event loop (it acknowledges a second start's hand-over) and
// has not opened the FIFO (no reader holds it).
TEST(ProgramStart, AFifoOrAFolderAsTheSettingsFileDoesNotHoldTheStart) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        QTemporaryDir dir;
        const QString runtime = dir.filePath("runtime"), settings = dir.filePath("config/Talvane/quillon.ini");
        ASSERT_TRUE(TSingleInstance::MakePrivateFolder(runtime));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config/Talvane")));
        const QByteArray settingsName = QFile::encodeName(settings);
        if (fifo)
            ASSERT_EQ(::mkfifo(settingsName.constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(settings));
        const std::string list = QFile::encodeName(dir.filePath("Motion.lst")).toStdString();
        std::ofstream(list, std::ios::binary) << "1000 10:10:10 1 CHARA1.BMP\r\n";
        const std::vector<std::string> env{"XDG_RUNTIME_DIR=" + QFile::encodeName(runtime).toStdString(),
                                           "XDG_CONFIG_HOME=" + QFile::encodeName(dir.filePath("config")).toStdString(),
                                           "QT_QPA_PLATFORM=offscreen"};
        const std::string program = QUILLON_PROGRAM_DIR "/quillon";
        const pid_t first = StartProgram(program, dir.path().toStdString(), {list}, env);
        ASSERT_GT(first, 0);
        const QString socket = runtime + "/quillon-" + QString::number(::geteuid()) + "/QuillonMutex";
        const bool listening =
            QTest::qWaitFor([&] { return IsListening(QFile::encodeName(socket).toStdString()); }, 30000);
        EXPECT_TRUE(listening);
        if (listening) {
            EXPECT_EQ(WaitForProgram(StartProgram(program, dir.path().toStdString(), {list}, env), 30000), 0);
        }
        if (fifo) {
            const int writer = ::open(settingsName.constData(), O_WRONLY | O_NONBLOCK);
            const int error = errno;
            EXPECT_EQ(writer, -1) << "a reader holds the FIFO";
            EXPECT_EQ(error, ENXIO);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_EQ(WaitForProgram(first, 0), -1) << "the first start runs on";
    }
}
