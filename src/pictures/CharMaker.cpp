#include "CharMaker.h"

#include "AsciiText.h"
#include "ColorReduction.h"
#include "MessageBox.h"
#include "Paths.h"
#include "ReplacingFile.h"

#include <climits>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillon {
namespace {

namespace fs = std::filesystem;

void Show(const std::string& text, const std::string& title, TMsgIcon icon) {
    Messages().Show(text, title, icon, TMsgButtons::OK);
}

std::string Quoted(const std::string& name) { return std::string("\"").append(name).append("\""); }

// The record of a pair of new files being renamed over their targets: the bitmap's new file, the
// pattern's, the two targets and the old bitmap kept beside them (or nothing), each path relative
// to the record's folder and ended by a NUL, so that a folder moved with its record keeps working.
// It is written (and flushed) after both new files and before the first rename, and removed after
// the second. While it exists, those files are part of the pair and no stale temporaries: a run
// killed between the renames leaves the new bitmap beside the old pattern, and the next run, before
// it writes anything (which would remove them as stale), finishes the pair from the record.
//
// A record is the run's own only when it is a regular file of this user that names this run's two
// targets, and for the others names of the temporary form of those targets (TReplacingFile) with
// files that are missing (renamed already) or stale, as any other temporary must be to be removed.
// Every other record (planted, copied from another folder, cut short) is removed and nothing it
// names is touched.
class TPairRecord {
public:
    // The record of the pair written to bitmap and pattern in folder, named after bitmapName.
    TPairRecord(const fs::path& folder, const std::string& bitmapName, const fs::path& bitmap, const fs::path& pattern)
        : FFolder(AbsolutePath(folder)), FName(FFolder / ("." + bitmapName + ".quillon-pair")),
          FBitmap(AbsolutePath(bitmap)), FPattern(AbsolutePath(pattern)) {}

    // Records Bitmap and Pattern; raises EStreamError.
    void Write(const TReplacingFile& Bitmap, const TReplacingFile& Pattern) const {
        std::string text;
        for (const fs::path* path :
             {&Bitmap.TempName(), &Pattern.TempName(), &Bitmap.Target(), &Pattern.Target(), &Bitmap.KeptName()})
            text.append(path->empty() ? std::string() : path->lexically_relative(FFolder).string()).push_back('\0');
        SaveFileReplacing(
            FName, [&text](TStream& stream) { stream.WriteBuffer(text.data(), text.size()); }, TTargetLink::Replace);
    }
    void Remove() const { ::unlink(FName.c_str()); }
    // Finishes the pair that a killed run left, if any: when the bitmap was renamed, the new pattern
    // follows it (or, should that fail, the old bitmap goes back); otherwise the new files go and
    // the old pair stays. The record stays only when neither pair could be made whole.
    void Finish() const {
        const std::optional<TPair> pair = Read();
        if (pair && !FinishPair(*pair)) return;
        Remove();
    }

private:
    struct TPair {
        fs::path BitmapTemp, PatternTemp, Kept; // Kept empty when the old bitmap was not kept
    };
    static constexpr std::size_t kMaxBytes = 5 * (PATH_MAX + 1);

    // The record when it is this run's own (see above).
    std::optional<TPair> Read() const {
        TFileHandle file(::open(FName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            st.st_size > static_cast<off_t>(kMaxBytes))
            return std::nullopt;
        std::string text;
        if (ReadOpenedFile(TOpenedFile{std::move(file), 0, false, st.st_size}, kMaxBytes, text) != 0 ||
            !text.ends_with('\0'))
            return std::nullopt;
        std::vector<fs::path> paths;
        for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\0', start);
            const std::string_view path(text.data() + start, end - start);
            paths.push_back(path.empty() ? fs::path() : (FFolder / path).lexically_normal());
        }
        if (paths.size() != 5 || paths[2] != FBitmap || paths[3] != FPattern ||
            !TReplacingFile::IsTemporaryName(FBitmap, paths[0]) ||
            !TReplacingFile::IsTemporaryName(FPattern, paths[1]) ||
            !(paths[4].empty() || TReplacingFile::IsTemporaryName(FBitmap, paths[4])))
            return std::nullopt;
        for (const fs::path& name : {paths[0], paths[1], paths[4]})
            if (!name.empty() && Exists(name) && !TReplacingFile::IsStale(name)) return std::nullopt;
        return TPair{paths[0], paths[1], paths[4]};
    }
    // False when neither pair could be made whole: everything stays for a later run.
    bool FinishPair(const TPair& pair) const {
        if (Exists(pair.BitmapTemp)) { // the bitmap was not renamed: the old pair stays
            ::unlink(pair.BitmapTemp.c_str());
            ::unlink(pair.PatternTemp.c_str());
        } else if (Exists(pair.PatternTemp) && ::rename(pair.PatternTemp.c_str(), FPattern.c_str()) != 0 &&
                   (pair.Kept.empty() || ::rename(pair.Kept.c_str(), FBitmap.c_str()) != 0)) {
            return false;
        }
        if (!pair.Kept.empty()) ::unlink(pair.Kept.c_str());
        return true;
    }
    static bool Exists(const fs::path& name) {
        struct stat st {};
        return ::lstat(name.c_str(), &st) == 0;
    }

    fs::path FFolder; // the output folder, absolute
    fs::path FName;   // the record
    fs::path FBitmap; // this run's targets, links followed (as TReplacingFile names them)
    fs::path FPattern;
};

// A file written beside its target under a temporary name and renamed over it (TReplacingFile),
// with the messages of the maker.
class TPendingFile {
public:
    TPendingFile(fs::path target, std::string name) : FTarget(std::move(target)), FName(std::move(name)) {}

    // Writes the new file through save(stream); the failure message, or empty on success.
    std::string Write(const std::function<void(TStream&)>& save, const char* writeError) {
        try {
            FFile.emplace(FTarget);
            FFile->Write(save);
        } catch (const EFCreateError& e) {
            return WithCause(Quoted(FName) + "を開けません", e);
        } catch (const EWriteError& e) {
            return WithCause(Quoted(FName) + writeError, e);
        }
        return {};
    }
    // Keeps the old target so that Rollback can bring it back (as far as the file system allows).
    void KeepOld() { FFile->KeepOld(); }
    // Renames the written file over the target; the failure message, or empty. A failed commit
    // leaves the old target in place.
    std::string Commit() {
        const std::string cause = FFile->Commit();
        return cause.empty() ? cause : Quoted(FName) + "を開けません\r\n" + cause;
    }
    // Undoes a commit after KeepOld: the old target comes back (or the new file goes when there was none).
    void Rollback() { FFile->Restore(); }
    // Records this file and Partner, both written, before their renames; the failure message, or empty.
    std::string Record(const TPairRecord& Record, const TPendingFile& Partner) const {
        try {
            Record.Write(*FFile, *Partner.FFile);
        } catch (const EStreamError& e) {
            return WithCause(Quoted(FName) + "の書き込み中にエラーが発生しました", e);
        }
        return {};
    }

private:
    static std::string WithCause(std::string message, const EStreamError& e) {
        return e.Cause().empty() ? message : message.append("\r\n").append(e.Cause());
    }

    fs::path FTarget;
    std::string FName; // the target's name as messages show it
    std::optional<TReplacingFile> FFile;
};

// The two files of a run: their names as messages show them, their targets (an existing file of
// the name in another case is written over, never doubled beside it) and the record of the pair,
// which names the files as they are written so that a killed run's pair is finished under them.
class TCharFiles {
public:
    TCharFiles(const fs::path& folder, int createMode, const std::string& suffix)
        : BitmapName(CharBitmapName(createMode, suffix)), PatternName(PatternFileName(createMode, suffix)),
          FBitmapTarget(ExistingNameNoCase(folder / BitmapName)),
          FPatternTarget(ExistingNameNoCase(folder / PatternName)),
          FRecord(folder, BitmapName, FBitmapTarget, FPatternTarget) {}

    const std::string BitmapName, PatternName;

    // Finishes the pair that a killed run left, before anything of this run is written.
    void FinishKilledRun() const { FRecord.Finish(); }

    // Writes both files under temporary names, then commits them; the failure message, or empty.
    // The targets change only when both were written.
    std::string Write(const std::function<void(TStream&)>& saveSheet, const std::function<void(TStream&)>& savePattern,
                      const std::function<void()>& betweenCommits) const {
        TPendingFile bitmap(FBitmapTarget, BitmapName);
        TPendingFile pattern(FPatternTarget, PatternName);
        std::string error = bitmap.Write(saveSheet, "の書き込み中にエラーが発生しました");
        if (error.empty()) error = pattern.Write(savePattern, " の書き込み中にエラーが発生しました");
        return error.empty() ? Commit(bitmap, pattern, betweenCommits) : error;
    }

private:
    // Records the pair and renames both files over their targets, the bitmap first; should any of
    // that fail, the old bitmap comes back, so both old files stay (or neither new one would match
    // its partner). The failure message, or empty.
    std::string Commit(TPendingFile& bitmap, TPendingFile& pattern, const std::function<void()>& betweenCommits) const {
        bitmap.KeepOld();
        std::string error = bitmap.Record(FRecord, pattern);
        if (error.empty()) error = bitmap.Commit();
        if (error.empty()) {
            if (betweenCommits) betweenCommits();
            error = pattern.Commit();
        }
        if (!error.empty()) bitmap.Rollback();
        FRecord.Remove();
        return error;
    }

    fs::path FBitmapTarget, FPatternTarget;
    TPairRecord FRecord;
};

} // namespace

std::string CharBitmapName(int createMode, const std::string& suffix) {
    return std::string(createMode == 2 ? "ZCHARA" : "CHARA").append(suffix).append(".BMP");
}

std::string PatternFileName(int createMode, const std::string& suffix) {
    return std::string(createMode == 2 ? "ZPATTERN" : "PATTERN")
        .append(suffix)
        .append(createMode == 2 ? ".ZPT" : ".PAT");
}

std::string PictureNumberText(int createMode, std::int32_t number) {
    std::string digits = IntToStr(number < 0 ? -static_cast<std::int64_t>(number) : number);
    const std::size_t width = createMode == 0 ? 3 : 5;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return std::string(number < 0 ? "No -" : "No ").append(digits);
}

std::string ReductionCaption(int method) {
    switch (method) {
    case 1: return "256色限定減色処理中";
    case 2: return "24→16Bit ＆ 256色限定減色処理中";
    default: return "汎用パレットを適用中";
    }
}

bool TCharMaker::Pump() {
    if (OnProcessMessages) OnProcessMessages();
    return FCancel;
}

TMakeResult TCharMaker::Run() {
    const TCharFiles files(OutputFolder, CreateMode, Suffix);
    files.FinishKilledRun();
    if (OnStart)
        OnStart(Quoted(files.PatternName) + "と" + Quoted(files.BitmapName) + "を作成中です",
                static_cast<int>(Entries.size()));
    try {
        TCollectResult made = Collect();
        if (made.Cancelled) {
            Show("処理を中断しました", "パターン作成", TMsgIcon::Information);
            return mrCancelled;
        }
        if (!made.Error.empty()) {
            Show(made.Error, "エラー", TMsgIcon::Error);
            return mrFailed;
        }
        if (OnCollected) OnCollected();
        const TReduction reduction = Reduce(*made.Sheet);
        if (reduction == rdCancelled) return mrCancelled;
        made.Pattern->Scale = Scale;
        const std::string error = files.Write([&](TStream& stream) { made.Sheet->SaveToStream(stream); },
                                              [&](TStream& stream) {
                                                  CreateMode == 2 ? made.Pattern->SaveToStream(stream)
                                                                  : made.Pattern->SaveToCharStream(stream);
                                              },
                                              OnBitmapCommitted);
        if (!error.empty()) {
            Show(error, "エラー", TMsgIcon::Error);
            return mrFailed;
        }
        TellSheetKept(files.BitmapName, reduction);
        return mrMade;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return mrFailed;
    }
}

bool TCharMaker::KeepsPalette() const { return UseDecColorDepth && DecColorDepthMethod == 3; }

TCollectResult TCharMaker::Collect() {
    const TCollectProgress progress = [this](int position, std::int32_t number, const fs::path& path, bool& cancel) {
        if (OnPicture) OnPicture(position, number, path);
        cancel = Pump();
    };
    if (CreateMode == 2)
        return KeepsPalette() ? CollectVantorPatternCells256(Entries, progress)
                              : CollectVantorPatternCells(Entries, progress);
    return KeepsPalette() ? CollectPatternCells256(Entries, progress, CreateMode)
                          : CollectPatternCells(Entries, progress, CreateMode);
}

TCharMaker::TReduction TCharMaker::Reduce(TDIB& sheet) {
    if (!UseDecColorDepth || KeepsPalette()) return rdNone;
    if (OnReductionStart) OnReductionStart(ReductionCaption(DecColorDepthMethod));
    const bool reduced = ReduceColours(sheet, DecColorDepthMethod, [this](int percent, bool& cancel) {
        if (OnReduction) OnReduction(percent);
        cancel = Pump();
    });
    if (reduced) return rdReduced;
    return (DecColorDepthMethod == 1 || DecColorDepthMethod == 2) && !FCancel ? rdTooManyColours : rdCancelled;
}

void TCharMaker::TellSheetKept(const std::string& bitmapName, TReduction reduction) const {
    if (reduction == rdTooManyColours) {
        std::string notice =
            DecColorDepthMethod == 1
                ? "256色より多くの色が使われていたので減色できませんでした\r\n減色前の'"
                : "16Bitカラーに減色しても256色より多くの色が使われていたので減色できませんでした\r\n減色前の'";
        Show(notice.append(bitmapName).append("' を保存しました"), "減色", TMsgIcon::Information);
    } else if (!UseDecColorDepth) {
        // The preview draws 8-bit sheets only: a sheet left at 24 bits must not pass in silence.
        Show("減色しなかったので'" + bitmapName +
                 "' は24Bitカラーで保存しました\r\n24Bitカラーの画像はプレビューに表示されません",
             "減色", TMsgIcon::Information);
    }
}

} // namespace quillon
