/*
 * Tests for ParseBitmapList, which turns list lines of the form "number[:Y[:X[:Y axis]]] name"
 * into entries sorted by number. On the first failing line it stops and leaves a Japanese message
 * that names that line. The creation mode sets how large a number may be. Each file name becomes a
 * path under the list's folder, matched on disk in any case.
 */
#include "BitmapList.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Names in the lines resolve against this file's folder, so "a.bmp" becomes "/data/chars/a.bmp".
const fs::path ListFile = "/data/chars/BMP1.LST";

struct TParsed {
    TBitmapListEntries Entries;
    std::string Error;
};

// Mode 2 is the widest number range that these tests accept.
TParsed Parse(const std::vector<std::string>& lines, int mode = 2) {
    TParsed p;
    // Presetting Error shows that the parser always overwrites it: an expected "" proves that a
    // success clears it.
    p.Error = "stale";
    ParseBitmapList(ListFile, lines, p.Entries, p.Error, mode);
    return p;
}

// An empty optional stands for a field left out or left blank.
std::optional<std::int32_t> None;

struct TValidCase {
    const char* Line;
    std::optional<std::int32_t> X, Y, YAxis;
};

TEST(BitmapList, OffsetsAndAxisOfValidLines) {
    // The second field is Y and the third is X, and an empty field leaves its value unset. A "$"
    // reads hex, so "$10" gives 16 and "-$10" gives -16. Offsets span -32768 to 32767, and the Y
    // axis spans the full int32 range.
    const TValidCase cases[] = {
        {"5 a.bmp", None, None, None},
        {"5:-8 a.bmp", None, -8, None},
        {"5:-8:16 a.bmp", 16, -8, None},
        {"5:::120 a.bmp", None, None, 120},
        {"  5:-8:16:120   a.bmp  ", 16, -8, 120},
        {"5:$10:-$10 a.bmp", -16, 16, None},
        {"5:32767:-32768 a.bmp", -32768, 32767, None},
        {"5:::-2147483648 a.bmp", None, None, -2147483647 - 1},
    };
    for (const TValidCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TParsed p = Parse({c.Line});
        ASSERT_EQ(p.Error, "");
        ASSERT_EQ(p.Entries.size(), 1u);
        const TBitmapListEntry& e = p.Entries[0];
        EXPECT_EQ(e.Number, 5);
        EXPECT_EQ(e.X, c.X);
        EXPECT_EQ(e.Y, c.Y);
        EXPECT_EQ(e.YAxis, c.YAxis);
        EXPECT_EQ(e.Path, fs::path("/data/chars/a.bmp"));
    }
    // A default entry reads as zero offsets and no Y axis.
    TBitmapListEntry empty;
    EXPECT_EQ(empty.XOrZero(), 0);
    EXPECT_EQ(empty.YOrZero(), 0);
    EXPECT_EQ(empty.YAxisOrNone(), NoYAxis);
}

struct TErrorCase {
    std::vector<std::string> Lines;
    int Mode;
    const char* Error;
};

TEST(BitmapList, FirstFailingCheckGivesItsMessage) {
    // Every field is converted before any range is checked, and X is converted before Y. A fifth
    // field joins the Y-axis text and fails its conversion. Line numbers count blank lines too,
    // and a duplicate is reported at its later line. The last case shows that a bad name stops the
    // parse before a later line is read.
    const TErrorCase cases[] = {
        {{"5:1:2:3:4 a.bmp"}, 2, "1 行目のＹ軸を数値に変換できません"},
        {{"5:32768 a.bmp"}, 2, "1 行目のＹオフセットは範囲外です"},
        {{"5::-32769 a.bmp"}, 2, "1 行目のＸオフセットは範囲外です"},
        {{"5:y:x a.bmp"}, 2, "1 行目のＸオフセットを数値に変換できません"}, // X is converted first
        {{"5:y a.bmp"}, 2, "1 行目のＹオフセットを数値に変換できません"},
        {{"5:99999:x a.bmp"}, 2, "1 行目のＸオフセットを数値に変換できません"}, // conversions before ranges
        {{"x a.bmp"}, 2, "1 行目のナンバーは範囲外か数値ではありません"},
        {{"-1 a.bmp"}, 2, "1 行目のナンバーは範囲外か数値ではありません"},
        {{":3 a.bmp"}, 2, "1 行目のナンバーは範囲外か数値ではありません"},
        {{"5\ta.bmp"}, 2, "1 行目に誤りがあります"}, // a tab does not separate
        {{"5"}, 2, "1 行目に誤りがあります"},
        {{"", "256 a.bmp"}, 0, "2 行目のナンバーは範囲外か数値ではありません"},
        {{"65535 a.bmp"}, 1, "1 行目のナンバーは範囲外か数値ではありません"},
        {{"7 a.png"}, 2, "1行目,画像番号7にBitmapファイルが指定されていません"},
        {{"7 a"}, 2, "1行目,画像番号7にBitmapファイルが指定されていません"},
        {{"7 dir.bmp/a"}, 2, "1行目,画像番号7にBitmapファイルが指定されていません"},
        {{"7 /"}, 2, "1行目,画像番号7のファイル名の指定は無効です"},
        {{"1 a.bmp", "", "3 b.bmp", "1 c.bmp", "9 d.bmp"}, 2, "4 行目に指定されているナンバー 1 はすでに存在します"},
        {{"7 x.png", "7 a.bmp"}, 2, "1行目,画像番号7にBitmapファイルが指定されていません"},
    };
    for (const TErrorCase& c : cases) {
        // The last line is traced because it holds the fault in most cases.
        SCOPED_TRACE(c.Lines.back());
        TParsed p = Parse(c.Lines, c.Mode);
        EXPECT_EQ(p.Error, c.Error);
    }
}

TEST(BitmapList, ErrorKeepsTheEntriesBeforeIt) {
    // Entries read before the faulty line stay in file order, unsorted, and no later line is read.
    TParsed p = Parse({"3 c.bmp", "1 a.bmp", "bad", "2 b.bmp"});
    EXPECT_EQ(p.Error, "3 行目に誤りがあります");
    ASSERT_EQ(p.Entries.size(), 2u);
    EXPECT_EQ(p.Entries[0].Number, 3);
    EXPECT_EQ(p.Entries[1].Number, 1);
}

TEST(BitmapList, NumberLimitsByCreationMode) {
    // The limits are 255 for mode 0, 65534 for mode 1 and 2147483647 for mode 2, and hex counts
    // the same way.
    EXPECT_EQ(Parse({"255 a.bmp"}, 0).Error, "");
    EXPECT_EQ(Parse({"65534 a.bmp"}, 1).Error, "");
    EXPECT_EQ(Parse({"2147483647 a.bmp"}, 2).Error, "");
    EXPECT_EQ(Parse({"$FF a.bmp"}, 0).Error, "");
    EXPECT_EQ(Parse({"$100 a.bmp"}, 0).Error, "1 行目のナンバーは範囲外か数値ではありません");
}

TEST(BitmapList, BlankListHasNoData) {
    // Lines of only spaces or a tab count as blank, and an empty list gets the same message.
    TParsed p = Parse({"", "   ", "\t"});
    EXPECT_EQ(p.Error, "\"/data/chars/BMP1.LST\"\r\nに有効なデータがありません");
    EXPECT_TRUE(p.Entries.empty());
    EXPECT_EQ(Parse({}).Error, p.Error);
}

TEST(BitmapList, EntriesComeSortedByNumber) {
    // Number 0 is accepted, and blank lines are skipped before sorting.
    TParsed p = Parse({"30 c.bmp", "2 a.bmp", "", "17 b.bmp", "0 z.bmp"});
    ASSERT_EQ(p.Error, "");
    std::vector<std::int32_t> numbers;
    for (const auto& e : p.Entries) numbers.push_back(e.Number);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 2, 17, 30}));
    EXPECT_EQ(p.Entries[1].Path, fs::path("/data/chars/a.bmp"));
}

TEST(BitmapList, FileNamesBecomePaths) {
    struct {
        const char* Line;
        fs::path Path;
    } cases[] = {
        {"1 dir/pic.bmp", "/data/chars/dir/pic.bmp"},
        {"1 dir\\pic.BMP", "/data/chars/dir/pic.BMP"},
        {"1 /pic.bmp", "/data/chars/pic.bmp"},
        {"1 \\pic.Bmp", "/data/chars/pic.Bmp"},
        {"1 D:/pic.bmp", "D:/pic.bmp"},
        {"1 my picture 2.bmp", "/data/chars/my picture 2.bmp"},
        // "表" is 0x95 0x5C in CP932: its trail byte is no separator.
        {"1 \x95\x5C.bmp", "/data/chars/表.bmp"},
        {"1 \x95\x5C\\\x95\x5C.bmp", "/data/chars/表/表.bmp"},
    };
    // Backslashes become slashes. A leading separator still stays under the list's folder, while a
    // drive-letter path is kept as given. CP932 names come back as UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TParsed p = Parse({c.Line});
        ASSERT_EQ(p.Error, "");
        EXPECT_EQ(p.Entries[0].Path, c.Path);
    }
}

// The lists come from a file system that ignores case: a name in any case finds the picture and
// its folders; an exact name wins; a name found nowhere stays as the list gives it.
TEST(BitmapList, PicturesAreFoundInAnyCase) {
    // mkdtemp fills in the Xs in place, so the buffer must be writable.
    char folder[] = "/tmp/quillon-bmplist-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const fs::path dir = folder;
    fs::create_directory(dir / "Pics");
    // Three spellings of one name can exist side by side only on a case-sensitive file system, and
    // they test which one the parser picks.
    for (const char* name : {"big.bmp", "Pics/small.bmp", "Pics/SMALL.bmp", "Pics/Small.BMP"})
        std::ofstream(dir / name) << "x";
    struct {
        const char* Line;
        fs::path Path;
    } cases[] = {
        {"1 BIG.BMP", dir / "big.bmp"},
        {"1 pics\\SMALL.BMP", dir / "Pics/SMALL.bmp"}, // the least in byte order of the other spellings
        {"1 Pics\\small.bmp", dir / "Pics/small.bmp"}, // the exact name
        {"1 PICS\\GONE.BMP", dir / "PICS/GONE.BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TBitmapListEntries entries;
        std::string error;
        // The list sits inside dir, so its names resolve among the files made above.
        ParseBitmapList(dir / "BMP.LST", {c.Line}, entries, error, 2);
        ASSERT_EQ(error, "");
        EXPECT_EQ(entries[0].Path, c.Path);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace quillon
