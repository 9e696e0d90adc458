// The program as main() starts it, on a desk, with what may stand in its settings file's place. A
// run whose settings file could not be read once dropped everything the user changed without a
// word: now its start says that changes will not be saved, and its end, when something changed,
// says that they were not; the file is never written over. A good file hears nothing and keeps
// the change for the next start.
#include "EditorWin.h"
#include "EnvironmentValue.h"
#include "MessageBox.h"
#include "QuillonProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace quillon;

namespace {

constexpr QSize kResized{713, 517};

class DeskStartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TEnvironmentValue config{"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))};
    const QString settings = dir.filePath("config/Talvane/quillon.ini");
    const QByteArray settingsName = QFile::encodeName(settings);
    const std::string list = QFile::encodeName(dir.filePath("Motion.lst")).toStdString();
    TScriptedMessages messages;
    TMessageServiceScope scope{messages};

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.filePath("config/Talvane")));
        std::ofstream(list, std::ios::binary) << "1000 10:10:10 1 CHARA1.BMP\r\n";
    }

    // The program started without parameters, its window on the desk.
    std::unique_ptr<TQuillonProgram> Start() {
        auto program = std::make_unique<TQuillonProgram>();
        program->Start({});
        EXPECT_EQ(program->Root().WindowCount(), 1);
        if (program->Root().WindowCount() == 1) EXPECT_TRUE(QTest::qWaitForWindowExposed(Window(*program)));
        return program;
    }
    static TfrmEditWindow* Window(TQuillonProgram& Program) { return Program.Root().WindowAt(0); }

    // What a user changes: the window's size, and a list opened into it (a recent file).
    void Change(TQuillonProgram& Program) {
        TfrmEditWindow* window = Window(Program);
        window->resize(kResized);
        ASSERT_TRUE(QTest::qWaitFor([window] { return window->size() == kResized; }, 30000));
        Program.Root().OpenDialog = [this] { return list; };
        window->ActionOpen->trigger();
        EXPECT_EQ(window->FileName(), list);
    }

    // The window's Exit command closes the last window, which ends the run; the program goes as
    // main() lets it go.
    void Quit(std::unique_ptr<TQuillonProgram>& Program) {
        Window(*Program)->ActionExit->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&Program] { return Program->Root().WindowCount() == 0; }, 30000));
        Program.reset();
    }
};

struct TFileState {
    mode_t Mode;
    ino_t Inode;
    timespec Changed;
};

TFileState StateOf(const QByteArray& Name) {
    struct stat st {};
    EXPECT_EQ(::lstat(Name.constData(), &st), 0);
    return {st.st_mode, st.st_ino, st.st_ctim};
}

} // namespace

TEST_F(DeskStartTest, AFolderOrAFifoAsTheSettingsFileIsToldAtStartAndAfterAChange) {
    const struct {
        const char* Kind;
        bool Fifo;
        bool Change;
        const char* Cause;
    } cases[] = {{"folder, changed", false, true, "フォルダです"},
                 {"FIFO, changed", true, true, "通常のファイルではありません"},
                 {"folder, nothing changed", false, false, "フォルダです"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        messages.Shown.clear();
        QDir().rmdir(settings);
        QFile::remove(settings);
        if (c.Fifo)
            ASSERT_EQ(::mkfifo(settingsName.constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(settings));
        const TFileState before = StateOf(settingsName);

        std::unique_ptr<TQuillonProgram> program = Start();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text, "設定ファイルを読み込めませんでした\n" + settings.toStdString() + "\n" +
                                              c.Cause + "\n既定の設定で起動します。今回変更した設定は保存されません。");
        EXPECT_EQ(messages.Shown[0].Title, "エラー");
        if (c.Change) Change(*program);
        Quit(program);

        ASSERT_EQ(messages.Shown.size(), c.Change ? 2u : 1u);
        if (c.Change) {
            EXPECT_EQ(messages.Shown[1].Text,
                      "設定ファイルを読み込めなかったため、今回変更した設定は保存されませんでした\n" +
                          settings.toStdString() + "\n" + c.Cause);
            EXPECT_EQ(messages.Shown[1].Title, "警告");
            EXPECT_EQ(messages.Shown[1].Icon, TMsgIcon::Warning);
        }
        const TFileState after = StateOf(settingsName);
        EXPECT_EQ(after.Mode, before.Mode);
        EXPECT_EQ(after.Inode, before.Inode);
        EXPECT_EQ(after.Changed.tv_sec, before.Changed.tv_sec);
        EXPECT_EQ(after.Changed.tv_nsec, before.Changed.tv_nsec);
        EXPECT_EQ(QDir(dir.filePath("config/Talvane"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"quillon.ini"})
            << "nothing written beside it";
        if (!c.Fifo) EXPECT_TRUE(QDir(settings).isEmpty());
    }
}

TEST_F(DeskStartTest, AGoodSettingsFileHearsNothingAndKeepsTheChange) {
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\r\nCreateMode=1\r\n");
    }
    std::unique_ptr<TQuillonProgram> program = Start();
    EXPECT_NE(Window(*program)->size(), kResized);
    Change(*program);
    Quit(program);
    EXPECT_TRUE(messages.Shown.empty());

    program = Start();
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(Window(*program)->size(), kResized);
    EXPECT_EQ(program->Root().History().Items(), std::vector<std::string>{list});
    Quit(program);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(TQtSettingsStore(settings).ReadInteger("Options", "CreateMode", 2), 1) << "the file's own values stay";
}
