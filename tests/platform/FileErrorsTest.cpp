/*
 * Checks that ErrorCause turns errno values into Japanese texts and that FileMessage joins its
 * parts with newlines. One test pins the text for each known number, plus a folder-specific text
 * for EACCES and EPERM. Another test sweeps -1 to 199 and requires that no text is empty or holds
 * a Latin letter, and that the generic text carries its number.
 */
#include "FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <set>

using namespace quillon;

namespace {

// Setting bit 0x20 maps 'A'..'Z' onto 'a'..'z', so one range test catches either case; bytes of
// multibyte Japanese characters have the top bit set and never fall in that range.
bool HasAsciiLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'; });
}

} // namespace

// Every number a file operation can give has a Japanese text of its own.
TEST(FileErrors, EachFileErrorHasItsOwnJapaneseCause) {
    // Pairs that share a text (EAGAIN/EWOULDBLOCK, EOPNOTSUPP/ENOTSUP) may be one number on some
    // systems; the expected texts agree, so either way the check holds.
    const struct {
        int Error;
        const char* Cause;
    } cases[] = {
        {ENOSPC, "ディスクの空き容量が足りません"},
        {EDQUOT, "ディスクの空き容量が足りません"},
        {EFBIG, "ファイルの大きさが許された上限を超えます"},
        {EOVERFLOW, "ファイルが大きすぎて扱えません"},
        {EACCES, "ファイルにアクセスする権限がありません"},
        {EPERM, "ファイルにアクセスする権限がありません"},
        {EROFS, "読み取り専用のドライブです"},
        {ENOENT, "ファイルまたはフォルダが見つかりません"},
        {ENOTDIR, "パスの途中にフォルダではなくファイルがあります"},
        {EISDIR, "フォルダです"},
        {ENOTEMPTY, "フォルダが空ではありません"},
        {EEXIST, "同じ名前のファイルがすでにあります"},
        {EIO, "入出力エラーが発生しました"},
        {ENAMETOOLONG, "ファイル名が長すぎます"},
        {ELOOP, "シンボリックリンクが循環しているか、たどる数が多すぎます"},
        {ENXIO, "開けない種類のファイルです（ソケットか、存在しない装置）"},
        {ENODEV, "装置がありません"},
        {ETXTBSY, "実行中のプログラムのファイルです"},
        {EBUSY, "ファイルまたは装置が使用中です"},
        {EAGAIN, "ファイルが一時的に使えません。しばらくしてからやり直してください"},
        {EWOULDBLOCK, "ファイルが一時的に使えません。しばらくしてからやり直してください"},
        {EINTR, "操作が中断されました"},
        {EMFILE, "このプログラムが開いているファイルが多すぎます"},
        {ENFILE, "システム全体で開いているファイルが多すぎます"},
        {ENOMEM, "メモリが足りません"},
        {EMLINK, "リンクの数が上限を超えます"},
        {EXDEV, "別のドライブへは移せません"},
        {EINVAL, "この操作はこのファイルには使えません"},
        {EOPNOTSUPP, "このファイルシステムではこの操作ができません"},
        {ENOTSUP, "このファイルシステムではこの操作ができません"},
        {ENOLCK, "ファイルをロックできません"},
        {ESTALE, "ネットワーク上のファイルが無効になりました。開き直してください"},
        {ETIMEDOUT, "ネットワークの応答がありません"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorCause(c.Error), c.Cause) << c.Error;
    // With TErrorPlace::Folder the permission errors speak of writing into a folder instead of the
    // file's usual text.
    EXPECT_EQ(ErrorCause(EACCES, TErrorPlace::Folder), "フォルダに書き込む権限がありません");
    EXPECT_EQ(ErrorCause(EPERM, TErrorPlace::Folder), "フォルダに書き込む権限がありません");
}

// strerror's English once reached the messages through the last branch: no number, known to the
// system or not, gives a text with a Latin letter, and each one without a text of its own is told
// with its number.
TEST(FileErrors, EveryOtherNumberIsToldInJapaneseWithItsNumber) {
    std::set<std::string> fallbacks;
    for (int error = -1; error < 200; ++error) {
        const std::string cause = ErrorCause(error);
        EXPECT_FALSE(cause.empty()) << error;
        EXPECT_FALSE(HasAsciiLetter(cause)) << error << ": " << cause;
        // Only numbers without a text of their own get this prefix, and the whole text must then
        // match, e.g. 9 gives "システムのエラーです（エラー番号 9）".
        if (cause.starts_with("システムのエラーです")) {
            EXPECT_EQ(cause, "システムのエラーです（エラー番号 " + std::to_string(error) + "）");
            fallbacks.insert(cause);
        }
    }
    EXPECT_TRUE(fallbacks.count("システムのエラーです（エラー番号 9）")) << "EBADF has no text of its own";
}

TEST(FileErrors, AMessageHoldsTheTextTheNameAndTheCause) {
    // An empty cause adds no third line, so only one newline separates "a" and "/b".
    EXPECT_EQ(FileMessage("a", "/b", ""), "a\n/b");
    EXPECT_EQ(FileMessage("a", "/b", "c"), "a\n/b\nc");
}
