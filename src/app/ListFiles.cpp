/*
 * Reads and writes list files as CRLF-separated lines under a size cap. Also keeps a
 * most-recent-first file history and builds the open and save dialog filter from the list kinds.
 * LoadListFile and SaveListFile wrap the throwing reader and writer: they show an exception's
 * message and add the file to the history only on success. A save also detects the list's kind
 * again from the saved lines and name.
 */
#include "ListFiles.h"

#include "AsciiText.h"
#include "Cp932.h"
#include "EditorUtils.h"
#include "ListKinds.h"
#include "MessageBox.h"
#include "Paths.h"
#include "ReplacingFile.h"
#include "Streams.h"

#include <algorithm>
#include <cerrno>

namespace quillon {
namespace fs = std::filesystem;

// Everything from the first NUL onward is dropped and StoppedAtNul is set; the bytes before it are
// split into lines by TLineReader.
TListText SplitListText(std::string_view bytes) {
    TListText text;
    size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        text.StoppedAtNul = true;
        bytes = bytes.substr(0, nul);
    }
    TLineReader lines(bytes);
    for (std::string_view line; lines.Next(line);) text.Lines.emplace_back(line);
    return text;
}

// Each line counts with its two-byte CRLF, which is exactly what JoinListText produces: {"ab",""}
// gives 4+2=6.
std::int64_t ListTextSize(const std::vector<std::string>& lines) {
    std::int64_t size = 0;
    for (const std::string& line : lines) size += static_cast<std::int64_t>(line.size()) + 2;
    return size;
}

// Every line ends with CRLF, the last one included, so the file always ends in a line break.
std::string JoinListText(const std::vector<std::string>& lines) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(ListTextSize(lines)));
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

// The limit is shown in whole megabytes, with the integer division rounding down.
std::string TooLarge() { return "ファイルが大きすぎます (上限 " + IntToStr(kMaxListFileSize / (1024 * 1024)) + " MB)"; }

} // namespace

TListText ReadListFile(const fs::path& path) {
    const TOpenedFile file = OpenFileNoWait(path, fmOpenRead);
    if (!file.Handle) throw EListFileOpen(path, file.Cause());
    std::string bytes;
    if (const int error = ReadOpenedFile(file, kMaxListFileSize, bytes))
        throw EListFileRead(path, error == EFBIG ? TooLarge() : ErrorCause(error));
    return SplitListText(bytes);
}

// The checks run in order: a path refusal is thrown as an open error, then an oversize text as a
// write error before any file is touched, then the replacing save. Create errors map to open
// errors and write errors to write errors.
void WriteListFile(const fs::path& path, const std::vector<std::string>& lines) {
    if (const std::string refusal = ReplaceRefusal(path); !refusal.empty()) throw EListFileOpen(path, refusal);
    if (ListTextSize(lines) > kMaxListFileSize) throw EListFileWrite(path, TooLarge());
    try {
        SaveFileReplacing(path, [&lines](TStream& stream) {
            const std::string bytes = JoinListText(lines);
            stream.WriteBuffer(bytes.data(), bytes.size());
        });
    } catch (const EFCreateError& e) {
        throw EListFileOpen(path, e.Cause());
    } catch (const EWriteError& e) {
        throw EListFileWrite(path, e.Cause());
    }
}

// An entry that SameFile matches moves to the front and keeps its stored spelling: adding B to
// [A,B,C] gives [B,A,C]. A new name goes first, and the list is cut to kMaxCount.
void TRecentFiles::Add(const std::string& name) {
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (!SameFile(FItems[i], name)) continue;
        if (i > 0) {
            std::string entry = std::move(FItems[i]);
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            FItems.insert(FItems.begin(), std::move(entry));
        }
        return;
    }
    FItems.insert(FItems.begin(), name);
    if (FItems.size() > kMaxCount) FItems.resize(kMaxCount);
}

std::string TRecentFiles::CommaText() const {
    std::vector<std::string> stored;
    // Names that are not UTF-8 are stored as file URLs, and SetCommaText turns them back with
    // FileNameOfUrl.
    for (const std::string& name : FItems) stored.push_back(IsUtf8(name) ? name : FileUrl(name));
    return ToCommaText(stored);
}

void TRecentFiles::SetCommaText(std::string_view text) {
    FItems.clear();
    for (std::string& item : FromCommaText(text)) {
        if (std::optional<std::string> name = FileNameOfUrl(item)) item = std::move(*name);
        // Empty items are dropped, and items beyond kMaxCount are ignored.
        if (!item.empty() && FItems.size() < kMaxCount) FItems.push_back(std::move(item));
    }
}

std::string ShellLongFileName(const std::string& path) { return AbsolutePath(path).string(); }

// A null Lines answers false and leaves FileName untouched. Otherwise FileName is rewritten to its
// absolute form, even when the read then fails.
bool LoadListFile(std::string& FileName, std::vector<std::string>* Lines, TRecentFiles& History) {
    if (!Lines) return false;
    FileName = ShellLongFileName(FileName);
    try {
        TListText text = ReadListFile(FileName);
        *Lines = std::move(text.Lines);
        if (text.StoppedAtNul)
            Messages().Show("ファイルにNUL文字が含まれていたため、その手前までを読み込みました。\n"
                            "このまま保存すると、それ以降の内容は失われます。",
                            "警告", TMsgIcon::Warning, TMsgButtons::OK);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    History.Add(FileName);
    return true;
}

bool SaveListFile(std::string& FileName, const std::vector<std::string>* Lines, TRecentFiles& History, int& Kind) {
    if (!Lines) return false;
    FileName = ShellLongFileName(FileName);
    try {
        WriteListFile(FileName, *Lines);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    Kind = DetectFileKind(*Lines, FileName);
    History.Add(FileName);
    return true;
}

std::string ListFileFilter() {
    std::string supported, entries;
    for (int kind = 0; kind < kListKindCount; ++kind) {
        const TListKindInfo& info = ListKindInfo(kind);
        if (info.FilterPattern.empty()) continue;
        entries += std::string(info.FilterName) + " (" + std::string(info.FilterPattern) + ");;";
        // Each kind adds "*" plus its pattern from the last dot onward, once only: two kinds with
        // the same extension list it once in the supported entry.
        const std::string extension = "*" + std::string(info.FilterPattern.substr(info.FilterPattern.rfind('.')));
        if (supported.find(extension) == std::string::npos) supported += (supported.empty() ? "" : " ") + extension;
    }
    return "ｻﾎﾟｰﾄﾌｧｲﾙ (" + supported + ");;" + entries + "すべてのﾌｧｲﾙ (*)";
}

} // namespace quillon
