#include "CaretReach.h"

namespace quillon {

void TCaretReach::Forget(std::size_t Pos) {
    if (FCols.size() > Pos + 1) FCols.resize(Pos + 1);
    while (FCols.back() < 0) FCols.pop_back();
}

bool TCaretReach::Fits(std::size_t End) const {
    // An end inside a double-byte character (a replacement cut one in two) counts its first column.
    const int col = FCols[End] >= 0 ? FCols[End] : FCols[End - 1] + 1;
    if (col <= kMostColumns) return true;
    // Column 1001 is reached only behind a double-byte character that starts at column 999.
    return col == kMostColumns + 1 && End >= 2 && FCols[End - 1] < 0 && FCols[End - 2] == kMostColumns - 1;
}

} // namespace quillon
