// Tiny picture files that ask for enormous pictures: every reader, conversion and collector refuses
// them before it allocates more than the picture-size rule allows.
#include "CharImages.h"
#include "FileSizeLimit.h"
#include "HostileFixtures.h"
#include "PatMake.h"
#include "PatMakeFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <new>
#include <sys/stat.h>

// The largest single allocation asked for since the last reset, seen through the replaced global
// allocation functions of this test program.
// The bytes held at most at once since the last reset are counted too.
namespace {
std::atomic<std::size_t> LargestAllocation{0};
std::atomic<std::size_t> HeldBytes{0}, MostHeldBytes{0};

void RaiseTo(std::atomic<std::size_t>& most, std::size_t size) {
    std::size_t seen = most.load();
    while (size > seen && !most.compare_exchange_weak(seen, size)) {
    }
}

void* Allocate(std::size_t size) {
    RaiseTo(LargestAllocation, size);
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    RaiseTo(MostHeldBytes, HeldBytes += malloc_usable_size(p));
    return p;
}

void Free(void* p) {
    if (p) HeldBytes -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

using namespace quillon;
using namespace quillon::test;
using quillon::testing::TTempDir;

namespace {

// The most any picture may cost, whether it is refused or read and converted: the rule's bytes,
// and room for the file's own bytes and the small objects around them.
constexpr std::size_t AllocationBound = static_cast<std::size_t>(MaxPictureBytes);
constexpr std::size_t HeldBound = AllocationBound + (std::size_t{1} << 20);

class HostilePictureFiles : public ::testing::Test {
protected:
    std::filesystem::path Write(const THostilePicture& picture) {
        std::filesystem::path path = Dir / picture.Name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.Bytes.data()),
                   static_cast<std::streamsize>(picture.Bytes.size()));
        return path;
    }
    TTempDir Dir;
};

TEST_F(HostilePictureFiles, EveryReaderRefusesWithinABoundedAllocation) {
    using TCollect = TCollectResult (*)(const TBitmapListEntries&, const TCollectProgress&);
    const std::vector<std::pair<const char*, TCollect>> collectors = {
        {"classic",
         [](const TBitmapListEntries& e, const TCollectProgress& p) { return CollectPatternCells(e, p, 1); }},
        {"classic 8-bit",
         [](const TBitmapListEntries& e, const TCollectProgress& p) { return CollectPatternCells256(e, p, 1); }},
        {"Vantor", CollectVantorPatternCells},
        {"Vantor 8-bit", CollectVantorPatternCells256},
    };
    for (const THostilePicture& picture : HostilePictures()) {
        SCOPED_TRACE(picture.Name);
        ASSERT_LT(picture.Bytes.size(), 1200u);
        const std::filesystem::path path = Write(picture);
        LargestAllocation = 0;
        MostHeldBytes = HeldBytes.load();

        TDIB dib;
        const std::int64_t expansions = RleExpansions();
        try {
            dib.LoadFromFile(path);
            // Only a picture within the rule may be read; cutting it into cells is what is refused.
            EXPECT_TRUE(PictureSizeAllowed(dib.Width(), dib.Height(), dib.BitCount()));
            dib.Decompress();
            dib.ScanLine(0);
            if (dib.BitCount() <= 8) dib.SetBitCount(24); // as the 24-bit collectors convert it
        } catch (const EInvalidGraphic&) {
        } catch (const EReadError&) {
        }
        EXPECT_LE(RleExpansions() - expansions, 1);
        TPaletted8Bitmap paletted;
        paletted.LoadFromFile(path);
        TCharSoftRender character;
        EXPECT_FALSE(character.LoadImage(path, nullptr));
        EXPECT_TRUE(character.Strip().GetBits() == nullptr);
        for (const auto& [name, collect] : collectors) {
            TBitmapListEntries entries(3);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                entries[i].Number = static_cast<std::int32_t>(i);
                entries[i].Path = path;
            }
            const std::int64_t before = RleExpansions();
            TCollectResult result = collect(entries, nullptr);
            EXPECT_FALSE(result.Error.empty()) << name;
            EXPECT_FALSE(result.Sheet) << name;
            EXPECT_LE(RleExpansions() - before, 1) << name;
        }
        EXPECT_LE(LargestAllocation.load(), AllocationBound);
        EXPECT_LE(MostHeldBytes.load(), HeldBound);
    }
}

TEST_F(HostilePictureFiles, TooLargeNamesTheSizeAndTheLimit) {
    const std::filesystem::path path = Write(HostilePictures().front());
    TDIB dib;
    try {
        dib.LoadFromFile(path);
        FAIL();
    } catch (const EPictureTooLarge& e) {
        EXPECT_EQ(e.Message(), "画像が大きすぎます (1431655766 x 1 ピクセル、8 ビット、上限 256 MB)");
    }
    TBitmapListEntry entry;
    entry.Number = 7;
    entry.Path = path;
    EXPECT_EQ(CollectVantorPatternCells({entry}, nullptr).Error,
              "\"No 7 のファイル\r\n\"" + path.string() + "\"は大きすぎて読み込めません\r\n" +
                  "画像が大きすぎます (1431655766 x 1 ピクセル、8 ビット、上限 256 MB)");
}

// A FIFO in a picture's or a pattern's place would block a reader that opened it by name until
// another process wrote to it: every picture and pattern reader refuses it at once, naming it.
TEST_F(HostilePictureFiles, SpecialFilesAreRefusedAtOnce) {
    const std::filesystem::path fifo = Dir / "fifo.bmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string named = "ファイル " + fifo.string() + " を開けません\n通常のファイルではありません";
    const std::vector<std::pair<const char*, std::function<void()>>> readers = {
        {"picture", [&] { TDIB().LoadFromFile(fifo); }},
        {"pattern", [&] { TVantorPattern().LoadFromFile(fifo); }},
    };
    for (const auto& [name, read] : readers) {
        try {
            read();
            ADD_FAILURE() << name;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), named) << name;
        }
    }
    EXPECT_FALSE(TPaletted8Bitmap().LoadFromFile(fifo));
    TBitmapListEntry entry;
    entry.Number = 3;
    entry.Path = fifo;
    EXPECT_EQ(CollectVantorPatternCells({entry}, nullptr).Error,
              "\"No 3 のファイル\r\n\"" + fifo.string() + "\"を開けません");
}

// The rule counts bytes: a paletted picture's own rows and those of its 24-bit form, a direct-colour
// picture's own rows; 8192 x 8192 at 8 bits (with its 24-bit form) or at 32 bits is the most.
TEST(PictureSizeRule, SizesAndConversions) {
    struct Case {
        std::int64_t Width, Height;
        int Bits;
        bool Allowed;
    };
    const Case cases[] = {
        {1, 1, 8, true},
        {8192, 8192, 24, true},
        {8192, 8192, 8, true}, // 64 MiB and its 24-bit form of 192 MiB
        {8192, 8192, 32, true},
        {8192, 8192, 1, true},
        {8192, 8192, 4, true},
        {8192, 8192, 16, true},
        {7100, 7100, 8, true},
        {7100, 7100, 32, true},
        {8193, 8192, 8, false},
        {8192, 8193, 8, false},
        {8193, 8192, 32, false},
        {8192, 8193, 32, false},
        {9458, 9458, 24, true}, // a 24-bit picture larger than 8192 x 8192 that costs less
        {9459, 9459, 24, false},
        {1, 33554432, 8, true}, // rows of one pixel take 4 bytes, and 4 more at 24 bits
        {1, 33554433, 8, false},
        {1, 67108864, 8, false}, // the pixel count alone once let this through at 512 MB
        {16121864, 3, 4, true},  // 23 MiB and 138 MiB at 24 bits
        {MaxPictureBytes, 1, 24, false},
        {0, 5, 8, false},
        {5, -1, 8, false},
        {5, 5, 0, false},
        {5, 5, 33, false},
        {1431655766, 1, 8, false},
        {INT64_MAX, INT64_MAX, 24, false},
        {std::int64_t{1} << 32, std::int64_t{1} << 32, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureSizeAllowed(c.Width, c.Height, c.Bits), c.Allowed)
            << c.Width << " x " << c.Height << " x " << c.Bits;
        if (c.Allowed || c.Width < 1 || c.Height < 1 || c.Width > INT32_MAX || c.Height > INT32_MAX ||
            (c.Bits != 8 && c.Bits != 24 && c.Bits != 32))
            continue;
        LargestAllocation = 0;
        TDIB dib;
        EXPECT_THROW(dib.SetSize(static_cast<int>(c.Width), static_cast<int>(c.Height), c.Bits), EPictureTooLarge);
        EXPECT_TRUE(dib.Empty());
        if (c.Bits == 8) {
            TSoftRender render;
            EXPECT_FALSE(render.SetSize(static_cast<int>(c.Width), static_cast<int>(c.Height), false));
        }
        EXPECT_LE(LargestAllocation.load(), std::size_t{1} << 20);
    }
}

// The reader decides by the header's claim before it allocates: a file that promises the rows of
// an honest picture is taken up to its pixels (and then found short of them), one that promises
// more is refused as too large. Either costs a few bytes.
TEST_F(HostilePictureFiles, TheReaderTakesEveryHonestSizeAndNoCostlierOne) {
    struct Case {
        std::int32_t Width, Height;
        int Bits;
        bool Taken;
    };
    const Case cases[] = {
        {8192, 8192, 1, true},   {8192, 8192, 4, true},   {8192, 8192, 8, true},   {8192, 8192, 16, true},
        {8192, 8192, 24, true},  {8192, 8192, 32, true},  {7100, 7100, 8, true},   {7100, 7100, 32, true},
        {8193, 8192, 8, false},  {8192, 8193, 8, false},  {8193, 8192, 32, false}, {8192, 8193, 32, false},
        {8192, -8193, 8, false}, {9459, 9459, 24, false}, {9000, 9000, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height) + " x " + std::to_string(c.Bits));
        TBmpFixture header;
        header.Width = c.Width;
        header.Height = c.Height;
        header.BitCount = static_cast<std::uint16_t>(c.Bits);
        if (c.Bits <= 8) header.Table.resize(std::size_t{1} << c.Bits);
        const std::filesystem::path path = Write({"claim.bmp", BuildBmp(header)});
        LargestAllocation = 0;
        TDIB dib;
        if (c.Taken)
            EXPECT_THROW(dib.LoadFromFile(path), EReadError);
        else
            EXPECT_THROW(dib.LoadFromFile(path), EPictureTooLarge);
        EXPECT_LE(LargestAllocation.load(), std::size_t{1} << 20);
    }
}

// An 8-bit 8192 x 8192 picture, the largest honest one, is read, converted to 24 bits and cut by
// the collector the maker runs, holding no more than the rule's bytes at once.
TEST_F(HostilePictureFiles, TheLargestHonestPictureIsCollected) {
    TBmpFixture s;
    s.Width = 8192;
    s.Height = 8192;
    s.Compression = 1; // RLE8: the file stays small
    s.Table = {{0, 0, 0}, {0, 0, 255}};
    s.ClrUsed = 2;
    for (int i = 0; i < 33; ++i) s.Pixels.insert(s.Pixels.end(), {255, 1}); // the bottom row in colour 1
    s.Pixels.insert(s.Pixels.end(), {0, 1});
    TBitmapListEntry entry;
    entry.Number = 1;
    entry.Path = Write({"largest.bmp", BuildBmp(s)});
    MostHeldBytes = HeldBytes.load();
    const TCollectResult result = CollectPatternCells({entry}, nullptr, 1);
    EXPECT_EQ(result.Error, "");
    ASSERT_TRUE(result.Pattern);
    ASSERT_EQ(result.Pattern->Count(), 1);
    EXPECT_EQ(result.Pattern->Frames(0).Width, 8192);
    EXPECT_LE(MostHeldBytes.load(), HeldBound);
}

// Every picture writer raises the write error of a full disk instead of returning as if written,
// and replaces nothing that is not a regular file (such as the device that used to stand in for a
// full disk here, which a writer run by root would have replaced).
TEST(PictureWriters, AFullDiskRaisesTheWriteError) {
    TDIB dib;
    dib.SetSize(16, 16, 24);
    TVantorPattern pattern;
    TTempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> writers = {
        {"bitmap", [&](const std::filesystem::path& name) { dib.SaveToFile(name); }},
        {"Vantor pattern", [&](const std::filesystem::path& name) { pattern.SaveToFile(name); }},
        {"classic pattern", [&](const std::filesystem::path& name) { pattern.SaveToCharFile(name); }},
    };
    for (const auto& [name, write] : writers) {
        try {
            TFileSizeLimit full(8);
            write(dir / "full");
            ADD_FAILURE() << name;
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Cause(), "ファイルの大きさが許された上限を超えます") << name;
        }
        EXPECT_THROW(write(dir / "fifo"), EFCreateError) << name;
        EXPECT_EQ(std::filesystem::symlink_status(dir / "fifo").type(), std::filesystem::file_type::fifo) << name;
    }
}

} // namespace
