#pragma once
// The settings store in an INI file as QSettings reads it: organisation "Talvane", application
// "quillon", sections as groups.
//
// The file is read once, at construction (IniText.h: as QSettings reads it, but a value is always
// one text), without waiting: a FIFO or a device in its place is refused at once, as is a file that
// cannot be read, with a message naming it and saying that what the run changes will not be saved.
// The settings then start from their defaults, and the file, whose contents were not read, is
// neither written over nor removed in this run; when the run's values differ at the end from those
// it began with (StartSession), the user is told once, at destruction, that they were not saved.
// The values
// are held here and the file is written here, whole, through a new file renamed over the old one
// (SaveFileReplacing). QSettings itself never writes it: its writing reports neither why it failed
// nor a write that came out short, and it then puts the short file in place of the old one. What
// is written is what QSettings' own INI writer would write, so that the file reads back the same.
//
// Changes reach the file when the event loop next runs, on Flush and at destruction. A write that
// fails leaves the old file as it was and keeps the changes for the next write; the first failure
// is told through the message service, with the file's name and the cause, and later ones are not.
#include "SettingsStore.h"

#include "IniText.h"

#include <QString>

#include <filesystem>
#include <memory>

class QObject;

namespace quillon {

class TQtSettingsStore : public TSettingsStore {
public:
    // The user's own store, in UserFileName.
    TQtSettingsStore();
    // A store in the given INI file (tests use a temporary folder).
    explicit TQtSettingsStore(const QString& fileName);
    ~TQtSettingsStore() override; // flushes

    std::optional<std::string> ReadValue(const std::string& section, const std::string& name) override;
    void WriteValue(const std::string& section, const std::string& name, const std::string& value) override;
    std::optional<TBytes> ReadBinary(const std::string& section, const std::string& name) override;
    void WriteBinary(const std::string& section, const std::string& name, const TBytes& value) override;
    bool SectionExists(const std::string& section) override;
    bool ValueExists(const std::string& section, const std::string& name) override;
    void DeleteValue(const std::string& section, const std::string& name) override;
    void EraseSection(const std::string& section) override;
    void DeleteKey() override;

    // Writes pending changes to disk; the first failure is told (see above).
    void Flush();
    QString FileName() const { return FFileName; }
    // The values as they stand now are those the run began with: the program calls it once its
    // start-up has written what a run that changes nothing writes. Until then the run began with
    // the values read at construction.
    void StartSession() { FSessionStart = FSections; }

    // The user's settings file, where QSettings keeps the INI file of organisation "Talvane" and
    // application "quillon" (so the settings of earlier runs stay): "Talvane/quillon.ini" in the
    // user's config folder ($XDG_CONFIG_HOME, else ~/.config). Found without touching the file: a
    // QSettings made to tell its name would read the file, and a FIFO there would block the start.
    static QString UserFileName();

private:
    std::filesystem::path FilePath() const;
    void Load();
    void Store(const std::string& section, const std::string& name, TIniValue value);
    void Changed(); // a write is due
    void TellUnsaved() const;

    QString FFileName;
    TIniSections FSections;                 // no section is empty
    std::unique_ptr<QObject> FTimerContext; // the event loop's pending write, while one is due
    bool FDirty = false;                    // the file lacks changes made here
    bool FFailureTold = false;              // a failed write was told; no other will be
    bool FKeepFile = false;                 // the file was there but not read: it is left alone
    std::string FReadCause;                 // why it was not read, while FKeepFile
    TIniSections FSessionStart;             // the values the run began with
};

} // namespace quillon
