#pragma once
// A new file written beside the file it replaces and renamed over it, so that the target is always
// complete: the old file or the whole new one.
//
// The new file lives under a temporary name in the target's folder: "." + the target's name +
// ".quillon." + six random letters or digits. A name too long for that (the folder takes names of
// at most kMaxNameBytes bytes) keeps as much of its start as fits, cut before a UTF-8 character,
// followed by "~" and eight hex digits of a hash of the whole name; so every name that can be
// opened has a temporary name, and each target has its own. While it is in use a temporary is
// locked (flock), and a lock never outlives its process.
//
// The new file is written only through the descriptor that created it (O_EXCL, so never a file
// that was there before, nor a link): its name is never opened again. Whoever may write in the
// folder can still swap that name for something else, a link to another file say; so the rename
// first checks that the name still holds the file written (same device and inode), and the target
// is checked to hold it after the rename. Either check failing fails the commit with
// kTemporaryReplaced, and no file the swap named is written.
//
// A temporary that a killed run left behind is stale: a regular file (not a link) with the
// target's own temporary name, owned by this user and locked by nobody. Each new temporary first
// removes the stale ones of its target; nothing else is ever removed, neither another target's
// temporaries nor another user's, nor one still being written.
//
// A target that is a symbolic link is followed: the file it names is replaced, and the link stays.
// A file of the program's own (a record beside its work) replaces whatever entry holds its name
// instead (TTargetLink::Replace), so that a link planted there leads nowhere.
#include "Streams.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace quillon {

// The cause given when the new file's name no longer held it at its rename.
inline constexpr const char* kTemporaryReplaced = "書き込み中のファイルが別のファイルに置き換えられました";

// Whether a target that is a symbolic link is followed (the file it names is replaced) or replaced.
enum class TTargetLink { Follow, Replace };

class TReplacingFile {
public:
    static constexpr std::size_t kMaxNameBytes = 255;

    // Creates the temporary with the permissions of the target when that is a regular file (those
    // of a new file otherwise). EFCreateError, with its cause, when the folder takes no new file or
    // a followed target exists but may not be replaced (ReplaceRefusal: a folder, no regular file,
    // no permission to write it).
    explicit TReplacingFile(const std::filesystem::path& Target, TTargetLink Link = TTargetLink::Follow);
    ~TReplacingFile(); // removes what this object made and did not commit
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    const std::filesystem::path& Target() const { return FTarget; } // the file replaced, links followed
    const std::filesystem::path& TempName() const { return FTemp; } // where the new file is written
    const std::filesystem::path& KeptName() const { return FOld; }  // the old target's link; empty when none

    // Writes the new file through Write(stream), flushed to the disk; once. EWriteError (naming the
    // target) and whatever Write raises.
    void Write(const std::function<void(TStream&)>& Write);
    // Keeps the old target under a second temporary name (a hard link, so no byte is copied) so
    // that Restore can put it back after Commit. False when the file system has no hard links;
    // true when there is no old target.
    bool KeepOld();
    // Renames the new file over the target: empty, or the cause of the failure. When the new file's
    // name no longer holds it nothing is renamed; when the target does not hold it after the rename
    // (the name was swapped in between) the rename stands, and Restore can undo it.
    std::string Commit();
    // After Commit: the old target kept by KeepOld comes back over the new file, or the new file
    // goes when there was no old one. False when that failed or KeepOld was not called (the new
    // file stays in place).
    bool Restore();

    // The start of the target's temporaries: "." + name + ".quillon.", or its shortened form.
    static std::string TemporaryPrefix(const std::string& FileName);
    // Whether Name has the form of one of Target's temporaries: in Target's folder, Target's
    // prefix and six letters or digits.
    static bool IsTemporaryName(const std::filesystem::path& Target, const std::filesystem::path& Name);
    // Whether the file Name is stale (see above; its name is not looked at).
    static bool IsStale(const std::filesystem::path& Name);
    // Removes the stale temporaries of Target (see above).
    static void RemoveStaleTemporaries(const std::filesystem::path& Target);

private:
    std::filesystem::path FTarget;
    std::filesystem::path FTemp;
    TFileHandle FTempLock;      // open on the new file, locked, until it is committed or removed
    dev_t FTempDevice = 0;      // the new file's device and inode: what its name and then the
    ino_t FTempInode = 0;       // target must hold
    std::filesystem::path FOld; // the old target's hard link; empty when none was made
    TFileHandle FOldLock;       // open on the old target, locked, while FOld exists
    bool FKept = false;         // KeepOld was called
    bool FHadOld = false;       // KeepOld found an old target
    bool FCommitted = false;
};

// Writes Name through Write(stream) as a TReplacingFile, flushed to the disk, then committed. The
// temporary file is removed on failure. Raises EFCreateError (the folder does not take a new file)
// or EWriteError (kTemporaryReplaced when the temporary was swapped), each with its cause and
// naming Name, and whatever Write raises.
void SaveFileReplacing(const std::filesystem::path& Name, const std::function<void(TStream&)>& Write,
                       TTargetLink Link = TTargetLink::Follow);

} // namespace quillon
