/*
 * Holds text as one byte string with a hole [FGap, FGapEnd) inside it: offsets below FGap map
 * directly, and later ones shift by the gap's width. MoveGap slides the hole, Replace edits beside
 * it and widens it when With does not fit, Find and operator[] read across it, and Text closes it.
 */
#include "GapText.h"

#include <algorithm>
#include <cstring>

namespace quillon {

void TGapText::MoveGap(std::size_t Pos) {
    Pos = std::min(Pos, Size());
    if (Pos < FGap) {
        // Bytes [Pos, FGap) go to the gap's far side: with FGap 5, FGapEnd 9 and Pos 2, three
        // bytes land at 6..8 and the gap becomes [2, 6).
        std::memmove(&FBytes[FGapEnd - (FGap - Pos)], &FBytes[Pos], FGap - Pos);
        FGapEnd -= FGap - Pos;
    } else if (Pos > FGap) {
        std::memmove(&FBytes[FGap], &FBytes[FGapEnd], Pos - FGap);
        FGapEnd += Pos - FGap;
    }
    FGap = Pos;
}

void TGapText::Replace(std::size_t Pos, std::size_t Length, std::string_view With) {
    // A gap strictly inside the replaced bytes moves to Pos, so it lies wholly before or after
    // them.
    if (FGap > Pos && FGap < Pos + Length) MoveGap(Pos);
    if (FGapEnd - FGap + Length < With.size()) {
        const std::size_t more = std::max(With.size(), FBytes.size());
        FBytes.insert(FGapEnd, more, '\0');
        FGapEnd += more;
    }
    char* const bytes = FBytes.data();
    char* with = bytes + Pos; // where With goes
    if (FGap <= Pos) {
        const std::size_t between = Pos - FGap, oldEnd = FGapEnd;
        // The gap's end moves by Length minus With's size, and only the bytes from the gap up to
        // Pos shift, so the text after the replacement stays in place.
        FGapEnd = FGapEnd + Length - With.size();
        if (FGapEnd != oldEnd) std::memmove(bytes + FGapEnd, bytes + oldEnd, between);
        with = bytes + FGapEnd + between;
    } else {
        std::memmove(bytes + Pos + With.size(), bytes + Pos + Length, FGap - Pos - Length);
        FGap = FGap + With.size() - Length;
    }
    std::copy(With.begin(), With.end(), with);
}

std::size_t TGapText::Find(char C, std::size_t From, std::size_t Before) const {
    const char* const bytes = FBytes.data();
    const std::size_t end = std::min(Before, Size());
    if (From >= end) return std::string::npos;
    if (From < FGap) {
        if (const void* at = std::memchr(bytes + From, C, std::min(FGap, end) - From))
            return static_cast<std::size_t>(static_cast<const char*>(at) - bytes);
        From = FGap;
        if (From >= end) return std::string::npos;
    }
    const std::size_t shift = FGapEnd - FGap;
    const void* hit = std::memchr(bytes + From + shift, C, end - From);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - bytes) - shift : std::string::npos;
}

std::string TGapText::Text() && {
    MoveGap(Size());
    FBytes.resize(FGap);
    return std::move(FBytes);
}

} // namespace quillon
