/*
 * Tests the pattern makers' cell collectors on small bitmaps that each test writes into a
 * temporary directory through the PatMake fixture. Each collector takes a list of numbered entries
 * naming picture paths and an optional progress callback. It returns a TCollectResult whose
 * Pattern holds one frame of cell runs per non-blank picture and whose Sheet holds the distinct 16
 * x 16 cells; when Error is set, the tests expect neither. The Kinds table lets one test body run
 * against all five collectors, and Entry, FourCells, Runs and WriteRlePicture build the inputs and
 * flatten the outputs for comparison.
 */
#include "PatMake.h"

#include "BmpFixtures.h"
#include "PatMakeFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace quillon {
namespace {

using namespace quillon::testing;

// Builds an entry with only number and path set; the other fields, such as X, Y and YAxis, keep
// their defaults, which the tests expect to give zero offsets and NoYAxis.
TBitmapListEntry Entry(std::int32_t number, const fs::path& path) {
    TBitmapListEntry e;
    e.Number = number;
    e.Path = path;
    return e;
}

// Four different cells in a 32 x 32 picture; its top-left pixel (0) is the key.
std::uint32_t FourCells(int x, int y) {
    // The upper bits number the cell 1..4 (x / 16 + 2 * (y / 16) + 1), so no two cells match,
    // while the low bytes vary inside a cell; the factor (x + y > 0) zeroes only pixel (0, 0). For
    // example (20, 3) is cell 2, giving 0x020403.
    return static_cast<std::uint32_t>(((x / 16 + 2 * (y / 16) + 1) << 16) | ((x % 16) << 8) | (y % 16)) * (x + y > 0);
}

// A run as {Cell, Count, X, Y}.
using TRun = std::array<std::int64_t, 4>;

// Flattens a frame's rects into TRun arrays, so a whole frame can be checked with one EXPECT_EQ
// against a literal list.
std::vector<TRun> Runs(const TVantorPatternFrame& frame) {
    std::vector<TRun> runs;
    for (const TVantorPatternRect& r : frame.Rects) runs.push_back({r.Cell, r.Count, r.X, r.Y});
    return runs;
}

using TCollectFn = std::function<TCollectResult(const TBitmapListEntries&, const TCollectProgress&)>;

// One collector for the table-driven tests: how to call it, the bit depth its test pictures must
// have, and the sheet's width in cells (the sheet is SheetCells * 16 pixels wide).
struct TKind {
    const char* Name;
    TCollectFn Collect;
    int PictureBits; // what the generated pictures use
    bool Classic;
    int SheetCells; // per sheet row
};

// Classic modes 0 and 1 differ in the sheet and the accepted numbers: mode 0 keeps a 720-row sheet
// and refuses picture number 256, while mode 1 sizes the sheet to its cells and accepts 256, as
// SheetSizes and Failures show.
const TKind Kinds[] = {
    {"classic 24, mode 0", [](auto& e, auto& p) { return CollectPatternCells(e, p, 0); }, 24, true, 40},
    {"classic 24, mode 1", [](auto& e, auto& p) { return CollectPatternCells(e, p, 1); }, 24, true, 40},
    {"classic 256, mode 1", [](auto& e, auto& p) { return CollectPatternCells256(e, p, 1); }, 8, true, 40},
    {"Vantor 24", [](auto& e, auto& p) { return CollectVantorPatternCells(e, p); }, 24, false, 32},
    {"Vantor 256", [](auto& e, auto& p) { return CollectVantorPatternCells256(e, p); }, 8, false, 32},
};

class PatMake : public ::testing::Test {
protected:
    TTempDir Dir;
    // Palette written into every paletted picture; EightBitPictures compares the sheet colours and
    // the 8-bit sheet's table with it.
    TColorTable Table = DistinctTable();

    // Writes a w x h picture at the given depth into the temporary directory, taking each pixel
    // from pixel(x, y): a colour at 24 bits, an index at lower depths.
    fs::path Picture(const std::string& name, int w, int h, int bits, const TPixelFn& pixel) {
        return WritePicture(Dir / name, w, h, bits, pixel, &Table);
    }
};

TEST_F(PatMake, ThirtyTwoSquarePictureMakesTwoRuns) {
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.Name);
        // The 8-bit form gives cell k the indexes 40k .. 40k + 30, so the four cells never share
        // an index and only pixel (0, 0) is index 0, the key.
        fs::path path = Picture("a.bmp", 32, 32, kind.PictureBits, [&](int x, int y) {
            return kind.PictureBits == 24
                       ? FourCells(x, y)
                       : static_cast<std::uint32_t>((x / 16 + 2 * (y / 16)) * 40 + (x % 16) + (y % 16) * (x + y > 0));
        });
        TCollectResult r = kind.Collect({Entry(7, path)}, nullptr);
        ASSERT_EQ(r.Error, "");
        ASSERT_EQ(r.Pattern->Count(), 1);
        const TVantorPatternFrame& f = r.Pattern->Frames(0);
        EXPECT_EQ(f.Number, 7u);
        // The 32 x 32 picture lands with its top-left at (144, 208): across these tests pictures
        // are centred on x = 160 and end at y = 240 (160 - 16 = 144, 240 - 32 = 208). Each run
        // holds the two cells of one picture row.
        EXPECT_EQ(Runs(f), (std::vector<TRun>{{0, 2, 144, 208}, {2, 2, 144, 224}}));
        EXPECT_EQ(f.Width, 32);
        EXPECT_EQ(f.Height, 32);
        EXPECT_EQ(f.Bounds.Left, 144);
        EXPECT_EQ(f.Bounds.Top, 208);
        EXPECT_EQ(f.Bounds.Right, 176);
        EXPECT_EQ(f.Bounds.Bottom, 240);
        EXPECT_EQ(f.FlipAxis, NoYAxis);
        // Classic sheets are 40 cells (640 pixels) wide, Vantor sheets 32 cells (512 pixels).
        EXPECT_EQ(r.Sheet->Width(), kind.SheetCells * 16);
        EXPECT_EQ(r.Sheet->BitCount(), kind.PictureBits);
    }
}

TEST_F(PatMake, OffsetsAxisAndRepeatedPictures) {
    fs::path a = Picture("a.bmp", 32, 32, 24, FourCells);
    TBitmapListEntry first = Entry(3, a);
    first.X = -5;
    first.Y = 12;
    first.YAxis = 100;
    // Entry 9 names the same file with default offsets, so only frame 0 carries the offsets and
    // axis set on first.
    TCollectResult r = CollectVantorPatternCells({first, Entry(9, a)}, nullptr);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Pattern->Count(), 2);
    const TVantorPatternFrame& f = r.Pattern->Frames(0);
    EXPECT_EQ(f.OffsetX, -5);
    EXPECT_EQ(f.OffsetY, 12);
    EXPECT_EQ(f.FlipAxis, 100);
    EXPECT_EQ(f.Reserved, 0);
    // The second listing brings no new cell: both frames name cells 0..3.
    EXPECT_EQ(Runs(r.Pattern->Frames(1)), Runs(f));
    // The four cells fit one 16-pixel sheet row, so the repeated picture added no row.
    EXPECT_EQ(r.Sheet->Height(), 16);
}

TEST_F(PatMake, RepeatedCellsAndGroupsOf32) {
    // Four equal non-blank cells in a row; the key (top-left) is in a cell of its own above them.
    fs::path equal = Picture("eq.bmp", 64, 32, 24, [](int x, int y) {
        // Top row: the key in the left cell, then three cells of differing colours. Bottom row:
        // four cells of equal colour 0x808080 + x % 16.
        return y < 16 ? (x < 16 ? 0u : 0x10u * (x + 1)) : 0x808080u + (x % 16);
    });
    TCollectResult r = CollectVantorPatternCells({Entry(1, equal)}, nullptr);
    ASSERT_EQ(r.Error, "");
    auto runs = Runs(r.Pattern->Frames(0));
    // The picture is placed at 160 - 32 = 128; the blank key cell is left out, so the top run
    // starts at 144. The four equal bottom cells appear as the single sheet cell 3 with the count
    // -4.
    EXPECT_EQ(runs, (std::vector<TRun>{{0, 3, 144, 208}, {3, -4, 128, 224}}));

    // 34 different cells in one row: 31 and 32 lie in different groups of 32.
    fs::path wide = Picture("wide.bmp", 34 * 16, 16, 24, [](int x, int y) {
        // Each cell gets its own upper bits (x / 16 + 1), so all 34 cells differ.
        return static_cast<std::uint32_t>(((x / 16 + 1) << 16) | (x % 16 + y));
    });
    r = CollectVantorPatternCells({Entry(1, wide)}, nullptr);
    ASSERT_EQ(r.Error, "");
    // The picture is 544 wide, so it starts at 160 - 272 = -112. The run breaks after 32 cells,
    // and the second group starts at -112 + 32 * 16 = 400.
    EXPECT_EQ(Runs(r.Pattern->Frames(0)), (std::vector<TRun>{{0, 32, -112, 224}, {32, 2, 400, 224}}));
    EXPECT_EQ(r.Sheet->Width(), 512);
    // 34 cells need two 32-cell sheet rows.
    EXPECT_EQ(r.Sheet->Height(), 32);
}

TEST_F(PatMake, BlankPictureAddsNoFrameAndSheetKeepsARow) {
    // Every pixel equals the top-left key colour, so no cell has content.
    fs::path plain = Picture("plain.bmp", 40, 20, 24, [](int, int) { return 0x123456u; });
    for (const TKind& kind : Kinds) {
        if (kind.PictureBits != 24) continue;
        SCOPED_TRACE(kind.Name);
        TCollectResult r = kind.Collect({Entry(1, plain), Entry(2, plain)}, nullptr);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.Pattern->Count(), 0);
        ASSERT_TRUE(r.Sheet);
        EXPECT_GE(r.Sheet->Height(), 16);
        // Mode 0 keeps its fixed 720 rows even when empty; the others keep one 16-pixel row.
        EXPECT_EQ(r.Sheet->Height(), std::string(kind.Name) == "classic 24, mode 0" ? 720 : 16);
        // The sheet is filled with the key colour, stored blue first: 0x56 at byte 0 and 0x12 at
        // byte 2.
        const std::uint8_t* p = r.Sheet->ScanLineReadOnly(r.Sheet->Height() - 1);
        EXPECT_EQ(p[0], 0x56);
        EXPECT_EQ(p[2], 0x12);
    }
}

TEST_F(PatMake, SheetSizes) {
    // Ten different cells: 160 x 16.
    fs::path ten = Picture("ten.bmp", 160, 16, 24, [](int x, int y) {
        return static_cast<std::uint32_t>(((x / 16 + 1) << 16) | (x % 16 + y));
    });
    // 720 rows are 45 cell rows, and 45 * 40 = 1800 cells, the classic count tested below. Mode 1
    // and the Vantor collector take only the rows they need.
    EXPECT_EQ(CollectPatternCells({Entry(1, ten)}, nullptr, 0).Sheet->Height(), 720);
    EXPECT_EQ(CollectPatternCells({Entry(1, ten)}, nullptr, 1).Sheet->Height(), 16);
    EXPECT_EQ(CollectVantorPatternCells({Entry(1, ten)}, nullptr).Sheet->Height(), 16);
}

TEST_F(PatMake, SizeOverNamesThePictureThatBringsCell1801) {
    // Each picture fills the classic screen's 18 x 15 usable cells with cells never seen before
    // (columns 0 and 1 are not cut).
    TBitmapListEntries entries;
    for (int p = 0; p < 7; ++p) {
        fs::path path = Picture("p" + std::to_string(p) + ".bmp", 320, 240, 24, [p](int x, int y) {
            // Cell numbers step by 300 per picture, so no picture repeats another's cells.
            int cell = p * 300 + (y / 16) * 20 + x / 16;
            return static_cast<std::uint32_t>((cell + 1) << 8) | static_cast<std::uint32_t>(x % 16 == 0);
        });
        entries.push_back(Entry(p, path));
    }
    TCollectResult r = CollectPatternCells(entries, nullptr, 0); // 1890 cells, 1800 fit
    // Six pictures bring 6 * 270 = 1620 cells, so picture 6 carries cells 1621 to 1890 and is the
    // one named. The failed run returns neither pattern nor sheet.
    EXPECT_EQ(r.Error, "No 6 のファイル\r\n\"" + (Dir / "p6.bmp").string() + "\" を処理中にサイズオーバーになりました");
    EXPECT_FALSE(r.Pattern);
    EXPECT_FALSE(r.Sheet);
    entries.pop_back();
    r = CollectPatternCells(entries, nullptr, 0); // 1620 cells
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Sheet->Height(), 720);
    EXPECT_EQ(CollectPatternCells(entries, nullptr, 1).Error, "");
}

TEST_F(PatMake, Failures) {
    fs::path good = Picture("good.bmp", 32, 32, 24, FourCells);
    fs::path gray = Picture("gray.bmp", 32, 32, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    fs::path nibble = Picture("four.bmp", 32, 32, 4, [](int x, int) { return static_cast<std::uint32_t>(x); });
    fs::path missing = Dir / "missing.bmp";
    fs::path junk = Dir / "junk.bmp";
    { std::ofstream(junk) << "this is no bitmap"; }
    // cut holds only the first 200 bytes of a valid 32 x 32 24-bit picture: a whole header but too
    // few pixels, which gives a read error rather than a format error.
    fs::path cut = Dir / "cut.bmp";
    {
        TMemoryStream s;
        MakePicture(32, 32, 24, FourCells).SaveToStream(s);
        std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(s.Bytes().data()), 200);
    }
    auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    struct {
        TCollectFn Collect;
        TBitmapListEntries Entries;
        std::string Error;
    } cases[] = {
        {Kinds[0].Collect, {}, "有効なデータがありません"},
        {Kinds[0].Collect, {Entry(256, good)}, "画像番号 256 は有効な範囲を超えています"},
        {Kinds[1].Collect, {Entry(256, good)}, ""},
        {Kinds[1].Collect,
         {Entry(1, good), Entry(2, missing)},
         "\"No 2 のファイル\r\n" + quoted(missing) + "を開けません"},
        {Kinds[3].Collect,
         {Entry(4, junk)},
         "\"No 4 のファイル\r\n" + quoted(junk) + "の形式が正しくないかサポートされていない形式です"},
        {Kinds[3].Collect,
         {Entry(4, cut)},
         "\"No 4 のファイル\r\n" + quoted(cut) + "の読み込み中にエラーが発生しました"},
        {Kinds[3].Collect,
         {Entry(5, nibble)},
         "No 5 のファイル\r\n" + quoted(nibble) + " は8Bitまたは24Bitカラーの画像ではありません"},
        {Kinds[4].Collect,
         {Entry(1, gray), Entry(5, good)},
         "No 5 のファイル\r\n" + quoted(good) + " は8Bitカラーの画像ではありません"},
        {Kinds[2].Collect,
         {Entry(5, nibble)},
         "No 5 のファイル\r\n" + quoted(nibble) + " は8Bitカラーの画像ではありません"},
        {Kinds[3].Collect, {Entry(1, gray), Entry(5, good)}, ""},
    };
    // Each case pairs a collector and its entries with the exact error expected. Mode 0 refuses
    // number 256 where mode 1 accepts it, and the 8-bit collectors take only 8-bit pictures. The
    // 24-bit Vantor collector takes 8-bit and 24-bit pictures mixed, but not 4-bit ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error);
        TCollectResult r = c.Collect(c.Entries, nullptr);
        EXPECT_EQ(r.Error, c.Error);
        EXPECT_EQ(bool(r.Pattern), c.Error.empty());
        EXPECT_EQ(bool(r.Sheet), c.Error.empty());
    }
}

TEST_F(PatMake, ProgressBeforeEachPictureAndCancel) {
    fs::path a = Picture("a.bmp", 32, 32, 24, FourCells);
    std::vector<std::pair<int, std::int32_t>> seen;
    TCollectResult r =
        CollectVantorPatternCells({Entry(4, a), Entry(8, a), Entry(9, Dir / "none.bmp")},
                                  [&](int position, std::int32_t number, const fs::path& path, bool& cancel) {
                                      // position is the entry's index in the list and number its
                                      // Number. Setting cancel on entry 9 stops the run before
                                      // that missing file is opened, so no error is reported.
                                      seen.emplace_back(position, number);
                                      EXPECT_FALSE(cancel);
                                      if (number == 9) cancel = true;
                                      EXPECT_EQ(path.parent_path(), Dir.Path());
                                  });
    EXPECT_TRUE(r.Cancelled); // before the missing picture is even opened
    EXPECT_EQ(r.Error, "");
    EXPECT_FALSE(r.Pattern);
    // A small picture is asked about exactly once.
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::int32_t>>{{0, 4}, {1, 8}, {2, 9}}));
}

// Within a large picture the callback is asked again, with the same arguments, every
// CellsBetweenAsks cells, so a cancel acts before the picture is done; a small one is asked once.
TEST_F(PatMake, CancelActsWithinALargePicture) {
    // x ^ y indexes over 2048 x 1024 pixels give 128 x 64 = 8192 cells, so the asks inside the
    // picture come after 4096 and after 8192 cells.
    fs::path large =
        Picture("large.bmp", 2048, 1024, 8, [](int x, int y) { return static_cast<std::uint32_t>(x ^ y); });
    fs::path small = Picture("small.bmp", 32, 32, 8, FourCells);
    for (const bool cancelWithin : {false, true}) {
        std::vector<std::pair<int, std::int32_t>> seen;
        TCollectResult r = CollectVantorPatternCells256(
            {Entry(1, small), Entry(2, large)}, [&](int position, std::int32_t number, const fs::path&, bool& cancel) {
                seen.emplace_back(position, number);
                // The third ask is the first one inside the large picture, so cancelling there
                // stops it midway.
                cancel = cancelWithin && seen.size() == 3;
            });
        // 2048 x 1024 pixels are 128 x 64 = 8192 cells: asked before the picture and after 4096 and 8192 cells.
        const std::vector<std::pair<int, std::int32_t>> asked = {{0, 1}, {1, 2}, {1, 2}, {1, 2}};
        if (cancelWithin) {
            EXPECT_TRUE(r.Cancelled);
            EXPECT_EQ(r.Error, "");
            EXPECT_FALSE(r.Pattern);
            // Nothing is asked after the cancel.
            EXPECT_EQ(seen, (std::vector<std::pair<int, std::int32_t>>(asked.begin(), asked.begin() + 3)));
        } else {
            EXPECT_FALSE(r.Cancelled);
            EXPECT_EQ(r.Error, "");
            EXPECT_EQ(seen, asked);
        }
    }
}

// The 8-bit picture converted to 24 bits gives the colour of its table entries; an 8-bit collector
// keeps indexes and the first picture's table.
TEST_F(PatMake, EightBitPictures) {
    // Index x + y makes pixel (0, 1) of cell 0 index 1, and pixel (0, 0) index 0, the key.
    fs::path gray = Picture("gray.bmp", 32, 16, 8, [](int x, int y) { return static_cast<std::uint32_t>(x + y); });
    TCollectResult r24 = CollectPatternCells({Entry(1, gray)}, nullptr, 1);
    ASSERT_EQ(r24.Error, "");
    const std::uint8_t* row = r24.Sheet->ScanLineReadOnly(1); // cell 0, row 1, pixel 0: index 1
    // The 24-bit sheet stores blue, green, red: the colour of table entry 1.
    EXPECT_EQ(row[0], Table[1].Blue);
    EXPECT_EQ(row[1], Table[1].Green);
    EXPECT_EQ(row[2], Table[1].Red);
    TCollectResult r8 = CollectPatternCells256({Entry(1, gray)}, nullptr, 1);
    ASSERT_EQ(r8.Error, "");
    EXPECT_EQ(r8.Sheet->ScanLineReadOnly(1)[0], 1);
    // The 8-bit sheet takes the palette of the first picture.
    EXPECT_EQ(r8.Sheet->ImageColorTable(), Table);
    EXPECT_EQ(r8.Sheet->ScanLineReadOnly(0)[17 * 16], 0); // beyond the cells: the key index
}

// A run-length compressed 8-bit picture is expanded before cutting.
TEST_F(PatMake, Rle8PicturesAreExpanded) {
    std::vector<std::uint8_t> rle;
    // Each row is an encoded run {16, index} followed by the end-of-line code {0, 0}; the {0, 1}
    // after the loop ends the bitmap.
    for (int y = 15; y >= 0; --y) { // rows bottom-up; row y (from the top) holds index y
        rle.insert(rle.end(), {16, static_cast<std::uint8_t>(y), 0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    // A 14-byte file header, a 40-byte info header and 256 four-byte palette entries. The standard
    // BMP fields set below are file size, pixel offset, header size, width, height, planes, bit
    // count, compression and image size.
    std::vector<std::uint8_t> file(14 + 40 + 1024);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size() + rle.size()));
    put32(10, static_cast<std::uint32_t>(file.size()));
    put32(14, 40);
    put32(18, 16);
    put32(22, 16);
    file[26] = 1;
    file[28] = 8;
    put32(30, 1); // BI_RLE8
    put32(34, static_cast<std::uint32_t>(rle.size()));
    // Only the blue byte of each entry is set, to its own index, so all entries differ.
    for (int i = 0; i < 256; ++i) file[54 + 4 * i] = static_cast<std::uint8_t>(i);
    file.insert(file.end(), rle.begin(), rle.end());
    fs::path path = Dir / "rle.bmp";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // The 16-wide picture is centred on 160, at x = 152, so its column 5 is column 8 + 5 of sheet
    // cell 0, and that column's row y holds index y.
    TCollectResult r = CollectVantorPatternCells256({Entry(1, path)}, nullptr);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Pattern->Count(), 1);
    // The picture straddles the grid: its left half is the right half of cell 0.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(r.Sheet->ScanLineReadOnly(y)[8 + 5], y);
}

// A 32 x 32 RLE8 picture of four cells of the indexes base + 1 .. base + 4; its top-left pixel is
// passed over by a delta and is the key index 0.
fs::path WriteRlePicture(const fs::path& path, std::uint8_t base) {
    test::TBmpFixture s;
    s.Width = 32;
    s.Height = 32;
    s.Compression = 1;
    for (int i = 0; i < 256; ++i)
        s.Table.push_back(
            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7)});
    // Stored row y holds two runs of 16, left and left + 1: base + 1 and base + 2 in the bottom
    // half, base + 3 and base + 4 in the top half.
    for (int y = 0; y < 32; ++y) { // stored rows, from the bottom
        const std::uint8_t left = static_cast<std::uint8_t>(base + 1 + 2 * (y / 16));
        // The top row, stored last, starts with the delta {0, 2, 1, 0}. This skips one pixel,
        // which stays index 0, so only 15 pixels of left follow.
        if (y == 31)
            s.Pixels.insert(s.Pixels.end(), {0, 2, 1, 0, 15, left});
        else
            s.Pixels.insert(s.Pixels.end(), {16, left});
        s.Pixels.insert(s.Pixels.end(), {16, static_cast<std::uint8_t>(left + 1), 0, 0});
    }
    s.Pixels.insert(s.Pixels.end(), {0, 1});
    const std::vector<std::uint8_t> bytes = test::BuildBmp(s);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A picture named by many entries is read and expanded once in a run, and every naming cuts the
// same cells; expanding it again for each naming multiplied the cost of a large picture.
TEST_F(PatMake, APictureNamedManyTimesIsDecodedOncePerRun) {
    // a and b differ only in base, so b's cells are new. Entry 4 reaches a through a "."
    // component, and the test expects that name to count as the same picture.
    const fs::path a = WriteRlePicture(Dir / "a.bmp", 0), b = WriteRlePicture(Dir / "b.bmp", 10);
    const TBitmapListEntries entries = {Entry(1, a), Entry(2, b), Entry(3, a), Entry(4, Dir / "." / "a.bmp"),
                                        Entry(5, b), Entry(6, a)};
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.Name);
        const std::int64_t before = RleExpansions();
        TCollectResult r = kind.Collect(entries, nullptr);
        ASSERT_EQ(r.Error, "");
        // Two expansions in all, one per distinct file, however many entries name it.
        EXPECT_EQ(RleExpansions() - before, 2);
        ASSERT_EQ(r.Pattern->Count(), 6);
        for (int i : {2, 3, 5}) EXPECT_EQ(Runs(r.Pattern->Frames(i)), Runs(r.Pattern->Frames(0))) << i;
        EXPECT_EQ(Runs(r.Pattern->Frames(4)), Runs(r.Pattern->Frames(1)));
        EXPECT_EQ(Runs(r.Pattern->Frames(0)), (std::vector<TRun>{{0, 2, 144, 208}, {2, 2, 144, 224}}));
        // b's four cells follow a's on the sheet as cells 4 to 7, at the same positions.
        EXPECT_EQ(Runs(r.Pattern->Frames(1)), (std::vector<TRun>{{4, 2, 144, 208}, {6, 2, 144, 224}}));
    }
}

} // namespace
} // namespace quillon
