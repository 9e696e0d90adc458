// The frame preview's redraw: a checkerboard background, then three frames of 50 runs each
// (150 runs in all) drawn with TCharSoftRender::DrawFrame at zoom 1 and 4, beside the same runs
// drawn by QPainter::drawImage from an indexed QImage of the same cell strip. And BMP decoding
// from memory, TDIB beside QImage; and a large paletted picture read, expanded and converted to
// 24 bits as the 24-bit collectors do it, beside a plain fill of the same bytes.
#include "CharImages.h"
#include "QtDIB.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

using namespace quillon;
namespace fs = std::filesystem;

namespace {

constexpr int FrameCount = 3;
constexpr int RunsPerFrame = 50;

// A 640 x 480 CHARA sheet (1200 cells) and a pattern of three frames, written once.
struct TScene {
    // The sheet and pattern are written here and read back by LoadFromFiles below, so the render
    // is loaded through its file path.
    fs::path Dir = fs::temp_directory_path() / "quillon-bench-pictures";
    TCharSoftRender Chara;
    QImage Strip; // the strip as an indexed image, index 0 transparent

    TScene() {
        fs::create_directories(Dir);
        // A fixed seed makes the palette, the pixels and the runs the same on every run of the
        // benchmark.
        std::mt19937 random(3);
        TDIB sheet;
        for (TRGBQuad& q : sheet.ColorTable)
            q = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 0};
        sheet.SetSize(640, 480, 8);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                sheet.ScanLine(y)[x] = random() % 4 == 0 ? 0 : static_cast<std::uint8_t>(random());
        sheet.SaveToFile(Dir / "CHARA.BMP");
        TVantorPattern pattern;
        for (int f = 0; f < FrameCount; ++f) {
            auto frame = std::make_unique<TVantorPatternFrame>();
            frame->Number = static_cast<std::uint32_t>(f);
            for (int r = 0; r < RunsPerFrame; ++r) {
                // 1200 cells of 16 x 16 fill the 640 x 480 sheet (40 x 30); in the strip a row
                // holds 32 cells, so room is the cells left to that row's end, e.g. cell 30 gives
                // room 2 and a run of at most 2 cells, never crossing the row.
                std::uint32_t cell = static_cast<std::uint32_t>(random() % 1200);
                std::int32_t room = 32 - static_cast<std::int32_t>(cell & 31);
                // X runs 32 to 272 and Y 0 to 208, so even a run of 3 cells (48 pixels) ends
                // within 320 x 240 at zoom 1.
                frame->Rects.Add({cell, std::min<std::int32_t>(room, 1 + random() % 3),
                                  32 + 16 * static_cast<int>(random() % 16), 16 * static_cast<int>(random() % 14)});
            }
            pattern.AddFrame(std::move(frame));
        }
        pattern.SaveToFile(Dir / "ZPATTERN.ZPT");
        // Stops the program rather than timing redraws of a render that failed to load.
        if (!Chara.LoadFromFiles(Dir / "CHARA.BMP", Dir / "ZPATTERN.ZPT", nullptr)) std::abort();
        const TSoftRender& s = Chara.Strip();
        // The QImage made over the render's bits does not own them; copy() gives Strip pixels of
        // its own.
        Strip = QImage(s.GetBits(), s.Width(), s.Height(), s.Pitch(), QImage::Format_Indexed8).copy();
        QVector<QRgb> table;
        for (const TRGBQuad& q : s.Palette()) table.push_back(qRgb(q.Red, q.Green, q.Blue));
        // Index 0 transparent lets drawImage blend the same holes that DrawFrame skips.
        table[0] = qRgba(0, 0, 0, 0);
        Strip.setColorTable(table);
    }
};

// Built on first call, before either redraw benchmark's timed loop, and shared by both.
TScene& Scene() {
    static TScene scene;
    return scene;
}

// The preview's background: 8 x 8 checks (at zoom 1) of two greys.
void Checkerboard(std::uint8_t* bits, int pitch, int zoom) {
    // At zoom 4 a row is 1280 pixels and a check 32; FillDWord fills 4-byte pixels, hence row + 4
    // * x, and the parity of the check column plus check row picks the grey.
    int width = 320 * zoom, check = 8 * zoom;
    for (int y = 0; y < 240 * zoom; ++y) {
        auto* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; x += check)
            FillDWord(row + 4 * x, std::min(check, width - x),
                      ((x / check + y / check) % 2) ? 0xFFC0C0C0u : 0xFFFFFFFFu);
    }
}

void BM_PreviewRedraw(benchmark::State& state) {
    int zoom = static_cast<int>(state.range(0));
    TScene& scene = Scene();
    // 4 bytes per pixel, e.g. zoom 4: 5120-byte rows times 960 rows, 4,915,200 bytes.
    std::vector<std::uint8_t> target(static_cast<std::size_t>(320 * zoom * 4) * 240 * zoom);
    TRenderTarget t{target.data(), 320 * zoom * 4};
    for (auto _ : state) {
        // Redrawn every iteration so each redraw starts from the same pixels and the alpha-blended
        // frame does not blend over its own earlier output.
        Checkerboard(target.data(), t.Pitch, zoom);
        for (int f = 0; f < FrameCount; ++f)
            scene.Chara.DrawFrame(t, zoom, 160, 0, f, nullptr, f == 1 ? dfMirror : 0, f == 2 ? bmAlpha : bmCopy, 128);
        benchmark::DoNotOptimize(target.data());
    }
    // Items are the runs drawn: 150 per redraw.
    state.SetItemsProcessed(state.iterations() * FrameCount * RunsPerFrame);
}
BENCHMARK(BM_PreviewRedraw)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_PreviewRedrawQPainter(benchmark::State& state) {
    int zoom = static_cast<int>(state.range(0));
    TScene& scene = Scene();
    QImage target(320 * zoom, 240 * zoom, QImage::Format_RGB32);
    const TVantorPattern& pattern = scene.Chara.Pattern();
    for (auto _ : state) {
        // A painter per iteration, ended before the bits are read, so each redraw includes the
        // painter's setup.
        QPainter painter(&target);
        // Steps in unzoomed pixels and scales each check, giving the same parity as Checkerboard
        // since x and y are multiples of 8.
        for (int y = 0; y < 240; y += 8)
            for (int x = 0; x < 320; x += 8)
                painter.fillRect(x * zoom, y * zoom, 8 * zoom, 8 * zoom,
                                 ((x + y) / 8) % 2 ? QColor(192, 192, 192) : Qt::white);
        for (int f = 0; f < pattern.Count(); ++f) {
            // Opacity 0.5 stands for the alpha 128 that DrawFrame gets for frame 2.
            painter.setOpacity(f == 2 ? 0.5 : 1.0);
            for (const TVantorPatternRect& run : pattern.Frames(f).Rects) {
                // The cell's strip column is Cell & 31 and its row Cell >> 5, e.g. cell 70 starts
                // at (96, 32), and the source spans 16 pixels per cell of the run.
                QRect source(static_cast<int>(run.Cell & 31) * 16, static_cast<int>(run.Cell >> 5) * 16, 16 * run.Count,
                             16);
                // The target rectangle is zoomed, so drawImage scales the strip's pixels.
                painter.drawImage(QRect(run.X * zoom, run.Y * zoom, 16 * run.Count * zoom, 16 * zoom), scene.Strip,
                                  source);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetItemsProcessed(state.iterations() * FrameCount * RunsPerFrame);
}
BENCHMARK(BM_PreviewRedrawQPainter)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A 640 x 480 BMP file of the given bit count in memory.
const std::vector<std::uint8_t>& BmpBytes(int bits) {
    // One file per bit count, made on first request with the bit count as seed and returned as is
    // afterwards.
    static std::map<int, std::vector<std::uint8_t>> files;
    auto& bytes = files[bits];
    if (bytes.empty()) {
        std::mt19937 random(bits);
        TDIB dib;
        dib.SetSize(640, 480, bits);
        for (int y = 0; y < 480; ++y)
            for (int i = 0; i < dib.WidthBytes(); ++i) dib.ScanLine(y)[i] = static_cast<std::uint8_t>(random());
        TMemoryStream stream;
        dib.SaveToStream(stream);
        bytes = stream.Bytes();
    }
    return bytes;
}

void BM_DecodeBmp(benchmark::State& state) {
    const auto& bytes = BmpBytes(static_cast<int>(state.range(0)));
    TMemoryStream stream(bytes);
    for (auto _ : state) {
        // Rewinds the shared stream so every load reads the file from its header.
        stream.SetPosition(0);
        TDIB dib;
        dib.LoadFromStream(stream);
        benchmark::DoNotOptimize(dib.ScanLineReadOnly(0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeBmp)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_DecodeBmpQImage(benchmark::State& state) {
    const auto& bytes = BmpBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeBmpQImage)->Arg(8)->Arg(24)->Unit(benchmark::kMicrosecond);

// The large paletted picture: 4096 x 4096 pixels at 8 bits, stored plain or as RLE8 runs of 1 to
// 255 pixels (about what a picture of flat colours compresses to).
constexpr int LargeSide = 4096;
// The bytes the picture and its 24-bit form hold: what the conversion fills.
constexpr std::int64_t LargeFormBytes = std::int64_t{LargeSide} * LargeSide * (1 + 3);

// RLE8 data: each pair is a run length of 1 to 255 and its colour index; 0,0 ends a row and 0,1
// ends the picture.
std::vector<std::uint8_t> LargeRleFile() {
    std::mt19937 random(8);
    std::vector<std::uint8_t> data;
    for (int y = 0; y < LargeSide; ++y) {
        for (int x = 0; x < LargeSide;) {
            // The last run of a row is cut to the pixels left, so a row holds exactly 4096 pixels.
            const int n = std::min<int>(LargeSide - x, 1 + static_cast<int>(random() % 255));
            data.push_back(static_cast<std::uint8_t>(n));
            data.push_back(static_cast<std::uint8_t>(random()));
            x += n;
        }
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    // The 14-byte file header, 40-byte info header and 256 four-byte palette entries: the pixels
    // start at byte 1078.
    std::vector<std::uint8_t> file(14 + 40 + 1024, 0);
    const auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    // Fields are little-endian: file size, pixel offset, header size, width, height, then planes
    // and bit count as 16-bit fields of which only the low byte is set.
    put32(2, static_cast<std::uint32_t>(file.size() + data.size()));
    put32(10, static_cast<std::uint32_t>(file.size()));
    put32(14, 40);
    put32(18, LargeSide);
    put32(22, LargeSide);
    file[26] = 1;
    file[28] = 8;
    put32(30, 1); // RLE8
    put32(34, static_cast<std::uint32_t>(data.size()));
    // Masked to 24 bits so each entry's fourth byte stays 0.
    for (int i = 0; i < 256; ++i)
        put32(54 + 4 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(random()) & 0xFFFFFF);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::vector<std::uint8_t> LargePlainFile() {
    std::mt19937 random(9);
    TDIB dib;
    for (TRGBQuad& q : dib.ColorTable) q = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 0};
    dib.SetSize(LargeSide, LargeSide, 8);
    std::uint8_t* bits = dib.PBits();
    // With a width of 4096 each 8-bit row is a multiple of 4 bytes, so the pixels are written as
    // one block of 16,777,216 bytes.
    for (std::int64_t i = 0; i < std::int64_t{LargeSide} * LargeSide; ++i)
        bits[i] = static_cast<std::uint8_t>(random());
    TMemoryStream stream;
    dib.SaveToStream(stream);
    return stream.Bytes();
}

// Arg 0: plain 8 bits; 1: RLE8. Read, expanded and converted as the 24-bit collectors do it.
void BM_LargePictureTo24Bits(benchmark::State& state) {
    // Both files are built once, on the first run of this benchmark, outside its timed loop.
    static const std::vector<std::uint8_t> files[2] = {LargePlainFile(), LargeRleFile()};
    TMemoryStream stream(files[state.range(0)]);
    for (auto _ : state) {
        stream.SetPosition(0);
        TDIB dib;
        dib.LoadFromStream(stream);
        dib.SetBitCount(24);
        dib.Decompress();
        benchmark::DoNotOptimize(dib.ScanLineReadOnly(0));
    }
    // Counts the 8-bit picture and its 24-bit form, 4096 x 4096 x 4 = 67,108,864 bytes, not the
    // file's size.
    state.SetBytesProcessed(state.iterations() * LargeFormBytes);
}
BENCHMARK(BM_LargePictureTo24Bits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the same bytes allocated and filled, as the picture's forms are.
void BM_LargePictureFill(benchmark::State& state) {
    for (auto _ : state) {
        // The vectors value-initialise, so each iteration allocates and zeroes 16 MB and then 48
        // MB.
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(LargeSide) * LargeSide);
        std::vector<std::uint8_t> converted(static_cast<std::size_t>(LargeSide) * LargeSide * 3);
        benchmark::DoNotOptimize(picture.data());
        benchmark::DoNotOptimize(converted.data());
    }
    state.SetBytesProcessed(state.iterations() * LargeFormBytes);
}
BENCHMARK(BM_LargePictureFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
