/*
 * Reads and writes patterns in both file formats and keeps each pattern's frames ordered by
 * number. LoadFromStream checks for the magic and goes one of two ways. The Vantor path reads the
 * version, an optional scale and a frame count, then one record per frame. The classic path
 * decodes a whole number of 600-byte blocks, numbering each frame by its block index. Each loaded
 * frame gets sorted runs and Bounds from SortAndBound, and any malformed data raises
 * EInvalidCharPattern through Require. Writers skip empty frames, except that the classic writer
 * fills number gaps and pads the file with empty blocks.
 */
#include "Pattern.h"

#include "ReplacingFile.h"

#include <algorithm>
#include <array>

namespace quillon {

namespace {

constexpr int BlockRows = 15;                           // screen rows of 16 pixels
constexpr int BlockColumns = 20;                        // words per row: used range, then columns 2..19
constexpr int BlockSize = BlockRows * BlockColumns * 2; // 600 bytes
constexpr std::uint16_t NoCell = 65535;
constexpr std::int64_t MinClassicBlocks = 256;
constexpr std::int64_t MaxClassicBlocks = 65535; // the writer's largest file: frame 65534
// The one earlier Vantor version, whose header has no Scale field.
constexpr std::uint32_t OldVersion = 0x01000000;
constexpr char Magic[4] = {'Z', 'P', 'A', 'T'};

using TBlock = std::array<std::array<std::uint16_t, BlockColumns>, BlockRows>;

// Every validity check in this file goes through here, so bad data always surfaces as
// EInvalidCharPattern.
void Require(bool condition) {
    if (!condition) throw EInvalidCharPattern();
}

// Reads count bytes that must be there.
void ReadChecked(TStream& stream, void* buffer, std::size_t count) {
    // Checking Remaining first makes short data fail here with EInvalidCharPattern.
    Require(stream.Remaining() >= static_cast<std::int64_t>(count));
    stream.ReadBuffer(buffer, count);
}

std::uint32_t ReadCheckedUInt32(TStream& stream) {
    Require(stream.Remaining() >= 4);
    return stream.ReadUInt32();
}

// Widened to 64 bits so that negating INT32_MIN cannot overflow: -2147483648 gives 2147483648.
std::int64_t Magnitude(std::int32_t count) { return count < 0 ? -static_cast<std::int64_t>(count) : count; }

// The cell number's row in the character picture's strip of 32 cells per row.
std::uint32_t StripRow(std::uint32_t cell) { return cell / 32; }

// Offsets are stored as value - 1 in 16 bits, so that 0 reads back from an empty word (65535).
std::int32_t OffsetFromWord(std::uint16_t word) {
    // The word plus one wraps in 16 bits and is then read as signed. Word 4 gives 5, 65535 gives
    // 0, and 65534 gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word + 1));
}
// Only offsets in -32768..32767 read back unchanged; others are truncated to 16 bits.
std::uint16_t OffsetToWord(std::int32_t offset) { return static_cast<std::uint16_t>(offset - 1); }

// In row 0 the words of columns 18 and 19 hold OffsetX and OffsetY when no cell uses them.
bool OffsetXStored(const std::array<std::uint16_t, BlockColumns>& row) { return row[0] > 18 || row[1] < 18; }
// Column 19 is the last, so only the end of the used range can cover it.
bool OffsetYStored(const std::array<std::uint16_t, BlockColumns>& row) { return row[1] < 19; }

// A start word of 0 marks a row with no cells: the reader skips such rows, and the writer sets the
// start only while it is still 0.
TBlock EmptyBlock() {
    TBlock block;
    for (auto& row : block) {
        row.fill(NoCell);
        row[0] = row[1] = 0;
    }
    return block;
}

// Walks one row's used columns and appends its runs: ascending cells within one strip row grow a
// run, a repeated cell becomes a repeated run, and a gap or anything else starts a new run.
void DecodeRow(const std::array<std::uint16_t, BlockColumns>& row, int r, TVantorPatternRectList& rects) {
    // Clamped to column 19 so that corrupt range words cannot index past the row, and last never
    // falls below first. The caller passes only rows whose start is at least 2.
    int first = std::min<int>(row[0], BlockColumns - 1);
    int last = std::max(std::min<int>(row[1], BlockColumns - 1), first);
    TVantorPatternRect run;
    bool open = false;
    for (int c = first; c <= last; ++c) {
        std::uint32_t v = row[c];
        if (v == NoCell) {
            if (open) rects.Add(run);
            open = false;
            continue;
        }
        // Example: a run of cells 40..41 meets cell 42, which is in strip row 1 like 40, so the
        // count becomes 3. Cell 64 after the run 62..63 lies in strip row 2, so it starts a new
        // run.
        if (open && run.Count >= 1 && run.Cell + static_cast<std::uint32_t>(run.Count) == v &&
            StripRow(run.Cell) == StripRow(v)) {
            ++run.Count;
        } else if (open && run.Count == 1 && run.Cell == v) {
            // A single cell followed by itself becomes a repeated run of two. After the run
            // 40..41, cell 41 matches no branch and starts a new run.
            run.Count = -2;
        } else if (open && run.Count < 0 && run.Cell == v) {
            --run.Count;
        } else {
            if (open) rects.Add(run);
            // A new run starts at this column's and row's top-left pixel on the screen.
            run = {v, 1, 16 * c, 16 * r};
            open = true;
        }
    }
    // Closes the run that reached the row's last used column.
    if (open) rects.Add(run);
}

} // namespace

int TVantorPatternRectList::Add(const TVantorPatternRect& rect) {
    FItems.push_back(rect);
    return Count() - 1;
}

void TVantorPatternRectList::Sort() {
    // Compares the unsigned Cell; the stable sort keeps equal cells in their existing order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TVantorPatternRect& a, const TVantorPatternRect& b) { return a.Cell < b.Cell; });
}

// Sorts the runs and derives Bounds; a run whose extent does not fit in 32 bits is invalid data.
void TVantorPatternFrame::SortAndBound() {
    Rects.Sort();
    // Starts from the extremes so that the first run sets every edge. Both callers pass only
    // nonempty run lists, so every edge gets replaced.
    std::int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const TVantorPatternRect& run : Rects) {
        Require(Magnitude(run.Count) <= MaxRunCells);
        left = std::min<std::int64_t>(left, run.X);
        top = std::min<std::int64_t>(top, run.Y);
        // Computed in 64 bits: X = INT32_MAX - 100 with a count of 10 gives a right edge 60 past
        // INT32_MAX, which the check below refuses.
        right = std::max<std::int64_t>(right, run.X + 16 * Magnitude(run.Count));
        bottom = std::max<std::int64_t>(bottom, std::int64_t{run.Y} + 16);
    }
    Require(right <= INT32_MAX && bottom <= INT32_MAX);
    Bounds = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
              static_cast<std::int32_t>(bottom)};
}

void TVantorPatternFrame::LoadFromCharData(TStream& stream) {
    Clear();
    // The rest of the stream must still be whole blocks.
    Require(stream.Remaining() % BlockSize == 0);
    std::uint8_t bytes[BlockSize];
    ReadChecked(stream, bytes, BlockSize);
    TBlock block;
    for (int r = 0; r < BlockRows; ++r)
        for (int c = 0; c < BlockColumns; ++c) {
            // Row r starts at byte 40r, and each word is stored low byte first.
            const std::uint8_t* p = bytes + 40 * r + 2 * c;
            block[r][c] = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        }
    // A classic frame always covers the full 320 x 240 screen.
    Width = 320;
    Height = 240;
    // Offsets are read only from columns outside row 0's used range; otherwise they keep Clear's
    // value of 0.
    if (OffsetXStored(block[0])) OffsetX = OffsetFromWord(block[0][18]);
    if (OffsetYStored(block[0])) OffsetY = OffsetFromWord(block[0][19]);
    for (int r = 0; r < BlockRows; ++r)
        if (block[r][0] > 1) DecodeRow(block[r], r, Rects);
    // An empty frame keeps the default Bounds.
    if (!IsEmpty()) SortAndBound();
}

void TVantorPatternFrame::SaveToCharData(TStream& stream) const {
    TBlock block = EmptyBlock();
    for (const TVantorPatternRect& run : Rects) {
        std::int64_t c0 = run.X / 16, r = run.Y / 16, n = Magnitude(run.Count);
        // Runs outside screen rows 0..14 cannot be stored and are dropped.
        if (r < 0 || r >= BlockRows) continue;
        auto& row = block[r];
        // Starts at column 2 so that the range words are never overwritten, and stops at column
        // 19. Example: X = 0 with a count of 5 writes Cell+2..Cell+4 into columns 2..4.
        for (std::int64_t k = std::max<std::int64_t>(0, 2 - c0); k < n && c0 + k < BlockColumns; ++k) {
            std::int64_t cell = run.Count < 0 ? std::int64_t{run.Cell} : run.Cell + k;
            // Cells of 65535 and above do not fit beside NoCell in a word and are dropped.
            if (cell < NoCell) row[c0 + k] = static_cast<std::uint16_t>(cell);
        }
    }
    for (auto& row : block) {
        // Sets the first and last filled columns. Gaps in between stay NoCell, which the reader
        // treats as breaks between runs.
        for (int c = 2; c < BlockColumns; ++c)
            if (row[c] != NoCell) {
                if (row[0] == 0) row[0] = static_cast<std::uint16_t>(c);
                row[1] = static_cast<std::uint16_t>(c);
            }
    }
    auto& row0 = block[0];
    // When a cell occupies the column, the offset is not written and reads back as 0.
    if (row0[19] == NoCell && OffsetYStored(row0)) row0[19] = OffsetToWord(OffsetY);
    if (row0[18] == NoCell && OffsetXStored(row0)) row0[18] = OffsetToWord(OffsetX);
    std::uint8_t bytes[BlockSize];
    for (int r = 0; r < BlockRows; ++r)
        for (int c = 0; c < BlockColumns; ++c) {
            // Written low byte first, matching the reader.
            bytes[40 * r + 2 * c] = static_cast<std::uint8_t>(block[r][c]);
            bytes[40 * r + 2 * c + 1] = static_cast<std::uint8_t>(block[r][c] >> 8);
        }
    stream.WriteBuffer(bytes, BlockSize);
}

void TVantorPatternFrame::LoadFromStream(TStream& stream) {
    Clear();
    std::uint32_t number = ReadCheckedUInt32(stream);
    std::uint32_t count = ReadCheckedUInt32(stream);
    // A record with no runs is just these 8 bytes and leaves the frame empty and cleared.
    if (count == 0) return;
    std::int32_t values[6];
    for (std::int32_t& value : values) value = static_cast<std::int32_t>(ReadCheckedUInt32(stream));
    // Each run takes 16 bytes. Dividing instead of multiplying avoids overflow, and the check runs
    // before any run is read.
    Require(stream.Remaining() / 16 >= count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TVantorPatternRect run;
        run.Cell = stream.ReadUInt32();
        run.Count = stream.ReadInt32();
        run.X = stream.ReadInt32();
        run.Y = stream.ReadInt32();
        Rects.Add(run);
    }
    // Runs that are too long or fall outside 32 bits raise the error here, before the header
    // fields are set.
    SortAndBound();
    Number = number;
    Width = values[0];
    Height = values[1];
    OffsetX = values[2];
    OffsetY = values[3];
    Reserved = values[4];
    FlipAxis = values[5];
}

void TVantorPatternFrame::SaveToStream(TStream& stream) const {
    stream.WriteUInt32(Number);
    // The count is written even for an empty frame, giving the 8-byte record the reader expects.
    stream.WriteUInt32(static_cast<std::uint32_t>(Rects.Count()));
    if (IsEmpty()) return;
    for (std::int32_t value : {Width, Height, OffsetX, OffsetY, Reserved, FlipAxis}) stream.WriteInt32(value);
    for (const TVantorPatternRect& run : Rects) {
        stream.WriteUInt32(run.Cell);
        stream.WriteInt32(run.Count);
        stream.WriteInt32(run.X);
        stream.WriteInt32(run.Y);
    }
}

void TVantorPattern::Clear() {
    Version = DefaultVersion;
    Scale = 1;
    FFrames.clear();
}

std::pair<int, bool> TVantorPattern::Search(std::uint32_t number) const {
    // Binary search relies on FFrames staying ascending by Number.
    auto it = std::lower_bound(FFrames.begin(), FFrames.end(), number,
                               [](const auto& frame, std::uint32_t n) { return frame->Number < n; });
    return {static_cast<int>(it - FFrames.begin()), it != FFrames.end() && (*it)->Number == number};
}

const TVantorPatternFrame* TVantorPattern::FindFrame(std::uint32_t number) const {
    auto [index, found] = Search(number);
    return found ? FFrames[index].get() : nullptr;
}

int TVantorPattern::AddFrame(std::unique_ptr<TVantorPatternFrame> frame) {
    auto [index, found] = Search(frame->Number);
    if (found) throw EListError("パターンに重複データを追加しようとしました");
    // Inserting at the search index keeps the ascending order that Search needs.
    FFrames.insert(FFrames.begin() + index, std::move(frame));
    return index;
}

void TVantorPattern::Assign(const TVantorPattern& source) {
    // Without this, Clear would empty source before its frames were copied.
    if (&source == this) return;
    Clear();
    Version = source.Version;
    Scale = source.Scale;
    // Each frame is copied into a new object, so the two patterns own separate frames.
    for (const auto& frame : source.FFrames) FFrames.push_back(std::make_unique<TVantorPatternFrame>(*frame));
}

void TVantorPattern::LoadFromStream(TStream& stream) {
    Clear();
    char head[4];
    ReadChecked(stream, head, 4);
    if (std::equal(head, head + 4, Magic)) {
        LoadVantor(stream);
    } else {
        // Without the magic, rewinds so that the classic reader starts at the first block.
        stream.Seek(-4, soCurrent);
        LoadClassic(stream);
    }
}

void TVantorPattern::LoadVantor(TStream& stream) {
    std::uint32_t version = ReadCheckedUInt32(stream);
    Require(version == OldVersion || version == DefaultVersion);
    std::uint32_t scale = version >= DefaultVersion ? ReadCheckedUInt32(stream) : 1;
    // Scales 0..3 are accepted, and 0 is read as 1.
    Require(scale <= 3);
    scale = std::max<std::uint32_t>(scale, 1);
    std::uint32_t count = ReadCheckedUInt32(stream);
    // Refuses a count that the remaining bytes cannot hold before looping.
    Require(stream.Remaining() / 8 >= count); // a record is at least 8 bytes
    // One work frame is reused; LoadFromStream clears it each time.
    TVantorPatternFrame work;
    for (std::uint32_t i = 0; i < count; ++i) {
        work.LoadFromStream(stream);
        // Empty records are skipped, so their numbers are never checked for duplicates.
        if (work.IsEmpty()) continue;
        // A duplicate number counts as malformed data, so it raises EInvalidCharPattern rather
        // than AddFrame's EListError.
        Require(FindFrame(work.Number) == nullptr);
        AddFrame(std::make_unique<TVantorPatternFrame>(work));
    }
    // With no frames declared, Scale stays at Clear's value of 1.
    if (count != 0) Scale = static_cast<std::int32_t>(scale);
}

void TVantorPattern::LoadClassic(TStream& stream) {
    std::int64_t remaining = stream.Remaining();
    Require(remaining % BlockSize == 0);
    std::int64_t blocks = remaining / BlockSize;
    // Example: 153,600 bytes is 256 blocks and is accepted; 153,000 bytes is 255 blocks and is
    // refused.
    Require(blocks >= MinClassicBlocks && blocks <= MaxClassicBlocks);
    TVantorPatternFrame work;
    for (std::int64_t n = 0; n < blocks; ++n) {
        work.LoadFromCharData(stream);
        if (work.IsEmpty()) continue;
        // The frame number is the block index, so empty blocks leave gaps in the numbering.
        work.Number = static_cast<std::uint32_t>(n);
        FFrames.push_back(std::make_unique<TVantorPatternFrame>(work)); // ascending by construction
    }
}

void TVantorPattern::LoadFromFile(const std::filesystem::path& name) {
    TFileStream stream(name, fmOpenRead);
    LoadFromStream(stream);
}

void TVantorPattern::SaveToStream(TStream& stream) const {
    stream.WriteBuffer(Magic, 4);
    stream.WriteUInt32(Version);
    // A version that has Scale also writes it, which is what LoadVantor expects.
    if (Version >= DefaultVersion) stream.WriteInt32(Scale);
    // Counts only the frames actually written, so the reader's count matches the records.
    auto filled = std::count_if(FFrames.begin(), FFrames.end(), [](const auto& frame) { return !frame->IsEmpty(); });
    stream.WriteUInt32(static_cast<std::uint32_t>(filled));
    for (const auto& frame : FFrames)
        if (!frame->IsEmpty()) frame->SaveToStream(stream);
}

void TVantorPattern::SaveToFile(const std::filesystem::path& name) const {
    SaveFileReplacing(name, [this](TStream& stream) { SaveToStream(stream); });
}

void TVantorPattern::SaveToCharStream(TStream& stream) const {
    const TVantorPatternFrame empty;
    std::uint64_t written = 0;
    for (const auto& frame : FFrames) {
        // Fills number gaps with empty blocks so that block n stays frame n. Example: frames 0 and
        // 3 give block 0, two empty blocks, then block 3.
        for (; written < frame->Number; ++written) empty.SaveToCharData(stream);
        frame->SaveToCharData(stream);
        ++written;
    }
    // Pads the file to 256 blocks, the fewest that LoadClassic accepts.
    for (; written < MinClassicBlocks; ++written) empty.SaveToCharData(stream);
}

void TVantorPattern::SaveToCharFile(const std::filesystem::path& name) const {
    SaveFileReplacing(name, [this](TStream& stream) { SaveToCharStream(stream); });
}

} // namespace quillon
