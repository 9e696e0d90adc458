/*
 * Tests the DIB picture class and the pixel-format helpers it uses, against bitmap files built
 * byte by byte. Most tests describe a file in a TBmpFixture, turn it into bytes with BuildBmp,
 * load it through a memory stream with Read, and compare rows from ScanLineReadOnly. Row 0 of
 * ScanLineReadOnly is the top of the picture, while the file stores rows bottom first unless its
 * height is negative. RLE pictures stay compressed after a read until Decompress or a writable
 * ScanLine expands them, so tests call one of these before checking pixels. Round trips go through
 * Write and back to Read.
 */
#include "DIB.h"
#include "BmpFixtures.h"
#include "HostileFixtures.h"
#include "Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

using namespace quillon;
using namespace quillon::test;

namespace {

// Any exception thrown by LoadFromStream passes straight to the caller, which is how the refusal
// tests observe it.
TDIB Read(const std::vector<std::uint8_t>& bytes) {
    TMemoryStream stream(bytes);
    TDIB dib;
    dib.LoadFromStream(stream);
    return dib;
}

// Saves into an empty memory stream and returns all of its bytes, so the result is a whole file
// that Read can take back.
std::vector<std::uint8_t> Write(const TDIB& dib) {
    TMemoryStream stream;
    dib.SaveToStream(stream);
    return stream.Bytes();
}

// Reads a little-endian 32-bit field, such as offset 2 (file size), 10 (pixel offset) or 30
// (compression). The top byte is widened before its shift because a byte of 128 or more, shifted
// 24 places as an int, would overflow.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A picture of random pixels and colour table.
TDIB RandomDIB(int width, int height, int bits, TDIBPixelFormat format, std::mt19937& random) {
    TDIB dib;
    // Table entries are filled before SetSize so that paletted depths take their colours from
    // them. The reserved byte is kept at 0.
    for (TRGBQuad& q : dib.ColorTable) q = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 0};
    dib.PixelFormat = format;
    dib.SetSize(width, height, bits);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib.ScanLine(y);
        // Every byte of each row is random, padding included, so the round-trip tests also check
        // that padding survives a write and a read.
        for (int i = 0; i < dib.WidthBytes(); ++i) row[i] = static_cast<std::uint8_t>(random());
    }
    return dib;
}

// Copies WidthBytes bytes, which is the whole padded row, so comparisons see the padding too. At 8
// bits and width 3 that is 4 bytes.
std::vector<std::uint8_t> RowBytes(const TDIB& dib, int y) {
    const std::uint8_t* row = dib.ScanLineReadOnly(y);
    return {row, row + dib.WidthBytes()};
}

// Dimensions are asserted rather than expected so the row loop never indexes past the smaller
// picture. Table entries past a's PaletteCount are not compared.
void ExpectSamePicture(const TDIB& a, const TDIB& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.BitCount(), b.BitCount());
    EXPECT_EQ(a.ImagePixelFormat(), b.ImagePixelFormat());
    for (int i = 0; i < a.Image().PaletteCount; ++i) EXPECT_EQ(a.ImageColorTable()[i], b.ImageColorTable()[i]) << i;
    for (int y = 0; y < a.Height(); ++y) EXPECT_EQ(RowBytes(a, y), RowBytes(b, y)) << y;
}

// Bit-field formats named by their red, green and blue widths. The first test checks the masks
// they give.
const TDIBPixelFormat F888 = MakeRGBBitFields(8, 8, 8);
const TDIBPixelFormat F555 = MakeRGBBitFields(5, 5, 5);
const TDIBPixelFormat F565 = MakeRGBBitFields(5, 6, 5);

// An RLE8 file of the given size and data, with a 256-entry colour table.
TBmpFixture Rle8Fixture(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> data) {
    TBmpFixture s;
    s.Width = width;
    s.Height = height;
    // 1 is the RLE8 compression code. Callers switch to 2 (RLE4) along with 4 bits and 16 entries.
    s.Compression = 1;
    s.Table.resize(256);
    s.Pixels = std::move(data);
    return s;
}

} // namespace

TEST(PixelFormat, MasksShiftsAndPacking) {
    EXPECT_EQ(F565.RBitMask, 0xF800u);
    EXPECT_EQ(F565.GBitMask, 0x7E0u);
    EXPECT_EQ(F565.BBitMask, 0x1Fu);
    EXPECT_EQ(F555.RBitMask, 0x7C00u);
    EXPECT_EQ(F888.RBitMask, 0xFF0000u);
    EXPECT_EQ(MakeRGBBitFieldsFromMasks(0x1F, 0x7E0, 0xF800), F565) << "masks reduce to widths";
    // Packing keeps the top bits of each 8-bit value: 255 gives red 31 at bit 11 (0xF800), 128
    // gives green 32 at bit 5 (0x400), and 8 gives blue 1, which together make 0xFC01.
    EXPECT_EQ(PackRGB(F565, 255, 128, 8), 0xFC01u);
    EXPECT_EQ(UnpackRGB(F565, 0xFFFF), (TRGB{255, 255, 255}));
    EXPECT_EQ(UnpackRGB(F565, 0xF800), (TRGB{255, 0, 0}));
    EXPECT_EQ(UnpackRGB(F555, 0x0210), (TRGB{0, 132, 132})) << "10000 widens to 10000100";
    // Unpacking repeats a field's top bits into the low bits it lacks: red 11000 becomes 0xC6,
    // green 000100 becomes 0x10 and blue 11011 becomes 0xDE.
    EXPECT_EQ(UnpackRGB(F565, 0xC09B), (TRGB{0xC6, 0x10, 0xDE}));
    EXPECT_EQ(UnpackRGB(F888, 0x123456), (TRGB{0x12, 0x34, 0x56}));
    TDIBPixelFormat odd = MakeRGBBitFieldsFromMasks(0, 0xFFFFFFFF, 0); // no undefined shift
    EXPECT_EQ(odd.GBitCount, 32u);
    // Judging by these entries, the top three bits of an index select red, the next three green
    // and the low two blue. So 0x03 is full blue and 0x20 is red level 1 of 7, giving 255 / 7 =
    // 36.
    TColorTable t = MakeRGBPalette(3, 3, 2);
    EXPECT_EQ(t[0xFF], (TRGBQuad{255, 255, 255, 0}));
    EXPECT_EQ(t[0x20], (TRGBQuad{0, 0, 36, 0}));
    EXPECT_EQ(t[0x03], (TRGBQuad{255, 0, 0, 0}));
}

TEST(DIBFiles, ReadOfWriteIsIdentityForEveryDepth) {
    std::mt19937 random(11);
    // Expected offsets are 14 + 40 header bytes plus the table. That table is 2, 16 or 256 entries
    // of 4 bytes for 1, 4 and 8 bits (62, 118, 1078), three 4-byte masks for 16 and 32 bits (66),
    // and nothing for 24 bits (54). Compression 3 marks the mask formats.
    struct Case {
        int bits;
        TDIBPixelFormat format;
        std::uint32_t pixelOffset;
        std::uint32_t compression;
    } cases[] = {{1, F888, 62, 0},  {4, F888, 118, 0}, {8, F888, 1078, 0}, {16, F555, 66, 3},
                 {16, F565, 66, 3}, {24, F888, 54, 0}, {32, F888, 66, 3}};
    for (const Case& c : cases)
        for (int width : {1, 3, 13}) {
            TDIB dib = RandomDIB(width, 5, c.bits, c.format, random);
            std::vector<std::uint8_t> bytes = Write(dib);
            EXPECT_EQ(Le32(bytes, 10), c.pixelOffset) << c.bits;
            // The file header's size field must equal the written length.
            EXPECT_EQ(Le32(bytes, 2), bytes.size());
            // Offset 30 is the info header's compression field (14 + 16).
            EXPECT_EQ(Le32(bytes, 14 + 16), c.compression);
            TDIB back = Read(bytes);
            ExpectSamePicture(back, dib);
            // Rewriting the picture that was read must reproduce the same bytes exactly.
            EXPECT_EQ(Write(back), bytes);
        }
}

TEST(DIBFiles, CoreHeaderReadsThreeBytesPerEntry) {
    TBmpFixture s;
    // A 12-byte core header carries 3-byte table entries with no reserved byte. The reader must
    // still yield 4-byte entries with 0 reserved, as entry 200 shows: {200, 55, 7} reads as {200,
    // 55, 7, 0}.
    s.HeaderSize = 12;
    s.Width = 3;
    s.Height = 2;
    s.BitCount = 8;
    for (int i = 0; i < 256; ++i) s.Table.push_back({std::uint8_t(i), std::uint8_t(255 - i), 7});
    // Width 3 at 8 bits pads each stored row to 4 bytes. The file lists the bottom row first, so
    // ScanLine 0 gets the second stored row.
    s.Pixels = {1, 2, 3, 0, /* top row: */ 4, 5, 6, 0};
    TDIB dib = Read(BuildBmp(s));
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.ImageColorTable()[200], (TRGBQuad{200, 55, 7, 0}));
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{4, 5, 6, 0}));
    EXPECT_EQ(RowBytes(dib, 1), (std::vector<std::uint8_t>{1, 2, 3, 0}));
}

TEST(DIBFiles, TopDownReadsLikeBottomUp) {
    TBmpFixture s;
    s.Width = 2;
    s.Height = 3;
    s.BitCount = 24;
    s.Pixels = {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4, 4, 4, 0, 0, 5, 5, 5, 6, 6, 6, 0, 0};
    TDIB up = Read(BuildBmp(s));
    // A negative height marks rows stored top first. The two copies swap the first and last 8-byte
    // rows, and the middle row stays, so the same picture is described in that order.
    s.Height = -3;
    std::vector<std::uint8_t> rows = s.Pixels;
    std::copy(rows.begin() + 16, rows.end(), s.Pixels.begin());
    std::copy(rows.begin(), rows.begin() + 8, s.Pixels.begin() + 16);
    TDIB down = Read(BuildBmp(s));
    EXPECT_EQ(down.Height(), 3);
    ExpectSamePicture(down, up);
    EXPECT_EQ(RowBytes(down, 0)[0], 5) << "ScanLine 0 is the top row";
}

TEST(DIBFiles, BitFields) {
    TBmpFixture s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 16;
    s.Compression = 3;
    s.Masks = {0xF800, 0x7E0, 0x1F};
    // Read little-endian, these are 0xF800 and 0x07E0: pure red and pure green under the 5-6-5
    // masks.
    s.Pixels = {0x00, 0xF8, 0xE0, 0x07};
    TDIB dib = Read(BuildBmp(s));
    EXPECT_EQ(dib.ImagePixelFormat(), F565);
    const std::uint8_t* row = dib.ScanLineReadOnly(0);
    EXPECT_EQ(UnpackRGB(dib.ImagePixelFormat(), row[0] | row[1] << 8), (TRGB{255, 0, 0}));
    EXPECT_EQ(UnpackRGB(dib.ImagePixelFormat(), row[2] | row[3] << 8), (TRGB{0, 255, 0}));

    // Without masks, a 16-bit file is read as 5-5-5.
    s.Compression = 0;
    s.Masks.clear();
    EXPECT_EQ(Read(BuildBmp(s)).ImagePixelFormat(), F555) << "16-bit BI_RGB";

    s.Compression = 3;
    // These 4-4-4 masks are refused with EInvalidGraphicOperation carrying exactly this message.
    s.Masks = {0xF00, 0xF0, 0xF};
    try {
        Read(BuildBmp(s));
        FAIL();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "不正なピクセルフォーマットです");
    }
    // All-zero masks, masks that overlap, and masks reaching past 16 bits are refused as well.
    for (auto masks :
         {std::vector<std::uint32_t>{0, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {1, 0x80000000u, 1}}) {
        s.Masks = masks;
        EXPECT_THROW(Read(BuildBmp(s)), EInvalidGraphicOperation);
    }

    s.BitCount = 32;
    s.Masks = {0xFF, 0xFF00, 0xFF0000};
    s.Pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(Read(BuildBmp(s)).ImagePixelFormat(), F888) << "mask order is not kept, only widths";
}

TEST(DIBFiles, ColourCounts) {
    TBmpFixture s;
    s.Width = 1;
    s.Height = 1;
    s.BitCount = 24;
    // ClrUsed 2 at 24 bits puts two table entries between the header and the pixels, and the
    // reader must pass over them.
    s.ClrUsed = 2;
    s.Table = {{9, 9, 9}, {8, 8, 8}};
    s.Pixels = {10, 20, 30, 0};
    EXPECT_EQ(RowBytes(Read(BuildBmp(s)), 0), (std::vector<std::uint8_t>{10, 20, 30, 0})) << "entries skipped";
    s.BitCount = 8;
    // ClrUsed 3 at 8 bits stores only three entries, and pixel value 2 takes the third.
    s.ClrUsed = 3;
    s.Table = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    s.Pixels = {2, 0, 0, 0};
    TDIB dib = Read(BuildBmp(s));
    EXPECT_EQ(dib.ImageColorTable()[2], (TRGBQuad{7, 8, 9, 0}));
    EXPECT_EQ(dib.ImageColorTable()[3], TRGBQuad{}) << "entries not read are 0";
    // 257 entries are more than 8 bits can index, so the read is refused with EInvalidGraphic.
    s.ClrUsed = 257;
    s.Table.resize(257);
    EXPECT_THROW(Read(BuildBmp(s)), EInvalidGraphic);
}

TEST(DIBFiles, Rle8) {
    TBmpFixture s;
    s.Width = 6;
    s.Height = 3;
    s.BitCount = 8;
    s.Compression = 1;
    s.Table.resize(256);
    s.Pixels = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, // row 0: 7 7 7 1 2 3 (absolute run padded)
                0, 2, 3, 1, 2, 9,             // delta: 3 right, 1 up; row 2 at x 3: 9 9
                0, 1};
    // Reading keeps the RLE data as it is, so Compressed stays true until pixels are asked for
    // writably.
    TDIB dib = Read(BuildBmp(s));
    EXPECT_TRUE(dib.Compressed());
    std::vector<std::uint8_t> bytes = BuildBmp(s);
    EXPECT_EQ(Write(dib), bytes) << "untouched RLE data is written back";
    // Asking for one writable row expands the whole picture.
    dib.ScanLine(0);
    EXPECT_FALSE(dib.Compressed());
    // Stored row 0, the bottom, is ScanLine 2. The padded absolute run ends at x 6; the
    // end-of-line and the delta then move to x 3 of the top row, where the run of two 9s lands.
    EXPECT_EQ(RowBytes(dib, 2), (std::vector<std::uint8_t>{7, 7, 7, 1, 2, 3, 0, 0}));
    EXPECT_EQ(RowBytes(dib, 1), (std::vector<std::uint8_t>(8, 0)));
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{0, 0, 0, 9, 9, 0, 0, 0}));
}

TEST(DIBFiles, Rle4) {
    TBmpFixture s;
    s.Width = 7;
    s.Height = 2;
    s.BitCount = 4;
    s.Compression = 2;
    s.Table.resize(16);
    // An absolute run of 3 nibbles takes 2 bytes, 0xAB and 0xC0, with 0xC0's low nibble unused.
    // Since 2 is even, no pad byte follows.
    s.Pixels = {5, 0x12, 0, 3, 0xAB, 0xC0, 0, 0, 3, 0xEF, 0, 1};
    TDIB dib = Read(BuildBmp(s));
    dib.Decompress();
    // Row from the bottom: 1 2 1 2 1 A B C -> clipped at width 7; next row E F E.
    EXPECT_EQ(RowBytes(dib, 1), (std::vector<std::uint8_t>{0x12, 0x12, 0x1A, 0xB0}));
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{0xEF, 0xE0, 0, 0}));
}

TEST(DIBFiles, RleStopsAtThePicturesEdge) {
    TBmpFixture s;
    s.Width = 2;
    s.Height = 2;
    s.BitCount = 8;
    s.Compression = 1;
    s.Table.resize(256);
    // A run of 255 ones is cut to the 2-pixel row, and a delta of 255 to the right lands outside
    // the picture. The end-of-lines then carry y past both rows, so the run of 9s, the delta of
    // 255 up and the absolute run whose bytes are cut short change nothing and raise no error.
    s.Pixels = {255, 1, 0, 2, 255, 0, 0, 0, 0, 0, 0, 0, 9, 2, 0, 2, 0, 255, 0, 4, 1, 2};
    TDIB dib = Read(BuildBmp(s));
    dib.Decompress();
    EXPECT_EQ(RowBytes(dib, 1), (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// End-of-line, delta and an early end-of-picture pass over pixels, so RLE data far shorter than its
// picture is valid: such pictures must read, every pixel the data passes over being colour 0 (they
// were once refused as claiming more pixels than their data could write).
TEST(DIBFiles, RlePicturesThatSkipPixelsRead) {
    std::vector<std::uint8_t> sheet; // a 10-pixel run on every 20th row, every row a bare end-of-line
    for (int y = 0; y < 480; ++y) {
        if (y % 20 == 0) sheet.insert(sheet.end(), {10, 5});
        sheet.insert(sheet.end(), {0, 0});
    }
    sheet.insert(sheet.end(), {0, 1});
    struct Case {
        const char* name;
        TBmpFixture file;
        // Gives the expected index for x on a stored row counted from the bottom, which is the
        // order the RLE data writes rows in.
        std::function<std::uint8_t(int x, int storedRow)> pixel;
    } cases[] = {
        {"bare end-of-lines", Rle8Fixture(640, 480, sheet),
         [](int x, int y) -> std::uint8_t { return y % 20 == 0 && x < 10 ? 5 : 0; }},
        {"delta 200 right, 100 up, then a run", Rle8Fixture(300, 200, {0, 2, 200, 100, 30, 9, 0, 1}),
         [](int x, int y) -> std::uint8_t { return y == 100 && x >= 200 && x < 230 ? 9 : 0; }},
        {"only an end-of-picture", Rle8Fixture(100, 100, {0, 1}), [](int, int) -> std::uint8_t { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDIB dib = Read(BuildBmp(c.file));
        ASSERT_EQ(dib.Width(), c.file.Width);
        ASSERT_EQ(dib.Height(), c.file.Height);
        dib.Decompress();
        for (int y = 0; y < dib.Height(); ++y) {
            std::vector<std::uint8_t> expected(static_cast<std::size_t>(dib.WidthBytes()), 0);
            for (int x = 0; x < dib.Width(); ++x) expected[static_cast<std::size_t>(x)] = c.pixel(x, y);
            // Stored row y is ScanLine Height - 1 - y. Expected rows are zero-padded to
            // WidthBytes, so the padding must be 0 too.
            ASSERT_EQ(RowBytes(dib, dib.Height() - 1 - y), expected) << "stored row " << y;
        }
    }
}

// 278 bytes claiming 16,121,864 x 3 pixels, within the size rule: the picture reads, and asking for
// its pixels again and again expands it once.
TEST(DIBFiles, ALargeRlePictureIsExpandedOnce) {
    TDIB dib = Read(HostileRle(4, 16121864, 3, 278));
    ASSERT_EQ(dib.Width(), 16121864);
    ASSERT_EQ(dib.Height(), 3);
    // RleExpansions is a running count, so only its difference across these calls is checked.
    const std::int64_t before = RleExpansions();
    dib.Decompress();
    dib.ScanLine(2);
    dib.Decompress();
    dib.PBits();
    // The first Decompress expands the picture; the writable ScanLine, the second Decompress and
    // PBits that follow find it already expanded.
    EXPECT_EQ(RleExpansions() - before, 1);
    const std::uint8_t* row = dib.ScanLineReadOnly(0);
    // Every byte of the top row, padding included, must be 0.
    EXPECT_TRUE(std::all_of(row, row + dib.WidthBytes(), [](std::uint8_t b) { return b == 0; }));
}

// The pixels start where the file header's offset says: filler before them is passed over, so the
// same picture with and without a gap reads alike (it once read shifted by the gap, with no error).
TEST(DIBFiles, PixelsStartAtTheFileHeadersOffset) {
    TBmpFixture eight;
    eight.Width = 3;
    eight.Height = 2;
    eight.Table = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    eight.ClrUsed = 3;
    eight.Pixels = {0, 1, 2, 0, 2, 1, 0, 0};
    TBmpFixture direct;
    direct.Width = 2;
    direct.Height = 2;
    direct.BitCount = 24;
    direct.Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    TBmpFixture topDown = direct;
    topDown.Height = -2;
    const TBmpFixture rle = Rle8Fixture(6, 2, {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 2, 9, 0, 1});
    // Paletted, 24-bit bottom-up, top-down and RLE8 pictures are each read with and without filler
    // before their pixels. Gaps of 1, 4 and 7 bytes include lengths that break 4-byte alignment.
    for (const TBmpFixture& plain : {eight, direct, topDown, rle}) {
        for (const std::vector<std::uint8_t>& gap :
             {std::vector<std::uint8_t>{0xEE}, std::vector<std::uint8_t>(4, 0xEE), std::vector<std::uint8_t>(7, 1)}) {
            TBmpFixture gapped = plain;
            gapped.Gap = gap;
            TDIB expected = Read(BuildBmp(plain)), got = Read(BuildBmp(gapped));
            // Decompress expands the RLE case so its rows compare as pixels.
            expected.Decompress();
            got.Decompress();
            ExpectSamePicture(got, expected);
        }
    }
    // The preview's 8-bit reader starts there too.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quillon-gap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bmp");
    const auto readPaletted = [&path](const std::vector<std::uint8_t>& bytes, TPaletted8Bitmap& bitmap) {
        // The ofstream is a temporary, closed at the end of this statement, so its bytes are
        // flushed before LoadFromFile opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bitmap.LoadFromFile(path);
    };
    TBmpFixture gappedEight = eight;
    gappedEight.Gap.assign(5, 0xEE);
    TPaletted8Bitmap paletted;
    ASSERT_TRUE(readPaletted(BuildBmp(gappedEight), paletted));
    const TDIB expected = Read(BuildBmp(eight));
    // PictureRow(y) is compared with ScanLine y, so both count rows from the top. At one byte per
    // pixel, Width bytes cover the row.
    for (int y = 0; y < expected.Height(); ++y)
        EXPECT_TRUE(
            std::equal(paletted.PictureRow(y), paletted.PictureRow(y) + expected.Width(), expected.ScanLineReadOnly(y)))
            << y;
    // An offset into the headers or the colour table, or past the end, is refused by both.
    const std::vector<std::uint8_t> file = BuildBmp(eight);
    // Without a gap, the pixel offset equals the end of the colour table, so tableEnd - 1 is the
    // table's last byte.
    const std::uint32_t tableEnd = Le32(file, 10);
    // 0 points at the file header, 14 at the info header's start and 53 at its last byte (14 + 40
    // - 1). The last two values lie past the file's end.
    for (std::uint32_t offset :
         {0u, 14u, 53u, tableEnd - 1, static_cast<std::uint32_t>(file.size()) + 1, 0xFFFFFFFFu}) {
        std::vector<std::uint8_t> bytes = file;
        // Stores the offset little-endian into bytes 10 to 13, the file header's pixel-offset
        // field.
        for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
        try {
            Read(bytes);
            ADD_FAILURE() << offset;
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "不正な DIB です") << offset;
        }
        // The same offsets make the 8-bit preview reader return false.
        EXPECT_FALSE(readPaletted(bytes, paletted)) << offset;
    }
    std::filesystem::remove(path);
    // The offset counts from the file header's own start, wherever the stream holds the file.
    std::vector<std::uint8_t> embedded(5, 0xAA);
    TBmpFixture gapped = eight;
    gapped.Gap.assign(2, 0xEE);
    const std::vector<std::uint8_t> gappedFile = BuildBmp(gapped);
    // Five bytes precede the file, so with a 2-byte gap the pixels sit at 5 plus the stored
    // offset. The read must match the ungapped file.
    embedded.insert(embedded.end(), gappedFile.begin(), gappedFile.end());
    TMemoryStream stream(embedded);
    stream.SetPosition(5);
    TDIB got;
    got.LoadFromStream(stream);
    ExpectSamePicture(got, Read(file));
}

// RLE data expanded pixel by pixel, as the format describes it: the reference for the expander,
// which fills runs a byte at a time. Pixels by stored row (bottom first), one index each.
std::vector<std::uint8_t> ReferenceRle(int width, int height, bool fourBits, const std::vector<std::uint8_t>& data) {
    // One byte per pixel, all starting at 0, so pixels the data passes over stay colour 0.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
    std::int64_t x = 0, y = 0;
    // x and y may run past the picture: put drops those pixels but still advances x, which models
    // clipping at the right edge.
    const auto put = [&](std::uint8_t value) {
        if (x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = value;
        ++x;
    };
    // Stops when fewer than two bytes remain or once y has passed the last row.
    for (std::size_t pos = 0; pos + 2 <= data.size() && y < height;) {
        const std::uint8_t n = data[pos], v = data[pos + 1];
        pos += 2;
        if (n > 0) {
            // For 4 bits, an encoded run alternates the high and low nibble of v: n 5 with v 0x12
            // gives 1 2 1 2 1.
            for (int i = 0; i < n; ++i) put(fourBits ? (i % 2 == 0 ? v >> 4 : v & 15) : v);
        } else if (v == 0) {
            x = 0;
            ++y;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            // A delta that is cut short ends the data, just like an end-of-picture.
            if (pos + 2 > data.size()) break;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            // An absolute run of v pixels takes v bytes, or (v + 1) / 2 for nibbles, padded to an
            // even count: 3 pixels take 4 bytes at 8 bits and 2 at 4 bits.
            const std::size_t bytes = fourBits ? (v + 1u) / 2 : v;
            // Absolute bytes that are cut short end the data, so a truncated run writes nothing.
            if (pos + bytes > data.size()) break;
            for (int i = 0; i < v; ++i) {
                const std::uint8_t b = data[pos + (fourBits ? i / 2 : i)];
                put(fourBits ? (i % 2 == 0 ? b >> 4 : b & 15) : b);
            }
            pos += bytes + bytes % 2;
        }
    }
    return pixels;
}

TEST(DIBFiles, RleExpansionMatchesThePixelByPixelReference) {
    std::mt19937 random(46);
    // 400 random streams alternate between RLE8 and RLE4, over widths 1 to 37 and heights 1 to 6.
    for (int round = 0; round < 400; ++round) {
        const bool fourBits = round % 2 == 1;
        const int width = 1 + static_cast<int>(random() % 37), height = 1 + static_cast<int>(random() % 6);
        std::vector<std::uint8_t> data;
        for (int items = static_cast<int>(random() % 30); items > 0; --items) {
            switch (random() % 5) {
            case 0: data.insert(data.end(), {0, 0}); break;
            // Deltas stay small (0 to 5 right, 0 to 1 up), so later items often still land inside
            // the picture.
            case 1: data.insert(data.end(), {0, 2, std::uint8_t(random() % 6), std::uint8_t(random() % 2)}); break;
            case 2: {
                // Absolute counts start at 3 because 0, 1 and 2 after a zero byte are the
                // end-of-line, end-of-picture and delta codes.
                const std::uint8_t n = static_cast<std::uint8_t>(3 + random() % 20);
                data.insert(data.end(), {0, n});
                const std::size_t bytes = fourBits ? (n + 1u) / 2 : n;
                // Pad bytes are written by the same even-count rule the reference uses to skip
                // them.
                for (std::size_t i = 0; i < bytes + bytes % 2; ++i) data.push_back(static_cast<std::uint8_t>(random()));
                break;
            }
            // Encoded runs of up to 45 pixels can exceed the widest picture (37), which exercises
            // clipping.
            default: data.insert(data.end(), {std::uint8_t(1 + random() % 45), std::uint8_t(random())});
            }
        }
        if (random() % 2) data.insert(data.end(), {0, 1});
        // Empty RLE data is refused on read, as RefusedFiles shows, so an empty stream gets an
        // end-of-picture.
        if (data.empty()) data.insert(data.end(), {0, 1});
        TBmpFixture s = Rle8Fixture(width, height, data);
        if (fourBits) {
            s.BitCount = 4;
            s.Compression = 2;
            s.Table.resize(16);
        }
        TDIB dib = Read(BuildBmp(s));
        dib.Decompress();
        const std::vector<std::uint8_t> expected = ReferenceRle(width, height, fourBits, data);
        for (int y = 0; y < height; ++y) {
            // The reference lists rows bottom first, while ScanLine counts them from the top.
            const std::uint8_t* row = dib.ScanLineReadOnly(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                // For 4 bits, an even x is the byte's high nibble.
                const std::uint8_t got = fourBits ? (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15) : row[x];
                ASSERT_EQ(got, expected[static_cast<std::size_t>(y) * width + x])
                    << "round " << round << " pixel " << x << ", stored row " << y;
            }
        }
    }
}

// Paletted pictures of every depth converted to 24 bits give each pixel its entry's colour.
TEST(DIB, PalettedPicturesConvertTo24BitsThroughTheirTable) {
    std::mt19937 random(24);
    // Widths 1, 2, 7, 8, 9 and 33 end rows inside, at, and just past byte boundaries for 1 and 4
    // bits.
    for (int bits : {1, 4, 8}) {
        for (int width : {1, 2, 7, 8, 9, 33}) {
            TDIB dib = RandomDIB(width, 3, bits, F888, random);
            // The copy keeps the paletted pixels and table, so indexes can still be looked up
            // after dib is converted.
            const TDIB paletted = dib;
            dib.SetBitCount(24);
            for (int y = 0; y < 3; ++y) {
                const std::uint8_t* from = paletted.ScanLineReadOnly(y);
                const std::uint8_t* to = dib.ScanLineReadOnly(y);
                for (int x = 0; x < width; ++x) {
                    // 4-bit pixels take the high nibble first, and 1-bit pixels take the highest
                    // bit first.
                    const int index = bits == 8   ? from[x]
                                      : bits == 4 ? (x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 15)
                                                  : from[x / 8] >> (7 - x % 8) & 1;
                    const TRGBQuad& q = paletted.ImageColorTable()[index];
                    // Each 24-bit pixel is stored as blue, green, red.
                    EXPECT_EQ((std::vector<std::uint8_t>{to + 3 * x, to + 3 * x + 3}),
                              (std::vector<std::uint8_t>{q.Blue, q.Green, q.Red}))
                        << bits << " bits, " << width << " wide, " << x << ", " << y;
                }
            }
        }
    }
}

TEST(DIBFiles, RefusedFiles) {
    TBmpFixture good;
    good.Width = 2;
    good.Height = 2;
    good.BitCount = 8;
    good.Table.resize(256);
    // Each refused case below changes this 2x2, 256-entry file in one way.
    good.Pixels.assign(8, 1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Ten bytes cannot hold the 14-byte file header.
    cases.push_back({"ten bytes", std::vector<std::uint8_t>(10, 'B')});
    auto bytes = BuildBmp(good);
    // Replaces the signature's 'M' with 'A', which is enough for a refusal.
    bytes[1] = 'A';
    cases.push_back({"not BM", bytes});
    // The header sizes listed here are all refused, including 108 and 124; the 12- and 40-byte
    // headers used elsewhere are read.
    for (int size : {16, 52, 56, 64, 108, 124}) {
        TBmpFixture s = good;
        s.HeaderSize = size;
        cases.push_back({"header size", BuildBmp(s)});
    }
    // Codes 4 and 5 are refused, as is RLE8 on a 4-bit picture.
    for (std::uint32_t compression : {4u, 5u, 1u /* RLE8 of 4 bits */}) {
        TBmpFixture s = good;
        s.BitCount = 4;
        s.Table.resize(16);
        s.Compression = compression;
        cases.push_back({"compression", BuildBmp(s)});
    }
    {
        TBmpFixture s = good;
        s.Width = -2;
        cases.push_back({"negative width", BuildBmp(s)});
    }
    // A compressed picture's size is its data's length: without a byte of data it would read as empty.
    cases.push_back({"RLE data without a byte", BuildBmp(Rle8Fixture(1, 1, {}))});
    for (const Case& c : cases) {
        try {
            Read(c.bytes);
            ADD_FAILURE() << c.name;
        } catch (const EInvalidGraphic& e) {
            // Every one of these throws EInvalidGraphic with the same message.
            EXPECT_EQ(e.Message(), "不正な DIB です") << c.name;
        }
    }
    TBmpFixture s = good;
    // A depth of 2 is refused with EInvalidGraphicOperation, whose message names the bit count.
    s.BitCount = 2;
    s.Table.resize(4);
    try {
        Read(BuildBmp(s));
        FAIL();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "不正なビット数です (2)");
    }
    s = good;
    // 8192 x 8192 at 24 bits promises 201,326,592 pixel bytes while the file holds only 8, so the
    // read fails with EReadError.
    s.Width = 8192;
    s.Height = 8192;
    s.BitCount = 24;
    EXPECT_THROW(Read(BuildBmp(s)), EReadError) << "pixels promised but not present";
}

TEST(DIBFiles, FailedReadKeepsThePictureAndEmptyStreamChangesNothing) {
    std::mt19937 random(3);
    TDIB dib = RandomDIB(4, 4, 8, F888, random);
    std::vector<std::uint8_t> before = Write(dib);
    // Each prefix of a valid file, from 0 bytes up to one byte short of the whole, is loaded into
    // the same picture.
    for (std::size_t n = 0; n < before.size(); ++n) {
        TMemoryStream stream(std::vector<std::uint8_t>(before.begin(), before.begin() + n));
        try {
            dib.LoadFromStream(stream);
            // Only an empty stream or a bare 14-byte file header may load; any other prefix must
            // throw.
            ASSERT_TRUE(n == 0 || n == 14) << n;
            if (n == 14) {
                EXPECT_TRUE(dib.Empty()) << "a file header alone reads as an empty picture";
                // Restores the picture so the byte comparison below still checks against the
                // original.
                dib = Read(before);
            }
        } catch (const EInvalidGraphic&) {
        } catch (const EReadError&) {
        }
        // Whether the load threw or read nothing, the picture must still write the original bytes.
        ASSERT_EQ(Write(dib), before) << n;
    }
}

TEST(DIB, SharingAndCopyOnWrite) {
    std::mt19937 random(4);
    TDIB a = RandomDIB(3, 3, 24, F888, random);
    TDIB b;
    // Assign makes b share a's image. A writable ScanLine on b then gives b its own copy, so a
    // keeps its bytes.
    b.Assign(a);
    EXPECT_EQ(&a.Image(), &b.Image());
    b.ScanLine(1)[0] ^= 0xFF;
    EXPECT_NE(&a.Image(), &b.Image());
    EXPECT_NE(RowBytes(a, 1), RowBytes(b, 1));
    b.Assign(a);
    b.ScanLineReadOnly(1)[0] ^= 0xFF;
    EXPECT_EQ(RowBytes(a, 1), RowBytes(b, 1)) << "a read-only row is shared";
    try {
        // Rows run from 0 to Height - 1. Index 3 of a 3-row picture is refused, with a message
        // naming the index.
        a.ScanLine(3);
        FAIL();
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "スキャンラインのインデックスが範囲を越えました (3)");
    }
    EXPECT_THROW(a.ScanLineReadOnly(-1), EInvalidGraphicOperation);
}

TEST(DIB, SizesAndBitCounts) {
    TDIB dib;
    EXPECT_TRUE(dib.Empty());
    // Setting a width on an empty picture gives it height 1 and 8 bits.
    dib.SetWidth(5);
    EXPECT_EQ(dib.Height(), 1);
    EXPECT_EQ(dib.BitCount(), 8);
    const TDIBSharedImage* image = &dib.Image();
    // SetSize with the current width, height and bit count keeps the same image object.
    dib.SetSize(5, 1, 8);
    EXPECT_EQ(&dib.Image(), image) << "same values keep the image";
    dib.SetSize(5, 1, 32);
    image = &dib.Image();
    dib.PixelFormat = F565;
    // At 32 bits, a 5-6-5 pixel format is refused.
    EXPECT_THROW(dib.SetSize(5, 1, 32), EInvalidGraphicOperation);
    dib.PixelFormat = F888;
    // A height of zero empties the picture.
    dib.SetHeight(0);
    EXPECT_TRUE(dib.Empty());
    // 7 is not an accepted bit count.
    EXPECT_THROW(dib.SetSize(2, 2, 7), EInvalidGraphicOperation);
}

TEST(DIB, ConvertBitCount) {
    TDIB dib;
    // Entries 1 and 2 are set before SetSize so the 8-bit picture uses them.
    dib.ColorTable[1] = {10, 20, 30, 0};
    dib.ColorTable[2] = {250, 250, 250, 0};
    dib.SetSize(2, 1, 8);
    dib.ScanLine(0)[0] = 1;
    dib.ScanLine(0)[1] = 2;
    TDIB same(dib);
    // Converting to the current depth keeps the image shared with the copy.
    dib.SetBitCount(8);
    EXPECT_EQ(&dib.Image(), &same.Image());
    dib.SetBitCount(24);
    // At 24 bits each pixel takes its entry's three bytes, and 6 bytes pad to 8.
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{10, 20, 30, 250, 250, 250, 0, 0}));
    dib.PixelFormat = F565;
    // 5-6-5 keeps fewer bits than 8-8-8, so the pixel is compared after the same pack and unpack.
    dib.SetBitCount(16);
    EXPECT_EQ(UnpackRGB(F565, dib.ScanLineReadOnly(0)[2] | dib.ScanLineReadOnly(0)[3] << 8),
              UnpackRGB(F565, PackRGB(F565, 250, 250, 250)));
    dib.PixelFormat = F888;
    dib.SetBitCount(32);
    // Going through 32 bits to 1 bit, the pixel of 10, 20, 30 becomes 0 and the pixel of 250s
    // becomes 1. That 1 is bit 6 of the first byte, giving 0x40.
    dib.SetBitCount(1);
    EXPECT_EQ(dib.ScanLineReadOnly(0)[0], 0x40) << "dark pixel black, light pixel white";
    dib.SetBitCount(8);
    EXPECT_EQ(RowBytes(dib, 0), (std::vector<std::uint8_t>{0, 1, 0, 0})) << "indexes kept when growing";
    TDIB grey;
    grey.SetSize(1, 1, 8);
    grey.ScanLine(0)[0] = 200;
    grey.SetBitCount(4);
    // The 4-bit pixel sits in the high nibble, and its colour is looked up in the table the
    // conversion produced.
    TRGBQuad q = grey.ImageColorTable()[grey.ScanLineReadOnly(0)[0] >> 4];
    EXPECT_EQ(q, (TRGBQuad{255, 170, 255, 0})) << "nearest entry of the 1-2-1 table";
}

TEST(DIBFiles, HostileMutations) {
    std::mt19937 random(9);
    std::vector<std::vector<std::uint8_t>> sources;
    // Valid files of every depth, plus RLE8 and RLE4 pictures, serve as the sources for mutation.
    for (int bits : {1, 4, 8, 16, 24, 32})
        sources.push_back(Write(RandomDIB(5, 4, bits, bits == 16 ? F565 : F888, random)));
    TBmpFixture rle;
    rle.Width = 6;
    rle.Height = 3;
    rle.Compression = 1;
    rle.Table.resize(256);
    rle.Pixels = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 3, 1, 2, 9, 0, 1};
    sources.push_back(BuildBmp(rle));
    rle.BitCount = 4;
    rle.Compression = 2;
    rle.Table.resize(16);
    sources.push_back(BuildBmp(rle));
    for (const auto& source : sources)
        for (int round = 0; round < 300; ++round) {
            std::vector<std::uint8_t> bytes = source;
            // Each round makes one to four edits, half of them aimed at the first 64 bytes, where
            // the headers lie.
            for (int e = 1 + static_cast<int>(random() % 4); e > 0 && !bytes.empty(); --e) {
                const bool nearStart = random() % 2;
                const std::size_t at = random() % std::min<std::size_t>(bytes.size(), nearStart ? 64 : bytes.size());
                switch (random() % 4) {
                case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
                // 0xFF and 0x80 set high bits, which can turn sizes and counts into very large or
                // negative values.
                case 1: bytes[at] = random() % 2 ? 0xFF : 0x80; break;
                case 2: bytes.resize(at); break;
                default: bytes.insert(bytes.begin() + at, static_cast<std::uint8_t>(random())); break;
                }
            }
            TMemoryStream stream(bytes);
            TDIB dib;
            try {
                dib.LoadFromStream(stream);
            } catch (const EInvalidGraphic&) {
                continue;
            } catch (const EInvalidGraphicOperation&) {
                continue;
            } catch (const EReadError&) {
                continue;
            }
            // The product is taken in 64 bits so it cannot overflow an int. Pictures over 1 << 24
            // bytes of pixels are skipped; the rest have every row made writable, which expands
            // RLE, and are written, and none of this may throw.
            if (dib.Empty() || std::int64_t{dib.WidthBytes()} * dib.Height() > (1 << 24)) continue;
            for (int y = 0; y < dib.Height(); ++y) dib.ScanLine(y);
            Write(dib);
        }
}
