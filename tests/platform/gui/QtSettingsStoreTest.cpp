#include "QtSettingsStore.h"

#include "EnvironmentValue.h"
#include "FileSizeLimit.h"
#include "MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillon;

namespace {

// Puts a FIFO, a folder or a socket at Name.
bool MakeSpecialFile(const char* Name, mode_t Type) {
    if (Type == S_IFIFO) return ::mkfifo(Name, 0600) == 0;
    if (Type == S_IFDIR) return ::mkdir(Name, 0700) == 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Name, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("Talvane/quillon.ini"); }
};

} // namespace

TEST_F(SettingsStoreTest, PlainValuesReadWithTheirDefaults) {
    TQtSettingsStore store(file());
    EXPECT_EQ(store.ReadString("Options", "History", "none"), "none");
    EXPECT_EQ(store.ReadInteger("Options", "CreateMode", 2), 2);
    EXPECT_TRUE(store.ReadBool("Options", "UseDecColorDepth", true));

    store.WriteString("Options", "History", "\"/a b/c.lst\",/d.lst");
    store.WriteInteger("Options", "CreateMode", -7);
    store.WriteBool("Options", "UseDecColorDepth", false);
    store.WriteString("Check", "Version", "1.00");
    store.Flush();

    TQtSettingsStore again(file());
    EXPECT_EQ(again.ReadString("Options", "History", ""), "\"/a b/c.lst\",/d.lst");
    EXPECT_EQ(again.ReadInteger("Options", "CreateMode", 2), -7);
    EXPECT_FALSE(again.ReadBool("Options", "UseDecColorDepth", true));
    EXPECT_EQ(again.ReadValue("Options", "UseDecColorDepth"), "0"); // booleans are stored as "0"/"1"
    EXPECT_EQ(again.ReadString("Check", "Version", ""), "1.00");
}

TEST_F(SettingsStoreTest, UnreadableIntegersGiveTheDefault) {
    TQtSettingsStore store(file());
    store.WriteString("Options", "CreateMode", "two");
    EXPECT_EQ(store.ReadInteger("Options", "CreateMode", 2), 2);
    EXPECT_TRUE(store.ReadBool("Options", "UseDecColorDepth", true));
}

TEST_F(SettingsStoreTest, BinaryValuesKeepEveryByte) {
    TBytes bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    {
        TQtSettingsStore store(file());
        store.WriteBinary("ColourerProperties", "Motion", bytes);
    }
    TQtSettingsStore store(file());
    EXPECT_EQ(store.ReadBinary("ColourerProperties", "Motion"), bytes);
    EXPECT_EQ(store.ReadBinary("ColourerProperties", "Command"), std::nullopt);
    EXPECT_EQ(store.ReadValue("ColourerProperties", "Motion"), std::nullopt); // binary is no string
}

TEST_F(SettingsStoreTest, ExistenceAndDeletion) {
    TQtSettingsStore store(file());
    EXPECT_FALSE(store.SectionExists("ColourerProperties"));
    store.WriteString("ColourerProperties", "Motion", "x");
    store.WriteString("Options", "ItemRegExp", "1");
    store.WriteString("Options", "History", "");
    EXPECT_TRUE(store.SectionExists("ColourerProperties"));
    EXPECT_TRUE(store.ValueExists("Options", "ItemRegExp"));

    store.DeleteValue("Options", "ItemRegExp");
    EXPECT_FALSE(store.ValueExists("Options", "ItemRegExp"));
    EXPECT_TRUE(store.ValueExists("Options", "History"));

    store.WriteString("ColourerProperties/Sub", "x", "1");
    store.WriteString("ColourerPropertiesMore", "x", "1");
    store.EraseSection("ColourerProperties");
    EXPECT_FALSE(store.SectionExists("ColourerProperties"));
    EXPECT_FALSE(store.SectionExists("ColourerProperties/Sub")) << "a section under it goes with it";
    EXPECT_TRUE(store.SectionExists("ColourerPropertiesMore"));
    EXPECT_TRUE(store.SectionExists("Options"));

    store.Flush();
    ASSERT_TRUE(QFile::exists(file()));
    store.DeleteKey();
    EXPECT_FALSE(store.SectionExists("Options"));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(SettingsStoreTest, ACorruptFileReadsAsDefaults) {
    QDir().mkpath(dir.filePath("Talvane"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options\n\xff\xfe garbage = = =\n[[[");
    f.close();
    TQtSettingsStore store(file());
    EXPECT_EQ(store.ReadInteger("Options", "CreateMode", 2), 2);
}

// Settings that cannot be written were once lost without a word: the failure is told once, with
// the file's name and the cause, whether the event loop, Flush or the end writes them.
TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsToldOnce) {
    TScriptedMessages messages;
    TMessageServiceScope scope(messages);
    QFile blocker(dir.filePath("Talvane"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "History", "/a.lst");
        QCoreApplication::sendPostedEvents(); // the event loop's write
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text, "設定ファイルに書き込めませんでした\n" + file().toStdString() +
                                              "\nパスの途中にフォルダではなくファイルがあります");
        EXPECT_EQ(messages.Shown[0].Title, "エラー");
        EXPECT_EQ(messages.Shown[0].Icon, TMsgIcon::Error);
        store.WriteString("Options", "CreateMode", "1");
        store.Flush();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(messages.Shown.size(), 1u);
}

TEST_F(SettingsStoreTest, AFullDiskIsToldAndTheOldFileStays) {
    TScriptedMessages messages;
    TMessageServiceScope scope(messages);
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "History", "/a.lst");
    }
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    ASSERT_TRUE(messages.Shown.empty());
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "History", std::string(4000, 'h'));
        TFileSizeLimit limit(static_cast<rlim_t>(before.size()) + 100);
        store.Flush();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text, "設定ファイルに書き込めませんでした\n" + file().toStdString() +
                                              "\nファイルの大きさが許された上限を超えます");
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), before);
        old.close();
        // Nothing is left beside it.
        EXPECT_EQ(QDir(dir.filePath("Talvane")).entryList(QDir::Files | QDir::Hidden), QStringList{"quillon.ini"});
        store.Flush();
        EXPECT_EQ(messages.Shown.size(), 1u);
    }
    // Written in the end, once the disk takes it, and told no more.
    EXPECT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(TQtSettingsStore(file()).ReadString("Options", "History", ""), std::string(4000, 'h'));
}

// The store writes its file itself; QSettings must read every value back as it was, and the store
// must read what QSettings wrote (the files of earlier runs).
TEST_F(SettingsStoreTest, TheFileReadsBackThroughQSettingsBothWays) {
    const std::string texts[] = {
        "",
        "plain",
        "\"/a b/c.lst\",/d.lst",
        " blanks around ",
        "a;b=c,d",
        "back\\slash \"quoted\"",
        "@at the start",
        "@@two",
        "@ByteArray(not bytes)",
        "line\nbreak\ttab\x01"
        "1f",
        "立ちモーション／日本語",
        "🙂 beyond the basic plane",
        std::string("nul\0inside", 10),
        "\x7F delete",
        "zero\xEF\xBB\xBFwidth",
        "\t\xEF\xBB\xBF after an escape",
    };
    TBytes bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    for (const char* hex : {"0", "7", "a", "F"}) bytes.insert(bytes.end(), {0x1F, static_cast<std::uint8_t>(*hex)});
    const std::string names[] = {"Options", "General", "with space", "日本", "a%b"};
    {
        TQtSettingsStore store(file());
        for (size_t i = 0; i < std::size(texts); ++i)
            store.WriteValue(names[i % std::size(names)], "T" + std::to_string(i), texts[i]);
        for (const std::string& name : names) store.WriteBinary(name, name, bytes);
    }
    {
        QSettings settings(file(), QSettings::IniFormat);
        for (size_t i = 0; i < std::size(texts); ++i) {
            const QVariant value =
                settings.value(QString::fromStdString(names[i % std::size(names)] + "/T" + std::to_string(i)));
            EXPECT_EQ(value.typeId(), QMetaType::QString) << i;
            EXPECT_EQ(value.toString().toStdString(), texts[i]) << i;
        }
        for (const std::string& name : names) {
            const QByteArray value = settings.value(QString::fromStdString(name + "/" + name)).toByteArray();
            EXPECT_EQ(TBytes(value.begin(), value.end()), bytes) << name;
        }
    }
    QFile::remove(file());
    {
        QSettings settings(file(), QSettings::IniFormat);
        for (size_t i = 0; i < std::size(texts); ++i)
            settings.setValue(QString::fromStdString(names[i % std::size(names)] + "/T" + std::to_string(i)),
                              QString::fromStdString(texts[i]));
        settings.setValue("Options/Bytes", QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<qsizetype>(bytes.size())));
    }
    TQtSettingsStore store(file());
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(store.ReadValue(names[i % std::size(names)], "T" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store.ReadBinary("Options", "Bytes"), bytes);
}

// A settings file edited by hand: a comma outside double quotes is text like any other (QSettings
// would read a list, which the program read as an empty value and then wrote back empty).
TEST_F(SettingsStoreTest, HandWrittenCommasReadAsWrittenAndSurviveAWrite) {
    const struct {
        const char* Line;
        const char* Text;
    } cases[] = {
        {"Text=a.lst,b.lst", "a.lst,b.lst"},
        {"Text=x, y, z", "x, y, z"},
        {"Text=  spaced ,  list  ", "spaced ,  list"},
        {"Text=\"a b\", c", "a b, c"},
        {"Text=\"quoted, as QSettings writes\"", "quoted, as QSettings writes"},
        {"Text=a,\\tb ; a comment", "a,\tb"},
        {"Text=,", ","},
        {"Text=@@at, comma", "@at, comma"},
    };
    QDir().mkpath(dir.filePath("Talvane"));
    for (const auto& c : cases) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[SearchItems]\r\n") + c.Line + "\r\n");
        f.close();
        {
            TQtSettingsStore store(file());
            EXPECT_EQ(store.ReadString("SearchItems", "Text", "none"), c.Text) << c.Line;
            store.WriteString("Options", "CreateMode", "1"); // the file is written anew
        }
        EXPECT_EQ(TQtSettingsStore(file()).ReadString("SearchItems", "Text", "none"), c.Text) << c.Line;
        const QVariant written = QSettings(file(), QSettings::IniFormat).value("SearchItems/Text");
        EXPECT_EQ(written.typeId(), QMetaType::QString) << c.Line;
        EXPECT_EQ(written.toString().toStdString(), c.Text) << c.Line;
    }
}

// The program's store is found where QSettings keeps the INI file of "Talvane" and "quillon", so
// the settings of earlier runs stay: in $XDG_CONFIG_HOME, else in ~/.config.
TEST_F(SettingsStoreTest, TheUsersFileIsWhereQSettingsKeepsIt) {
    // QSettings learns its folders once a process; a file of another name shows the folder.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, "Talvane", "quillon-folder-probe");
    EXPECT_EQ(TQtSettingsStore::UserFileName(), QFileInfo(probe.fileName()).path() + "/quillon.ini");
    {
        TEnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        EXPECT_EQ(TQtSettingsStore::UserFileName(), file());
        EXPECT_EQ(TQtSettingsStore().FileName(), file());
    }
    TEnvironmentValue config("XDG_CONFIG_HOME", std::nullopt), home("HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(TQtSettingsStore::UserFileName(), dir.filePath(".config/Talvane/quillon.ini"));
}

// The store as the program makes it reads and writes the user's file.
TEST_F(SettingsStoreTest, TheProgramsStoreKeepsItsValuesInTheUsersFile) {
    TEnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    {
        TQtSettingsStore store;
        store.WriteString("Options", "History", "/a.lst");
    }
    ASSERT_TRUE(QFileInfo(file()).isFile());
    TQtSettingsStore store;
    EXPECT_EQ(store.ReadString("Options", "History", ""), "/a.lst");
}

// A FIFO in the settings file's place once blocked the start in open() (holding the single-instance
// socket, so every later start hung too), first in the QSettings made only to tell the file's name;
// a folder or a socket cannot be read either. Each is refused at once, by the store as the program
// makes it, with a message naming the file and a cause in Japanese and saying that changes will not
// be saved; the settings start from their defaults, what stands there is neither written over nor
// removed, and the run's change is told at its end not to have been saved.
TEST_F(SettingsStoreTest, ASpecialFileInItsPlaceIsRefusedAndLeftAlone) {
    const struct {
        const char* Kind;
        mode_t Type;
        const char* Cause;
    } cases[] = {{"FIFO", S_IFIFO, "通常のファイルではありません"},
                 {"folder", S_IFDIR, "フォルダです"},
                 {"socket", S_IFSOCK, "開けない種類のファイルです（ソケットか、存在しない装置）"}};
    TEnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QByteArray name = QFile::encodeName(file());
    for (const auto& c : cases) {
        TScriptedMessages messages;
        TMessageServiceScope scope(messages);
        QDir().mkpath(dir.filePath("Talvane"));
        QFile::remove(file());
        QDir().rmdir(file());
        ASSERT_TRUE(MakeSpecialFile(name.constData(), c.Type)) << c.Kind;
        {
            TQtSettingsStore store;
            ASSERT_EQ(messages.Shown.size(), 1u) << c.Kind;
            EXPECT_EQ(messages.Shown[0].Text, "設定ファイルを読み込めませんでした\n" + file().toStdString() + "\n" +
                                                  c.Cause +
                                                  "\n既定の設定で起動します。今回変更した設定は保存されません。");
            EXPECT_EQ(messages.Shown[0].Icon, TMsgIcon::Error);
            EXPECT_EQ(store.ReadInteger("Options", "CreateMode", 2), 2);
            store.WriteString("Options", "CreateMode", "1");
            EXPECT_EQ(store.ReadInteger("Options", "CreateMode", 2), 1); // held for the run
            QCoreApplication::sendPostedEvents();
            store.Flush();
        }
        ASSERT_EQ(messages.Shown.size(), 2u) << c.Kind << ": no write was tried";
        EXPECT_EQ(messages.Shown[1].Text,
                  "設定ファイルを読み込めなかったため、今回変更した設定は保存されませんでした\n" +
                      file().toStdString() + "\n" + c.Cause);
        EXPECT_EQ(messages.Shown[1].Title, "警告");
        EXPECT_EQ(messages.Shown[1].Icon, TMsgIcon::Warning);
        struct stat st {};
        ASSERT_EQ(::lstat(name.constData(), &st), 0) << c.Kind;
        EXPECT_EQ(st.st_mode & S_IFMT, c.Type) << c.Kind;
        TQtSettingsStore().DeleteKey();
        EXPECT_EQ(::lstat(name.constData(), &st), 0) << c.Kind << ": not removed";
        EXPECT_EQ(QDir(dir.filePath("Talvane")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  c.Type == S_IFDIR ? 0 : 1)
            << c.Kind << ": no temporary left";
    }
}

// A run whose file was not read is told at its end only when its values differ from those it began
// with (StartSession): not for what start-up wrote, nor for a value written back as it was, nor
// after the settings were removed; and only once.
TEST_F(SettingsStoreTest, AnUnreadFilesRunIsToldOnlyOfAChange) {
    const struct {
        const char* Run;
        std::function<void(TQtSettingsStore&)> Session;
        bool Told;
    } cases[] = {
        {"nothing", [](TQtSettingsStore&) {}, false},
        {"the same value", [](TQtSettingsStore& s) { s.WriteString("Options", "History", "/start.lst"); }, false},
        {"a new value", [](TQtSettingsStore& s) { s.WriteString("Options", "History", "/other.lst"); }, true},
        {"a new name", [](TQtSettingsStore& s) { s.WriteBinary("ColourerProperties", "Motion", {1}); }, true},
        {"a deletion", [](TQtSettingsStore& s) { s.DeleteValue("Options", "History"); }, true},
        {"a section erased", [](TQtSettingsStore& s) { s.EraseSection("Options"); }, true},
        {"a value changed and put back",
         [](TQtSettingsStore& s) {
             s.WriteString("Options", "History", "/other.lst");
             s.WriteString("Options", "History", "/start.lst");
         },
         false},
        {"the settings removed",
         [](TQtSettingsStore& s) {
             s.WriteString("Options", "History", "/other.lst");
             s.DeleteKey();
         },
         false},
    };
    ASSERT_TRUE(QDir().mkpath(file()));
    for (const auto& c : cases) {
        TScriptedMessages messages;
        TMessageServiceScope scope(messages);
        {
            TQtSettingsStore store(file());
            store.WriteString("Options", "History", "/start.lst");
            store.StartSession();
            c.Session(store);
            store.Flush();
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(messages.Shown.size(), 1u) << c.Run << ": told only at the end";
        }
        ASSERT_EQ(messages.Shown.size(), c.Told ? 2u : 1u) << c.Run;
        if (c.Told) EXPECT_EQ(messages.Shown[1].Icon, TMsgIcon::Warning) << c.Run;
        EXPECT_TRUE(QFileInfo(file()).isDir()) << c.Run;
    }
}

// A value written as the file holds it changes nothing: the file is not written again.
TEST_F(SettingsStoreTest, AValueWrittenAsHeldLeavesTheFileAlone) {
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "History", "/a.lst");
        store.WriteBinary("ColourerProperties", "Motion", {1, 2});
    }
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &before), 0);
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "History", "/a.lst");
        store.WriteBinary("ColourerProperties", "Motion", {1, 2});
        store.Flush();
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    {
        TQtSettingsStore store(file());
        store.WriteString("Options", "Empty", ""); // a new value, however empty, is a change
    }
    EXPECT_EQ(TQtSettingsStore(file()).ReadValue("Options", "Empty"), "");
}

// A file saved by an editor that starts UTF-8 with a byte-order mark kept its first section out of
// sight, and the next write dropped it from the file.
TEST_F(SettingsStoreTest, AByteOrderMarkBeforeTheFirstSectionIsPassedOver) {
    QDir().mkpath(dir.filePath("Talvane"));
    for (const char* lineEnd : {"\n", "\r\n"}) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\xEF\xBB\xBF[Editor]") + lineEnd + "Font=Gothic" + lineEnd + "[Other]" + lineEnd + "x=1" +
                lineEnd);
        f.close();
        {
            TQtSettingsStore store(file());
            EXPECT_EQ(store.ReadString("Editor", "Font", ""), "Gothic") << lineEnd;
            EXPECT_EQ(store.ReadString("Other", "x", ""), "1") << lineEnd;
            store.WriteString("Other", "y", "2");
        }
        const QSettings written(file(), QSettings::IniFormat);
        EXPECT_EQ(written.value("Editor/Font").toString(), "Gothic") << lineEnd << ": kept by the write";
        EXPECT_EQ(written.value("Other/y").toString(), "2") << lineEnd;
    }
}
