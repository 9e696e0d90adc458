/*
 * Turns errno values into Japanese messages for the user and composes file error text. ErrorCause
 * maps one error number to a message, wording permission errors for either a folder or a file.
 * ReplaceRefusal uses stat and access to find what stops an existing path from being replaced,
 * returning an empty string when nothing does. FileMessage joins a text, the file name and an
 * optional cause on separate lines.
 */
#include "FileErrors.h"

#include "Cp932.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

// Place matters only for EACCES and EPERM; any unlisted error gets a generic message that shows
// its number.
std::string ErrorCause(int Error, TErrorPlace Place) {
    switch (Error) {
    case ENOSPC:
    case EDQUOT: return "ディスクの空き容量が足りません";
    case EFBIG: return "ファイルの大きさが許された上限を超えます";
    case EOVERFLOW: return "ファイルが大きすぎて扱えません";
    case EACCES:
    case EPERM:
        return Place == TErrorPlace::Folder ? "フォルダに書き込む権限がありません"
                                            : "ファイルにアクセスする権限がありません";
    case EROFS: return "読み取り専用のドライブです";
    case ENOENT: return "ファイルまたはフォルダが見つかりません";
    case ENOTDIR: return "パスの途中にフォルダではなくファイルがあります"; // a name in the path is a file
    case EISDIR: return "フォルダです";
    case ENOTEMPTY: return "フォルダが空ではありません";
    case EEXIST: return "同じ名前のファイルがすでにあります";
    case EIO: return "入出力エラーが発生しました";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case ELOOP: return "シンボリックリンクが循環しているか、たどる数が多すぎます";
    case ENXIO: return "開けない種類のファイルです（ソケットか、存在しない装置）"; // open() of a socket
    case ENODEV: return "装置がありません";
    case ETXTBSY: return "実行中のプログラムのファイルです";
    case EBUSY: return "ファイルまたは装置が使用中です";
    case EAGAIN: return "ファイルが一時的に使えません。しばらくしてからやり直してください";
    case EINTR: return "操作が中断されました";
    case EMFILE: return "このプログラムが開いているファイルが多すぎます";
    case ENFILE: return "システム全体で開いているファイルが多すぎます";
    case ENOMEM: return "メモリが足りません";
    case EMLINK: return "リンクの数が上限を超えます";
    case EXDEV: return "別のドライブへは移せません";
    case EINVAL: return "この操作はこのファイルには使えません";
    case EOPNOTSUPP: return "このファイルシステムではこの操作ができません";
    case ENOLCK: return "ファイルをロックできません";
    case ESTALE: return "ネットワーク上のファイルが無効になりました。開き直してください";
    case ETIMEDOUT: return "ネットワークの応答がありません";
    default: return "システムのエラーです（エラー番号 " + std::to_string(Error) + "）";
    }
}

std::string ReplaceRefusal(const std::filesystem::path& Name) {
    struct stat st {};
    // If stat fails, for example because the path does not exist, the result is empty, meaning no
    // refusal.
    if (::stat(Name.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return ErrorCause(EISDIR);
    // Devices, sockets and pipes get their own message instead of an errno one.
    if (!S_ISREG(st.st_mode)) return kNotARegularFile;
    // errno is read right after access fails, so it holds that call's reason, such as EACCES or
    // EROFS.
    return ::access(Name.c_str(), W_OK) == 0 ? std::string() : ErrorCause(errno);
}

std::string FileMessage(const std::string& Text, const std::filesystem::path& Name, const std::string& Cause) {
    std::string message = Text + "\n" + FileNameToUtf8(Name.string());
    // The cause line is left out when empty, as with ReplaceRefusal's empty result.
    if (!Cause.empty()) message += "\n" + Cause;
    return message;
}

} // namespace quillon
