#pragma once
// The reference for the editor's tab expansion (ColumnLayout.h), written by the plain rule and
// nothing else, for tests that compare what the editor does over tabs with what it does over blanks.
#include "Cp932.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::test {

// S with its tabs written as blanks: a tab at column c fills up to the next multiple of Tab; a lead
// byte with a byte after it is one character of two columns, any other byte one column.
inline std::string TabsAsBlanks(std::string_view S, std::size_t Tab) {
    std::string out;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\t') {
            out.append(Tab - out.size() % Tab, ' ');
        } else {
            if (IsLeadByte(S[i]) && i + 1 < S.size()) out += S[i++];
            out += S[i];
        }
    }
    return out;
}

} // namespace quillon::test
