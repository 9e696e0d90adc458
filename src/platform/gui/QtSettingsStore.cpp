/*
 * Keeps the settings in memory as INI sections, filled once by Load and written back whole by
 * Flush. Each change goes through Store, DeleteValue or EraseSection, which call Changed; Changed
 * schedules one Flush on the event loop until that Flush succeeds. FKeepFile, set when an existing
 * file could not be read, stops every write and removal for the rest of the run. FSessionStart is
 * compared with the held values at destruction to decide whether the user hears that changes were
 * lost.
 */
#include "QtSettingsStore.h"

#include "FileErrors.h"
#include "IniText.h"
#include "MessageBox.h"
#include "ReplacingFile.h"
#include "Streams.h"

#include <QFile>
#include <QObject>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>

namespace quillon {
namespace {

// Settings are a few pages of text; a larger file is no settings file.
constexpr std::int64_t kMaxSettingsFileSize = std::int64_t{16} * 1024 * 1024;

} // namespace

TQtSettingsStore::TQtSettingsStore() : TQtSettingsStore(UserFileName()) {}

TQtSettingsStore::TQtSettingsStore(const QString& fileName)
    : FFileName(fileName), FTimerContext(std::make_unique<QObject>()) {
    // Load must come first so that, until the program calls StartSession again, the run begins
    // with the values read from the file.
    Load();
    StartSession();
}

TQtSettingsStore::~TQtSettingsStore() {
    // A change still waiting for the event loop would otherwise be lost; Flush returns at once
    // when nothing is due or the file is kept.
    Flush();
    if (FKeepFile && FSections != FSessionStart) TellUnsaved();
}

QString TQtSettingsStore::UserFileName() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder + QStringLiteral("/Talvane/quillon.ini");
}

// encodeName gives the name in the system's local encoding, as the file functions expect.
std::filesystem::path TQtSettingsStore::FilePath() const { return QFile::encodeName(FFileName).toStdString(); }

void TQtSettingsStore::Load() {
    const std::filesystem::path file = FilePath();
    const TOpenedFile opened = OpenFileNoWait(file, fmOpenRead); // a FIFO or a device is refused at once
    // A missing file or folder is a first run, not an error: the store starts empty and FKeepFile
    // stays false, so the first Flush creates the file.
    if (!opened.Handle && (opened.Error == ENOENT || opened.Error == ENOTDIR)) return; // none yet
    std::string text;
    // When the open failed, error stays 0 and the cause comes from opened.Cause() below, which
    // also names a refused FIFO or device.
    const int error = opened.Handle ? ReadOpenedFile(opened, kMaxSettingsFileSize, text) : 0;
    if (opened.Handle && error == 0) {
        FSections = ReadIniText(text);
        return;
    }
    FKeepFile = true;
    FReadCause = opened.Handle ? ErrorCause(error) : opened.Cause();
    ShowError(FileMessage("設定ファイルを読み込めませんでした", file, FReadCause) +
              "\n既定の設定で起動します。今回変更した設定は保存されません。");
}

void TQtSettingsStore::TellUnsaved() const {
    Messages().Show(FileMessage("設定ファイルを読み込めなかったため、今回変更した設定は保存されませんでした",
                                FilePath(), FReadCause),
                    "警告", TMsgIcon::Warning, TMsgButtons::OK);
}

void TQtSettingsStore::Changed() {
    if (FDirty) return;
    FDirty = true;
    // Only the first change of a batch schedules a write; FTimerContext is the context object, so
    // a pending call is dropped when the store is destroyed.
    QTimer::singleShot(0, FTimerContext.get(), [this] { Flush(); });
}

std::optional<std::string> TQtSettingsStore::ReadValue(const std::string& section, const std::string& name) {
    const auto found = FSections.find(section);
    if (found == FSections.end()) return std::nullopt;
    const auto value = found->second.find(name);
    // A name held as bytes reads as absent here, as a text name does in ReadBinary.
    if (value == found->second.end() || !std::holds_alternative<std::string>(value->second)) return std::nullopt;
    return std::get<std::string>(value->second);
}

void TQtSettingsStore::WriteValue(const std::string& section, const std::string& name, const std::string& value) {
    Store(section, name, value);
}

std::optional<TBytes> TQtSettingsStore::ReadBinary(const std::string& section, const std::string& name) {
    const auto found = FSections.find(section);
    if (found == FSections.end()) return std::nullopt;
    const auto value = found->second.find(name);
    if (value == found->second.end() || !std::holds_alternative<TBytes>(value->second)) return std::nullopt;
    return std::get<TBytes>(value->second);
}

void TQtSettingsStore::WriteBinary(const std::string& section, const std::string& name, const TBytes& value) {
    Store(section, name, value);
}

// A value written as it is held changes nothing, and the file is not written for it.
void TQtSettingsStore::Store(const std::string& section, const std::string& name, TIniValue value) {
    // operator[] may create the section, but it always receives a value below, so no section stays
    // empty.
    TIniSection& held = FSections[section];
    const auto found = held.find(name);
    if (found != held.end() && found->second == value) return;
    held.insert_or_assign(name, std::move(value));
    Changed();
}

bool TQtSettingsStore::SectionExists(const std::string& section) { return FSections.count(section) > 0; }

bool TQtSettingsStore::ValueExists(const std::string& section, const std::string& name) {
    const auto found = FSections.find(section);
    return found != FSections.end() && found->second.count(name) > 0;
}

void TQtSettingsStore::DeleteValue(const std::string& section, const std::string& name) {
    const auto found = FSections.find(section);
    if (found == FSections.end() || found->second.erase(name) == 0) return;
    // An emptied section goes too, keeping every held section non-empty.
    if (found->second.empty()) FSections.erase(found);
    Changed();
}

// The section goes with every section under it ("section/..."), as a key goes with its subkeys.
void TQtSettingsStore::EraseSection(const std::string& section) {
    const auto under = [&section](const auto& entry) {
        const std::string& name = entry.first;
        // For section "a", the sections "a" and "a/b" go but "ab" stays.
        return name.starts_with(section) && (name.size() == section.size() || name[section.size()] == '/');
    };
    if (std::erase_if(FSections, under) > 0) Changed();
}

// A file that was not read stays; with the settings removed nothing of the run is wanted any more,
// so nothing is told of it either.
void TQtSettingsStore::DeleteKey() {
    FSections.clear();
    // With both cleared, the destructor finds nothing unsaved unless the run writes values again
    // afterwards.
    FSessionStart.clear();
    FDirty = false;
    if (!FKeepFile) QFile::remove(FFileName);
}

void TQtSettingsStore::Flush() {
    if (!FDirty || FKeepFile) return;
    const QByteArray text = WriteIniText(FSections);
    const std::filesystem::path file = FilePath();
    try {
        std::error_code made;
        // The config folder may not exist yet on a first run.
        std::filesystem::create_directories(file.parent_path(), made);
        if (made) throw EFCreateError(file, made.value());
        SaveFileReplacing(
            file, [&text](TStream& stream) { stream.WriteBuffer(text.constData(), static_cast<size_t>(text.size())); });
        // Cleared only on success: after a failure the changes stay due and the next Flush tries
        // again.
        FDirty = false;
    } catch (const EStreamError& e) {
        // FDirty stays true here, so later writes are still tried, only without a message.
        if (FFailureTold) return;
        FFailureTold = true;
        ShowError(FileMessage("設定ファイルに書き込めませんでした", file, e.Cause()));
    }
}

} // namespace quillon
