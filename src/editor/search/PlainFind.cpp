/*
 * Decides which bytes of double-byte text match the plain find string: character classes for
 * whole-word tests, character starts, and occurrences. FindPlainFrom searches one line. TChunkFind
 * runs one memmem over a chunk of many lines, or over a copy with every byte lowered, and checks
 * each candidate the way a line would: character start, case as the line folds it, and whole word.
 * Next leaves Resume, so the caller can go on where it stopped.
 */
#include "PlainFind.h"

#include "AnsiCase.h"
#include "Cp932.h"
#include "EditorUtils.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quillon {

namespace {

bool IsSingleByteDelimiter(unsigned char B) {
    static constexpr std::string_view delimiters = "\t\n\r \"`!#$%&'()=~^\\|{}[]@;+:*,<.>/?_\xA4\xA1\xA5";
    return delimiters.find(static_cast<char>(B)) != std::string_view::npos;
}

char SingleByteClass(unsigned char B) {
    // NUL counts as a delimiter. A byte from 0x80 up outside the half-width range gets class 0
    // here, because CharClassAt classes lead and trail bytes by their character before this is
    // reached.
    if (B == 0 || IsSingleByteDelimiter(B)) return '0';
    if (B < 0x80) return '1';
    if (B >= 0xA1 && B <= 0xDF) return '2';
    return '0';
}

// The delimiters 0x8140-0x81A4 fall into class 0 with every other unlisted code.
char DoubleByteClass(int Code) {
    if (Code >= 0x824F && Code <= 0x829A) return '3';
    if (Code >= 0x8340 && Code <= 0x8396) return '4';
    if (Code >= 0x829F && Code <= 0x82F1) return '5';
    if (Code >= 0x889F) return '6';
    return '0';
}

// Every byte of Text lowered as a letter, trail bytes too, into Folded.
void FoldEveryByte(std::string_view Text, std::string& Folded) {
    Folded.resize(Text.size());
    const auto* from = reinterpret_cast<const unsigned char*>(Text.data());
    auto* to = reinterpret_cast<unsigned char*>(Folded.data());
    for (std::size_t i = 0; i < Text.size(); ++i) to[i] = AsciiLower(from[i]);
}

} // namespace

char CharClassAt(std::string_view S, int Index) {
    // Indices outside S give '0', so the edges of a line act as delimiters in whole-word tests.
    if (Index < 1 || Index > static_cast<int>(S.size())) return '0';
    const int i = Index - 1;
    // A trail byte takes the class of the character that starts one byte before it.
    if (IsDBCSTrailAt(S, i)) return DoubleByteClass(DoubleByteCode(S, static_cast<std::size_t>(i - 1)));
    if (IsDBCSLeadAt(S, i)) return DoubleByteClass(DoubleByteCode(S, static_cast<std::size_t>(i)));
    return SingleByteClass(static_cast<unsigned char>(S[static_cast<std::size_t>(i)]));
}

bool IsWholeWord(std::string_view S, int Pos, int Len) {
    if (Pos < 1 || Pos > static_cast<int>(S.size())) return false;
    // For S = "x foo.", Pos 3, Len 3: 'f' is '1' and the space before it '0'; '.' at 6 is '0' and
    // 'o' at 5 is '1'. Both ends change, so the answer is true. Pos 1 compares with index 0, which
    // is '0'.
    return CharClassAt(S, Pos) != CharClassAt(S, Pos - 1) && CharClassAt(S, Pos + Len) != CharClassAt(S, Pos + Len - 1);
}

bool StartsChar(std::string_view S, std::size_t Known, std::size_t P) {
    if (P >= S.size()) return P == S.size();
    return CharStartOf(S, static_cast<int>(P), static_cast<int>(Known)) == static_cast<int>(P);
}

bool FindPlainFrom(std::string_view Line, std::string_view Pattern, std::size_t& From, std::size_t& Start) {
    std::size_t i = From;
    while (i < Line.size()) {
        // The next occurrence, taken when it starts a character (never on a trail byte).
        const void* hit = memmem(Line.data() + i, Line.size() - i, Pattern.data(), Pattern.size());
        if (!hit) return false;
        const auto found = static_cast<std::size_t>(static_cast<const char*>(hit) - Line.data());
        if (!StartsChar(Line, i, found)) {
            // An occurrence found on a trail byte is passed over by one byte only, so one that
            // starts at the next byte is still found.
            i = found + 1;
            continue;
        }
        Start = found;
        From = found + Pattern.size();
        return true;
    }
    return false;
}

bool TChunkFind::Serves(std::string_view Pattern) {
    if (Pattern.empty() || Pattern.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    std::size_t i = 0;
    while (i < Pattern.size()) i += IsLeadByte(Pattern[i]) ? 2 : 1;
    // A pattern that ends in a lead byte steps past its size: for bytes a, b, lead, i runs 0, 1,
    // 2, 4, and 4 != 3 refuses it.
    return i == Pattern.size();
}

TChunkFind::TChunkFind(std::string Pattern, bool MatchCase, bool WholeWord)
    : FPattern(std::move(Pattern)), FMatchCase(MatchCase), FWholeWord(WholeWord) {
    // The key is folded as SetChunk folds the chunk, every byte lowered, so memmem over the folded
    // copy meets every candidate a line could yield.
    if (MatchCase)
        FKey = FPattern;
    else
        FoldEveryByte(FPattern, FKey);
}

void TChunkFind::SetChunk(std::string_view Chunk) {
    FChunk = Chunk;
    if (!FMatchCase) FoldEveryByte(Chunk, FFolded);
}

std::size_t TChunkFind::Next(std::size_t From, std::size_t Before) {
    FResume = From;
    for (std::size_t at = Occurrence(From, Before); at != std::string_view::npos; at = Occurrence(FResume, Before)) {
        // Resume moves past an occurrence even when it is no whole word, because the line search
        // steps over it and goes on after its end.
        FResume = at + FPattern.size();
        if (!FWholeWord || IsWholeWord(FChunk, static_cast<int>(at) + 1, static_cast<int>(FPattern.size()))) return at;
    }
    // With no match, the search goes on at Before, clipped to the chunk, unless the last
    // occurrence passed reaches further.
    FResume = std::max(FResume, std::min(Before, FChunk.size()));
    return std::string_view::npos;
}

std::size_t TChunkFind::Occurrence(std::size_t From, std::size_t Before) const {
    const std::string_view hay = FMatchCase ? FChunk : std::string_view(FFolded);
    // An occurrence that starts before Before ends before Before + the key's length - 1.
    const std::size_t end = Before >= hay.size() ? hay.size() : std::min(hay.size(), Before + FKey.size() - 1);
    while (From < end) {
        const void* hit = memmem(hay.data() + From, end - From, FKey.data(), FKey.size());
        if (!hit) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
        if (IsOccurrence(at)) return at;
        From = at + 1;
    }
    return std::string_view::npos;
}

bool TChunkFind::IsOccurrence(std::size_t At) const {
    if (!StartsChar(FChunk, 0, At)) return false;
    if (FMatchCase) return true;
    // The candidate folded as its line is: single-byte letters lowered, double-byte characters kept.
    for (std::size_t i = 0; i < FPattern.size();) {
        const std::size_t length = CharLength(FChunk, At + i);
        for (std::size_t k = 0; k < length && i + k < FPattern.size(); ++k) {
            const auto c = static_cast<unsigned char>(FChunk[At + i + k]);
            // Single-byte characters compare lowered and double-byte ones byte for byte, as the
            // line is folded; the copy that lowered every byte can pass a trail byte that this
            // rejects.
            if (static_cast<char>(length == 1 ? AsciiLower(c) : c) != FPattern[i + k]) return false;
        }
        i += length;
    }
    return true;
}

} // namespace quillon
