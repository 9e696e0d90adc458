#pragma once
// Where a hit may lie in a row without word wrap. The caret stands at display columns 0 to the
// column limit, one further only behind a double-byte character at the limit (LastCaretColumn in
// ColumnLayout.h); so it can select the whole of a hit only when the hit ends at a column it
// reaches. Every search (FindNext, FindPrev, the find marks, replacing one hit or all of them)
// offers only such hits: one past them is skipped the same way everywhere, so a search never stops
// where the caret cannot take the hit, and replacing all equals replacing one at a time.
//
// A tab widens the columns of the bytes after it, so the rule is one of columns, not bytes; every
// byte takes a column or more, so no hit that ends past byte kColumnLimit + 1 is offered, and the
// columns are measured only as far as that. A hit past the row's end takes the line break, which
// stands at the row's end: so every hit offered starts at byte kColumnLimit + 1 or before, and a
// search of a long row reads no further than that (kStartsBefore). The columns found stay known
// until a replacement changes the row (Forget): a run of replacements along a row measures each byte
// about once.
#include "ColumnLayout.h"
#include "Cp932.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillon {

class TCaretReach {
public:
    // Every hit offered starts before this byte of its row.
    static constexpr std::size_t kStartsBefore = kColumnLimit + 2;

    explicit TCaretReach(int TabSpaceCount) { FLayout.TabSpaceCount = TabSpaceCount > 0 ? TabSpaceCount : 1; }
    // Whether the caret can select the whole of a hit that ends at byte End of a row of Length bytes
    // (past Length: the hit takes the line break too). ByteAt(k) reads byte k of the row; only bytes
    // before End (at most the row's first kColumnLimit + 1) are read.
    template <class TByteAt> bool Reaches(const TByteAt& ByteAt, std::size_t Length, std::size_t End) {
        End = End < Length ? End : Length;
        if (End > kColumnLimit + 1) return false;
        while (FCols.size() <= End) {
            const std::size_t k = FCols.size() - 1;
            const int col = FCols.back();
            const char byte = ByteAt(k);
            const bool trail = k + 1 < Length;
            if (IsLeadByte(byte) && trail) FCols.push_back(-1);
            FCols.push_back(col + CharColumns(byte, trail, col, FLayout));
        }
        return Fits(End);
    }
    // The same for a hit of the row Row.
    bool Reaches(std::string_view Row, std::size_t End) {
        return Reaches([Row](std::size_t K) { return Row[K]; }, Row.size(), End);
    }
    // The bytes from Pos on have changed (or a new row is measured: Pos 0).
    void Forget(std::size_t Pos);

private:
    bool Fits(std::size_t End) const;
    TColumnLayout FLayout; // a row without word wrap
    // The display column before byte k of the row, for the bytes measured so far; -1 before the
    // trail byte of a double-byte character.
    std::vector<int> FCols{0};
};

} // namespace quillon
