/*
 * Holds device-independent bitmaps in memory and moves them to and from BMP streams. A
 * TDIBSharedImage owns one picture: its info header and colour table as the bytes a file gets
 * (BitmapInfo), its pixel rows stored bottom-up, and the decoded fields beside them; an RLE
 * picture keeps its compressed bytes in Pixels until Decompressed expands them. TDIB points at a
 * shared image, and ScanLine, PBits, TopPBits and UpdatePalette go through MakeUnique, which
 * copies the image first when it is shared or compressed; its own ColorTable and PixelFormat are
 * pending edits that SetSize and UpdatePalette carry into the image. Loading runs LoadFromStream,
 * ReadImage, then NewImage; saving writes the file header, BitmapInfo and the pixel bytes.
 */
#include "DIB.h"

#include "AsciiText.h"
#include "ReplacingFile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

namespace quillon {

namespace {

// The biCompression codes of the BMP format, and the sizes of its file header, BITMAPINFOHEADER
// and BITMAPCOREHEADER.
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
constexpr int CoreHeaderSize = 12;

const char* const InvalidDIB = "不正な DIB です";
const char* const InvalidPixelFormat = "不正なピクセルフォーマットです";

// Shifts that give 0 instead of undefined behaviour for widths of 32 bits or more.
std::uint32_t Shl(std::uint64_t value, std::uint32_t n) { return n >= 32 ? 0 : static_cast<std::uint32_t>(value << n); }
std::uint32_t Shr(std::uint32_t value, std::uint32_t n) { return n >= 32 ? 0 : value >> n; }
// A mask of the low n bits; n = 32 gives all ones, where 1u << 32 would be undefined.
std::uint32_t Ones(std::uint32_t n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1; }

// Little-endian stores and loads, the byte order of every BMP field.
void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | static_cast<std::uint32_t>(Get16(p + 2)) << 16; }

// The channel layouts a picture may carry. CheckFormat accepts 8-8-8 for every bit count but 16,
// and 5-5-5 or 5-6-5 for 16 bits.
const TDIBPixelFormat Format888 = MakeRGBBitFields(8, 8, 8);
const TDIBPixelFormat Format555 = MakeRGBBitFields(5, 5, 5);
const TDIBPixelFormat Format565 = MakeRGBBitFields(5, 6, 5);

// Formats compare by their masks only; shifts, losses and widths all follow from the masks.
bool SameMasks(const TDIBPixelFormat& a, const TDIBPixelFormat& b) {
    return a.RBitMask == b.RBitMask && a.GBitMask == b.GBitMask && a.BBitMask == b.BBitMask;
}

// Throws unless the bit count is 1, 4, 8, 16, 24 or 32 and the masks fit it. Paletted and 24-bit
// pictures still carry the 8-8-8 format, although their pixels are never packed through it.
void CheckFormat(int bitCount, const TDIBPixelFormat& format) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        if (!SameMasks(format, Format888)) throw EInvalidGraphicOperation(InvalidPixelFormat);
        return;
    case 16:
        if (!SameMasks(format, Format555) && !SameMasks(format, Format565))
            throw EInvalidGraphicOperation(InvalidPixelFormat);
        return;
    default: throw EInvalidGraphicOperation("不正なビット数です (" + IntToStr(bitCount) + ")");
    }
}

// The default colour table: entry i is grey level i, so a picture given no palette maps its
// indexes to greys.
TColorTable GreyRamp() {
    TColorTable table;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t v = static_cast<std::uint8_t>(i);
        table[i] = {v, v, v, 0};
    }
    return table;
}

// --- Reading and writing single pixels of any bit count (x counted from the left).

std::uint32_t GetRaw(const std::uint8_t* row, int bitCount, int x) {
    // Returns the pixel's bits unchanged. For 1, 4 and 8 bits this is an index, with the leftmost
    // pixel in a byte's high bits. For 16 and 32 it is a packed value. For 24 it is the bytes B,
    // G, R as B | G<<8 | R<<16. Example at 4 bits: x = 3 reads the low nibble of row[1].
    switch (bitCount) {
    case 1: return row[x / 8] >> (7 - x % 8) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8: return row[x];
    case 16: return Get16(row + 2 * x);
    case 24: return row[3 * x] | row[3 * x + 1] << 8 | static_cast<std::uint32_t>(row[3 * x + 2]) << 16;
    default: return Get32(row + 4 * x);
    }
}

// Mirrors GetRaw. It changes only pixel x's bits and keeps the other pixels that share its byte.
// Only bit 0 of value counts at 1 bit, and only the low nibble at 4 bits.
void SetRaw(std::uint8_t* row, int bitCount, int x, std::uint32_t value) {
    switch (bitCount) {
    case 1: {
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        row[x / 8] = static_cast<std::uint8_t>(value & 1 ? row[x / 8] | bit : row[x / 8] & ~bit);
        break;
    }
    case 4:
        row[x / 2] = static_cast<std::uint8_t>(x % 2 == 0 ? (row[x / 2] & 0x0F) | (value & 0x0F) << 4
                                                          : (row[x / 2] & 0xF0) | (value & 0x0F));
        break;
    case 8: row[x] = static_cast<std::uint8_t>(value); break;
    case 16: Put16(row + 2 * x, value); break;
    case 24:
        row[3 * x] = static_cast<std::uint8_t>(value);
        row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
        break;
    default: Put32(row + 4 * x, value); break;
    }
}

// The pixel's colour: through the colour table for paletted pictures, from the B, G, R bytes at 24
// bits, and through the pixel format at 16 and 32 bits.
TRGB GetRGB(const TDIBSharedImage& image, const std::uint8_t* row, int x) {
    std::uint32_t raw = GetRaw(row, image.BitCount, x);
    if (image.BitCount <= 8) {
        const TRGBQuad& q = image.ColorTable[raw];
        return {q.Red, q.Green, q.Blue};
    }
    if (image.BitCount == 24)
        return {static_cast<std::uint8_t>(raw >> 16), static_cast<std::uint8_t>(raw >> 8),
                static_cast<std::uint8_t>(raw)};
    return UnpackRGB(image.PixelFormat, raw);
}

// The inverse of GetRGB for direct-colour targets. Paletted targets go through NearestIndex
// instead.
std::uint32_t RawOfRGB(const TDIBSharedImage& image, TRGB c) {
    if (image.BitCount == 24) return static_cast<std::uint32_t>(c.R) << 16 | c.G << 8 | c.B;
    return PackRGB(image.PixelFormat, c.R, c.G, c.B);
}

// Row by row, each pixel its colour-table entry's colour: the form the collectors convert paletted
// pictures into, at about the cost of filling its memory.
template <int Bits>
void PalettedRowTo24(const std::uint8_t* source, int width, const TColorTable& table, std::uint8_t* target) {
    constexpr int perByte = 8 / Bits;
    for (int x = 0; x < width; ++x, target += 3) {
        // Example at 4 bits: perByte is 2. Pixel x = 3 gets shift 8 - 4 * 2 = 0, the low nibble of
        // byte 1. Pixel x = 2 gets shift 4, the high nibble.
        const int shift = 8 - Bits * (x % perByte + 1);
        const TRGBQuad& q = table[source[x / perByte] >> shift & ((1 << Bits) - 1)];
        // A 24-bit row stores each pixel as blue, green, red.
        target[0] = q.Blue;
        target[1] = q.Green;
        target[2] = q.Red;
    }
}

// Both images must have the same width and height. Only Width pixels of each row are written, so
// the padding bytes keep the zeros that NewImage gave them.
void PalettedTo24(const TDIBSharedImage& from, TDIBSharedImage& to) {
    auto convertRow = from.BitCount == 8   ? PalettedRowTo24<8>
                      : from.BitCount == 4 ? PalettedRowTo24<4>
                                           : PalettedRowTo24<1>;
    for (int y = 0; y < from.Height; ++y)
        convertRow(from.Pixels.data() + static_cast<std::size_t>(y) * from.WidthBytes, from.Width, from.ColorTable,
                   to.Pixels.data() + static_cast<std::size_t>(y) * to.WidthBytes);
}

// The entry of the first count entries nearest to c (squared distance; the first of equals).
std::uint32_t NearestIndex(const TColorTable& table, int count, TRGB c) {
    // The loop stops at an exact match, where the distance is 0. Example: c = (200, 10, 10) scores
    // 40200 against black and 3225 against (255, 0, 0), so the red entry wins.
    std::uint32_t best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < count && bestDistance > 0; ++i) {
        int dr = table[i].Red - c.R, dg = table[i].Green - c.G, db = table[i].Blue - c.B;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint32_t>(i);
        }
    }
    return best;
}

// --- RLE expansion into a zeroed picture: only the pixels of runs and absolute items are written,
// so pixels that end-of-line, delta and an early end-of-picture pass over stay 0. Items that would
// write outside the picture are clipped; the expansion ends at the end of the data, at the
// end-of-picture item or when it leaves the picture's top.

std::atomic<std::int64_t> Expansions{0}; // RLE expansions made by this process

// Writes rows bottom-up, as they are stored, into a picture that NewImage made uncompressed and
// zeroed. FX and FY are counted in 64 bits.
class TRleExpander {
public:
    TRleExpander(TDIBSharedImage& target, const std::vector<std::uint8_t>& data, bool fourBits)
        : FTarget(target), FData(data), FFourBits(fourBits) {}

    void Run() {
        // Counted once per expansion; RleExpansions reads the count.
        ++Expansions;
        std::size_t pos = 0;
        // Each item is two bytes. n > 0 is a run of n pixels. n = 0 is an escape whose second byte
        // selects end of line (0), end of picture (1), a delta (2), or an absolute item of v
        // literal pixels.
        while (pos + 2 <= FData.size() && FY < FTarget.Height) {
            std::uint8_t n = FData[pos], v = FData[pos + 1];
            pos += 2;
            if (n > 0) {
                Fill(n, v);
            } else if (v == 0) {
                FX = 0;
                ++FY;
            } else if (v == 1) {
                return;
            } else if (v == 2) {
                // A delta whose two offset bytes are cut off ends the expansion, as a truncated
                // absolute item does.
                if (pos + 2 > FData.size()) return;
                FX += FData[pos];
                // FY may move past the top here. The loop condition then ends the expansion before
                // any row is touched.
                FY += FData[pos + 1];
                pos += 2;
            } else {
                // An absolute item of v pixels takes v bytes in RLE8 or (v + 1) / 2 bytes in RLE4,
                // padded to an even count. Example: v = 5 in RLE4 takes 3 bytes plus 1 byte of
                // padding.
                std::size_t bytes = FFourBits ? (v + 1u) / 2 : v;
                if (pos + bytes > FData.size()) return;
                for (int i = 0; i < v; ++i) {
                    std::uint8_t b = FData[pos + (FFourBits ? i / 2 : i)];
                    Put(FFourBits ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
                }
                pos += bytes + bytes % 2;
            }
        }
    }

private:
    // Callers run only inside the Run loop, after its check, so FY is below Height here.
    std::uint8_t* Row() const { return FTarget.Pixels.data() + static_cast<std::size_t>(FY) * FTarget.WidthBytes; }

    // Pixels past the width are counted but not written.
    void Put(std::uint32_t value) {
        if (FX < FTarget.Width) SetRaw(Row(), FTarget.BitCount, static_cast<int>(FX), value);
        ++FX;
    }

    // n pixels of v (RLE8), or of v's nibbles by turns, the high one first (RLE4): whole bytes at once.
    void Fill(int n, std::uint8_t v) {
        // inside is how many of the n pixels fall within the row, and x clamps the start to the
        // row's end. Example: Width 10, FX 8 and n 5 give inside 2 and x 8. A run that starts past
        // the edge writes nothing but still advances FX.
        const int inside = static_cast<int>(std::clamp<std::int64_t>(FTarget.Width - FX, 0, n));
        const int x = static_cast<int>(std::min<std::int64_t>(FX, FTarget.Width));
        if (!FFourBits) {
            std::memset(Row() + x, v, static_cast<std::size_t>(inside));
            FX += n;
            return;
        }
        // Pixel i of the run takes v's high nibble when i is even and the low nibble when i is
        // odd.
        const auto nibble = [v](int i) { return i % 2 == 0 ? v >> 4 : v & 0x0F; };
        int i = 0;
        // An odd x shares its byte with the pixel before it, so that pixel is set alone and the
        // rest of the run starts on a byte boundary.
        if (inside > 0 && x % 2 != 0) { // the first pixel ends a byte
            SetRaw(Row(), 4, x, nibble(0));
            i = 1;
        }
        const int pairs = (inside - i) / 2;
        // After one odd start pixel, the next pixel of the run takes the high half of a byte with
        // its low nibble, so the byte is v with its nibbles swapped. Example: v = 0x12 from x = 3
        // sets 1 at x = 3, then writes bytes 0x21, giving pixels 2, 1, 2, 1 and so on.
        const std::uint8_t pair = static_cast<std::uint8_t>(i % 2 == 0 ? v : (v << 4 | v >> 4));
        std::memset(Row() + (x + i) / 2, pair, static_cast<std::size_t>(pairs));
        i += 2 * pairs;
        // A pixel left over after the pairs always starts a byte, so it fills that byte's high
        // half.
        if (i < inside) SetRaw(Row(), 4, x + i, nibble(i));
        FX += n;
    }

    TDIBSharedImage& FTarget;
    const std::vector<std::uint8_t>& FData;
    bool FFourBits;
    std::int64_t FX = 0; // pixel from the left
    std::int64_t FY = 0; // stored row from the bottom
};

// --- The BMP reader.

struct TBitmapHeader {
    // Width and Height are 64-bit, so the core header's unsigned 16-bit values and the info
    // header's signed 32-bit values both fit. A negative Height marks rows stored top-down.
    std::int64_t Width = 0, Height = 0;
    int BitCount = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t SizeImage = 0;
    std::uint32_t ClrUsed = 0;
    // Set for the 12-byte core header, whose colour table entries take 3 bytes instead of 4.
    bool Core = false;
};

// Throws the given message when the stream ends before count bytes.
void ReadExactly(TStream& stream, void* buffer, std::size_t count, const char* message) {
    if (stream.Read(buffer, count) != count) throw EInvalidGraphic(message);
}

// Reads the bitmap header; false when the stream holds no byte at all.
bool ReadBitmapHeader(TStream& stream, TBitmapHeader& h) {
    // The buffer fits the larger header. Its first four bytes hold the header size, which selects
    // the layout; any other size is refused.
    std::uint8_t b[InfoHeaderSize];
    std::size_t got = stream.Read(b, 4);
    if (got == 0) return false;
    if (got != 4) throw EInvalidGraphic(InvalidDIB);
    std::uint32_t size = Get32(b);
    if (size == CoreHeaderSize) {
        ReadExactly(stream, b + 4, CoreHeaderSize - 4, InvalidDIB);
        h.Core = true;
        h.Width = Get16(b + 4);
        h.Height = Get16(b + 6);
        h.BitCount = Get16(b + 10);
    } else if (size == InfoHeaderSize) {
        ReadExactly(stream, b + 4, InfoHeaderSize - 4, InvalidDIB);
        // The cast to signed comes first, so a negative (top-down) height survives into the 64-bit
        // field.
        h.Width = static_cast<std::int32_t>(Get32(b + 4));
        h.Height = static_cast<std::int32_t>(Get32(b + 8));
        h.BitCount = Get16(b + 14);
        h.Compression = Get32(b + 16);
        h.SizeImage = Get32(b + 20);
        h.ClrUsed = Get32(b + 32);
    } else {
        throw EInvalidGraphic(InvalidDIB);
    }
    bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    if (h.Compression > BI_BITFIELDS || (h.Compression == BI_RLE8 && h.BitCount != 8) ||
        (h.Compression == BI_RLE4 && h.BitCount != 4) || h.Width < 0 || (rle && h.Height < 0))
        throw EInvalidGraphic(InvalidDIB);
    return true;
}

// The picture after the file header, whose pixels start at the stream position pixels.
std::shared_ptr<TDIBSharedImage> ReadImage(TStream& stream, std::int64_t pixels) {
    // A stream with no bytes left yields an empty image rather than an error.
    auto image = std::make_shared<TDIBSharedImage>();
    TBitmapHeader h;
    if (!ReadBitmapHeader(stream, h)) return image;

    // Without bit fields, 16 bits means 5-5-5 and every other count means 8-8-8. With
    // BI_BITFIELDS, the three masks follow the 40-byte header. Only their widths are kept, and
    // MakeRGBBitFields rebuilds the format with red above green above blue.
    TDIBPixelFormat format = h.BitCount == 16 ? Format555 : Format888;
    if (h.Compression == BI_BITFIELDS) {
        std::uint32_t masks[3];
        for (std::uint32_t& mask : masks) mask = stream.ReadUInt32();
        format = MakeRGBBitFieldsFromMasks(masks[0], masks[1], masks[2]);
    }

    // ClrUsed = 0 means a full table for paletted counts: 2 entries at 1 bit, 16 at 4 bits, 256 at
    // 8 bits. A count above 256 is refused.
    std::uint32_t colors = h.ClrUsed;
    if (colors == 0 && h.BitCount >= 1 && h.BitCount <= 8) colors = 1u << h.BitCount;
    if (colors > 256) throw EInvalidGraphic(InvalidDIB);
    TColorTable table;
    int entrySize = h.Core ? 3 : 4;
    // The table is read even for pictures without pixels, so the stream moves past it. Core
    // entries are 3 bytes, the others 4. The fourth, reserved byte is always stored as 0.
    for (std::uint32_t i = 0; i < colors; ++i) {
        std::uint8_t e[4] = {};
        stream.ReadBuffer(e, static_cast<std::size_t>(entrySize));
        table[i] = {e[0], e[1], e[2], 0};
    }

    std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    CheckFormat(h.BitCount, format);
    // The format check comes first. A picture of zero width or height then reads as empty, and its
    // pixel offset is never checked.
    if (h.Width == 0 || height == 0) return image; // a picture without pixels reads as empty
    CheckPictureSize(h.Width, height, h.BitCount);
    // Rows are padded to 4 bytes. Example: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes per row.
    std::int64_t widthBytes = (h.Width * h.BitCount + 31) / 32 * 4;
    bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    // A compressed image's Size is its data's length, an int; without a byte of data the picture
    // would read as empty.
    if (rle && (h.SizeImage == 0 || h.SizeImage > INT_MAX)) throw EInvalidGraphic(InvalidDIB);
    // The offset from the file header may not point back into the headers already read, nor past
    // the stream's end.
    if (!SeekBmpPixels(stream, pixels)) throw EInvalidGraphic(InvalidDIB);
    // All pixel data must be present before the image is allocated, so a truncated file fails with
    // a read error.
    if ((rle ? h.SizeImage : widthBytes * height) > stream.Remaining()) throw EReadError();
    image->NewImage(static_cast<int>(h.Width), static_cast<int>(height), h.BitCount, format, table, rle);

    if (rle) {
        // The compressed bytes are kept as they are. The image-size field at offset 20 of the info
        // header is set to their length, so SaveToStream writes exactly these bytes.
        image->Pixels.resize(h.SizeImage);
        stream.ReadBuffer(image->Pixels.data(), h.SizeImage);
        Put32(image->BitmapInfo.data() + 20, h.SizeImage);
        return image;
    }
    // Bottom-up rows match the memory layout and are read in one go. Top-down rows are read into
    // the top stored row first, so Pixels always ends up bottom-up.
    if (h.Height >= 0) {
        stream.ReadBuffer(image->Pixels.data(), image->Pixels.size());
    } else {
        for (int y = image->Height - 1; y >= 0; --y)
            stream.ReadBuffer(image->Pixels.data() + static_cast<std::size_t>(y) * image->WidthBytes,
                              static_cast<std::size_t>(image->WidthBytes));
    }
    return image;
}

// One empty image is shared by every empty TDIB. MakeUnique copies it before any write, since its
// use count is always above one.
const std::shared_ptr<TDIBSharedImage>& SharedEmptyImage() {
    static const std::shared_ptr<TDIBSharedImage> empty = std::make_shared<TDIBSharedImage>();
    return empty;
}

} // namespace

EPictureTooLarge::EPictureTooLarge(std::int64_t width, std::int64_t height, int bitCount)
    : EInvalidGraphic("画像が大きすぎます (" + std::to_string(width) + " x " + std::to_string(height) + " ピクセル、" +
                      std::to_string(bitCount) + " ビット、上限 " + std::to_string(MaxPictureBytes / (1024 * 1024)) +
                      " MB)") {}

// A picture is allowed when its rows fit in MaxPictureBytes. For paletted counts, the rows of a
// 24-bit copy are added on top. Example: width 1000 at 8 bits needs 1000 + 3000 bytes per row, so
// at most MaxPictureBytes / 4000 rows are allowed.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height, int bitCount) {
    if (width < 1 || height < 1 || bitCount < 1 || bitCount > 32 || width > MaxPictureBytes) return false;
    const auto rowBytes = [width](int bits) { return (width * bits + 31) / 32 * 4; };
    const std::int64_t row = rowBytes(bitCount) + (bitCount <= 8 ? rowBytes(24) : 0);
    return height <= MaxPictureBytes / row;
}

void CheckPictureSize(std::int64_t width, std::int64_t height, int bitCount) {
    if (!PictureSizeAllowed(width, height, bitCount)) throw EPictureTooLarge(width, height, bitCount);
}

std::int64_t RleExpansions() { return Expansions; }

// Seeking to the offset skips any gap between the headers and the pixels, such as extra header
// bytes.
bool SeekBmpPixels(TStream& stream, std::int64_t pixels) {
    if (pixels < stream.Position() || pixels > stream.Size()) return false;
    stream.SetPosition(pixels);
    return true;
}

// Builds a format with red above green above blue, the channels r, g and b bits wide. The shifts
// move an 8-bit value's top bits into place. For 5-6-5, RShift = 11 - 3 = 8, so red << 8 masked by
// 0xF800 keeps red's top five bits. GShift is 5 - 2 = 3, and blue shifts right by BShift = 3.
TDIBPixelFormat MakeRGBBitFields(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    TDIBPixelFormat f;
    f.RBitMask = Shl(Ones(r), g + b);
    f.GBitMask = Shl(Ones(g), b);
    f.BBitMask = Ones(b);
    f.RBitCount = r;
    f.GBitCount = g;
    f.BBitCount = b;
    f.RShift = g + b - (8 - r);
    f.GShift = b - (8 - g);
    f.BShift = 8 - b;
    f.RLoss = 8 - r;
    f.GLoss = 8 - g;
    f.BLoss = 8 - b;
    return f;
}

// Only each mask's width counts: the run of ones from its lowest set bit, so 0x7C00 gives 5. Ones
// above a gap in the mask are ignored.
TDIBPixelFormat MakeRGBBitFieldsFromMasks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    auto width = [](std::uint32_t mask) {
        std::uint32_t n = 0;
        int bit = 0;
        while (bit < 32 && !(mask >> bit & 1)) ++bit;
        while (bit < 32 && (mask >> bit & 1)) {
            ++n;
            ++bit;
        }
        return n;
    };
    return MakeRGBBitFields(width(r), width(g), width(b));
}

// Red and green shift left and are masked to their fields. Blue shifts right by its loss.
std::uint32_t PackRGB(const TDIBPixelFormat& f, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Shl(r, f.RShift) & f.RBitMask) | (Shl(g, f.GShift) & f.GBitMask) | (Shr(b, f.BShift) & f.BBitMask);
}

TRGB UnpackRGB(const TDIBPixelFormat& f, std::uint32_t value) {
    // Each channel's bits return to the top of a byte. Example for 5-6-5: red masked by 0xF800 and
    // shifted right by 8 lands in bits 3 to 7.
    std::uint32_t r = Shr(value & f.RBitMask, f.RShift);
    std::uint32_t g = Shr(value & f.GBitMask, f.GShift);
    std::uint32_t b = Shl(value & f.BBitMask, f.BShift);
    // The high bits repeat in the low bits the format lacks: shifted down by the channel's width
    // (not by its loss, which would overlap the channel's own bits).
    r |= Shr(r, f.RBitCount);
    g |= Shr(g, f.GBitCount);
    b |= Shr(b, f.BBitCount);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

// Entry i holds blue in its low bBits, green above that and red at the top, each level scaled to
// 0..255. With 3-3-2, i = 0x20 is red level 1, which becomes 1 * 255 / 7 = 36, and i = 0xFF is
// white. Indexes beyond the palette's size repeat its entries.
TColorTable MakeRGBPalette(int rBits, int gBits, int bBits) {
    TColorTable table;
    auto level = [](int i, int shift, int bits) {
        int top = (1 << bits) - 1;
        return static_cast<std::uint8_t>((i >> shift & top) * 255 / top);
    };
    for (int i = 0; i < 256; ++i)
        table[i] = {level(i, 0, bBits), level(i, bBits, gBits), level(i, gBits + bBits, rBits), 0};
    return table;
}

TDIBSharedImage::TDIBSharedImage() : ColorTable(GreyRamp()), PixelFormat(Format888) {}

// Resets the image and builds a fresh BITMAPINFOHEADER in BitmapInfo. For 16 and 32 bits the three
// masks follow the 40 bytes, so the table starts at 52. Paletted counts get 2^bitCount table
// entries. Uncompressed images get zeroed pixels. Compressed ones leave Pixels empty for the
// caller, which must also store the data's length at offset 20.
void TDIBSharedImage::NewImage(int width, int height, int bitCount, const TDIBPixelFormat& format,
                               const TColorTable& colorTable, bool compressed) {
    CheckFormat(bitCount, format);
    CheckPictureSize(width, height, bitCount);
    *this = TDIBSharedImage();
    BitCount = bitCount;
    Width = width;
    Height = height;
    WidthBytes = static_cast<int>((std::int64_t{width} * bitCount + 31) / 32 * 4);
    // Negative because rows are stored bottom-up: moving one row down the picture steps back
    // WidthBytes in memory.
    NextLine = -WidthBytes;
    PixelFormat = format;
    PaletteCount = bitCount <= 8 ? 1 << bitCount : 0;
    bool masks = bitCount == 16 || bitCount == 32;
    ColorTablePos = masks ? 52 : 40;
    BitmapInfo.assign(static_cast<std::size_t>(ColorTablePos + 4 * PaletteCount), 0);
    std::uint8_t* h = BitmapInfo.data();
    std::int64_t size = std::int64_t{WidthBytes} * height;
    Put32(h, InfoHeaderSize);
    Put32(h + 4, static_cast<std::uint32_t>(width));
    Put32(h + 8, static_cast<std::uint32_t>(height));
    Put16(h + 12, 1);
    Put16(h + 14, static_cast<std::uint32_t>(bitCount));
    Put32(h + 16, masks                         ? BI_BITFIELDS
                  : compressed && bitCount == 4 ? BI_RLE4
                  : compressed && bitCount == 8 ? BI_RLE8
                                                : BI_RGB);
    Put32(h + 20, static_cast<std::uint32_t>(size));
    if (masks) {
        Put32(h + 40, format.RBitMask);
        Put32(h + 44, format.GBitMask);
        Put32(h + 48, format.BBitMask);
    }
    ColorTable = colorTable;
    std::memcpy(h + ColorTablePos, colorTable.data(), static_cast<std::size_t>(4 * PaletteCount));
    Compressed = compressed;
    if (!compressed) Pixels.assign(static_cast<std::size_t>(size), 0);
}

// Always returns a new image. For a compressed one, the copy is rebuilt uncompressed at the same
// size and the RLE data is expanded into it, so its header no longer names RLE.
std::shared_ptr<TDIBSharedImage> TDIBSharedImage::Decompressed() const {
    auto copy = std::make_shared<TDIBSharedImage>(*this);
    if (!Compressed) return copy;
    copy->NewImage(Width, Height, BitCount, PixelFormat, ColorTable, false);
    TRleExpander(*copy, Pixels, BitCount == 4).Run();
    return copy;
}

TDIB::TDIB() : ColorTable(GreyRamp()), PixelFormat(Format888), FImage(SharedEmptyImage()) {}

// TDIB's ColorTable and PixelFormat are reloaded from the image, which drops any edits not yet
// carried over.
void TDIB::SwitchTo(std::shared_ptr<TDIBSharedImage> image) {
    FImage = std::move(image);
    ColorTable = FImage->ColorTable;
    PixelFormat = FImage->PixelFormat;
}

// Copies the image when another TDIB shares it or it still holds RLE bytes. Writes that follow
// then touch only this TDIB's uncompressed pixels.
void TDIB::MakeUnique() {
    if (FImage.use_count() > 1 || FImage->Compressed) FImage = FImage->Decompressed();
}

void TDIB::Clear() { SwitchTo(SharedEmptyImage()); }

// When size, bit count and masks already match, the pixels are kept. Otherwise a fresh zeroed
// image is built from the pending ColorTable and PixelFormat, and the old pixels are dropped;
// ConvertBitCount carries them over itself.
void TDIB::SetSize(int width, int height, int bitCount) {
    if (width == Width() && height == Height() && bitCount == BitCount() && SameMasks(PixelFormat, FImage->PixelFormat))
        return;
    if (width < 1 || height <= 0) {
        Clear();
        return;
    }
    auto image = std::make_shared<TDIBSharedImage>();
    image->NewImage(width, height, bitCount, PixelFormat, ColorTable, false);
    SwitchTo(std::move(image));
}

// On an empty picture, the other dimension becomes at least 1 and the bit count becomes 8.
void TDIB::SetWidth(int value) {
    if (value < 1)
        Clear();
    else
        SetSize(value, Empty() ? std::max(Height(), 1) : Height(), Empty() ? 8 : BitCount());
}

void TDIB::SetHeight(int value) {
    if (value < 1)
        Clear();
    else
        SetSize(Empty() ? std::max(Width(), 1) : Width(), value, Empty() ? 8 : BitCount());
}

// A non-empty picture keeps its pixels, converted to the new bit count.
void TDIB::SetBitCount(int value) {
    if (value < 1)
        Clear();
    else if (Empty())
        SetSize(std::max(Width(), 1), std::max(Height(), 1), value);
    else
        ConvertBitCount(value);
}

// Keeps the old picture, makes the new one and carries every pixel over: indexes stay indexes
// when the bit count grows, colours go through the colour table into direct colours, and a
// smaller paletted form gets a fixed colour table with each pixel its nearest entry.
void TDIB::ConvertBitCount(int bitCount) {
    // old keeps the previous image alive through SetSize. If SetSize changed nothing, both point
    // at the same image and there is nothing to convert.
    TDIB old(*this);
    SetSize(Width(), Height(), bitCount);
    if (FImage == old.FImage) return;
    // The old pixels are only read: a plain picture is read where it is, not copied.
    const std::shared_ptr<TDIBSharedImage> kept = old.Compressed() ? old.FImage->Decompressed() : old.FImage;
    const TDIBSharedImage& from = *kept;
    int oldBits = from.BitCount;
    // A paletted target gets a fixed palette when coming from direct colour or shrinking, such as
    // 8 bits to 4. Growing paletted counts keep both the indexes and the colour table.
    bool toPalette = bitCount <= 8 && (oldBits > 8 || bitCount < oldBits);
    if (toPalette) {
        // The fixed tables: black and white at 1 bit (a zeroed table with entry 1 set to white),
        // 1-2-1 levels at 4 bits, and 3-3-2 levels at 8 bits.
        ColorTable = bitCount == 1 ? TColorTable{} : bitCount == 4 ? MakeRGBPalette(1, 2, 1) : MakeRGBPalette(3, 3, 2);
        if (bitCount == 1) ColorTable[1] = {255, 255, 255, 0};
        UpdatePalette();
    }
    TDIBSharedImage& to = *FImage;
    if (oldBits <= 8 && bitCount == 24) {
        PalettedTo24(from, to);
        return;
    }
    for (int y = 0; y < Height(); ++y) {
        const std::uint8_t* source = from.Pixels.data() + static_cast<std::size_t>(y) * from.WidthBytes;
        std::uint8_t* target = to.Pixels.data() + static_cast<std::size_t>(y) * to.WidthBytes;
        for (int x = 0; x < Width(); ++x) {
            std::uint32_t value;
            if (bitCount <= 8 && oldBits <= 8 && !toPalette)
                value = GetRaw(source, oldBits, x);
            else if (toPalette)
                value = NearestIndex(to.ColorTable, to.PaletteCount, GetRGB(from, source, x));
            else
                value = RawOfRGB(to, GetRGB(from, source, x));
            SetRaw(target, bitCount, x, value);
        }
    }
}

// y counts from the top, but rows are stored bottom-up, so y = 0 is the last stored row. An index
// out of range throws.
std::uint8_t* TDIB::Row(int y) const {
    if (y < 0 || y >= Height())
        throw EInvalidGraphicOperation("スキャンラインのインデックスが範囲を越えました (" + IntToStr(y) + ")");
    return FImage->Pixels.data() + static_cast<std::ptrdiff_t>(Height() - 1 - y) * WidthBytes();
}

std::uint8_t* TDIB::ScanLine(int y) {
    Row(y); // the range check comes before any copy
    MakeUnique();
    return Row(y);
}

std::uint8_t* TDIB::ScanLineReadOnly(int y) const { return Row(y); }

// The start of the stored data, which is the bottom row of the picture.
std::uint8_t* TDIB::PBits() {
    MakeUnique();
    return FImage->Pixels.data();
}

std::uint8_t* TDIB::TopPBits() {
    MakeUnique();
    return TopPBitsReadOnly();
}

// The top row, at the highest row address. Returns nullptr for an empty picture.
std::uint8_t* TDIB::TopPBitsReadOnly() const {
    return Empty() ? nullptr : FImage->Pixels.data() + static_cast<std::ptrdiff_t>(Height() - 1) * WidthBytes();
}

// Carries TDIB's pending ColorTable into the image, copying the image first when needed. It
// updates both the decoded table and the bytes that SaveToStream writes.
void TDIB::UpdatePalette() {
    if (ColorTable == FImage->ColorTable) return;
    MakeUnique();
    FImage->ColorTable = ColorTable;
    if (FImage->PaletteCount > 0)
        std::memcpy(FImage->BitmapInfo.data() + FImage->ColorTablePos, ColorTable.data(),
                    static_cast<std::size_t>(4 * FImage->PaletteCount));
}

// The two TDIBs then share one image until one of them writes.
void TDIB::Assign(const TDIB& source) {
    if (&source != this) SwitchTo(source.FImage);
}

void TDIB::Decompress() {
    if (Compressed()) FImage = FImage->Decompressed();
}

// Reads the file header, checks the 'BM' mark and takes the pixel offset at byte 10. That offset
// counts from where the header starts, not from the stream's beginning. A stream with no bytes
// left keeps the current picture.
void TDIB::LoadFromStream(TStream& stream) {
    const std::int64_t start = stream.Position();
    std::uint8_t header[FileHeaderSize];
    std::size_t got = stream.Read(header, FileHeaderSize);
    if (got == 0) return;
    if (got != FileHeaderSize || header[0] != 'B' || header[1] != 'M') throw EInvalidGraphic(InvalidDIB);
    SwitchTo(ReadImage(stream, start + Get32(header + 10)));
}

// The file size counts both headers plus the image-size field. That field is the compressed length
// for RLE and WidthBytes * Height otherwise. An empty picture writes nothing.
void TDIB::SaveToStream(TStream& stream) const {
    if (Empty()) return;
    const TDIBSharedImage& image = *FImage;
    std::uint32_t imageSize = Get32(image.BitmapInfo.data() + 20);
    std::uint8_t header[FileHeaderSize] = {'B', 'M'};
    Put32(header + 2, static_cast<std::uint32_t>(image.BitmapInfoSize() + FileHeaderSize) + imageSize);
    Put32(header + 10, static_cast<std::uint32_t>(image.BitmapInfoSize() + FileHeaderSize));
    stream.WriteBuffer(header, FileHeaderSize);
    stream.WriteBuffer(image.BitmapInfo.data(), image.BitmapInfo.size());
    stream.WriteBuffer(image.Pixels.data(), imageSize);
}

void TDIB::LoadFromFile(const std::filesystem::path& name) {
    TFileStream stream(name, fmOpenRead);
    LoadFromStream(stream);
}

void TDIB::SaveToFile(const std::filesystem::path& name) const {
    SaveFileReplacing(name, [this](TStream& stream) { SaveToStream(stream); });
}

} // namespace quillon
