#include "CaretReach.h"

namespace quillon {

void TCaretReach::Forget(std::size_t Pos) {
    if (FCols.size() > Pos + 1) FCols.resize(Pos + 1);
    while (FCols.back() < 0) FCols.pop_back();
}

bool TCaretReach::Fits(std::size_t End) const {
    // An end inside a double-byte character (a replacement cut one in two) counts its first column.
    const int col = FCols[End] >= 0 ? FCols[End] : FCols[End - 1] + 1;
    // Past the limit only the double-byte character that ends at End can have started at the limit's column.
    return col <= LastCaretColumn([&](int Col) { return End >= 2 && FCols[End - 1] < 0 && FCols[End - 2] == Col; });
}

} // namespace quillon
